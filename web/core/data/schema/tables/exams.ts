import { RECORD_COLUMNS_SQL } from '../recordColumns.ts';

/** Exams of a term; each has exam types (assessment categories), and question papers belong to an exam type. */
export const CREATE_EXAMS = `
CREATE TABLE IF NOT EXISTS exams (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  session_id TEXT NOT NULL,
  term_id TEXT NOT NULL,
  cass_id TEXT,
  event_id TEXT,
  name TEXT NOT NULL,
  instructions TEXT,
  accept_responses INTEGER DEFAULT 1,
  is_finalized INTEGER DEFAULT 0,
  type_ids TEXT,
  settings TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE UNIQUE INDEX IF NOT EXISTS idx_exams_school_term_name ON exams (school_id, term_id, name);
CREATE INDEX IF NOT EXISTS idx_exams_school ON exams (school_id);
CREATE INDEX IF NOT EXISTS idx_exams_session ON exams (session_id);
CREATE INDEX IF NOT EXISTS idx_exams_term ON exams (term_id);
`;

export const EXAMS_STEP_86 = `
ALTER TABLE exams ADD COLUMN exam_category TEXT DEFAULT 'INTERNAL';
ALTER TABLE exams ADD COLUMN target_class INTEGER;
`;

/** The types of an exam (assessment categories), each with its question papers, invigilators and timing. */
export const CREATE_EXAM_TYPES = `
CREATE TABLE IF NOT EXISTS exam_types (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  exam_id TEXT NOT NULL,
  event_id TEXT,
  type TEXT NOT NULL,
  is_active INTEGER DEFAULT 0,
  time_allowed INTEGER,
  question_ids TEXT,
  invigilator_ids TEXT,
  settings TEXT,
  student_overrides TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE UNIQUE INDEX IF NOT EXISTS idx_et_exam_type ON exam_types (exam_id, type);
CREATE INDEX IF NOT EXISTS idx_et_exam ON exam_types (exam_id);
CREATE INDEX IF NOT EXISTS idx_et_school ON exam_types (school_id);
`;

/** Question papers: a set of sections with questions, for a subject, class and exam type. */
export const CREATE_QUESTIONS = `
CREATE TABLE IF NOT EXISTS questions (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  exam_id TEXT,
  exam_type_id TEXT,
  subject_id TEXT,
  teacher_id TEXT,
  name TEXT,
  class_num INTEGER,
  paper TEXT DEFAULT 'GENERAL_PAPER',
  status TEXT DEFAULT 'PENDING',
  instructions TEXT,
  total_points REAL,
  total_questions INTEGER,
  sections TEXT,
  stats TEXT,
  comments TEXT,
  tags TEXT,
  options TEXT,
  grade_ids TEXT,
  no_of_grades INTEGER,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_questions_school ON questions (school_id);
CREATE INDEX IF NOT EXISTS idx_questions_exam ON questions (exam_id);
CREATE INDEX IF NOT EXISTS idx_questions_subject ON questions (subject_id);
CREATE INDEX IF NOT EXISTS idx_questions_teacher ON questions (teacher_id);
CREATE INDEX IF NOT EXISTS idx_questions_status ON questions (status);
`;

export const QUESTIONS_STEP_86 = `
ALTER TABLE questions ADD COLUMN created_by TEXT;
`;

export const QUESTIONS_STEP_89 = `
ALTER TABLE questions ADD COLUMN has_open_flags INTEGER DEFAULT 0;
CREATE INDEX IF NOT EXISTS idx_questions_has_open_flags ON questions (has_open_flags);
`;

/** Question sets, shaped like question papers. */
export const CREATE_QUESTION_SETS = `
CREATE TABLE IF NOT EXISTS question_sets (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  exam_id TEXT,
  exam_type_id TEXT,
  subject_id TEXT,
  teacher_id TEXT,
  class_num INTEGER,
  paper TEXT DEFAULT 'GENERAL_PAPER',
  status TEXT DEFAULT 'PENDING',
  instructions TEXT,
  total_points INTEGER,
  total_questions INTEGER,
  sections TEXT,
  comments TEXT,
  grade_ids TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_qs_school ON question_sets (school_id);
CREATE INDEX IF NOT EXISTS idx_qs_exam ON question_sets (exam_id);
CREATE INDEX IF NOT EXISTS idx_qs_subject ON question_sets (subject_id);
CREATE INDEX IF NOT EXISTS idx_qs_teacher ON question_sets (teacher_id);
`;

/** Question categories, shaped like question papers. */
export const CREATE_QUESTION_CATEGORIES = `
CREATE TABLE IF NOT EXISTS question_categories (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  exam_id TEXT,
  exam_type_id TEXT,
  subject_id TEXT,
  teacher_id TEXT,
  class_num INTEGER,
  paper TEXT DEFAULT 'GENERAL_PAPER',
  status TEXT DEFAULT 'PENDING',
  instructions TEXT,
  total_points INTEGER,
  total_questions INTEGER,
  sections TEXT,
  reasons TEXT,
  grade_ids TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_qc_school ON question_categories (school_id);
CREATE INDEX IF NOT EXISTS idx_qc_exam ON question_categories (exam_id);
CREATE INDEX IF NOT EXISTS idx_qc_subject ON question_categories (subject_id);
`;

/** A student's attempt at one exam type: one row per student, exam type and attempt number. */
export const CREATE_STUDENT_EXAM_SESSIONS = `
CREATE TABLE IF NOT EXISTS student_exam_sessions (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  student_id TEXT NOT NULL,
  exam_id TEXT NOT NULL,
  exam_type_id TEXT NOT NULL,
  status TEXT DEFAULT 'not_started',
  started_at TEXT,
  submitted_at TEXT,
  paused_at TEXT,
  time_allowed_secs INTEGER DEFAULT 0,
  time_used_secs INTEGER DEFAULT 0,
  time_taken INTEGER DEFAULT 0,
  extra_time_secs INTEGER DEFAULT 0,
  questions_answered INTEGER DEFAULT 0,
  total_questions INTEGER DEFAULT 0,
  violations INTEGER DEFAULT 0,
  attempt_number INTEGER DEFAULT 1,
  responses TEXT,
  last_target TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE UNIQUE INDEX IF NOT EXISTS idx_ses_student_examtype_attempt
  ON student_exam_sessions (student_id, exam_type_id, attempt_number);
CREATE INDEX IF NOT EXISTS idx_ses_exam ON student_exam_sessions (exam_id);
CREATE INDEX IF NOT EXISTS idx_ses_school ON student_exam_sessions (school_id);
CREATE INDEX IF NOT EXISTS idx_ses_status ON student_exam_sessions (status);
`;

/** Access codes that admit candidates to an exam type. */
export const CREATE_EXAM_ACCESS_CODES = `
CREATE TABLE IF NOT EXISTS exam_access_codes (
  id TEXT PRIMARY KEY,
  code TEXT UNIQUE NOT NULL,
  exam_id TEXT,
  exam_type_id TEXT NOT NULL,
  school_id TEXT NOT NULL,
  max_uses INTEGER DEFAULT 1,
  uses_count INTEGER DEFAULT 0,
  is_active INTEGER DEFAULT 1,
  expires_at TEXT,
  created_by TEXT,
  redemptions TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_eac_exam_type ON exam_access_codes (exam_type_id);
CREATE INDEX IF NOT EXISTS idx_eac_school ON exam_access_codes (school_id);
`;
