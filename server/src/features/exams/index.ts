export { isExamEvent, refOf } from './examRules.js';
export { clockOf, dayOf, examTimetable, type TimetablePaper } from './examTimetable.js';
export { addFindingMarker } from './paperQuality.js';
export { callerName } from './questionSetRecords.js';
export { SCHEME_WEEKS, SCHEMES } from './schemeTopics.js';
