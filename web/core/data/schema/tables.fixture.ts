/**
 * What every table of a freshly opened database must look like: its columns as
 * PRAGMA table_info reports them (name, type, PRIMARY KEY, NOT NULL, default)
 * in physical order, and its indexes as PRAGMA index_list and index_xinfo
 * report them (PRIMARY KEY and UNIQUE for the automatic ones, else the name,
 * UNIQUE when unique, and the key columns with DESC where descending).
 *
 * Transcribed from the table definitions, not derived from the schema code,
 * so that a slip in either shows up as a difference.
 */

export interface ExpectedTable {
  columns: readonly string[];
  indexes: readonly string[];
}

/** The bookkeeping columns that follow each table's own columns. */
const RECORD = [
  'enc_payload TEXT', 'dek_iv TEXT', 'dek_cipher TEXT', 'updated_at TEXT', 'created_at TEXT',
  'is_dirty INTEGER DEFAULT 0', '_deleted INTEGER DEFAULT 0', 'deleted_at TEXT',
];

export const EXPECTED_SERVICE_TABLES: Readonly<Record<string, ExpectedTable>> = {
  _meta: {
    columns: ['key TEXT PRIMARY KEY', 'value TEXT'],
    indexes: ['PRIMARY KEY (key)'],
  },
  sync_log: {
    columns: [
      'id TEXT PRIMARY KEY', 'store_name TEXT NOT NULL', 'record_id TEXT NOT NULL', 'operation TEXT NOT NULL',
      'payload TEXT', 'base_version INTEGER DEFAULT 0', "status TEXT DEFAULT 'pending'",
      'retry_count INTEGER DEFAULT 0', 'last_error TEXT', 'created_at TEXT NOT NULL', 'failure_kind TEXT',
      'next_attempt_at TEXT', 'sent_count INTEGER DEFAULT 0', 'synced_at TEXT', 'base_updated_at TEXT',
      'server_copy TEXT',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_sync_log_status (status, created_at)', 'idx_sync_log_store (store_name, status)',
      'idx_sync_log_record (store_name, record_id)', 'idx_sync_log_record_id (record_id)',
    ],
  },
};

export const EXPECTED_DATA_TABLES: Readonly<Record<string, ExpectedTable>> = {
  schools: {
    columns: [
      'id TEXT PRIMARY KEY', 'name TEXT', 'email TEXT NOT NULL', 'phone TEXT', "role TEXT DEFAULT 'Admin'",
      'is_active INTEGER DEFAULT 1', 'has_sign_in_system INTEGER DEFAULT 0', 'last_login TEXT',
      'date_created TEXT', 'session_id TEXT', 'address TEXT', 'location TEXT', 'branding TEXT',
      'account_setup TEXT', 'education_system TEXT', 'fees_structure TEXT', 'mark_attendance_settings TEXT',
      'award_categories TEXT', 'staff_attendance_settings TEXT', 'system_configuration TEXT',
      'report_preferences TEXT', ...RECORD, 'policies TEXT', 'security_settings TEXT', 'api_access TEXT',
      'data_management_settings TEXT', 'mobile_app_settings TEXT', 'feedback TEXT', 'session_settings TEXT',
      'paystack_subaccount TEXT', 'fee_types TEXT', 'email_verification TEXT', 'join_code TEXT',
      'profile TEXT',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'UNIQUE (email)', 'idx_schools_email (email)',
      'idx_schools_dirty (is_dirty, updated_at)',
    ],
  },
  teachers: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', "staff_type TEXT NOT NULL DEFAULT 'Teacher'",
      'first_name TEXT NOT NULL', 'last_name TEXT NOT NULL', 'email TEXT NOT NULL', 'phone TEXT', 'dob TEXT',
      'sex TEXT', 'image TEXT', "role TEXT DEFAULT 'teacher'", "status TEXT DEFAULT 'PENDING'",
      'is_active INTEGER DEFAULT 1', "employment_type TEXT DEFAULT 'FULL_TIME'", 'employment_date TEXT',
      'salary REAL', 'experience_years INTEGER', 'qualification TEXT', 'last_login TEXT',
      'specialization TEXT', 'department TEXT', 'class_teacher INTEGER DEFAULT 0',
      'department_head INTEGER DEFAULT 0', 'teaching_load INTEGER DEFAULT 0', 'teaching_load_breakdown TEXT',
      'student_ratings REAL DEFAULT 0', 'lesson_plans_submitted INTEGER DEFAULT 0',
      'no_of_questions INTEGER DEFAULT 0', 'no_of_subjects INTEGER DEFAULT 0',
      'no_of_students INTEGER DEFAULT 0', 'attendance_rate REAL DEFAULT 0', 'class_section_id TEXT',
      'availability_id TEXT', 'teaching_license TEXT', 'address TEXT', 'documents TEXT',
      'address_coordinates TEXT', 'performance_reviews TEXT', 'emergency_contact TEXT', 'bank_details TEXT',
      'valid_id TEXT', 'certifications TEXT', 'assigned_duties TEXT', 'permissions TEXT',
      'push_subscriptions TEXT', 'qualifications TEXT', 'subject_ids TEXT', 'question_ids TEXT',
      'teaching_aid_ids TEXT', ...RECORD, 'title TEXT', 'effective_permissions TEXT',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'UNIQUE (email)', 'idx_teachers_school (school_id)', 'idx_teachers_email (email)',
      'idx_teachers_class (class_section_id)', 'idx_teachers_dirty (is_dirty, updated_at)',
      'idx_teachers_active (school_id, is_active)',
    ],
  },
  non_teaching_staff: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'first_name TEXT NOT NULL', 'last_name TEXT NOT NULL',
      'email TEXT NOT NULL', 'phone TEXT', 'dob TEXT', 'sex TEXT', 'image TEXT', 'role TEXT NOT NULL',
      'role_category TEXT NOT NULL', "status TEXT DEFAULT 'PENDING'", 'is_active INTEGER DEFAULT 1',
      "employment_type TEXT DEFAULT 'FULL_TIME'", 'employment_date TEXT', 'salary REAL',
      'experience_years INTEGER', 'qualification TEXT', 'last_login TEXT', 'department TEXT', 'shift TEXT',
      'supervisor_id TEXT', 'address TEXT', 'documents TEXT', 'emergency_contact TEXT', 'bank_details TEXT',
      'valid_id TEXT', 'certifications TEXT', 'assigned_duties TEXT', 'permissions TEXT',
      'push_subscriptions TEXT', 'subordinate_ids TEXT', 'assigned_equipment TEXT', 'license TEXT',
      'attendance_record_ids TEXT', 'performance_review_ids TEXT', ...RECORD,
      "staff_type TEXT DEFAULT 'NonTeachingStaff'", 'title TEXT', 'effective_permissions TEXT',
      'address_coordinates TEXT',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'UNIQUE (email)', 'idx_nts_school (school_id)', 'idx_nts_active (is_active)',
      'idx_nts_email (email)', 'idx_nts_dirty (is_dirty, updated_at)',
    ],
  },
  students: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'class_id TEXT', 'student_id TEXT NOT NULL',
      'first_name TEXT NOT NULL', 'last_name TEXT NOT NULL', 'email TEXT', 'phone TEXT', 'dob TEXT',
      'sex TEXT', 'image TEXT', "role TEXT DEFAULT 'Student'", "status TEXT DEFAULT 'ACTIVE'",
      'is_active INTEGER DEFAULT 1', 'average_percentage REAL', 'attendance_rate REAL', 'department TEXT',
      'nationality TEXT', 'religion TEXT', 'house TEXT', 'soo TEXT',
      "preferred_language TEXT DEFAULT 'English'", 'gpa REAL DEFAULT 0',
      'behavioral_points INTEGER DEFAULT 100', 'last_login TEXT', 'year_admitted TEXT',
      'transportation_system INTEGER DEFAULT 0', 'no_of_subjects INTEGER DEFAULT 0',
      'average_percentage_difference INTEGER DEFAULT 0', 'address TEXT', 'grade_trends TEXT',
      'attendance_stats TEXT', 'subject_grade_trends TEXT', 'recent_grades TEXT', 'guardians TEXT',
      'health_info TEXT', 'documents TEXT', 'transportation TEXT', 'hobbies TEXT', 'notes TEXT',
      'infractions TEXT', 'awards TEXT', 'assignment_ids TEXT', 'attendance_ids TEXT',
      'extracurricular_ids TEXT', 'grade_ids TEXT', 'mid_term_report_ids TEXT', 'payment_ids TEXT',
      'scholarship_ids TEXT', 'subject_ids TEXT', 'teacher_ids TEXT', 'terminal_report_ids TEXT',
      'weekly_report_ids TEXT', ...RECORD, 'graduated_at TEXT', 'graduating_session_id TEXT',
      'is_external_candidate INTEGER DEFAULT 0', 'external_exam_type_id TEXT',
      'has_seen_exam_guide INTEGER DEFAULT 0',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'UNIQUE (student_id)', 'idx_students_school (school_id)',
      'idx_students_class (class_id)', 'idx_students_student_id (student_id)',
      'idx_students_status (school_id, status)', 'idx_students_dirty (is_dirty, updated_at)',
      'idx_students_external_exam_type (external_exam_type_id)',
    ],
  },
  id_card_cache: {
    columns: [
      'id TEXT PRIMARY KEY', 'kind TEXT NOT NULL', 'url TEXT', 'data TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_id_card_cache_kind (kind)',
    ],
  },
  sessions: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'year INTEGER', 'no_of_terms INTEGER',
      'current_term INTEGER DEFAULT 0', 'description TEXT', 'is_active INTEGER DEFAULT 1', 'term_ids TEXT',
      'attachments TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_sessions_school_year UNIQUE (school_id, year)',
      'idx_sessions_school (school_id)', 'idx_sessions_active (school_id, is_active)',
    ],
  },
  terms: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'session_id TEXT', 'name TEXT', 'start TEXT', 'end TEXT',
      'holiday_ids TEXT', 'cass_ids TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_terms_session_name UNIQUE (session_id, name)', 'idx_terms_session (session_id)',
      'idx_terms_school (school_id)',
    ],
  },
  cass: {
    columns: [
      'id TEXT PRIMARY KEY', 'term_id TEXT', 'name TEXT', 'percentage REAL NOT NULL', ...RECORD,
      'due_date TEXT',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_cass_term_name UNIQUE (term_id, name)', 'idx_cass_term (term_id)',
    ],
  },
  classes: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'name TEXT NOT NULL', 'category TEXT', 'class_num INTEGER',
      'year INTEGER', 'section_ids TEXT', ...RECORD, "status TEXT DEFAULT 'ACTIVE'",
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_classes_school (school_id)',
    ],
  },
  class_sections: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'class_id TEXT NOT NULL', 'class_teacher_id TEXT',
      'room_facility_id TEXT', 'section TEXT', 'department TEXT', 'teacher_ids TEXT', 'student_ids TEXT',
      'assignment_ids TEXT', 'attendance_ids TEXT', 'daily_report_ids TEXT', 'timetable_ids TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_cs_class_section UNIQUE (class_id, section)', 'idx_cs_school (school_id)',
      'idx_cs_teacher (class_teacher_id)',
    ],
  },
  subjects: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'name TEXT NOT NULL', "category TEXT DEFAULT 'ALL'",
      "type TEXT NOT NULL DEFAULT 'GENERAL'", 'subject_assignment_ids TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_subjects_school_name UNIQUE (school_id, name)',
      'idx_subjects_school (school_id)',
    ],
  },
  subject_assignments: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'subject_id TEXT', 'teacher_id TEXT', 'classes TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_sa_school (school_id)', 'idx_sa_subject (subject_id)',
      'idx_sa_teacher (teacher_id)',
    ],
  },
  teacher_availability: {
    columns: [
      'id TEXT PRIMARY KEY', 'teacher_id TEXT NOT NULL', 'based_on_id TEXT', 'availability TEXT',
      'fixed_schedules TEXT', 'temporary_schedules TEXT', ...RECORD, 'times_restricted INTEGER',
      'times_windows TEXT',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_ta_teacher (teacher_id)', 'idx_ta_based_on (based_on_id)',
    ],
  },
  timetable_constraints: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'category TEXT', 'version INTEGER DEFAULT 1',
      'constraints TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_tc_school (school_id)',
    ],
  },
  timetable_constraint_grids: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'category TEXT', 'version INTEGER DEFAULT 1',
      'constraints TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_tcg_school (school_id)',
    ],
  },
  timetable_constraint_meta: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'default_timetable_id TEXT', 'teacher_availability_ids TEXT',
      'shared_facilities TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_tcm_school (school_id)',
    ],
  },
  timetables: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'class_id TEXT', 'session_id TEXT', 'term_id TEXT',
      'constraint_id TEXT', 'is_active INTEGER DEFAULT 1', 'generated_at TEXT', 'generated_by TEXT',
      'schedule TEXT', ...RECORD, 'status TEXT', "sync_status TEXT DEFAULT 'SYNCED'", 'version REAL',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_tt_class (class_id)', 'idx_tt_school (school_id)',
      'idx_tt_session (session_id)',
    ],
  },
  class_timetables: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'class_id TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'UNIQUE (class_id)', 'idx_ct_school (school_id)',
    ],
  },
  attendance: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'student_id TEXT NOT NULL', 'class_id TEXT', 'term_id TEXT',
      'date TEXT NOT NULL', "status TEXT NOT NULL DEFAULT 'NOT_MARKED'", 'late INTEGER DEFAULT 0',
      "marked_by TEXT DEFAULT 'SYSTEM'", 'reason TEXT', 'timein TEXT', 'timeout TEXT', ...RECORD,
      'source TEXT',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_att_student_date UNIQUE (student_id, school_id, date)',
      'idx_att_school (school_id)', 'idx_att_student (student_id)', 'idx_att_date (date)',
      'idx_att_term (term_id)',
    ],
  },
  class_attendance: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'class_id TEXT NOT NULL', 'term_id TEXT', 'date TEXT NOT NULL',
      'record_ids TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_ca_class (class_id)', 'idx_ca_date (class_id, date)', 'idx_ca_term (term_id)',
    ],
  },
  staff_attendance: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'staff_id TEXT NOT NULL', 'staff_type TEXT',
      'date TEXT NOT NULL', "status TEXT NOT NULL DEFAULT 'NOT_MARKED'", 'late INTEGER DEFAULT 0',
      'early_departure INTEGER DEFAULT 0', 'sign_in_time TEXT', 'sign_out_time TEXT', 'reason TEXT',
      'notes TEXT', "marked_by TEXT DEFAULT 'SELF'", 'term_id TEXT', 'location TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_sa_staff_date UNIQUE (staff_id, school_id, date)', 'idx_sa_staff (staff_id)',
      'idx_sa_date (date)',
    ],
  },
  staff_movement_logs: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'staff_id TEXT NOT NULL', 'attendance_id TEXT',
      'staff_type TEXT', 'date TEXT NOT NULL', 'timestamp_val TEXT NOT NULL', 'event_type TEXT NOT NULL',
      "action TEXT DEFAULT 'NONE'", 'during_school_hours INTEGER DEFAULT 0', 'distance REAL',
      'excuse_reason TEXT', "sync_status TEXT DEFAULT 'SYNCED'", 'device_id TEXT', 'notes TEXT',
      'location TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_sml_staff (staff_id)', 'idx_sml_date (staff_id, date)',
      'idx_sml_sync (sync_status)', 'idx_sml_type_date (staff_type, date)',
    ],
  },
  period_attendance: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'teacher_id TEXT', 'term_id TEXT', 'class_section_id TEXT',
      'subject_id TEXT', 'date TEXT', 'day TEXT', 'period INTEGER', 'time_start TEXT', 'time_end TEXT',
      'status TEXT', 'late INTEGER DEFAULT 0', 'check_in_at TEXT', 'rep_answer TEXT', 'excuse_status TEXT',
      ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_period_attendance_term (school_id, term_id)',
      'idx_period_attendance_teacher (teacher_id)',
    ],
  },
  staff_duties: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'staff_id TEXT', 'staff_type TEXT', 'title TEXT',
      'duty_type TEXT', 'location TEXT', 'date TEXT', 'start_time TEXT', 'end_time TEXT', 'status TEXT',
      'late INTEGER DEFAULT 0', 'review_verdict TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_staff_duties_date (school_id, date)', 'idx_staff_duties_staff (staff_id)',
    ],
  },
  exams: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'session_id TEXT NOT NULL', 'term_id TEXT NOT NULL',
      'cass_id TEXT', 'event_id TEXT', 'name TEXT NOT NULL', 'instructions TEXT',
      'accept_responses INTEGER DEFAULT 1', 'is_finalized INTEGER DEFAULT 0', 'type_ids TEXT', 'settings TEXT',
      ...RECORD, "exam_category TEXT DEFAULT 'INTERNAL'", 'target_class INTEGER',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_exams_school_term_name UNIQUE (school_id, term_id, name)',
      'idx_exams_school (school_id)', 'idx_exams_session (session_id)', 'idx_exams_term (term_id)',
    ],
  },
  exam_types: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'exam_id TEXT NOT NULL', 'event_id TEXT', 'type TEXT NOT NULL',
      'is_active INTEGER DEFAULT 0', 'time_allowed INTEGER', 'question_ids TEXT', 'invigilator_ids TEXT',
      'settings TEXT', 'student_overrides TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_et_exam_type UNIQUE (exam_id, type)', 'idx_et_exam (exam_id)',
      'idx_et_school (school_id)',
    ],
  },
  questions: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'exam_id TEXT', 'exam_type_id TEXT', 'subject_id TEXT',
      'teacher_id TEXT', 'name TEXT', 'class_num INTEGER', "paper TEXT DEFAULT 'GENERAL_PAPER'",
      "status TEXT DEFAULT 'PENDING'", 'instructions TEXT', 'total_points REAL', 'total_questions INTEGER',
      'sections TEXT', 'stats TEXT', 'comments TEXT', 'tags TEXT', 'options TEXT', 'grade_ids TEXT',
      'no_of_grades INTEGER', ...RECORD, 'created_by TEXT', 'has_open_flags INTEGER DEFAULT 0',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_questions_school (school_id)', 'idx_questions_exam (exam_id)',
      'idx_questions_subject (subject_id)', 'idx_questions_teacher (teacher_id)',
      'idx_questions_status (status)', 'idx_questions_has_open_flags (has_open_flags)',
    ],
  },
  question_sets: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'exam_id TEXT', 'exam_type_id TEXT', 'subject_id TEXT',
      'teacher_id TEXT', 'class_num INTEGER', "paper TEXT DEFAULT 'GENERAL_PAPER'",
      "status TEXT DEFAULT 'PENDING'", 'instructions TEXT', 'total_points INTEGER', 'total_questions INTEGER',
      'sections TEXT', 'comments TEXT', 'grade_ids TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_qs_school (school_id)', 'idx_qs_exam (exam_id)', 'idx_qs_subject (subject_id)',
      'idx_qs_teacher (teacher_id)',
    ],
  },
  question_categories: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'exam_id TEXT', 'exam_type_id TEXT', 'subject_id TEXT',
      'teacher_id TEXT', 'class_num INTEGER', "paper TEXT DEFAULT 'GENERAL_PAPER'",
      "status TEXT DEFAULT 'PENDING'", 'instructions TEXT', 'total_points INTEGER', 'total_questions INTEGER',
      'sections TEXT', 'reasons TEXT', 'grade_ids TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_qc_school (school_id)', 'idx_qc_exam (exam_id)', 'idx_qc_subject (subject_id)',
    ],
  },
  student_exam_sessions: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'student_id TEXT NOT NULL', 'exam_id TEXT NOT NULL',
      'exam_type_id TEXT NOT NULL', "status TEXT DEFAULT 'not_started'", 'started_at TEXT',
      'submitted_at TEXT', 'paused_at TEXT', 'time_allowed_secs INTEGER DEFAULT 0',
      'time_used_secs INTEGER DEFAULT 0', 'time_taken INTEGER DEFAULT 0', 'extra_time_secs INTEGER DEFAULT 0',
      'questions_answered INTEGER DEFAULT 0', 'total_questions INTEGER DEFAULT 0',
      'violations INTEGER DEFAULT 0', 'attempt_number INTEGER DEFAULT 1', 'responses TEXT', 'last_target TEXT',
      ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_ses_student_examtype_attempt UNIQUE (student_id, exam_type_id, attempt_number)',
      'idx_ses_exam (exam_id)', 'idx_ses_school (school_id)', 'idx_ses_status (status)',
    ],
  },
  exam_access_codes: {
    columns: [
      'id TEXT PRIMARY KEY', 'code TEXT NOT NULL', 'exam_id TEXT', 'exam_type_id TEXT NOT NULL',
      'school_id TEXT NOT NULL', 'max_uses INTEGER DEFAULT 1', 'uses_count INTEGER DEFAULT 0',
      'is_active INTEGER DEFAULT 1', 'expires_at TEXT', 'created_by TEXT', 'redemptions TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'UNIQUE (code)', 'idx_eac_exam_type (exam_type_id)', 'idx_eac_code (code)',
      'idx_eac_school (school_id)',
    ],
  },
  grades: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'student_id TEXT', 'subject_id TEXT', 'class_id TEXT',
      'teacher_id TEXT', 'term_id TEXT', 'session_id TEXT', 'exam_id TEXT', 'score REAL',
      'max_score REAL DEFAULT 100', 'grade TEXT', 'remark TEXT', 'is_published INTEGER DEFAULT 0',
      'cass_scores TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_grades_student (student_id)', 'idx_grades_subject (subject_id)',
      'idx_grades_term (term_id)', 'idx_grades_session (session_id)',
    ],
  },
  grade_records: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'student_id TEXT', 'subject_id TEXT', 'question_id TEXT',
      'cass_id TEXT', 'term_id TEXT', 'type TEXT', 'attempts INTEGER DEFAULT 0', 'percentage REAL',
      'total_points REAL', 'total_questions INTEGER', 'comment TEXT', 'ai_used INTEGER DEFAULT 0',
      'ai_overall_feedback TEXT', 'ai_total_score REAL', 'ai_max_possible_score REAL',
      "review_status TEXT DEFAULT 'APPROVED'", 'reviewed_by TEXT', 'reviewed_at TEXT',
      'teacher_total_score REAL', 'teacher_overall_feedback TEXT', 'submitted_answers TEXT', 'ai_answers TEXT',
      ...RECORD, 'terminal_report_id TEXT', 'created_by TEXT', "deletion_status TEXT DEFAULT 'NONE'",
      'deletion_requested_by TEXT', 'deletion_requested_at TEXT', 'deletion_reason TEXT',
      'deletion_reviewed_by TEXT', 'deletion_reviewed_at TEXT', 'deletion_rejection_reason TEXT',
      'regraded_at TEXT', "modification_lock TEXT DEFAULT 'OPEN'", 'modification_history TEXT',
      "modification_request_status TEXT DEFAULT 'NONE'", 'modification_requested_by TEXT',
      'modification_requested_at TEXT', 'modification_request_reason TEXT', 'modification_reviewed_by TEXT',
      'modification_reviewed_at TEXT', 'modification_rejection_reason TEXT',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_gr_student (student_id)', 'idx_gr_subject (subject_id)',
      'idx_gr_term (term_id)', 'idx_gr_student_subject_term (student_id, subject_id, term_id)',
      'idx_gr_unique UNIQUE (student_id, subject_id, question_id, cass_id, term_id, type)',
    ],
  },
  terminal_reports: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'student_id TEXT', 'class_id TEXT', 'class_teacher_id TEXT',
      'session_id TEXT', 'term_id TEXT', 'class_no INTEGER', 'year INTEGER', 'position INTEGER',
      "status TEXT DEFAULT 'AUTO_GENERATED'", 'is_auto_generated INTEGER DEFAULT 1', 'generated_at TEXT',
      'submitted_at TEXT', 'reviewed_at TEXT', 'acknowledged_at TEXT', 'overall_average REAL',
      'parent_feedback TEXT', 'academic_progress TEXT', 'stats TEXT', 'affective_areas TEXT',
      'psychomotor_skills TEXT', 'cognitive_skills TEXT', 'extracurriculars TEXT', 'attendance_summary TEXT',
      'remarks TEXT', 'grade_ids TEXT', 'acknowledged_by TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_tr_student_term UNIQUE (student_id, term_id)', 'idx_tr_student (student_id)',
      'idx_tr_session (session_id)', 'idx_tr_term (term_id)', 'idx_tr_class (class_id)',
      'idx_tr_status (status)',
    ],
  },
  mid_term_reports: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'student_id TEXT', 'class_id TEXT', 'teacher_id TEXT',
      'term_id TEXT', 'midterm_period_start TEXT', 'midterm_period_end TEXT', 'teacher_comments TEXT',
      'parent_comments TEXT', "status TEXT DEFAULT 'AUTO_GENERATED'", 'is_auto_generated INTEGER DEFAULT 1',
      'generated_at TEXT', 'submitted_at TEXT', 'reviewed_at TEXT', 'acknowledged_at TEXT', 'overall_gpa REAL',
      'overall_performance TEXT', 'attendance_percentage INTEGER', 'academic_progress TEXT',
      'behavioral_notes TEXT', 'strengths TEXT', 'areas_for_improvement TEXT', 'recommendations TEXT',
      'academic_goals TEXT', 'acknowledged_by TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_mtr_student_term UNIQUE (student_id, term_id)', 'idx_mtr_student (student_id)',
      'idx_mtr_term (term_id)', 'idx_mtr_status (status)',
    ],
  },
  weekly_reports: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'student_id TEXT', 'class_id TEXT', 'teacher_id TEXT',
      'term_id TEXT', 'week_start TEXT NOT NULL', 'week_end TEXT NOT NULL', 'attendance_percentage INTEGER',
      'teacher_comments TEXT', 'parent_comments TEXT', "status TEXT DEFAULT 'AUTO_GENERATED'",
      'is_auto_generated INTEGER DEFAULT 1', 'generated_at TEXT', 'submitted_at TEXT', 'reviewed_at TEXT',
      'acknowledged_at TEXT', 'is_sent INTEGER DEFAULT 0', 'is_sent_at TEXT', 'overall_performance TEXT',
      'academic_progress TEXT', 'behavioral_notes TEXT', 'strengths TEXT', 'areas_for_improvement TEXT',
      'reviewed_by TEXT', 'acknowledged_by TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_wr_student_term_week UNIQUE (student_id, term_id, week_end)',
      'idx_wr_student (student_id)', 'idx_wr_term (term_id)', 'idx_wr_week (week_start)',
      'idx_wr_status (status)',
    ],
  },
  daily_reports: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'date TEXT NOT NULL', 'class_ids TEXT', 'teacher_ids TEXT',
      'academic_progress TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_dr2_school (school_id)', 'idx_dr2_date (date)',
    ],
  },
  disciplinary_records: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'student_id TEXT', 'reported_by_id TEXT', 'term_id TEXT',
      'session_id TEXT', "date TEXT NOT NULL DEFAULT date('now')", 'type TEXT NOT NULL',
      "severity TEXT DEFAULT 'minor'", 'title TEXT NOT NULL', 'description TEXT', 'action_taken TEXT',
      'resolution TEXT', 'is_resolved INTEGER DEFAULT 0', 'resolved_date TEXT',
      'parent_notified INTEGER DEFAULT 0', 'witnesses TEXT', 'attachments TEXT',
      "category TEXT DEFAULT 'CONDUCT'", "status TEXT DEFAULT 'OPEN'", 'reported_by TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_dr_school (school_id)', 'idx_dr_student (student_id)', 'idx_dr_date (date)',
    ],
  },
  assignments: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'class_id TEXT', 'subject_id TEXT', 'teacher_id TEXT',
      'term_id TEXT', 'course_id TEXT', 'title TEXT NOT NULL', 'description TEXT',
      "assignment_type TEXT DEFAULT 'HOMEWORK'", "status TEXT DEFAULT 'DRAFT'", 'due_date TEXT',
      'allow_late_submissions INTEGER DEFAULT 0', 'allow_responses INTEGER DEFAULT 1',
      'total_points REAL DEFAULT 100', 'is_graded INTEGER DEFAULT 0', 'is_overdue INTEGER DEFAULT 0',
      'submission_count INTEGER DEFAULT 0', 'submission_rate REAL DEFAULT 0', 'graded_count INTEGER DEFAULT 0',
      'average_score REAL', 'instructions TEXT', 'questions TEXT', 'resources TEXT', 'grade_entries TEXT',
      'submissions TEXT', ...RECORD, 'week_number INTEGER', 'scheme_of_work_week_id TEXT', 'opens_at TEXT',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_assignments_school (school_id)', 'idx_assignments_class (class_id)',
      'idx_assignments_teacher (teacher_id)', 'idx_assignments_subject (subject_id)',
      'idx_assignments_term (term_id)', 'idx_assignments_status (status)', 'idx_assignments_due (due_date)',
      'idx_assignments_deleted (_deleted, status, due_date)', 'idx_assignments_week (week_number)',
    ],
  },
  lesson_notes: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'teacher_id TEXT', 'class_section_id TEXT', 'subject_id TEXT',
      'term_id TEXT', 'scheme_of_work_week_id TEXT', 'week_number INTEGER', 'content TEXT', 'flags TEXT',
      'has_open_flag INTEGER DEFAULT 0', ...RECORD, 'attachment TEXT',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_lesson_notes_school (school_id)', 'idx_lesson_notes_teacher (teacher_id)',
      'idx_lesson_notes_section (class_section_id)',
    ],
  },
  lesson_summaries: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'teacher_id TEXT', 'class_section_id TEXT', 'subject_id TEXT',
      'term_id TEXT', 'scheme_of_work_week_id TEXT', 'week_number INTEGER', 'content TEXT',
      "source TEXT DEFAULT 'MANUAL'", ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_lesson_summaries_school (school_id)',
      'idx_lesson_summaries_teacher (teacher_id)', 'idx_lesson_summaries_section (class_section_id)',
    ],
  },
  lesson_key_points: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'teacher_id TEXT', 'class_section_id TEXT', 'subject_id TEXT',
      'term_id TEXT', 'scheme_of_work_week_id TEXT', 'week_number INTEGER', 'key_points TEXT',
      "source TEXT DEFAULT 'MANUAL'", ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_lesson_key_points_school (school_id)',
      'idx_lesson_key_points_teacher (teacher_id)', 'idx_lesson_key_points_section (class_section_id)',
    ],
  },
  lesson_note_files: {
    columns: [
      'id TEXT PRIMARY KEY', 'url TEXT', 'file_name TEXT', 'mime_type TEXT', 'size INTEGER', 'data TEXT',
      ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)',
    ],
  },
  scheme_of_work_weeks: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'scheme_of_work_id TEXT NOT NULL', 'week_number INTEGER',
      'topics TEXT', 'objective TEXT', 'activities TEXT', 'resources TEXT', "status TEXT DEFAULT 'EMPTY'",
      "sync_status TEXT DEFAULT 'SYNCED'", 'locked_by TEXT', 'locked_at TEXT', 'last_edited_by TEXT',
      'last_edited_at TEXT', 'version INTEGER DEFAULT 1', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_sow_weeks_scheme (scheme_of_work_id, week_number)',
    ],
  },
  teaching_aids: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'teacher_id TEXT', 'subject_id TEXT', 'title TEXT NOT NULL',
      'description TEXT', "type TEXT DEFAULT 'OTHER'", 'url TEXT NOT NULL', 'file_size INTEGER',
      'is_public INTEGER DEFAULT 1', 'class_level TEXT', 'date_uploaded TEXT', 'tags TEXT', 'class_ids TEXT',
      ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_ta_school (school_id)', 'idx_ta_subject (subject_id)',
    ],
  },
  payments: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'student_id TEXT NOT NULL', 'session_id TEXT', 'term_id TEXT',
      'amount REAL NOT NULL', 'balance REAL DEFAULT 0', "payment_type TEXT DEFAULT 'TUITION'",
      "payment_method TEXT DEFAULT 'ONLINE'", 'receipt_number TEXT', "status TEXT DEFAULT 'SUCCESSFUL'",
      'description TEXT', 'date TEXT', 'fee_breakdown TEXT', 'recorded_by TEXT', ...RECORD, 'invoice_id TEXT',
      'paystack_reference TEXT', 'paystack_subaccount_code TEXT', 'reversed_at TEXT', 'reversal_reason TEXT',
      'reconciled_at TEXT', 'reconciliation_ref TEXT',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'UNIQUE (receipt_number)', 'idx_pay_school (school_id)',
      'idx_pay_student (student_id)', 'idx_pay_session (session_id)', 'idx_pay_status (status)',
      'idx_pay_invoice (invoice_id)', 'idx_pay_term (term_id)',
    ],
  },
  invoices: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'student_id TEXT NOT NULL', 'session_id TEXT', 'term_id TEXT',
      'items TEXT', 'total_amount REAL NOT NULL', 'due_date TEXT', 'created_by TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_inv_school (school_id)', 'idx_inv_student (student_id)',
      'idx_inv_term (term_id)',
    ],
  },
  expenses: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', "category TEXT DEFAULT 'OTHER'", 'amount REAL NOT NULL',
      'date TEXT', 'description TEXT', 'payee TEXT', 'session_id TEXT', 'term_id TEXT', 'recorded_by TEXT',
      ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_exp_school (school_id)', 'idx_exp_category (category)',
    ],
  },
  scholarships: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'student_id TEXT NOT NULL', 'name TEXT NOT NULL',
      'description TEXT', 'amount REAL NOT NULL', 'eligibility_criteria TEXT', 'sponsor TEXT',
      'awarded_date TEXT', 'expiration_date TEXT', 'recipients TEXT', 'conditions TEXT', ...RECORD,
      "type TEXT NOT NULL DEFAULT 'FULL'", "status TEXT NOT NULL DEFAULT 'ACTIVE'", 'awarded_by TEXT',
      'revoked_at TEXT', 'revoked_reason TEXT',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_scholarships_school (school_id)', 'idx_scholarships_student (student_id)',
    ],
  },
  facilities: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'name TEXT NOT NULL', 'description TEXT', 'type TEXT',
      'category TEXT', 'capacity INTEGER', 'location TEXT', 'is_available INTEGER DEFAULT 1',
      "status TEXT DEFAULT 'AVAILABLE'", 'shared INTEGER DEFAULT 0', 'group_name TEXT',
      'facility_availability TEXT', 'images TEXT', 'features TEXT', 'fixed_bookings TEXT', 'booking_ids TEXT',
      ...RECORD, 'lesson_restricted INTEGER', 'lesson_windows TEXT',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_facilities_school_name UNIQUE (school_id, name)',
      'idx_facilities_school (school_id)',
    ],
  },
  equipment: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'name TEXT NOT NULL', 'description TEXT', 'type TEXT',
      'is_grouped INTEGER DEFAULT 0', 'quantity INTEGER DEFAULT 1', 'unit_ids TEXT', ...RECORD, 'images TEXT',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_equipment_school (school_id)',
    ],
  },
  equipment_units: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'parent_id TEXT NOT NULL', 'label TEXT',
      "condition TEXT DEFAULT 'GOOD'", "status TEXT DEFAULT 'AVAILABLE'", 'is_available INTEGER DEFAULT 1',
      'serial_number TEXT', 'manufacturer TEXT', 'model TEXT', 'location TEXT', 'image TEXT',
      'purchase_date TEXT', 'purchase_price REAL', 'warranty_expiry TEXT', 'last_used TEXT',
      'assigned_to TEXT', 'maintenance_log_ids TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_eu_parent (parent_id)', 'idx_eu_school (school_id)',
    ],
  },
  equipment_assignments: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'equipment_id TEXT NOT NULL', 'assigned_to_model TEXT NOT NULL',
      'quantity INTEGER NOT NULL', 'date_assigned TEXT', 'notes TEXT', 'assigned_to TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_eqa_equipment (equipment_id)', 'idx_eqa_school (school_id)',
    ],
  },
  assets: {
    columns: [
      'id TEXT PRIMARY KEY', 'type TEXT NOT NULL', 'school_id TEXT', 'name TEXT NOT NULL', 'description TEXT',
      ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_assets_school (school_id)', 'idx_assets_type (type)',
    ],
  },
  asset_categories: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'name TEXT NOT NULL', 'description TEXT', 'group_name TEXT',
      'type TEXT NOT NULL', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_asset_cat_school (school_id)',
    ],
  },
  maintenance_logs: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'item_type TEXT NOT NULL', 'item_type_ref TEXT NOT NULL',
      'item_id TEXT NOT NULL', 'issue TEXT NOT NULL', "status TEXT DEFAULT 'PENDING'", 'date_reported TEXT',
      'resolution_note TEXT', 'reported_by TEXT', 'ref TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_ml_item (item_id)', 'idx_ml_status (status)', 'idx_ml_school (school_id)',
    ],
  },
  transportation: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'registration_number TEXT NOT NULL',
      'seating_capacity INTEGER NOT NULL', 'driver_id TEXT', 'route TEXT', "status TEXT DEFAULT 'AVAILABLE'",
      'last_inspection_date TEXT', 'odometer_reading REAL', ...RECORD, 'name TEXT', 'description TEXT',
      "type TEXT DEFAULT 'Transportation'",
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_transport_school (school_id)',
    ],
  },
  vehicle_movements: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'vehicle_id TEXT NOT NULL', 'event TEXT NOT NULL',
      'timestamp_val TEXT NOT NULL', 'driver_id TEXT', "source TEXT DEFAULT 'mobile_app'", 'location TEXT',
      ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_vm_vehicle (vehicle_id)', 'idx_vm_timestamp (vehicle_id, timestamp_val)',
    ],
  },
  vehicle_assignments: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'vehicle_id TEXT NOT NULL', 'staff_id TEXT NOT NULL',
      "role TEXT NOT NULL DEFAULT 'DRIVER'", 'start_date TEXT', 'end_date TEXT',
      "status TEXT NOT NULL DEFAULT 'ACTIVE'", 'notes TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_va_vehicle (vehicle_id, status)', 'idx_va_staff (staff_id, status)',
    ],
  },
  trip_sessions: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'vehicle_id TEXT NOT NULL', 'driver_id TEXT NOT NULL',
      'route TEXT', 'purpose TEXT', 'start_time TEXT NOT NULL', 'end_time TEXT', 'start_odometer REAL',
      'end_odometer REAL', 'fuel_used REAL', 'passenger_count REAL',
      "status TEXT NOT NULL DEFAULT 'IN_PROGRESS'", 'issues_reported TEXT', 'notes TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_trip_vehicle (vehicle_id, status)',
      'idx_trip_driver (driver_id, start_time DESC)',
    ],
  },
  library: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'title TEXT NOT NULL', 'author TEXT', 'isbn TEXT',
      'copies_available INTEGER DEFAULT 1', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_library_school (school_id)',
    ],
  },
  library_books: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'title TEXT NOT NULL', 'author TEXT', 'isbn TEXT',
      "category TEXT DEFAULT 'OTHER'", 'publisher TEXT', 'publication_year INTEGER',
      'total_copies INTEGER NOT NULL DEFAULT 1', 'image TEXT', "status TEXT NOT NULL DEFAULT 'ACTIVE'",
      ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_library_books_school (school_id)', 'idx_library_books_title (title)',
    ],
  },
  book_loans: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'book_id TEXT NOT NULL', 'borrower TEXT NOT NULL',
      'issued_by TEXT', 'date_borrowed TEXT NOT NULL', 'due_date TEXT NOT NULL', 'date_returned TEXT',
      "status TEXT NOT NULL DEFAULT 'BORROWED'", 'condition_on_return TEXT', 'notes TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_book_loans_book (book_id, status)', 'idx_book_loans_due (status, due_date)',
    ],
  },
  wards: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'name TEXT NOT NULL', "sex TEXT DEFAULT 'MIXED'",
      'warden_id TEXT', 'assistant_warden_ids TEXT', 'description TEXT',
      "status TEXT NOT NULL DEFAULT 'ACTIVE'", ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_wards_school (school_id)',
    ],
  },
  rooms: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'ward_id TEXT NOT NULL', 'room_number TEXT NOT NULL',
      'floor TEXT', 'capacity INTEGER NOT NULL DEFAULT 4', "sex TEXT DEFAULT 'MIXED'",
      "status TEXT NOT NULL DEFAULT 'AVAILABLE'", 'notes TEXT', ...RECORD, 'images TEXT',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_rooms_ward (ward_id, status)', 'idx_rooms_school (school_id)',
    ],
  },
  room_allocations: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'room_id TEXT NOT NULL', 'ward_id TEXT NOT NULL',
      'student_id TEXT NOT NULL', 'session_id TEXT', 'date_allocated TEXT NOT NULL', 'date_vacated TEXT',
      "status TEXT NOT NULL DEFAULT 'ACTIVE'", 'notes TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_ra_room (room_id, status)', 'idx_ra_student (student_id, status)',
      'idx_ra_ward (ward_id, status)',
    ],
  },
  duty_rosters: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'ward_id TEXT NOT NULL', 'staff_id TEXT NOT NULL',
      "duty_type TEXT DEFAULT 'GENERAL'", 'date TEXT NOT NULL', 'start_time TEXT', 'end_time TEXT',
      "status TEXT NOT NULL DEFAULT 'SCHEDULED'", 'report TEXT', 'submitted_at TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_duty_ward (ward_id, date)', 'idx_duty_staff (staff_id, date)',
    ],
  },
  activity_schedules: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'ward_id TEXT', 'title TEXT NOT NULL',
      "type TEXT DEFAULT 'OTHER'", 'description TEXT', 'date TEXT NOT NULL', 'start_time TEXT',
      'end_time TEXT', 'conducted_by_id TEXT', "status TEXT NOT NULL DEFAULT 'SCHEDULED'", 'report TEXT',
      'submitted_at TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_activity_school (school_id, date)', 'idx_activity_ward (ward_id, date)',
    ],
  },
  events: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'title TEXT NOT NULL', 'description TEXT NOT NULL',
      'type TEXT NOT NULL', 'category TEXT NOT NULL', 'start_date TEXT NOT NULL', 'end_date TEXT',
      'start_time TEXT', 'end_time TEXT', 'is_all_day INTEGER DEFAULT 0', 'is_recurring INTEGER DEFAULT 0',
      'recurrence_rule TEXT', 'location TEXT', "color TEXT DEFAULT '#007bff'", 'image TEXT', 'term_id TEXT',
      'facility_id TEXT', 'audience TEXT', 'attendees TEXT', 'created_by TEXT', 'updated_by TEXT', 'ref TEXT',
      'metadata TEXT', ...RECORD, 'club_id TEXT', 'importance TEXT',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_events_school (school_id)', 'idx_events_dates (start_date, end_date)',
      'idx_events_type (type)', 'idx_events_category (category)', 'idx_events_term (term_id)',
      'idx_events_club (club_id)',
    ],
  },
  awards: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'title TEXT NOT NULL', 'description TEXT NOT NULL',
      'category TEXT NOT NULL', 'is_active INTEGER DEFAULT 1', 'is_custom INTEGER DEFAULT 0',
      'auto INTEGER DEFAULT 0', 'applicable_to TEXT', 'criteria TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_awards_school_title UNIQUE (school_id, title)',
    ],
  },
  award_assignments: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'award_id TEXT', 'session_id TEXT', 'term_id TEXT',
      'awardee TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_aa_school (school_id)', 'idx_aa_award (award_id)', 'idx_aa_term (term_id)',
    ],
  },
  clubs: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'name TEXT NOT NULL', 'description TEXT', 'category TEXT',
      'patron_id TEXT', 'meeting_day TEXT', 'meeting_time TEXT', 'is_active INTEGER DEFAULT 1',
      'max_members INTEGER', 'member_ids TEXT', 'achievements TEXT', ...RECORD, 'leader_id TEXT',
      'dues_amount REAL', 'dues_frequency TEXT', 'leadership_team TEXT', 'membership TEXT',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_clubs_school (school_id)',
    ],
  },
  vote_sessions: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'session_id TEXT', 'term_id TEXT', 'title TEXT',
      'description TEXT', "status TEXT DEFAULT 'pending'", 'decided_by TEXT NOT NULL',
      'initiated_by TEXT NOT NULL', 'remarks TEXT', 'applicable_to TEXT', 'duration TEXT',
      'vote_session_model TEXT', 'nominees TEXT', 'result TEXT', 'vote_records TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_vs_school (school_id)', 'idx_vs_session (session_id)', 'idx_vs_status (status)',
    ],
  },
  announcements: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'title TEXT', 'message TEXT NOT NULL',
      "priority TEXT NOT NULL DEFAULT 'MEDIUM'", 'is_active INTEGER NOT NULL DEFAULT 1', 'expires_at TEXT',
      'created_by TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_announcements_school_created (school_id, updated_at DESC)',
      'idx_announcements_school_active (school_id, is_active)',
    ],
  },
  policies: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'category TEXT NOT NULL', 'title TEXT NOT NULL',
      'content_type TEXT NOT NULL', 'body_html TEXT', 'pdf_url TEXT', 'pdf_file_name TEXT',
      'is_published INTEGER NOT NULL DEFAULT 1', 'sort_order INTEGER NOT NULL DEFAULT 0', 'created_by TEXT',
      ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_policies_school_category (school_id, category, sort_order)',
      'idx_policies_school_published (school_id, is_published)',
    ],
  },
  notifications: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'title TEXT', 'message TEXT', "type TEXT DEFAULT 'INFO'",
      'is_read INTEGER DEFAULT 0', 'channel TEXT', 'recipient TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_notif_school (school_id)', 'idx_notif_read (is_read)',
    ],
  },
  risk_weights: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT NOT NULL', 'attendance_weight REAL NOT NULL DEFAULT 40',
      'grade_weight REAL NOT NULL DEFAULT 40', 'disciplinary_weight REAL NOT NULL DEFAULT 20',
      'updated_by TEXT', ...RECORD, 'engagement_weight REAL NOT NULL DEFAULT 0',
    ],
    indexes: [
      'PRIMARY KEY (id)', 'UNIQUE (school_id)', 'idx_risk_weights_school (school_id)',
    ],
  },
  student_engagement: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'last_active_day TEXT', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_student_engagement_school (school_id)',
    ],
  },
  school_health_reports: {
    columns: [
      'id TEXT PRIMARY KEY', 'year INTEGER NOT NULL', 'month INTEGER NOT NULL', 'data TEXT NOT NULL',
      ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_school_health_reports_year_month (year, month)',
    ],
  },
  continuity_incidents: {
    columns: [
      'id TEXT PRIMARY KEY', 'school_id TEXT', 'kinds TEXT', 'title TEXT', 'status TEXT', 'started_at TEXT',
      'started_by_name TEXT', 'recovering_at TEXT', 'closed_at TEXT', 'closed_by_name TEXT', 'summary TEXT',
      'affected TEXT', 'checklist TEXT', 'log TEXT', 'version INTEGER DEFAULT 1', ...RECORD,
    ],
    indexes: [
      'PRIMARY KEY (id)', 'idx_continuity_incidents_status (school_id, status, started_at)',
    ],
  },
};
