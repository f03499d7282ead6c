import { RECORD_COLUMNS_SQL } from '../recordColumns.ts';

/** Student attendance: one row per student, school and day. */
export const CREATE_ATTENDANCE = `
CREATE TABLE IF NOT EXISTS attendance (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  student_id TEXT NOT NULL,
  class_id TEXT,
  term_id TEXT,
  date TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'NOT_MARKED',
  late INTEGER DEFAULT 0,
  marked_by TEXT DEFAULT 'SYSTEM',
  reason TEXT,
  timein TEXT,
  timeout TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE UNIQUE INDEX IF NOT EXISTS idx_att_student_date ON attendance (student_id, school_id, date);
CREATE INDEX IF NOT EXISTS idx_att_school ON attendance (school_id);
CREATE INDEX IF NOT EXISTS idx_att_date ON attendance (date);
CREATE INDEX IF NOT EXISTS idx_att_term ON attendance (term_id);
`;

/**
 * `idx_att_marks` holds every column the registers' summaries read, in the order they count a
 * school's marks by term and day: a year of a large school's registers is counted from the index
 * alone, in order, where reading the rows themselves took seconds.
 */
export const ATTENDANCE_STEP_113 = `
ALTER TABLE attendance ADD COLUMN source TEXT;
CREATE INDEX IF NOT EXISTS idx_att_marks ON attendance (school_id, term_id, date, status, late, source, student_id, class_id, _deleted);
`;

/**
 * A student's marks of one term, from the index alone: the statistics every class tab and student
 * page reads count each student's marks of the current term by kind, several counts a student.
 * Through `idx_att_term` each count walked the whole school's term (a 45-student class took close
 * to a minute of a large school's year); here it is a short range of the student's own entries.
 * `idx_att_class_date` gives a class's register of a day, and all of a class's marks, without
 * walking the whole school's day or year.
 */
export const ATTENDANCE_STEP_130 = `
CREATE INDEX IF NOT EXISTS idx_att_student_term ON attendance (student_id, term_id, status, late, _deleted);
CREATE INDEX IF NOT EXISTS idx_att_class_date ON attendance (class_id, date);
`;

/**
 * A school's marks counted per student and class in that order from the index alone: the
 * analytics page's count over all sessions read every row of the year and sorted them.
 */
export const ATTENDANCE_STEP_131 = `
CREATE INDEX IF NOT EXISTS idx_att_student_marks ON attendance (school_id, student_id, class_id, term_id, status, late, _deleted);
`;

/**
 * A school's marks by term, then student and class, with the stored values the analytics page
 * counts: a term's marks per student are one short range of it, where `idx_att_student_marks`
 * walked the whole year's to pick out the term's, and over all sessions each term's range comes in
 * student order too. It takes the place of `idx_att_student_marks`, so a pull writes no more.
 */
export const ATTENDANCE_STEP_132 = `
CREATE INDEX IF NOT EXISTS idx_att_term_students ON attendance (school_id, term_id, student_id, class_id, status, late, _deleted);
DROP INDEX IF EXISTS idx_att_student_marks;
`;

/**
 * Register header per class and day from an earlier design, superseded by
 * `attendance`; no store maps to it and nothing reads or writes it.
 */
export const CREATE_CLASS_ATTENDANCE = `
CREATE TABLE IF NOT EXISTS class_attendance (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  class_id TEXT NOT NULL,
  term_id TEXT,
  date TEXT NOT NULL,
  record_ids TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_ca_class ON class_attendance (class_id);
CREATE INDEX IF NOT EXISTS idx_ca_date ON class_attendance (class_id, date);
CREATE INDEX IF NOT EXISTS idx_ca_term ON class_attendance (term_id);
`;

/** Staff attendance: one row per staff member, school and day. */
export const CREATE_STAFF_ATTENDANCE = `
CREATE TABLE IF NOT EXISTS staff_attendance (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  staff_id TEXT NOT NULL,
  staff_type TEXT,
  date TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'NOT_MARKED',
  late INTEGER DEFAULT 0,
  early_departure INTEGER DEFAULT 0,
  sign_in_time TEXT,
  sign_out_time TEXT,
  reason TEXT,
  notes TEXT,
  marked_by TEXT DEFAULT 'SELF',
  term_id TEXT,
  location TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE UNIQUE INDEX IF NOT EXISTS idx_sa_staff_date ON staff_attendance (staff_id, school_id, date);
CREATE INDEX IF NOT EXISTS idx_sa_staff ON staff_attendance (staff_id);
CREATE INDEX IF NOT EXISTS idx_sa_date ON staff_attendance (date);
`;

/** Movement log of staff during the day (leaving and returning, with location). */
export const CREATE_STAFF_MOVEMENT_LOGS = `
CREATE TABLE IF NOT EXISTS staff_movement_logs (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  staff_id TEXT NOT NULL,
  attendance_id TEXT,
  staff_type TEXT,
  date TEXT NOT NULL,
  timestamp_val TEXT NOT NULL,
  event_type TEXT NOT NULL,
  "action" TEXT DEFAULT 'NONE',
  during_school_hours INTEGER DEFAULT 0,
  distance REAL,
  excuse_reason TEXT,
  sync_status TEXT DEFAULT 'SYNCED',
  device_id TEXT,
  notes TEXT,
  location TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_sml_staff ON staff_movement_logs (staff_id);
CREATE INDEX IF NOT EXISTS idx_sml_date ON staff_movement_logs (staff_id, date);
CREATE INDEX IF NOT EXISTS idx_sml_sync ON staff_movement_logs (sync_status);
CREATE INDEX IF NOT EXISTS idx_sml_type_date ON staff_movement_logs (staff_type, date);
`;

/** Lesson check-ins: one row per teacher, class section and lesson period. */
export const CREATE_PERIOD_ATTENDANCE = `
CREATE TABLE IF NOT EXISTS period_attendance (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  teacher_id TEXT,
  term_id TEXT,
  class_section_id TEXT,
  subject_id TEXT,
  date TEXT,
  day TEXT,
  period INTEGER,
  time_start TEXT,
  time_end TEXT,
  status TEXT,
  late INTEGER DEFAULT 0,
  check_in_at TEXT,
  rep_answer TEXT,
  excuse_status TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_period_attendance_term ON period_attendance (school_id, term_id);
CREATE INDEX IF NOT EXISTS idx_period_attendance_teacher ON period_attendance (teacher_id);
`;

/** Duties assigned to staff members (posts, times and outcome). */
export const CREATE_STAFF_DUTIES = `
CREATE TABLE IF NOT EXISTS staff_duties (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  staff_id TEXT,
  staff_type TEXT,
  title TEXT,
  duty_type TEXT,
  location TEXT,
  date TEXT,
  start_time TEXT,
  end_time TEXT,
  status TEXT,
  late INTEGER DEFAULT 0,
  review_verdict TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_staff_duties_date ON staff_duties (school_id, date);
CREATE INDEX IF NOT EXISTS idx_staff_duties_staff ON staff_duties (staff_id);
`;
