import { RECORD_COLUMNS_SQL } from '../recordColumns.ts';

/** Academic sessions (school years). */
export const CREATE_SESSIONS = `
CREATE TABLE IF NOT EXISTS sessions (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  year INTEGER,
  no_of_terms INTEGER,
  current_term INTEGER DEFAULT 0,
  description TEXT,
  is_active INTEGER DEFAULT 1,
  term_ids TEXT,
  attachments TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE UNIQUE INDEX IF NOT EXISTS idx_sessions_school_year ON sessions (school_id, year);
CREATE INDEX IF NOT EXISTS idx_sessions_school ON sessions (school_id);
CREATE INDEX IF NOT EXISTS idx_sessions_active ON sessions (school_id, is_active);
`;

/** Terms of a session. */
export const CREATE_TERMS = `
CREATE TABLE IF NOT EXISTS terms (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  session_id TEXT,
  name TEXT,
  start TEXT,
  "end" TEXT,
  holiday_ids TEXT,
  cass_ids TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE UNIQUE INDEX IF NOT EXISTS idx_terms_session_name ON terms (session_id, name);
CREATE INDEX IF NOT EXISTS idx_terms_session ON terms (session_id);
CREATE INDEX IF NOT EXISTS idx_terms_school ON terms (school_id);
`;

/** Continuous-assessment components of a term, each worth a share of the term's score. */
export const CREATE_CASS = `
CREATE TABLE IF NOT EXISTS cass (
  id TEXT PRIMARY KEY,
  term_id TEXT,
  name TEXT,
  percentage REAL NOT NULL,
  ${RECORD_COLUMNS_SQL}
);
CREATE UNIQUE INDEX IF NOT EXISTS idx_cass_term_name ON cass (term_id, name);
CREATE INDEX IF NOT EXISTS idx_cass_term ON cass (term_id);
`;

export const CASS_STEP_119 = `
ALTER TABLE cass ADD COLUMN due_date TEXT;
`;

/** Class levels (a year group such as one grade), each with class sections. */
export const CREATE_CLASSES = `
CREATE TABLE IF NOT EXISTS classes (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  name TEXT NOT NULL,
  category TEXT,
  class_num INTEGER,
  year INTEGER,
  section_ids TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_classes_school ON classes (school_id);
`;

/**
 * Class names are not unique (two classes may share a name after a promotion),
 * so an older unique index on them must not survive on any database.
 */
export const DROP_CLASSES_SCHOOL_NAME_INDEX = `
DROP INDEX IF EXISTS idx_classes_school_name;
`;

export const CLASSES_STEP_83 = `
ALTER TABLE classes ADD COLUMN status TEXT DEFAULT 'ACTIVE';
`;

/** Sections (arms) of a class; students, registers and timetables belong to a section. */
export const CREATE_CLASS_SECTIONS = `
CREATE TABLE IF NOT EXISTS class_sections (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  class_id TEXT NOT NULL,
  class_teacher_id TEXT,
  room_facility_id TEXT,
  section TEXT,
  department TEXT,
  teacher_ids TEXT,
  student_ids TEXT,
  assignment_ids TEXT,
  attendance_ids TEXT,
  daily_report_ids TEXT,
  timetable_ids TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE UNIQUE INDEX IF NOT EXISTS idx_cs_class_section ON class_sections (class_id, section);
CREATE INDEX IF NOT EXISTS idx_cs_school ON class_sections (school_id);
CREATE INDEX IF NOT EXISTS idx_cs_teacher ON class_sections (class_teacher_id);
`;

/** Subjects taught at the school. */
export const CREATE_SUBJECTS = `
CREATE TABLE IF NOT EXISTS subjects (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  name TEXT NOT NULL,
  category TEXT DEFAULT 'ALL',
  type TEXT NOT NULL DEFAULT 'GENERAL',
  subject_assignment_ids TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE UNIQUE INDEX IF NOT EXISTS idx_subjects_school_name ON subjects (school_id, name);
CREATE INDEX IF NOT EXISTS idx_subjects_school ON subjects (school_id);
`;

/** Assignment of a subject to a teacher for a set of classes. */
export const CREATE_SUBJECT_ASSIGNMENTS = `
CREATE TABLE IF NOT EXISTS subject_assignments (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  subject_id TEXT,
  teacher_id TEXT,
  classes TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_sa_school ON subject_assignments (school_id);
CREATE INDEX IF NOT EXISTS idx_sa_subject ON subject_assignments (subject_id);
CREATE INDEX IF NOT EXISTS idx_sa_teacher ON subject_assignments (teacher_id);
`;

/** A teacher's availability for timetabling. */
export const CREATE_TEACHER_AVAILABILITY = `
CREATE TABLE IF NOT EXISTS teacher_availability (
  id TEXT PRIMARY KEY,
  teacher_id TEXT NOT NULL,
  based_on_id TEXT,
  availability TEXT,
  fixed_schedules TEXT,
  temporary_schedules TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_ta_teacher ON teacher_availability (teacher_id);
CREATE INDEX IF NOT EXISTS idx_ta_based_on ON teacher_availability (based_on_id);
`;

export const TEACHER_AVAILABILITY_STEP_124 = `
ALTER TABLE teacher_availability ADD COLUMN times_restricted INTEGER;
ALTER TABLE teacher_availability ADD COLUMN times_windows TEXT;
`;

/** Timetable constraint sets (days with their periods) from which timetables are built. */
export const CREATE_TIMETABLE_CONSTRAINTS = `
CREATE TABLE IF NOT EXISTS timetable_constraints (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  category TEXT,
  version INTEGER DEFAULT 1,
  constraints TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_tc_school ON timetable_constraints (school_id);
`;

/** Constraint grids of the timetable builder. */
export const CREATE_TIMETABLE_CONSTRAINT_GRIDS = `
CREATE TABLE IF NOT EXISTS timetable_constraint_grids (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  category TEXT,
  version INTEGER DEFAULT 1,
  constraints TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_tcg_school ON timetable_constraint_grids (school_id);
`;

/** Settings of the timetable builder for a school. */
export const CREATE_TIMETABLE_CONSTRAINT_META = `
CREATE TABLE IF NOT EXISTS timetable_constraint_meta (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  default_timetable_id TEXT,
  teacher_availability_ids TEXT,
  shared_facilities TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_tcm_school ON timetable_constraint_meta (school_id);
`;

/** Timetables of classes. */
export const CREATE_TIMETABLES = `
CREATE TABLE IF NOT EXISTS timetables (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  class_id TEXT,
  session_id TEXT,
  term_id TEXT,
  constraint_id TEXT,
  is_active INTEGER DEFAULT 1,
  generated_at TEXT,
  generated_by TEXT,
  schedule TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_tt_class ON timetables (class_id);
CREATE INDEX IF NOT EXISTS idx_tt_school ON timetables (school_id);
CREATE INDEX IF NOT EXISTS idx_tt_session ON timetables (session_id);
`;

export const TIMETABLES_STEP_99 = `
ALTER TABLE timetables ADD COLUMN status TEXT;
ALTER TABLE timetables ADD COLUMN sync_status TEXT DEFAULT 'SYNCED';
ALTER TABLE timetables ADD COLUMN version REAL;
`;

/** Link of a class to its timetable holder; one row per class. */
export const CREATE_CLASS_TIMETABLES = `
CREATE TABLE IF NOT EXISTS class_timetables (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  class_id TEXT UNIQUE,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_ct_school ON class_timetables (school_id);
`;
