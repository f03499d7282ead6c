export { checkClassroomScan } from './classroomCodes.js';
export { recordOfLesson } from './periodAttendance.js';
export { GATE_SCANS, sectionLabels, SMS_TEXTS } from './reports.js';
export { teacherAttendanceChanges } from './teacherPolicy.js';
