import { RECORD_COLUMNS_SQL } from '../recordColumns.ts';

/**
 * The school account, one row per school. The administrator signs in as the
 * school itself, so the row's id is the administrator's user id.
 */
export const CREATE_SCHOOLS = `
CREATE TABLE IF NOT EXISTS schools (
  id TEXT PRIMARY KEY,
  name TEXT,
  email TEXT UNIQUE NOT NULL,
  phone TEXT,
  role TEXT DEFAULT 'Admin',
  is_active INTEGER DEFAULT 1,
  has_sign_in_system INTEGER DEFAULT 0,
  last_login TEXT,
  date_created TEXT,
  session_id TEXT,
  address TEXT,
  location TEXT,
  branding TEXT,
  account_setup TEXT,
  education_system TEXT,
  fees_structure TEXT,
  mark_attendance_settings TEXT,
  award_categories TEXT,
  staff_attendance_settings TEXT,
  system_configuration TEXT,
  report_preferences TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_schools_dirty ON schools (is_dirty, updated_at);
`;

export const SCHOOLS_STEP_75 = `
ALTER TABLE schools ADD COLUMN policies TEXT;
ALTER TABLE schools ADD COLUMN security_settings TEXT;
ALTER TABLE schools ADD COLUMN api_access TEXT;
ALTER TABLE schools ADD COLUMN data_management_settings TEXT;
ALTER TABLE schools ADD COLUMN mobile_app_settings TEXT;
ALTER TABLE schools ADD COLUMN feedback TEXT;
`;

export const SCHOOLS_STEP_83 = `
ALTER TABLE schools ADD COLUMN session_settings TEXT;
`;

export const SCHOOLS_STEP_96 = `
ALTER TABLE schools ADD COLUMN paystack_subaccount TEXT;
ALTER TABLE schools ADD COLUMN fee_types TEXT;
`;

export const SCHOOLS_STEP_97 = `
ALTER TABLE schools ADD COLUMN email_verification TEXT;
ALTER TABLE schools ADD COLUMN join_code TEXT;
ALTER TABLE schools ADD COLUMN profile TEXT;
`;

/** Teachers of the school. */
export const CREATE_TEACHERS = `
CREATE TABLE IF NOT EXISTS teachers (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  staff_type TEXT NOT NULL DEFAULT 'Teacher',
  first_name TEXT NOT NULL,
  last_name TEXT NOT NULL,
  email TEXT UNIQUE NOT NULL,
  phone TEXT,
  dob TEXT,
  sex TEXT,
  image TEXT,
  role TEXT DEFAULT 'teacher',
  status TEXT DEFAULT 'PENDING',
  is_active INTEGER DEFAULT 1,
  employment_type TEXT DEFAULT 'FULL_TIME',
  employment_date TEXT,
  salary REAL,
  experience_years INTEGER,
  qualification TEXT,
  last_login TEXT,
  specialization TEXT,
  department TEXT,
  class_teacher INTEGER DEFAULT 0,
  department_head INTEGER DEFAULT 0,
  teaching_load INTEGER DEFAULT 0,
  teaching_load_breakdown TEXT,
  student_ratings REAL DEFAULT 0,
  lesson_plans_submitted INTEGER DEFAULT 0,
  no_of_questions INTEGER DEFAULT 0,
  no_of_subjects INTEGER DEFAULT 0,
  no_of_students INTEGER DEFAULT 0,
  attendance_rate REAL DEFAULT 0,
  class_section_id TEXT,
  availability_id TEXT,
  teaching_license TEXT,
  address TEXT,
  documents TEXT,
  address_coordinates TEXT,
  performance_reviews TEXT,
  emergency_contact TEXT,
  bank_details TEXT,
  valid_id TEXT,
  certifications TEXT,
  assigned_duties TEXT,
  permissions TEXT,
  push_subscriptions TEXT,
  qualifications TEXT,
  subject_ids TEXT,
  question_ids TEXT,
  teaching_aid_ids TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_teachers_school ON teachers (school_id);
CREATE INDEX IF NOT EXISTS idx_teachers_class ON teachers (class_section_id);
CREATE INDEX IF NOT EXISTS idx_teachers_dirty ON teachers (is_dirty, updated_at);
CREATE INDEX IF NOT EXISTS idx_teachers_active ON teachers (school_id, is_active);
`;

export const TEACHERS_STEP_116 = `
ALTER TABLE teachers ADD COLUMN title TEXT;
`;

export const TEACHERS_STEP_125 = `
ALTER TABLE teachers ADD COLUMN effective_permissions TEXT;
`;

/** Non-teaching staff of the school. */
export const CREATE_NON_TEACHING_STAFF = `
CREATE TABLE IF NOT EXISTS non_teaching_staff (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  first_name TEXT NOT NULL,
  last_name TEXT NOT NULL,
  email TEXT UNIQUE NOT NULL,
  phone TEXT,
  dob TEXT,
  sex TEXT,
  image TEXT,
  role TEXT NOT NULL,
  role_category TEXT NOT NULL,
  status TEXT DEFAULT 'PENDING',
  is_active INTEGER DEFAULT 1,
  employment_type TEXT DEFAULT 'FULL_TIME',
  employment_date TEXT,
  salary REAL,
  experience_years INTEGER,
  qualification TEXT,
  last_login TEXT,
  department TEXT,
  shift TEXT,
  supervisor_id TEXT,
  address TEXT,
  documents TEXT,
  emergency_contact TEXT,
  bank_details TEXT,
  valid_id TEXT,
  certifications TEXT,
  assigned_duties TEXT,
  permissions TEXT,
  push_subscriptions TEXT,
  subordinate_ids TEXT,
  assigned_equipment TEXT,
  license TEXT,
  attendance_record_ids TEXT,
  performance_review_ids TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_nts_school ON non_teaching_staff (school_id);
CREATE INDEX IF NOT EXISTS idx_nts_active ON non_teaching_staff (is_active);
CREATE INDEX IF NOT EXISTS idx_nts_dirty ON non_teaching_staff (is_dirty, updated_at);
`;

export const NON_TEACHING_STAFF_STEP_98 = `
ALTER TABLE non_teaching_staff ADD COLUMN staff_type TEXT DEFAULT 'NonTeachingStaff';
`;

export const NON_TEACHING_STAFF_STEP_116 = `
ALTER TABLE non_teaching_staff ADD COLUMN title TEXT;
`;

export const NON_TEACHING_STAFF_STEP_125 = `
ALTER TABLE non_teaching_staff ADD COLUMN effective_permissions TEXT;
ALTER TABLE non_teaching_staff ADD COLUMN address_coordinates TEXT;
`;

/** Students of the school. */
export const CREATE_STUDENTS = `
CREATE TABLE IF NOT EXISTS students (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  class_id TEXT,
  student_id TEXT UNIQUE NOT NULL,
  first_name TEXT NOT NULL,
  last_name TEXT NOT NULL,
  email TEXT,
  phone TEXT,
  dob TEXT,
  sex TEXT,
  image TEXT,
  role TEXT DEFAULT 'Student',
  status TEXT DEFAULT 'ACTIVE',
  is_active INTEGER DEFAULT 1,
  average_percentage REAL,
  attendance_rate REAL,
  department TEXT,
  nationality TEXT,
  religion TEXT,
  house TEXT,
  soo TEXT,
  preferred_language TEXT DEFAULT 'English',
  gpa REAL DEFAULT 0,
  behavioral_points INTEGER DEFAULT 100,
  last_login TEXT,
  year_admitted TEXT,
  transportation_system INTEGER DEFAULT 0,
  no_of_subjects INTEGER DEFAULT 0,
  average_percentage_difference INTEGER DEFAULT 0,
  address TEXT,
  grade_trends TEXT,
  attendance_stats TEXT,
  subject_grade_trends TEXT,
  recent_grades TEXT,
  guardians TEXT,
  health_info TEXT,
  documents TEXT,
  transportation TEXT,
  hobbies TEXT,
  notes TEXT,
  infractions TEXT,
  awards TEXT,
  assignment_ids TEXT,
  attendance_ids TEXT,
  extracurricular_ids TEXT,
  grade_ids TEXT,
  mid_term_report_ids TEXT,
  payment_ids TEXT,
  scholarship_ids TEXT,
  subject_ids TEXT,
  teacher_ids TEXT,
  terminal_report_ids TEXT,
  weekly_report_ids TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_students_school ON students (school_id);
CREATE INDEX IF NOT EXISTS idx_students_class ON students (class_id);
CREATE INDEX IF NOT EXISTS idx_students_status ON students (school_id, status);
CREATE INDEX IF NOT EXISTS idx_students_dirty ON students (is_dirty, updated_at);
CREATE INDEX IF NOT EXISTS idx_students_updated ON students (updated_at);
`;

export const STUDENTS_STEP_83 = `
ALTER TABLE students ADD COLUMN graduated_at TEXT;
ALTER TABLE students ADD COLUMN graduating_session_id TEXT;
`;

export const STUDENTS_STEP_84 = `
ALTER TABLE students ADD COLUMN is_external_candidate INTEGER DEFAULT 0;
ALTER TABLE students ADD COLUMN external_exam_type_id TEXT;
ALTER TABLE students ADD COLUMN has_seen_exam_guide INTEGER DEFAULT 0;
CREATE INDEX IF NOT EXISTS idx_students_external_exam_type ON students (external_exam_type_id);
`;

/**
 * Local cache of ID-card material (pictures and saved card lists), written
 * with the offline flag off so it is never queued for the server.
 */
export const CREATE_ID_CARD_CACHE = `
CREATE TABLE IF NOT EXISTS id_card_cache (
  id TEXT PRIMARY KEY,
  kind TEXT NOT NULL,
  url TEXT,
  data TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_id_card_cache_kind ON id_card_cache (kind);
`;
