/**
 * Repairs that must run once per database file: table rebuilds, backfills and
 * forced re-pulls of stores. Each finished fix leaves a marker row in `_meta`;
 * a fix that fails leaves none and is tried again at the next open.
 */
import { SENSITIVE_COLUMNS } from '../encryptedStores';
import { TEACHER_SCOPED_STORES } from '../storeMap';
import { errorText } from '../errors';
import { quoteIdentifier, type SqlHandle } from '../sqlBridge';
import { QUESTIONS_FTS_FIX_SQL } from './search';
import { splitSqlStatements } from './splitSqlStatements';
import { REBUILD_MID_TERM_REPORTS, REBUILD_TERMINAL_REPORTS } from './tables/grades';

export interface OneTimeMigration {
  key: string;
  /** A script run without PRAGMA skipping or error tolerance. */
  sql?: string;
  /** Work done in code, with the open handle and the database name. */
  fn?: (handle: SqlHandle, dbName: string) => Promise<void>;
  /** Stores whose pull cursor is deleted after the work, so they are pulled in full. */
  storeNames?: readonly string[];
  /**
   * The fix only mends rows or pull cursors an older version left: a database made by this open
   * has none, so there it is recorded as done without running. Fixes that shape tables run on every
   * database, new ones included.
   */
  mendsOldDataOnly?: boolean;
}

export const ONE_TIME_MIGRATION_MARKER_PREFIX = 'onetime_migration:';

/** A change to the server-side shape of a store that only a full pull repairs. */
const NO_LOCAL_CHANGE = 'SELECT 1;';

const FULL_TEXT_TABLE_SUFFIXES = ['_fts', '_fts_content', '_fts_data', '_fts_idx', '_fts_docsize', '_fts_config'];

/** Older writers stored flags as the text 'true' / 'false'; INTEGER columns get 1 / 0. */
async function backfillBooleanText(handle: SqlHandle): Promise<void> {
  const tables = await handle.select<{ name: string }>(
    "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
  );
  for (const { name: table } of tables) {
    if (FULL_TEXT_TABLE_SUFFIXES.some((suffix) => table.endsWith(suffix))) continue;
    let columns: { name: string; type: string }[];
    try {
      columns = await handle.select(`PRAGMA table_info(${quoteIdentifier(table)})`);
    } catch {
      continue;
    }
    for (const column of columns) {
      if (String(column.type).toUpperCase() !== 'INTEGER') continue;
      const t = quoteIdentifier(table);
      const c = quoteIdentifier(column.name);
      try {
        await handle.execute(
          `UPDATE ${t} SET ${c} = CASE ${c} WHEN 'true' THEN 1 ELSE 0 END WHERE ${c} IN ('true', 'false')`,
        );
      } catch (error) {
        console.warn(`[DB] boolean backfill failed for ${table}.${column.name}:`, errorText(error));
      }
    }
  }
}

/** Encrypted rows keep their sensitive values only inside the encrypted payload. */
async function redactSensitiveColumns(handle: SqlHandle): Promise<void> {
  for (const [table, columns] of Object.entries(SENSITIVE_COLUMNS)) {
    if (columns.length === 0) continue;
    const assignments = columns.map((c) => `${quoteIdentifier(c)} = NULL`).join(', ');
    try {
      await handle.execute(
        `UPDATE ${quoteIdentifier(table)} SET ${assignments} WHERE dek_iv IS NOT NULL AND dek_cipher IS NOT NULL`,
      );
    } catch (error) {
      console.warn(`[DB] sensitive-column redaction failed for ${table}:`, errorText(error));
    }
  }
}

/** Drafts no longer live in the administrator's database. */
async function deleteAdminDraftQuestions(handle: SqlHandle, dbName: string): Promise<void> {
  if (!dbName.startsWith('mirevald-admin-')) return;
  await handle.execute("DELETE FROM questions WHERE status = 'DRAFT'");
}

/** A teacher's scoped stores are pulled again in full, with the scope the server now applies. */
async function resetTeacherScopedCursors(handle: SqlHandle, dbName: string): Promise<void> {
  if (!dbName.startsWith('mirevald-teacher-')) return;
  for (const store of TEACHER_SCOPED_STORES) {
    await handle.execute('DELETE FROM _meta WHERE key = ?', [`lastSync_${store}`]);
  }
}

export const ONE_TIME_MIGRATIONS: readonly OneTimeMigration[] = [
  { key: 'mid_term_reports_v2_rebuild_lastsync_fix', sql: REBUILD_MID_TERM_REPORTS, storeNames: ['mid_term_reports'] },
  { key: 'terminal_reports_v2_rebuild_lastsync_fix', sql: REBUILD_TERMINAL_REPORTS, storeNames: ['terminal_reports'] },
  { key: 'boolean_text_backfill_v1', fn: backfillBooleanText, mendsOldDataOnly: true },
  { key: 'sensitive_column_redaction_v1', fn: redactSensitiveColumns, mendsOldDataOnly: true },
  {
    key: 'grade_records_answers_resync_v1',
    sql: NO_LOCAL_CHANGE,
    storeNames: ['grade_records'],
    mendsOldDataOnly: true,
  },
  { key: 'admin_draft_questions_cleanup_v1', fn: deleteAdminDraftQuestions, mendsOldDataOnly: true },
  // Registered only once the full-text SQL exists: a database that records this
  // fix as done would otherwise never get its question search table.
  ...(QUESTIONS_FTS_FIX_SQL.trim() ? [{ key: 'questions_fts_content_rebuild_v1', sql: QUESTIONS_FTS_FIX_SQL }] : []),
  {
    key: 'sessions_school_and_term_order_resync_v1',
    sql: NO_LOCAL_CHANGE,
    storeNames: ['sessions'],
    mendsOldDataOnly: true,
  },
  { key: 'classes_school_resync_v1', sql: NO_LOCAL_CHANGE, storeNames: ['classes'], mendsOldDataOnly: true },
  { key: 'exam_type_settings_resync_v1', sql: NO_LOCAL_CHANGE, storeNames: ['exam_types'], mendsOldDataOnly: true },
  { key: 'teacher_scope_resync_v1', fn: resetTeacherScopedCursors, mendsOldDataOnly: true },
  { key: 'classes_status_resync_v1', sql: NO_LOCAL_CHANGE, storeNames: ['classes'], mendsOldDataOnly: true },
  { key: 'assignments_questions_resync_v1', sql: NO_LOCAL_CHANGE, storeNames: ['assignments'], mendsOldDataOnly: true },
  {
    key: 'availability_times_resync_v1',
    sql: NO_LOCAL_CHANGE,
    storeNames: ['teacher_availability', 'facilities'],
    mendsOldDataOnly: true,
  },
  { key: 'events_importance_resync_v1', sql: NO_LOCAL_CHANGE, storeNames: ['events'], mendsOldDataOnly: true },
  { key: 'assignments_opens_at_resync_v1', sql: NO_LOCAL_CHANGE, storeNames: ['assignments'], mendsOldDataOnly: true },
  {
    key: 'all_stores_resync_v1',
    sql: "DELETE FROM _meta WHERE key LIKE 'lastSync\\_%' ESCAPE '\\';",
    mendsOldDataOnly: true,
  },
];

/**
 * Runs one fix and records it as done. A fix in SQL runs with its cursor resets and its record in
 * one batch, all or nothing: a rebuild cut short never leaves a table dropped and not made again.
 */
async function runOne(handle: SqlHandle, dbName: string, migration: OneTimeMigration, marker: string): Promise<void> {
  const cursorResets = (migration.storeNames ?? []).map((store) => ({
    query: 'DELETE FROM _meta WHERE key = ?',
    values: [`lastSync_${store}`],
  }));
  const record = {
    query: 'INSERT OR REPLACE INTO _meta (key, value) VALUES (?, ?)',
    values: [marker, new Date().toISOString()],
  };
  if (migration.fn) {
    await migration.fn(handle, dbName);
    await handle.batch([...cursorResets, record]);
    return;
  }
  const statements = splitSqlStatements(migration.sql ?? '').map((statement) => ({ query: `${statement};` }));
  await handle.batch([...statements, ...cursorResets, record]);
}

/**
 * Runs, in list order, every fix this database has not finished yet. A failing fix does not stop the others.
 * On a database made by this very open, the fixes that only mend older data are recorded as done in
 * one call instead of run (one walks every table and column: hundreds of bridge calls at a first sign-in).
 */
export async function runOneTimeMigrations(
  handle: SqlHandle,
  dbName: string,
  migrations: readonly OneTimeMigration[] = ONE_TIME_MIGRATIONS,
  { newDatabase = false }: { newDatabase?: boolean } = {},
): Promise<void> {
  const markerOf = (migration: OneTimeMigration) => ONE_TIME_MIGRATION_MARKER_PREFIX + migration.key;
  const now = () => new Date().toISOString();
  const skipped = newDatabase ? migrations.filter((migration) => migration.mendsOldDataOnly) : [];
  if (skipped.length > 0) {
    await handle.batch([
      {
        query: 'INSERT OR REPLACE INTO _meta (key, value) VALUES (?, ?)',
        valueSets: skipped.map((migration) => [markerOf(migration), now()]),
      },
    ]);
  }
  let finished: Set<string>;
  try {
    const rows = await handle.select<{ key: string }>('SELECT key FROM _meta WHERE substr(key, 1, ?) = ?', [
      ONE_TIME_MIGRATION_MARKER_PREFIX.length,
      ONE_TIME_MIGRATION_MARKER_PREFIX,
    ]);
    finished = new Set(rows.map((row) => row.key));
  } catch (error) {
    // Without knowing which fixes ran, none runs: some rebuild tables and must never run twice.
    console.error('[DB] one-time migrations skipped, will retry next launch:', errorText(error));
    return;
  }
  for (const migration of migrations) {
    const marker = markerOf(migration);
    if (finished.has(marker)) continue;
    try {
      await runOne(handle, dbName, migration, marker);
    } catch (error) {
      console.error(`[DB] one-time migration "${migration.key}" failed, will retry next launch:`, errorText(error));
    }
  }
}
