// The feedback form's document, which the help centre sends too.
export { SUBMIT_FEEDBACK_ID_ONLY } from './api/settingsDocuments';
