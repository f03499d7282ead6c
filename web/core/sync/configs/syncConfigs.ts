/**
 * The stores each role keeps in step with the server, in the order a full sync visits them.
 */
import { buildSyncConfigs, type DocumentSet, type SyncConfigRow } from './buildSyncConfigs';
import type { SyncConfig } from '../wire';

const ADMIN_ROWS: readonly SyncConfigRow[] = [
  ['school', 'GetSchoolChanges', 'SyncSchool', ['GET_SCHOOL', 'school']],
  ['subjects', 'GetSubjectChanges', 'SyncSubject', ['GET_SUBJECTS', 'subjects']],
  [
    'subject_assignments',
    'GetSubjectAssignmentChanges',
    'SyncSubjectAssignment',
    ['GET_SUBJECT_ASSIGNMENTS', 'subjectAssignments'],
  ],
  ['sessions', 'GetSessionChanges', 'SyncSession', ['GET_SESSIONS', 'sessions']],
  ['terms', 'GetTermChanges', 'SyncTerm', ['GET_TERMS', 'terms']],
  ['cass', 'GetCassChanges', 'SyncCass', ['GET_CASSES', 'casses']],
  ['students', 'GetStudentChanges', 'SyncStudent', ['GET_STUDENTS', 'students']],
  ['teachers', 'GetTeacherChanges', 'SyncTeacher', ['GET_TEACHERS', 'teachers']],
  [
    'teacher_availability',
    'GetTeacherAvailabilityChanges',
    'SyncTeacherAvailability',
    ['GET_TEACHER_AVAILABILITIES', 'teacherAvailabilities'],
  ],
  ['classes', 'GetClassChanges', 'SyncClass', ['GET_CLASSES', 'classes']],
  ['class_sections', 'GetClassSectionChanges', 'SyncClassSection', ['GET_CLASS_SECTIONS', 'classSections']],
  ['events', 'GetEventChanges', 'SyncEvent', ['GET_EVENT_CHANGES', 'events']],
  ['exams', 'GetExamChanges', 'SyncExam', ['GET_EXAMS', 'exams']],
  ['exam_types', 'GetExamTypeChanges', 'SyncExamType', ['GET_EXAM_TYPES', 'examTypes']],
  ['questions', 'GetQuestionChanges', 'SyncQuestion', ['GET_QUESTIONS', 'questions']],
  ['assignments', 'GetAssignmentChanges', 'SyncAssignment', null],
  ['student_exam_sessions', 'GetStudentExamSessionChanges', 'SyncStudentExamSession', null],
  ['exam_access_codes', 'GetExamAccessCodeChanges', 'SyncExamAccessCode', null],
  ['timetable_constraints', 'GetTimetableConstraintChanges', 'SyncTimetableConstraint', null],
  ['equipment', 'GetEquipmentChanges', 'SyncEquipment', ['GET_EQUIPMENTS', 'equipments']],
  ['equipment_units', 'GetEquipmentUnitChanges', 'SyncEquipmentUnit', ['GET_EQUIPMENT_UNITS', 'equipmentUnits']],
  ['facilities', 'GetFacilityChanges', 'SyncFacility', ['GET_FACILITIES', 'facilities']],
  ['awards', 'GetAwardChanges', 'SyncAward', ['GET_AWARDS', 'awards']],
  [
    'award_assignments',
    'GetAwardAssignmentChanges',
    'SyncAwardAssignment',
    ['GET_AWARD_ASSIGNMENTS', 'awardAssignments'],
  ],
  ['vote_sessions', 'GetVoteSessionChanges', 'SyncVoteSession', ['GET_VOTE_SESSIONS', 'voteSessions']],
  ['weekly_reports', 'GetWeeklyReportChanges', 'SyncWeeklyReport', ['GET_WEEKLY_REPORTS', 'weeklyReports']],
  ['attendance', 'GetAttendanceChanges', 'SyncAttendance', ['GET_ATTENDANCE', 'attendance']],
  ['grade_records', 'GetGradeRecordChanges', 'SyncGradeRecord', null],
  ['transportation', 'GetTransportationChanges', 'SyncTransportation', null],
  ['vehicle_movements', 'GetVehicleMovementChanges', 'SyncVehicleMovement', null],
  [
    'disciplinary_records',
    'GetDisciplinaryRecordChanges',
    'SyncDisciplinaryRecord',
    ['GET_DISCIPLINARY_RECORDS', 'disciplinaryRecords'],
  ],
  ['notifications', 'GetNotificationChanges', 'SyncNotification', null],
  ['terminal_reports', 'GetTerminalReportChanges', 'SyncTerminalReport', null],
  ['mid_term_reports', 'GetMidTermReportChanges', 'SyncMidTermReport', null],
  ['library_books', 'GetLibraryChanges', 'SyncLibrary', null],
  ['book_loans', 'GetBookLoanChanges', 'SyncBookLoan', null],
  ['vehicle_assignments', 'GetVehicleAssignmentChanges', 'SyncVehicleAssignment', null],
  ['trip_sessions', 'GetTripSessionChanges', 'SyncTripSession', null],
  ['wards', 'GetWardChanges', 'SyncWard', null],
  ['rooms', 'GetRoomChanges', 'SyncRoom', null],
  ['room_allocations', 'GetRoomAllocationChanges', 'SyncRoomAllocation', null],
  ['duty_rosters', 'GetDutyRosterChanges', 'SyncDutyRoster', null],
  ['activity_schedules', 'GetActivityScheduleChanges', 'SyncActivitySchedule', null],
  ['non_teaching_staff', 'GetNonTeachingStaffChanges', 'SyncNonTeachingStaff', null],
  ['staff_attendance', 'GetStaffAttendanceChanges', 'SyncStaffAttendance', null],
  ['staff_movement_logs', 'GetStaffMovementChanges', 'SyncStaffMovementLog', null],
  ['payments', 'GetPaymentChanges', 'SyncPayment', null],
  ['invoices', 'GetInvoiceChanges', 'SyncInvoice', null],
  ['expenses', 'GetExpenseChanges', 'SyncExpense', null],
  ['equipment_assignments', 'GetEquipmentAssignmentChanges', 'SyncEquipmentAssignment', null],
  ['clubs', 'GetClubChanges', 'SyncClub', ['GET_CLUBS', 'clubs']],
  ['scholarships', 'GetScholarshipChanges', 'SyncScholarship', null],
  ['teaching_aids', 'GetTeachingAidChanges', 'SyncTeachingAid', null],
  ['timetables', 'GetTimetableChanges', 'SyncTimetable', null],
  ['maintenance_logs', 'GetMaintenanceLogChanges', 'SyncMaintenanceLog', null],
  ['daily_reports', 'GetDailyReportChanges', 'SyncDailyReport', null],
  ['policies', 'GetPolicyChanges', 'SyncPolicy', null],
  ['announcements', 'GetAnnouncementChanges', 'SyncAnnouncement', null],
  ['lesson_notes', 'GetAdminLessonNoteChanges', null, null],
  ['lesson_summaries', 'GetAdminLessonSummaryChanges', null, null],
  ['lesson_key_points', 'GetAdminLessonKeyPointsChanges', null, null],
  ['scheme_of_work_weeks', 'GetAdminSchemeOfWorkWeekChanges', null, null],
  ['period_attendance', 'GetAdminPeriodAttendanceChanges', null, null],
  ['staff_duties', 'GetAdminStaffDutyChanges', null, null],
  ['continuity_incidents', 'GetContinuityIncidentChanges', 'SyncContinuityIncident', null],
];

const TEACHER_ROWS: readonly SyncConfigRow[] = [
  ['schools', 'GetTeacherSchoolChanges', null, ['GET_SCHOOLS', 'school']],
  ['teachers', 'GetTeacherProfileChanges', 'SyncTeacherProfile', ['GET_TEACHERS', 'teachers']],
  ['sessions', 'GetTeacherSessionChanges', null, ['GET_SESSIONS', 'sessions']],
  ['terms', 'GetTeacherTermChanges', null, ['GET_TERMS', 'terms']],
  ['cass', 'GetTeacherCassChanges', null, ['GET_CASSES', 'casses']],
  ['subjects', 'GetTeacherSubjectChanges', null, ['GET_SUBJECTS', 'subjects']],
  ['classes', 'GetTeacherClassChanges', null, ['GET_CLASSES', 'classes']],
  ['class_sections', 'GetTeacherClassSectionChanges', null, ['GET_CLASS_SECTIONS', 'classSections']],
  [
    'subject_assignments',
    'GetTeacherSubjectAssignmentChanges',
    null,
    ['GET_SUBJECT_ASSIGNMENTS', 'subjectAssignments'],
  ],
  [
    'teacher_availability',
    'GetTeacherTeacherAvailabilityChanges',
    'SyncTeacherTeacherAvailability',
    ['GET_TEACHER_AVAILABILITIES', 'teacherAvailabilities'],
  ],
  ['questions', 'GetTeacherQuestionChanges', 'SyncTeacherQuestion', ['GET_QUESTIONS', 'questions']],
  ['assignments', 'GetTeacherAssignmentChanges', 'SyncTeacherAssignment', ['GET_ASSIGNMENTS', 'assignments']],
  ['scheme_of_work_weeks', 'GetTeacherSchemeOfWorkWeekChanges', 'SyncTeacherSchemeOfWorkWeek', null],
  ['lesson_notes', 'GetTeacherLessonNoteChanges', 'SyncTeacherLessonNote', null],
  ['lesson_summaries', 'GetTeacherLessonSummaryChanges', 'SyncTeacherLessonSummary', null],
  ['lesson_key_points', 'GetTeacherLessonKeyPointsChanges', 'SyncTeacherLessonKeyPoints', null],
  ['students', 'GetTeacherStudentChanges', null, ['GET_STUDENTS', 'students']],
  ['events', 'GetTeacherEventChanges', 'SyncTeacherEvent', ['GET_EVENTS', 'events']],
  ['exams', 'GetTeacherExamChanges', null, ['GET_EXAMS', 'exams']],
  ['exam_types', 'GetTeacherExamTypeChanges', null, ['GET_EXAM_TYPES', 'examTypes']],
  [
    'weekly_reports',
    'GetTeacherWeeklyReportChanges',
    'SyncTeacherWeeklyReport',
    ['GET_WEEKLY_REPORTS', 'weeklyReports'],
  ],
  ['attendance', 'GetTeacherAttendanceChanges', 'SyncTeacherAttendance', ['GET_ATTENDANCE', 'attendance']],
  ['terminal_reports', 'GetTeacherTerminalReportChanges', 'SyncTeacherTerminalReport', null],
  ['mid_term_reports', 'GetTeacherMidTermReportChanges', 'SyncTeacherMidTermReport', null],
  ['notifications', 'GetTeacherNotificationChanges', 'SyncTeacherNotification', null],
  ['daily_reports', 'GetTeacherDailyReportChanges', 'SyncTeacherDailyReport', null],
  ['grade_records', 'GetTeacherGradeRecordChanges', 'SyncTeacherGradeRecord', null],
  ['teaching_aids', 'GetTeacherTeachingAidChanges', 'SyncTeacherTeachingAid', null],
  ['staff_attendance', 'GetTeacherStaffAttendanceChanges', null, null],
  ['timetables', 'GetTeacherTimetableChanges', 'SyncTeacherTimetable', null],
  ['timetable_constraints', 'GetTeacherTimetableConstraintChanges', null, null],
  ['disciplinary_records', 'GetTeacherDisciplinaryRecordChanges', null, null],
];

/** The administrator's 65 stores. */
export function adminSyncConfigs(syncDocuments: DocumentSet, listDocuments: DocumentSet = {}): SyncConfig[] {
  return buildSyncConfigs(ADMIN_ROWS, syncDocuments, listDocuments);
}

/** A teacher's 32 stores. */
export function teacherSyncConfigs(syncDocuments: DocumentSet, listDocuments: DocumentSet = {}): SyncConfig[] {
  return buildSyncConfigs(TEACHER_ROWS, syncDocuments, listDocuments);
}

/** Non-teaching staff keep nothing to sync: their screens work with the server directly. */
export function staffSyncConfigs(): SyncConfig[] {
  return [];
}
