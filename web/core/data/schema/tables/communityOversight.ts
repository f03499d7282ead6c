import { RECORD_COLUMNS_SQL } from '../recordColumns.ts';

/** Calendar events: school events, holidays, exam dates, facility bookings and club activities. */
export const CREATE_EVENTS = `
CREATE TABLE IF NOT EXISTS events (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  title TEXT NOT NULL,
  description TEXT NOT NULL,
  type TEXT NOT NULL,
  category TEXT NOT NULL,
  start_date TEXT NOT NULL,
  end_date TEXT,
  start_time TEXT,
  end_time TEXT,
  is_all_day INTEGER DEFAULT 0,
  is_recurring INTEGER DEFAULT 0,
  recurrence_rule TEXT,
  location TEXT,
  color TEXT DEFAULT '#007bff',
  image TEXT,
  term_id TEXT,
  facility_id TEXT,
  audience TEXT,
  attendees TEXT,
  created_by TEXT,
  updated_by TEXT,
  ref TEXT,
  metadata TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_events_school ON events (school_id);
CREATE INDEX IF NOT EXISTS idx_events_dates ON events (start_date, end_date);
CREATE INDEX IF NOT EXISTS idx_events_type ON events (type);
CREATE INDEX IF NOT EXISTS idx_events_category ON events (category);
CREATE INDEX IF NOT EXISTS idx_events_term ON events (term_id);
`;

export const EVENTS_STEP_93 = `
ALTER TABLE events ADD COLUMN club_id TEXT;
CREATE INDEX IF NOT EXISTS idx_events_club ON events (club_id);
`;

export const EVENTS_STEP_126 = `
ALTER TABLE events ADD COLUMN importance TEXT;
`;

/** Awards that the school gives. */
export const CREATE_AWARDS = `
CREATE TABLE IF NOT EXISTS awards (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  title TEXT NOT NULL,
  description TEXT NOT NULL,
  category TEXT NOT NULL,
  is_active INTEGER DEFAULT 1,
  is_custom INTEGER DEFAULT 0,
  auto INTEGER DEFAULT 0,
  applicable_to TEXT,
  criteria TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE UNIQUE INDEX IF NOT EXISTS idx_awards_school_title ON awards (school_id, title);
`;

/** Awards given to a person in a session and term. */
export const CREATE_AWARD_ASSIGNMENTS = `
CREATE TABLE IF NOT EXISTS award_assignments (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  award_id TEXT,
  session_id TEXT,
  term_id TEXT,
  awardee TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_aa_school ON award_assignments (school_id);
CREATE INDEX IF NOT EXISTS idx_aa_award ON award_assignments (award_id);
CREATE INDEX IF NOT EXISTS idx_aa_term ON award_assignments (term_id);
`;

/** Clubs and societies. */
export const CREATE_CLUBS = `
CREATE TABLE IF NOT EXISTS clubs (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  name TEXT NOT NULL,
  description TEXT,
  category TEXT,
  patron_id TEXT,
  meeting_day TEXT,
  meeting_time TEXT,
  is_active INTEGER DEFAULT 1,
  max_members INTEGER,
  member_ids TEXT,
  achievements TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_clubs_school ON clubs (school_id);
`;

export const CLUBS_STEP_93 = `
ALTER TABLE clubs ADD COLUMN leader_id TEXT;
ALTER TABLE clubs ADD COLUMN dues_amount REAL;
ALTER TABLE clubs ADD COLUMN dues_frequency TEXT;
ALTER TABLE clubs ADD COLUMN leadership_team TEXT;
ALTER TABLE clubs ADD COLUMN membership TEXT;
`;

/** Voting sessions; a vote may decide, for example, who receives an award. */
export const CREATE_VOTE_SESSIONS = `
CREATE TABLE IF NOT EXISTS vote_sessions (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  session_id TEXT,
  term_id TEXT,
  title TEXT,
  description TEXT,
  status TEXT DEFAULT 'pending',
  decided_by TEXT NOT NULL,
  initiated_by TEXT NOT NULL,
  remarks TEXT,
  applicable_to TEXT,
  duration TEXT,
  vote_session_model TEXT,
  nominees TEXT,
  result TEXT,
  vote_records TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_vs_school ON vote_sessions (school_id);
CREATE INDEX IF NOT EXISTS idx_vs_session ON vote_sessions (session_id);
CREATE INDEX IF NOT EXISTS idx_vs_status ON vote_sessions (status);
`;

/** Announcements of the school. */
export const CREATE_ANNOUNCEMENTS = `
CREATE TABLE IF NOT EXISTS announcements (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  title TEXT,
  message TEXT NOT NULL,
  priority TEXT NOT NULL DEFAULT 'MEDIUM',
  is_active INTEGER NOT NULL DEFAULT 1,
  expires_at TEXT,
  created_by TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_announcements_school_created ON announcements (school_id, updated_at DESC);
CREATE INDEX IF NOT EXISTS idx_announcements_school_active ON announcements (school_id, is_active);
`;

/** School policies, as rich text or a PDF. */
export const CREATE_POLICIES = `
CREATE TABLE IF NOT EXISTS policies (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  category TEXT NOT NULL,
  title TEXT NOT NULL,
  content_type TEXT NOT NULL,
  body_html TEXT,
  pdf_url TEXT,
  pdf_file_name TEXT,
  is_published INTEGER NOT NULL DEFAULT 1,
  sort_order INTEGER NOT NULL DEFAULT 0,
  created_by TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_policies_school_category ON policies (school_id, category, sort_order);
CREATE INDEX IF NOT EXISTS idx_policies_school_published ON policies (school_id, is_published);
`;

/** Notifications addressed to users. */
export const CREATE_NOTIFICATIONS = `
CREATE TABLE IF NOT EXISTS notifications (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  title TEXT,
  message TEXT,
  type TEXT DEFAULT 'INFO',
  is_read INTEGER DEFAULT 0,
  channel TEXT,
  recipient TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_notif_school ON notifications (school_id);
CREATE INDEX IF NOT EXISTS idx_notif_read ON notifications (is_read);
`;

/** Weights of the student risk score, one row per school; copied from the server, which keeps them within bounds. */
export const CREATE_RISK_WEIGHTS = `
CREATE TABLE IF NOT EXISTS risk_weights (
  id TEXT PRIMARY KEY,
  school_id TEXT UNIQUE NOT NULL,
  attendance_weight REAL NOT NULL DEFAULT 40,
  grade_weight REAL NOT NULL DEFAULT 40,
  disciplinary_weight REAL NOT NULL DEFAULT 20,
  updated_by TEXT,
  ${RECORD_COLUMNS_SQL}
);
`;

export const RISK_WEIGHTS_STEP_111 = `
ALTER TABLE risk_weights ADD COLUMN engagement_weight REAL NOT NULL DEFAULT 0;
`;

/** Last day each student was active in the student app; copied from the server, one row per student. */
export const CREATE_STUDENT_ENGAGEMENT = `
CREATE TABLE IF NOT EXISTS student_engagement (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  last_active_day TEXT,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_student_engagement_school ON student_engagement (school_id);
`;

/** Monthly school health reports, kept whole as JSON. */
export const CREATE_SCHOOL_HEALTH_REPORTS = `
CREATE TABLE IF NOT EXISTS school_health_reports (
  id TEXT PRIMARY KEY,
  year INTEGER NOT NULL,
  month INTEGER NOT NULL,
  data TEXT NOT NULL,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_school_health_reports_year_month ON school_health_reports (year, month);
`;

/** Continuity incidents with their checklist and log; edited with versions. */
export const CREATE_CONTINUITY_INCIDENTS = `
CREATE TABLE IF NOT EXISTS continuity_incidents (
  id TEXT PRIMARY KEY,
  school_id TEXT,
  kinds TEXT,
  title TEXT,
  status TEXT,
  started_at TEXT,
  started_by_name TEXT,
  recovering_at TEXT,
  closed_at TEXT,
  closed_by_name TEXT,
  summary TEXT,
  affected TEXT,
  checklist TEXT,
  log TEXT,
  version INTEGER DEFAULT 1,
  ${RECORD_COLUMNS_SQL}
);
CREATE INDEX IF NOT EXISTS idx_continuity_incidents_status ON continuity_incidents (school_id, status, started_at);
`;
