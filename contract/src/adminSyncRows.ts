/**
 * The administrator's store table: each row names the entity of the store's pull
 * (`Get<entity>Changes`) and push (`Sync<entity>`) operations, in sync order. This is the one copy:
 * the page generates its administrator sync documents from it and the stand-in school server
 * registers the administrator's pull and push root fields from it, so the two cannot name
 * different operations.
 *
 * A pull is normally answered on the root field `get<entity>Changes`; a pull given as
 * [entity, root field] answers on the root field named there instead.
 *
 * Plain data only (no imports): the page and the stand-in server both import it.
 */

/** [store, pull entity (or [entity, root field]) or null, push entity or null, the pull answers whole records]. */
export const ADMIN_SYNC_ROWS: ReadonlyArray<
  readonly [
    store: string,
    pull: string | readonly [entity: string, rootField: string] | null,
    push: string | null,
    whole?: 'whole',
  ]
> = [
  ['school', 'School', 'School'],
  ['subjects', 'Subject', 'Subject'],
  ['subject_assignments', 'SubjectAssignment', 'SubjectAssignment'],
  ['sessions', 'Session', 'Session'],
  ['terms', 'Term', 'Term'],
  ['cass', 'Cass', 'Cass'],
  ['students', 'Student', 'Student'],
  ['teachers', 'Teacher', 'Teacher'],
  ['teacher_availability', 'TeacherAvailability', 'TeacherAvailability'],
  ['classes', 'Class', 'Class'],
  ['class_sections', 'ClassSection', 'ClassSection'],
  ['events', 'Event', 'Event'],
  ['exams', 'Exam', 'Exam'],
  ['exam_types', 'ExamType', 'ExamType'],
  ['questions', 'Question', 'Question'],
  ['assignments', 'Assignment', 'Assignment'],
  ['student_exam_sessions', 'StudentExamSession', 'StudentExamSession'],
  ['exam_access_codes', 'ExamAccessCode', 'ExamAccessCode'],
  ['timetable_constraints', 'TimetableConstraint', 'TimetableConstraint'],
  ['equipment', 'Equipment', 'Equipment'],
  ['equipment_units', 'EquipmentUnit', 'EquipmentUnit'],
  ['facilities', 'Facility', 'Facility'],
  ['awards', 'Award', 'Award'],
  ['award_assignments', 'AwardAssignment', 'AwardAssignment'],
  ['vote_sessions', 'VoteSession', 'VoteSession'],
  ['weekly_reports', 'WeeklyReport', 'WeeklyReport'],
  ['attendance', 'Attendance', 'Attendance'],
  ['grade_records', 'GradeRecord', 'GradeRecord'],
  ['transportation', 'Transportation', 'Transportation'],
  ['vehicle_movements', 'VehicleMovement', 'VehicleMovement'],
  ['disciplinary_records', 'DisciplinaryRecord', 'DisciplinaryRecord'],
  ['notifications', 'Notification', 'Notification'],
  ['terminal_reports', 'TerminalReport', 'TerminalReport'],
  ['mid_term_reports', 'MidTermReport', 'MidTermReport'],
  ['library_books', 'Library', 'Library'],
  ['book_loans', 'BookLoan', 'BookLoan'],
  ['vehicle_assignments', 'VehicleAssignment', 'VehicleAssignment'],
  ['trip_sessions', 'TripSession', 'TripSession'],
  ['wards', 'Ward', 'Ward'],
  ['rooms', 'Room', 'Room'],
  ['room_allocations', 'RoomAllocation', 'RoomAllocation'],
  ['duty_rosters', 'DutyRoster', 'DutyRoster'],
  ['activity_schedules', 'ActivitySchedule', 'ActivitySchedule'],
  ['non_teaching_staff', 'NonTeachingStaff', 'NonTeachingStaff'],
  ['staff_attendance', 'StaffAttendance', 'StaffAttendance'],
  // The one pull whose root field is not named after its operation (GetStaffMovementChanges).
  ['staff_movement_logs', ['StaffMovement', 'getStaffMovementLogChanges'], 'StaffMovementLog'],
  ['payments', 'Payment', 'Payment'],
  ['invoices', 'Invoice', 'Invoice'],
  ['expenses', 'Expense', 'Expense'],
  ['equipment_assignments', 'EquipmentAssignment', 'EquipmentAssignment'],
  ['clubs', 'Club', 'Club'],
  ['scholarships', 'Scholarship', 'Scholarship'],
  ['teaching_aids', 'TeachingAid', 'TeachingAid'],
  ['timetables', 'Timetable', 'Timetable'],
  ['maintenance_logs', 'MaintenanceLog', 'MaintenanceLog'],
  ['daily_reports', 'DailyReport', 'DailyReport'],
  ['policies', 'Policy', 'Policy'],
  ['announcements', 'Announcement', 'Announcement'],
  // Teacher-written stores the administrator reads but never writes.
  ['lesson_notes', 'AdminLessonNote', null, 'whole'],
  ['lesson_summaries', 'AdminLessonSummary', null, 'whole'],
  ['lesson_key_points', 'AdminLessonKeyPoints', null, 'whole'],
  ['scheme_of_work_weeks', 'AdminSchemeOfWorkWeek', null, 'whole'],
  ['period_attendance', 'AdminPeriodAttendance', null, 'whole'],
  ['staff_duties', 'AdminStaffDuty', null, 'whole'],
  ['continuity_incidents', 'ContinuityIncident', 'ContinuityIncident', 'whole'],
  // Complete the server contract; no configuration sends them.
  ['assets', 'Asset', 'Asset'],
  ['staff', null, 'Staff'],
];
