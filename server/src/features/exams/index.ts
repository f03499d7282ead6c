export { isExamEvent, refOf } from './examRules.js';
export { clockOf, dayOf, examTimetable, type TimetablePaper } from './examTimetable.js';
export { addFindingMarker, callerName } from './questionBank.js';
export { SCHEME_WEEKS, SCHEMES } from './schemeTopics.js';
