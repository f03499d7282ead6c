/**
 * The tables of the server's SQLite file: created when missing, columns added later brought in
 * once on an older data folder, and the wipe that empties every record and account table (the
 * meta table, with the token secret, stays).
 */
import type Database from 'better-sqlite3';
import { heldReferenceSql } from './referenceSql.js';

/**
 * The month ("YYYY-MM") a record is dated in: its own `date` text, else the `createdAt` text it
 * was written with (score records have no date).
 */
export const RECORD_MONTH_SQL = `substr(CASE WHEN json_type(data, '$.date') = 'text' THEN json_extract(data, '$.date')
  WHEN json_type(data, '$.createdAt') = 'text' THEN json_extract(data, '$.createdAt') ELSE '' END, 1, 7)`;

/** The id a reference field holds: the text itself, or the `id` of an object. */
const jsonRefSql = (field: string) =>
  `CASE json_type(data, '$.${field}') WHEN 'text' THEN json_extract(data, '$.${field}')
    WHEN 'object' THEN json_extract(data, '$.${field}.id') END`;
const jsonNumberSql = (field: string) =>
  `CASE WHEN json_type(data, '$.${field}') IN ('integer', 'real') THEN json_extract(data, '$.${field}') END`;
const STATUS_SQL = `json_extract(data, '$.status')`;

/**
 * What the school health report sums of a month's records, per collection, by name: a mark's
 * student and status, a score (its percentage, else its score, when a number), a sign-in's member
 * of staff, status and late flag. Each collection has an index holding these after the month
 * (`RECORD_MONTH_SQL`), so a month of a large school's registers and scores is summed from the
 * index alone, in the order it groups them, instead of parsing every record. A query is served so
 * only when it writes these very expressions, the collection as text and `deleted = 0`.
 */
export const MONTH_FIGURES = {
  attendance: { student: jsonRefSql('student'), status: STATUS_SQL },
  grade_records: {
    score: `CASE WHEN json_type(data, '$.percentage') IN ('integer', 'real') THEN ${jsonNumberSql('percentage')} ELSE ${jsonNumberSql('score')} END`,
  },
  staff_attendance: {
    staff: jsonRefSql('staff'),
    status: STATUS_SQL,
    flaggedLate: `json_type(data, '$.late') = 'true'`,
  },
  disciplinary_records: {},
} as const satisfies Record<string, Record<string, string>>;
export type MonthCollection = keyof typeof MONTH_FIGURES;

/** The live records of the school dated in the bound months (the school's id, then the months). */
export const monthRecordsSql = (collection: MonthCollection, months: number) =>
  `FROM records WHERE collection = '${collection}' AND school_id = ? AND deleted = 0 ` +
  `AND ${RECORD_MONTH_SQL} IN (${Array.from({ length: months }, () => '?').join(', ')})`;

const MONTH_INDEXES = Object.entries(MONTH_FIGURES)
  .map(([collection, figures]) => {
    const columns = [RECORD_MONTH_SQL, ...Object.values(figures)].join(', ');
    return `CREATE INDEX IF NOT EXISTS ${collection}_month_figures ON records (school_id, ${columns}) WHERE collection = '${collection}' AND deleted = 0;`;
  })
  .join('\n');

/**
 * Whom a register's record is of: a mark's student, a sign-in's member of staff, read as the
 * features read them (`refId(data.student ?? data.studentId)`). Each register has an index over it,
 * so one class's or one member's year of records is found without reading the whole school's.
 * A query uses the index only with this very expression and the collection written out as text.
 */
export const REGISTER_OWNER_SQL = {
  attendance: heldReferenceSql('student', 'studentId'),
  staff_attendance: heldReferenceSql('staff', 'staffId'),
} as const;
export type Register = keyof typeof REGISTER_OWNER_SQL;

/**
 * The FROM and WHERE of the live records of a school's register that are of one of a list of owners,
 * named to go over the register's index (left to itself, SQLite reads the school's whole register in
 * stored order to spare a sort); binds the school's id, then the owners' ids as one JSON array.
 */
export const ownedRecordsSql = (register: Register) =>
  `FROM records INDEXED BY ${register}_by_owner WHERE collection = '${register}' AND school_id = ? AND deleted = 0 ` +
  `AND ${REGISTER_OWNER_SQL[register]} IN (SELECT value FROM json_each(?))`;

const REGISTER_INDEXES = Object.entries(REGISTER_OWNER_SQL)
  .map(
    ([register, owner]) =>
      `CREATE INDEX IF NOT EXISTS ${register}_by_owner ON records (school_id, ${owner}) WHERE collection = '${register}';`,
  )
  .join('\n');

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
DROP INDEX IF EXISTS records_by_month;
${MONTH_INDEXES}
${REGISTER_INDEXES}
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
