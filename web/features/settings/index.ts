// The feedback form's document, which the help centre sends too.
export { SUBMIT_FEEDBACK_ID_ONLY } from './api/settingsDocuments';
// The settings page's switch row, which the panels of other areas use too.
export { ToggleRow, type ToggleRowProps } from './SettingsWidgets';
