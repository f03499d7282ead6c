/**
 * The teacher's store table: each row names the entity of the store's pull (`Get<entity>Changes`)
 * and push (`Sync<entity>`) operations, in sync order. This is the one copy: the page generates
 * its teacher sync documents from it and the stand-in school server registers the teacher's pull
 * and push root fields from it, so the two cannot name different operations.
 *
 * Plain data only (no imports): the page and the stand-in server both import it.
 */

/** [store, pull entity or null, push entity or null, the pull answers whole records]. */
export const TEACHER_SYNC_ROWS: ReadonlyArray<
  readonly [store: string, pull: string | null, push: string | null, whole?: 'whole']
> = [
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
