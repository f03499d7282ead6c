export { markScript, questionsOfSet } from './gradeMarking.js';
export { GAMIFICATION_SETTINGS, HOUSE_POINT_AWARDS, SCHOOL_HOUSES, houseNamedBy } from './houses.js';
export { recordParentSignal } from './parentSignals.js';
export { type Data, refOf, textOf } from './reportRecords.js';
export { calendarTerms } from './terminalReportLists.js';
