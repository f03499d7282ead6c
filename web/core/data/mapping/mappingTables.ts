/**
 * The constant tables of the record <-> row mapping: which columns hold JSON,
 * which record fields are references, and which fields never reach a row.
 * Tables are keyed by the table or view name that `STORE_MAP` gives.
 */

function columns(...names: string[]): ReadonlySet<string> {
  return new Set(names);
}

/** Columns holding JSON text: written as JSON, parsed when read. */
export const JSON_COLUMNS: Readonly<Record<string, ReadonlySet<string>>> = {
  schools: columns(
    'address', 'location', 'branding', 'account_setup', 'education_system', 'fees_structure',
    'mark_attendance_settings', 'award_categories', 'staff_attendance_settings', 'system_configuration',
    'report_preferences', 'policies', 'security_settings', 'api_access', 'data_management_settings',
    'mobile_app_settings', 'feedback', 'session_settings', 'paystack_subaccount', 'fee_types',
    'email_verification', 'profile',
  ),
  staff: columns(
    'address', 'address_coordinates', 'emergency_contact', 'bank_details', 'valid_id', 'certifications',
    'assigned_duties', 'permissions', 'push_subscriptions', 'attendance_record_ids',
    'performance_review_ids',
  ),
  teachers: columns(
    'address', 'documents', 'address_coordinates', 'performance_reviews', 'qualifications', 'subjects',
    'subject_ids', 'question_ids', 'teaching_aid_ids', 'emergency_contact', 'bank_details', 'valid_id',
    'certifications', 'assigned_duties', 'permissions', 'effective_permissions', 'push_subscriptions',
  ),
  teacher_availability: columns('availability', 'fixed_schedules', 'temporary_schedules', 'times_windows'),
  students: columns(
    'address', 'guardians', 'health_info', 'documents', 'transportation', 'hobbies', 'notes', 'infractions',
    'awards', 'grade_trends', 'attendance_stats', 'subject_grade_trends', 'recent_grades', 'assignment_ids',
    'attendance_ids', 'extracurricular_ids', 'grade_ids', 'mid_term_report_ids', 'payment_ids',
    'scholarship_ids', 'subject_ids', 'teacher_ids', 'terminal_report_ids', 'weekly_report_ids',
  ),
  classes: columns('section_ids'),
  class_sections: columns(
    'teacher_ids', 'student_ids', 'assignment_ids', 'attendance_ids', 'daily_report_ids', 'timetable_ids',
  ),
  awards: columns('applicable_to', 'criteria'),
  award_assignments: columns('awardee'),
  sessions: columns('term_ids', 'attachments'),
  terms: columns('holiday_ids', 'cass_ids', 'cass'),
  subjects: columns('subject_assignment_ids'),
  subject_assignments: columns('classes'),
  staff_movement_logs: columns('location'),
  events: columns('attendees', 'metadata', 'created_by', 'updated_by', 'ref', 'audience'),
  exams: columns('type_ids', 'settings'),
  questions: columns('options', 'tags', 'section_ids', 'stats', 'comments', 'grade_ids', 'created_by'),
  assignments: columns('instructions', 'questions', 'resources', 'grade_entries', 'submissions'),
  lesson_notes: columns('flags', 'attachment'),
  lesson_key_points: columns('key_points'),
  scheme_of_work_weeks: columns('topics', 'resources', 'locked_by', 'last_edited_by'),
  continuity_incidents: columns('kinds', 'affected', 'checklist', 'log'),
  grades: columns('cass_scores'),
  terminal_reports: columns(
    'academic_progress', 'stats', 'affective_areas', 'psychomotor_skills', 'cognitive_skills',
    'extracurriculars', 'attendance_summary', 'remarks', 'grade_ids', 'acknowledged_by',
  ),
  timetable_constraints: columns('period_times', 'break_periods', 'constraints'),
  timetables: columns('schedule'),
  staff_attendance: columns('location'),
  payments: columns('fee_breakdown', 'recorded_by'),
  invoices: columns('items', 'created_by'),
  expenses: columns('recorded_by'),
  facilities: columns(
    'facility_availability', 'images', 'features', 'fixed_bookings', 'booking_ids', 'lesson_windows',
  ),
  equipment: columns('unit_ids', 'images'),
  equipment_units: columns('maintenance_log_ids'),
  clubs: columns('member_ids', 'achievements', 'leadership_team', 'membership'),
  scholarships: columns('recipients', 'conditions', 'awarded_by'),
  disciplinary_records: columns('witnesses', 'attachments', 'reported_by'),
  teaching_aids: columns('tags', 'class_ids'),
  weekly_reports: columns(
    'academic_progress', 'behavioral_notes', 'strengths', 'areas_for_improvement', 'reviewed_by',
    'acknowledged_by',
  ),
  mid_term_reports: columns(
    'academic_progress', 'behavioral_notes', 'strengths', 'areas_for_improvement', 'recommendations',
    'academic_goals', 'acknowledged_by',
  ),
  daily_reports: columns('class_ids', 'teacher_ids', 'academic_progress', 'date'),
  equipment_assignments: columns('assigned_to'),
  exam_types: columns('question_ids', 'invigilator_ids', 'settings', 'student_overrides'),
  non_teaching_staff: columns(
    'address', 'address_coordinates', 'documents', 'emergency_contact', 'bank_details', 'valid_id',
    'certifications', 'assigned_duties', 'permissions', 'effective_permissions', 'push_subscriptions',
    'subordinate_ids', 'assigned_equipment', 'license', 'attendance_record_ids', 'performance_review_ids',
  ),
  question_sets: columns('sections', 'comments', 'grade_ids'),
  question_categories: columns('sections', 'reasons', 'grade_ids'),
  student_exam_sessions: columns('responses', 'last_target'),
  exam_access_codes: columns('redemptions'),
  grade_records: columns(
    'submitted_answers', 'ai_answers', 'created_by', 'modification_history', 'modification_reviewed_by',
  ),
  maintenance_logs: columns('reported_by', 'ref'),
  notifications: columns('channel', 'recipient'),
  timetable_constraint_grids: columns('constraints'),
  timetable_constraint_meta: columns('teacher_availability_ids', 'shared_facilities'),
  vehicle_movements: columns('location'),
  vote_sessions: columns(
    'applicable_to', 'duration', 'vote_session_model', 'nominees', 'result', 'vote_records',
  ),
  book_loans: columns('borrower', 'issued_by'),
  wards: columns('assistant_warden_ids'),
  rooms: columns('images'),
  policies: columns('created_by'),
  school_health_reports: columns('data'),
  id_card_cache: columns('data'),
  assignments_with_details: columns(
    'subject', 'teacher', 'class', 'term', 'instructions', 'questions', 'resources', 'grade_entries',
    'submissions',
  ),
  weekly_reports_with_details: columns(
    'behavioral_notes', 'academic_progress', 'strengths', 'areas_for_improvement', 'reviewed_by',
    'acknowledged_by', 'student', 'teacher', 'term',
  ),
  exams_with_event: columns('event', 'settings'),
  award_assignments_with_details: columns('awardee', 'award', 'session', 'term'),
  vote_sessions_with_details: columns(
    'applicable_to', 'duration', 'vote_session_model', 'nominees', 'result', 'vote_records', 'session',
    'term',
  ),
  terminal_reports_with_details: columns(
    'academic_progress', 'stats', 'affective_areas', 'psychomotor_skills', 'cognitive_skills',
    'extracurriculars', 'attendance_summary', 'remarks', 'grade_ids', 'acknowledged_by', 'student',
    'class_teacher', 'session', 'term', 'class',
  ),
  mid_term_reports_with_details: columns(
    'academic_progress', 'behavioral_notes', 'strengths', 'areas_for_improvement', 'recommendations',
    'academic_goals', 'acknowledged_by', 'student', 'teacher', 'term',
  ),
  disciplinary_records_with_details: columns('student', 'term', 'reported_by'),
  scholarships_with_details: columns('student', 'awarded_by_resolved'),
  book_loans_with_details: columns('book', 'borrower', 'issued_by'),
  wards_with_details: columns('assistant_warden_ids', 'warden'),
  rooms_with_details: columns('ward', 'occupants', 'images'),
  room_allocations_with_details: columns('room', 'ward', 'student'),
  duty_rosters_with_details: columns('ward', 'staff'),
  activity_schedules_with_details: columns('ward', 'conducted_by'),
  transportation_with_details: columns(
    'active_driver', 'active_assignments', 'last_known_location', 'current_trip',
  ),
  trip_sessions_with_details: columns('vehicle', 'driver'),
  vehicle_assignments_with_details: columns('vehicle', 'staff'),
  student_grade_trends: columns('grade_trends', 'subject_grade_trends', 'recent_grades'),
};

/** JSON columns whose lists are stored whole, without reducing their objects to ids. */
export const RAW_JSON_COLUMNS: Readonly<Record<string, ReadonlySet<string>>> = {
  clubs: columns('leadership_team', 'membership'),
  sessions: columns('term_ids'),
  continuity_incidents: columns('checklist', 'log', 'affected'),
};

/** Reference fields, keyed by the field's snake_case form, to their `_id` column. */
export const FOREIGN_KEY_COLUMNS: Readonly<Record<string, string>> = {
  school: 'school_id',
  class: 'class_id',
  class_section: 'class_section_id',
  teacher: 'teacher_id',
  student: 'student_id',
  invoice: 'invoice_id',
  term: 'term_id',
  session: 'session_id',
  subject: 'subject_id',
  parent: 'parent_id',
  exam: 'exam_id',
  exam_type: 'exam_type_id',
  external_exam_type: 'external_exam_type_id',
  award: 'award_id',
  staff: 'staff_id',
  room_facility: 'room_facility_id',
  question: 'question_id',
  cass: 'cass_id',
  terminal_report: 'terminal_report_id',
  vehicle: 'vehicle_id',
  patron: 'patron_id',
  supervisor: 'supervisor_id',
  availability: 'availability_id',
  based_on: 'based_on_id',
  constraint: 'constraint_id',
  location_ref: 'location_id',
  default_timetable: 'default_timetable_id',
  driver: 'driver_id',
  equipment: 'equipment_id',
  facility: 'facility_id',
  club: 'club_id',
  attendance: 'attendance_id',
  scheme_of_work_week: 'scheme_of_work_week_id',
};

/** Per table, camelCase field to column; these win over the reference table and the plain rule. */
export const COLUMN_OVERRIDES: Readonly<Record<string, Readonly<Record<string, string>>>> = {
  teachers: { subjects: 'subject_ids', questions: 'question_ids', teachingAids: 'teaching_aid_ids' },
  clubs: {
    members: 'member_ids',
    activities: 'achievements',
    staffInCharge: 'patron_id',
    leader: 'leader_id',
  },
  teaching_aids: { fileUrl: 'url', gradeLevel: 'class_level', uploadedBy: 'teacher_id' },
  daily_reports: { class: 'class_ids', teacher: 'teacher_ids' },
  students: {
    subjects: 'subject_ids',
    assignments: 'assignment_ids',
    attendances: 'attendance_ids',
    extracurriculars: 'extracurricular_ids',
    grades: 'grade_ids',
    midTermReports: 'mid_term_report_ids',
    payments: 'payment_ids',
    scholarships: 'scholarship_ids',
    teachers: 'teacher_ids',
    graduatingSession: 'graduating_session_id',
    terminalReports: 'terminal_report_ids',
    weeklyReports: 'weekly_report_ids',
  },
  classes: { sections: 'section_ids' },
  class_sections: {
    assignments: 'assignment_ids',
    attendances: 'attendance_ids',
    dailyReports: 'daily_report_ids',
    timetables: 'timetable_ids',
    classTeacher: 'class_teacher_id',
    teachers: 'teacher_ids',
  },
  questions: { grades: 'grade_ids' },
  terms: { cass: 'cass_ids' },
  assignments: { class: 'class_id' },
  non_teaching_staff: {
    attendanceRecords: 'attendance_record_ids',
    performanceReviews: 'performance_review_ids',
    nonTeachingRole: 'role',
    subordinates: 'subordinate_ids',
  },
  terminal_reports: {
    classTeacher: 'class_teacher_id',
    extracurricularActivities: 'extracurriculars',
    attendance: 'attendance_summary',
  },
  mid_term_reports: { overallGPA: 'overall_gpa' },
  wards: { warden: 'warden_id', assistantWardens: 'assistant_warden_ids' },
  rooms: { ward: 'ward_id' },
  room_allocations: { room: 'room_id', ward: 'ward_id' },
  duty_rosters: { ward: 'ward_id' },
  activity_schedules: { ward: 'ward_id', conductedBy: 'conducted_by_id' },
  book_loans: { book: 'book_id' },
  vehicle_movements: { timestamp: 'timestamp_val' },
  staff_movement_logs: { timestamp: 'timestamp_val' },
  grade_records: { terminalReport: 'terminal_report_id' },
  subjects: { subjectAssignments: 'subject_assignment_ids' },
  sessions: { terms: 'term_ids' },
  timetables: { constraints: 'schedule' },
  teacher_availability: { availability: 'availability' },
  facilities: { group: 'group_name' },
  exams: { event: 'event_id', types: 'type_ids' },
  exam_types: { questions: 'question_ids', event: 'event_id', invigilators: 'invigilator_ids' },
  policies: { order: 'sort_order' },
};

/** Fields removed from the top level of every record before any write. */
export const SERVER_ONLY_FIELDS: ReadonlySet<string> = new Set([
  'password',
  'resetToken',
  'resetTokenExpiry',
  'reset_token',
  'reset_token_expiry',
  '__v',
  '__typename',
  'deletedAt',
  'deleted_at',
  'deleted_At',
  '_deleted',
  'storeName',
]);

/** The own entry of a constant table, never one inherited from `Object.prototype`. */
export function ownEntry<T>(table: Readonly<Record<string, T>>, key: string): T | undefined {
  return Object.hasOwn(table, key) ? table[key] : undefined;
}
