/**
 * The tables of the server's SQLite file: created when missing, columns added later brought in
 * once on an older data folder, and the wipe that empties every record and account table (the
 * meta table, with the token secret, stays).
 */
import type Database from 'better-sqlite3';

/**
 * The month ("YYYY-MM") a record is dated in: its own `date` text, else the `createdAt` text it
 * was written with (score records have no date). Indexed, so the month's records of a collection
 * are found without parsing a year of them; a query uses the index only with this very expression.
 */
export const RECORD_MONTH_SQL = `substr(CASE WHEN json_type(data, '$.date') = 'text' THEN json_extract(data, '$.date')
  WHEN json_type(data, '$.createdAt') = 'text' THEN json_extract(data, '$.createdAt') ELSE '' END, 1, 7)`;

export const SCHEMA = `
CREATE TABLE IF NOT EXISTS records (
  collection TEXT NOT NULL,
  id TEXT NOT NULL,
  school_id TEXT,
  updated_ms INTEGER NOT NULL,
  deleted INTEGER NOT NULL DEFAULT 0,
  version INTEGER,
  data TEXT NOT NULL,
  PRIMARY KEY (collection, id)
);
CREATE INDEX IF NOT EXISTS records_by_school_time ON records (collection, school_id, updated_ms, id);
CREATE INDEX IF NOT EXISTS records_by_id ON records (id);
CREATE INDEX IF NOT EXISTS records_by_month ON records (collection, school_id, ${RECORD_MONTH_SQL});
CREATE TABLE IF NOT EXISTS credentials (
  user_id TEXT PRIMARY KEY,
  role TEXT NOT NULL,
  email TEXT NOT NULL,
  school_id TEXT NOT NULL,
  hash TEXT NOT NULL,
  status TEXT NOT NULL,
  session_version INTEGER NOT NULL DEFAULT 0,
  kept_session TEXT,
  UNIQUE (role, email)
);
CREATE TABLE IF NOT EXISTS email_codes (
  school_id TEXT PRIMARY KEY,
  code_hash TEXT NOT NULL,
  expires_ms INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  sent_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS outbox (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  to_addr TEXT NOT NULL,
  subject TEXT NOT NULL,
  body TEXT NOT NULL,
  code TEXT,
  created_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS applied_changes (
  school_id TEXT NOT NULL,
  change_id TEXT NOT NULL,
  result TEXT NOT NULL,
  PRIMARY KEY (school_id, change_id)
);
CREATE TABLE IF NOT EXISTS id_mappings (
  school_id TEXT NOT NULL,
  collection TEXT NOT NULL,
  temp_id TEXT NOT NULL,
  real_id TEXT NOT NULL,
  PRIMARY KEY (school_id, collection, temp_id)
);
CREATE TABLE IF NOT EXISTS push_subscriptions (
  user_id TEXT NOT NULL,
  endpoint TEXT NOT NULL,
  data TEXT NOT NULL,
  PRIMARY KEY (user_id, endpoint)
);
CREATE TABLE IF NOT EXISTS account_secrets (
  owner_id TEXT PRIMARY KEY,
  kind TEXT NOT NULL,
  hash TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS meta (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS ledger_entries (
  school_id TEXT NOT NULL,
  seq INTEGER NOT NULL,
  id TEXT NOT NULL,
  at TEXT NOT NULL,
  action TEXT NOT NULL,
  record_model TEXT NOT NULL,
  record_id TEXT NOT NULL,
  student_id TEXT,
  term_id TEXT,
  content TEXT NOT NULL,
  prev TEXT NOT NULL,
  hash TEXT NOT NULL,
  key_id TEXT,
  PRIMARY KEY (school_id, seq)
);
CREATE INDEX IF NOT EXISTS ledger_by_record ON ledger_entries (school_id, record_model, record_id);
CREATE INDEX IF NOT EXISTS ledger_by_student ON ledger_entries (school_id, student_id);
CREATE TABLE IF NOT EXISTS ledger_heads (
  school_id TEXT PRIMARY KEY,
  last_seq INTEGER NOT NULL,
  last_hash TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS ledger_checkpoints (
  id TEXT PRIMARY KEY,
  school_id TEXT NOT NULL,
  seq INTEGER NOT NULL,
  hash TEXT NOT NULL,
  at TEXT NOT NULL,
  emailed_to TEXT,
  emailed_at TEXT
);
`;

export const WIPE = `
DELETE FROM records; DELETE FROM credentials; DELETE FROM email_codes; DELETE FROM outbox;
DELETE FROM applied_changes; DELETE FROM id_mappings; DELETE FROM push_subscriptions; DELETE FROM account_secrets;
DELETE FROM ledger_entries; DELETE FROM ledger_heads; DELETE FROM ledger_checkpoints;
`;

/** Columns added after a data folder may have been created; each is added once. */
const LATER_COLUMNS: Array<[table: string, column: string, definition: string]> = [
  ['credentials', 'session_version', 'INTEGER NOT NULL DEFAULT 0'],
  ['credentials', 'kept_session', 'TEXT'],
  ['records', 'temp_id', 'TEXT'],
];

export function addMissingColumns(db: Database.Database): void {
  for (const [table, column, definition] of LATER_COLUMNS) {
    const columns = db.prepare(`SELECT name FROM pragma_table_info(?)`).all(table) as Array<{ name: string }>;
    if (!columns.some((c) => c.name === column)) db.exec(`ALTER TABLE ${table} ADD COLUMN ${column} ${definition}`);
  }
}
