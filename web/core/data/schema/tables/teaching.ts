import { RECORD_COLUMNS_SQL } from '../recordColumns.ts';

/** Assignments set for a class section. */
export const CREATE_ASSIGNMENTS = `
CREATE TABLE IF NOT EXISTS assignments (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  class_id TEXT,
  subject_id TEXT,
  teacher_id TEXT,
  term_id TEXT,
  course_id TEXT,
  title TEXT NOT NULL,
  description TEXT,
  assignment_type TEXT DEFAULT 'HOMEWORK',
  status TEXT DEFAULT 'DRAFT',
  due_date TEXT,
  allow_late_submissions INTEGER DEFAULT 0,
  allow_responses INTEGER DEFAULT 1,
  total_points REAL DEFAULT 100,
  is_graded INTEGER DEFAULT 0,
  is_overdue INTEGER DEFAULT 0,
  submission_count INTEGER DEFAULT 0,
  submission_rate REAL DEFAULT 0,
  graded_count INTEGER DEFAULT 0,
  average_score REAL,
  instructions TEXT,
  questions TEXT,
  resources TEXT,
  grade_entries TEXT,
  submissions TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_assignments_school ON assignments (school_id);
CREATE INDEX IF NOT EXISTS idx_assignments_class ON assignments (class_id);
CREATE INDEX IF NOT EXISTS idx_assignments_teacher ON assignments (teacher_id);
CREATE INDEX IF NOT EXISTS idx_assignments_subject ON assignments (subject_id);
CREATE INDEX IF NOT EXISTS idx_assignments_term ON assignments (term_id);
CREATE INDEX IF NOT EXISTS idx_assignments_status ON assignments (status);
CREATE INDEX IF NOT EXISTS idx_assignments_due ON assignments (due_date);
CREATE INDEX IF NOT EXISTS idx_assignments_deleted ON assignments (_deleted, status, due_date);
`;

export const ASSIGNMENTS_STEP_91 = `
ALTER TABLE assignments ADD COLUMN week_number INTEGER;
ALTER TABLE assignments ADD COLUMN scheme_of_work_week_id TEXT;
CREATE INDEX IF NOT EXISTS idx_assignments_week ON assignments (week_number);
`;

export const ASSIGNMENTS_STEP_127 = `
ALTER TABLE assignments ADD COLUMN opens_at TEXT;
`;

/** Lesson notes of a teacher for a class section, subject and week. */
export const CREATE_LESSON_NOTES = `
CREATE TABLE IF NOT EXISTS lesson_notes (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  teacher_id TEXT,
  class_section_id TEXT,
  subject_id TEXT,
  term_id TEXT,
  scheme_of_work_week_id TEXT,
  week_number INTEGER,
  content TEXT,
  flags TEXT,
  has_open_flag INTEGER DEFAULT 0,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_lesson_notes_school ON lesson_notes (school_id);
CREATE INDEX IF NOT EXISTS idx_lesson_notes_teacher ON lesson_notes (teacher_id);
CREATE INDEX IF NOT EXISTS idx_lesson_notes_section ON lesson_notes (class_section_id);
`;

export const LESSON_NOTES_STEP_121 = `
ALTER TABLE lesson_notes ADD COLUMN attachment TEXT;
`;

/** Lesson summaries for a class section, subject and week. */
export const CREATE_LESSON_SUMMARIES = `
CREATE TABLE IF NOT EXISTS lesson_summaries (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  teacher_id TEXT,
  class_section_id TEXT,
  subject_id TEXT,
  term_id TEXT,
  scheme_of_work_week_id TEXT,
  week_number INTEGER,
  content TEXT,
  source TEXT DEFAULT 'MANUAL',
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_lesson_summaries_school ON lesson_summaries (school_id);
CREATE INDEX IF NOT EXISTS idx_lesson_summaries_teacher ON lesson_summaries (teacher_id);
CREATE INDEX IF NOT EXISTS idx_lesson_summaries_section ON lesson_summaries (class_section_id);
`;

/** Key-point cards of a lesson (front and back) for self-quiz. */
export const CREATE_LESSON_KEY_POINTS = `
CREATE TABLE IF NOT EXISTS lesson_key_points (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  teacher_id TEXT,
  class_section_id TEXT,
  subject_id TEXT,
  term_id TEXT,
  scheme_of_work_week_id TEXT,
  week_number INTEGER,
  key_points TEXT,
  source TEXT DEFAULT 'MANUAL',
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_lesson_key_points_school ON lesson_key_points (school_id);
CREATE INDEX IF NOT EXISTS idx_lesson_key_points_teacher ON lesson_key_points (teacher_id);
CREATE INDEX IF NOT EXISTS idx_lesson_key_points_section ON lesson_key_points (class_section_id);
`;

/**
 * Local copies of files attached to lesson notes, one row per file, written
 * with the offline flag off so they are never queued for the server.
 */
export const CREATE_LESSON_NOTE_FILES = `
CREATE TABLE IF NOT EXISTS lesson_note_files (
  id TEXT PRIMARY KEY,
  url TEXT,
  file_name TEXT,
  mime_type TEXT,
  size INTEGER,
  data TEXT,
  ${RECORD_COLUMNS_SQL}
);
`;

/** Weeks of a scheme of work, edited by several people with locking and versions. */
export const CREATE_SCHEME_OF_WORK_WEEKS = `
CREATE TABLE IF NOT EXISTS scheme_of_work_weeks (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  scheme_of_work_id TEXT NOT NULL,
  week_number INTEGER,
  topics TEXT,
  objective TEXT,
  activities TEXT,
  resources TEXT,
  status TEXT DEFAULT 'EMPTY',
  sync_status TEXT DEFAULT 'SYNCED',
  locked_by TEXT,
  locked_at TEXT,
  last_edited_by TEXT,
  last_edited_at TEXT,
  version INTEGER DEFAULT 1,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_sow_weeks_scheme ON scheme_of_work_weeks (scheme_of_work_id, week_number);
`;

/** Teaching aids (files and links) uploaded by teachers. */
export const CREATE_TEACHING_AIDS = `
CREATE TABLE IF NOT EXISTS teaching_aids (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  teacher_id TEXT,
  subject_id TEXT,
  title TEXT NOT NULL,
  description TEXT,
  type TEXT DEFAULT 'OTHER',
  url TEXT NOT NULL,
  file_size INTEGER,
  is_public INTEGER DEFAULT 1,
  class_level TEXT,
  date_uploaded TEXT,
  tags TEXT,
  class_ids TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_ta_school ON teaching_aids (school_id);
CREATE INDEX IF NOT EXISTS idx_ta_subject ON teaching_aids (subject_id);
`;
