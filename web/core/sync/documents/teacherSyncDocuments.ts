/** The teacher's pull and push documents, keyed by constant (`GET_TEACHER_SUBJECT_CHANGES`, `SYNC_TEACHER_QUESTION`). */
import { teacherPullSelection } from './selections';
import { buildSyncDocumentSet, type SyncDocumentRow } from './syncDocumentSet';

const TEACHER_ROWS: readonly SyncDocumentRow[] = [
  ['schools', 'TeacherSchool', null],
  ['teachers', 'TeacherProfile', 'TeacherProfile'],
  ['sessions', 'TeacherSession', null],
  ['terms', 'TeacherTerm', null],
  ['cass', 'TeacherCass', null],
  ['subjects', 'TeacherSubject', null],
  ['classes', 'TeacherClass', null],
  ['class_sections', 'TeacherClassSection', null],
  ['subject_assignments', 'TeacherSubjectAssignment', null],
  ['teacher_availability', 'TeacherTeacherAvailability', 'TeacherTeacherAvailability'],
  ['questions', 'TeacherQuestion', 'TeacherQuestion'],
  ['assignments', 'TeacherAssignment', 'TeacherAssignment'],
  ['scheme_of_work_weeks', 'TeacherSchemeOfWorkWeek', 'TeacherSchemeOfWorkWeek', 'whole'],
  ['lesson_notes', 'TeacherLessonNote', 'TeacherLessonNote'],
  ['lesson_summaries', 'TeacherLessonSummary', 'TeacherLessonSummary'],
  ['lesson_key_points', 'TeacherLessonKeyPoints', 'TeacherLessonKeyPoints'],
  ['students', 'TeacherStudent', null],
  ['events', 'TeacherEvent', 'TeacherEvent'],
  ['exams', 'TeacherExam', null],
  ['exam_types', 'TeacherExamType', null],
  ['weekly_reports', 'TeacherWeeklyReport', 'TeacherWeeklyReport'],
  ['attendance', 'TeacherAttendance', 'TeacherAttendance'],
  ['terminal_reports', 'TeacherTerminalReport', 'TeacherTerminalReport'],
  ['mid_term_reports', 'TeacherMidTermReport', 'TeacherMidTermReport'],
  ['notifications', 'TeacherNotification', 'TeacherNotification'],
  ['daily_reports', 'TeacherDailyReport', 'TeacherDailyReport'],
  ['grade_records', 'TeacherGradeRecord', 'TeacherGradeRecord'],
  ['teaching_aids', 'TeacherTeachingAid', 'TeacherTeachingAid'],
  ['staff_attendance', 'TeacherStaffAttendance', null],
  ['timetables', 'TeacherTimetable', 'TeacherTimetable'],
  ['timetable_constraints', 'TeacherTimetableConstraint', null],
  ['disciplinary_records', 'TeacherDisciplinaryRecord', null],
  // Completes the server contract; no configuration sends it.
  ['student_exam_sessions', 'TeacherStudentExamSession', 'TeacherStudentExamSession'],
];

export const teacherSyncDocumentSet = buildSyncDocumentSet(TEACHER_ROWS, teacherPullSelection);

export const TEACHER_SYNC_DOCUMENTS = teacherSyncDocumentSet.documents;
