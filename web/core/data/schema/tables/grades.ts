import { RECORD_COLUMNS_SQL } from '../recordColumns.ts';

/** Per-subject grades of a student for a term. */
export const CREATE_GRADES = `
CREATE TABLE IF NOT EXISTS grades (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  student_id TEXT,
  subject_id TEXT,
  class_id TEXT,
  teacher_id TEXT,
  term_id TEXT,
  session_id TEXT,
  exam_id TEXT,
  score REAL,
  max_score REAL DEFAULT 100,
  grade TEXT,
  remark TEXT,
  is_published INTEGER DEFAULT 0,
  cass_scores TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_grades_student ON grades (student_id);
CREATE INDEX IF NOT EXISTS idx_grades_subject ON grades (subject_id);
CREATE INDEX IF NOT EXISTS idx_grades_term ON grades (term_id);
CREATE INDEX IF NOT EXISTS idx_grades_session ON grades (session_id);
`;

/**
 * A student's graded result for one question paper, assessment component and
 * term, with AI marking, review, deletion and modification workflows.
 */
export const CREATE_GRADE_RECORDS = `
CREATE TABLE IF NOT EXISTS grade_records (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  student_id TEXT,
  subject_id TEXT,
  question_id TEXT,
  cass_id TEXT,
  term_id TEXT,
  type TEXT,
  attempts INTEGER DEFAULT 0,
  percentage REAL,
  total_points REAL,
  total_questions INTEGER,
  comment TEXT,
  ai_used INTEGER DEFAULT 0,
  ai_overall_feedback TEXT,
  ai_total_score REAL,
  ai_max_possible_score REAL,
  review_status TEXT DEFAULT 'APPROVED',
  reviewed_by TEXT,
  reviewed_at TEXT,
  teacher_total_score REAL,
  teacher_overall_feedback TEXT,
  submitted_answers TEXT,
  ai_answers TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_gr_student ON grade_records (student_id);
CREATE INDEX IF NOT EXISTS idx_gr_subject ON grade_records (subject_id);
CREATE INDEX IF NOT EXISTS idx_gr_term ON grade_records (term_id);
`;

/** The unique key is dropped and built again at every open, so its columns always match this form. */
export const GRADE_RECORDS_STEP_73 = `
ALTER TABLE grade_records ADD COLUMN terminal_report_id TEXT;
ALTER TABLE grade_records ADD COLUMN created_by TEXT;
DROP INDEX IF EXISTS idx_gr_unique;
CREATE UNIQUE INDEX IF NOT EXISTS idx_gr_unique
  ON grade_records (student_id, subject_id, question_id, cass_id, term_id, type);
`;

export const GRADE_RECORDS_STEP_76 = `
CREATE INDEX IF NOT EXISTS idx_gr_student_subject_term ON grade_records (student_id, subject_id, term_id);
`;

/**
 * The administrator's queues of requests read the grades waiting on one kind of decision. Each row
 * carries its sealed payload, so a read that tests every row's status went through all of a
 * school's sealed grades (a quarter of a gigabyte in a large school) twice per queue opened.
 * `idx_gr_graded` holds what the exam figures read of a grade, so they are counted from the index
 * alone instead of from the sealed rows.
 */
export const GRADE_RECORDS_STEP_130 = `
CREATE INDEX IF NOT EXISTS idx_gr_deletion_status ON grade_records (deletion_status);
CREATE INDEX IF NOT EXISTS idx_gr_modification_status ON grade_records (modification_request_status);
CREATE INDEX IF NOT EXISTS idx_gr_graded ON grade_records (subject_id, question_id, percentage, student_id, _deleted);
`;

export const GRADE_RECORDS_STEP_80 = `
ALTER TABLE grade_records ADD COLUMN deletion_status TEXT DEFAULT 'NONE';
ALTER TABLE grade_records ADD COLUMN deletion_requested_by TEXT;
ALTER TABLE grade_records ADD COLUMN deletion_requested_at TEXT;
ALTER TABLE grade_records ADD COLUMN deletion_reason TEXT;
ALTER TABLE grade_records ADD COLUMN deletion_reviewed_by TEXT;
ALTER TABLE grade_records ADD COLUMN deletion_reviewed_at TEXT;
ALTER TABLE grade_records ADD COLUMN deletion_rejection_reason TEXT;
ALTER TABLE grade_records ADD COLUMN regraded_at TEXT;
`;

export const GRADE_RECORDS_STEP_88 = `
ALTER TABLE grade_records ADD COLUMN modification_lock TEXT DEFAULT 'OPEN';
ALTER TABLE grade_records ADD COLUMN modification_history TEXT;
ALTER TABLE grade_records ADD COLUMN modification_request_status TEXT DEFAULT 'NONE';
ALTER TABLE grade_records ADD COLUMN modification_requested_by TEXT;
ALTER TABLE grade_records ADD COLUMN modification_requested_at TEXT;
ALTER TABLE grade_records ADD COLUMN modification_request_reason TEXT;
ALTER TABLE grade_records ADD COLUMN modification_reviewed_by TEXT;
ALTER TABLE grade_records ADD COLUMN modification_reviewed_at TEXT;
ALTER TABLE grade_records ADD COLUMN modification_rejection_reason TEXT;
`;

const TERMINAL_REPORTS_COLUMNS = `
  id TEXT PRIMARY KEY,
  school_id TEXT,
  student_id TEXT,
  class_id TEXT,
  class_teacher_id TEXT,
  session_id TEXT,
  term_id TEXT,
  class_no INTEGER,
  year INTEGER,
  position INTEGER,
  status TEXT DEFAULT 'AUTO_GENERATED',
  is_auto_generated INTEGER DEFAULT 1,
  generated_at TEXT,
  submitted_at TEXT,
  reviewed_at TEXT,
  acknowledged_at TEXT,
  overall_average REAL,
  parent_feedback TEXT,
  academic_progress TEXT,
  stats TEXT,
  affective_areas TEXT,
  psychomotor_skills TEXT,
  cognitive_skills TEXT,
  extracurriculars TEXT,
  attendance_summary TEXT,
  remarks TEXT,
  grade_ids TEXT,
  acknowledged_by TEXT,
  ${RECORD_COLUMNS_SQL}`;

const TERMINAL_REPORTS_INDEXES = `
CREATE UNIQUE INDEX IF NOT EXISTS idx_tr_student_term ON terminal_reports (student_id, term_id);
CREATE INDEX IF NOT EXISTS idx_tr_student ON terminal_reports (student_id);
CREATE INDEX IF NOT EXISTS idx_tr_session ON terminal_reports (session_id);
CREATE INDEX IF NOT EXISTS idx_tr_term ON terminal_reports (term_id);
CREATE INDEX IF NOT EXISTS idx_tr_class ON terminal_reports (class_id);
CREATE INDEX IF NOT EXISTS idx_tr_status ON terminal_reports (status);`;

/**
 * First form of terminal_reports: only what its indexes need. The one-time rebuild
 * replaces it with the full form at the first open of every database.
 */
export const CREATE_TERMINAL_REPORTS_FIRST_FORM = `
CREATE TABLE IF NOT EXISTS terminal_reports (
  id TEXT PRIMARY KEY,
  student_id TEXT,
  class_id TEXT,
  session_id TEXT,
  term_id TEXT,
  status TEXT,
  ${RECORD_COLUMNS_SQL}
);
${TERMINAL_REPORTS_INDEXES}
`;

/**
 * End-of-term report cards, one per student and term. Dropping the table loses
 * its rows, so the rebuild also resets the store's pull cursor.
 */
export const REBUILD_TERMINAL_REPORTS = `
DROP TABLE IF EXISTS terminal_reports;
CREATE TABLE terminal_reports (${TERMINAL_REPORTS_COLUMNS}
);
${TERMINAL_REPORTS_INDEXES}
`;

const MID_TERM_REPORTS_COLUMNS = `
  id TEXT PRIMARY KEY,
  school_id TEXT,
  student_id TEXT,
  class_id TEXT,
  teacher_id TEXT,
  term_id TEXT,
  midterm_period_start TEXT,
  midterm_period_end TEXT,
  teacher_comments TEXT,
  parent_comments TEXT,
  status TEXT DEFAULT 'AUTO_GENERATED',
  is_auto_generated INTEGER DEFAULT 1,
  generated_at TEXT,
  submitted_at TEXT,
  reviewed_at TEXT,
  acknowledged_at TEXT,
  overall_gpa REAL,
  overall_performance TEXT,
  attendance_percentage INTEGER,
  academic_progress TEXT,
  behavioral_notes TEXT,
  strengths TEXT,
  areas_for_improvement TEXT,
  recommendations TEXT,
  academic_goals TEXT,
  acknowledged_by TEXT,
  ${RECORD_COLUMNS_SQL}`;

const MID_TERM_REPORTS_INDEXES = `
CREATE UNIQUE INDEX IF NOT EXISTS idx_mtr_student_term ON mid_term_reports (student_id, term_id);
CREATE INDEX IF NOT EXISTS idx_mtr_student ON mid_term_reports (student_id);
CREATE INDEX IF NOT EXISTS idx_mtr_term ON mid_term_reports (term_id);
CREATE INDEX IF NOT EXISTS idx_mtr_status ON mid_term_reports (status);`;

/**
 * First form of mid_term_reports: only what its indexes need. The one-time rebuild
 * replaces it with the full form at the first open of every database.
 */
export const CREATE_MID_TERM_REPORTS_FIRST_FORM = `
CREATE TABLE IF NOT EXISTS mid_term_reports (
  id TEXT PRIMARY KEY,
  student_id TEXT,
  term_id TEXT,
  status TEXT,
  ${RECORD_COLUMNS_SQL}
);
${MID_TERM_REPORTS_INDEXES}
`;

/**
 * Mid-term reports, one per student and term. Dropping the table loses its
 * rows, so the rebuild also resets the store's pull cursor.
 */
export const REBUILD_MID_TERM_REPORTS = `
DROP TABLE IF EXISTS mid_term_reports;
CREATE TABLE mid_term_reports (${MID_TERM_REPORTS_COLUMNS}
);
${MID_TERM_REPORTS_INDEXES}
`;

/** Weekly reports, one per student, term and week end. */
export const CREATE_WEEKLY_REPORTS = `
CREATE TABLE IF NOT EXISTS weekly_reports (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  student_id TEXT,
  class_id TEXT,
  teacher_id TEXT,
  term_id TEXT,
  week_start TEXT NOT NULL,
  week_end TEXT NOT NULL,
  attendance_percentage INTEGER,
  teacher_comments TEXT,
  parent_comments TEXT,
  status TEXT DEFAULT 'AUTO_GENERATED',
  is_auto_generated INTEGER DEFAULT 1,
  generated_at TEXT,
  submitted_at TEXT,
  reviewed_at TEXT,
  acknowledged_at TEXT,
  is_sent INTEGER DEFAULT 0,
  is_sent_at TEXT,
  overall_performance TEXT,
  academic_progress TEXT,
  behavioral_notes TEXT,
  strengths TEXT,
  areas_for_improvement TEXT,
  reviewed_by TEXT,
  acknowledged_by TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE UNIQUE INDEX IF NOT EXISTS idx_wr_student_term_week ON weekly_reports (student_id, term_id, week_end);
CREATE INDEX IF NOT EXISTS idx_wr_student ON weekly_reports (student_id);
CREATE INDEX IF NOT EXISTS idx_wr_term ON weekly_reports (term_id);
CREATE INDEX IF NOT EXISTS idx_wr_week ON weekly_reports (week_start);
CREATE INDEX IF NOT EXISTS idx_wr_status ON weekly_reports (status);
`;

/** Daily reports of the school. */
export const CREATE_DAILY_REPORTS = `
CREATE TABLE IF NOT EXISTS daily_reports (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  date TEXT NOT NULL,
  class_ids TEXT,
  teacher_ids TEXT,
  academic_progress TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_dr2_school ON daily_reports (school_id);
CREATE INDEX IF NOT EXISTS idx_dr2_date ON daily_reports (date);
`;

/** Disciplinary incidents of students. */
export const CREATE_DISCIPLINARY_RECORDS = `
CREATE TABLE IF NOT EXISTS disciplinary_records (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  student_id TEXT,
  reported_by_id TEXT,
  term_id TEXT,
  session_id TEXT,
  date TEXT NOT NULL DEFAULT (date('now')),
  type TEXT NOT NULL,
  severity TEXT DEFAULT 'minor',
  title TEXT NOT NULL,
  description TEXT,
  action_taken TEXT,
  resolution TEXT,
  is_resolved INTEGER DEFAULT 0,
  resolved_date TEXT,
  parent_notified INTEGER DEFAULT 0,
  witnesses TEXT,
  attachments TEXT,
  category TEXT DEFAULT 'CONDUCT',
  status TEXT DEFAULT 'OPEN',
  reported_by TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_dr_school ON disciplinary_records (school_id);
CREATE INDEX IF NOT EXISTS idx_dr_student ON disciplinary_records (student_id);
CREATE INDEX IF NOT EXISTS idx_dr_date ON disciplinary_records (date);
`;

/**
 * These columns have been part of the table since it was created; the ALTERs
 * stay so that databases made before them gain them, and fail harmlessly
 * with "duplicate column name" everywhere else.
 */
export const DISCIPLINARY_RECORDS_STEP_71 = `
ALTER TABLE disciplinary_records ADD COLUMN category TEXT DEFAULT 'CONDUCT';
ALTER TABLE disciplinary_records ADD COLUMN status TEXT DEFAULT 'OPEN';
ALTER TABLE disciplinary_records ADD COLUMN reported_by TEXT;
`;
