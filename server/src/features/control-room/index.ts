export { AWAY_STATUSES, awayTeacherIds, sectionLabel } from './detection.js';
export { ADMIN_LABEL, closeItem, type HistoryLine, openItem, openItemByKey, saveItem } from './opsItems.js';
export { effectiveKind, settingsOf } from './opsKinds.js';
