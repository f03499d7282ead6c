/**
 * Runs the schema script statement by statement. No failure stops it: the
 * failures a re-run always meets are silent, any other is logged and skipped,
 * so an open never fails because of one statement.
 */
import { errorText } from '../errors';
import { SqlError, type SqlHandle } from '../sqlBridge';
import { schemaFingerprint } from './schemaFingerprint';
import { splitSqlStatements } from './splitSqlStatements';

/** SQLite's result code for "the database schema has changed". */
const SQLITE_SCHEMA = 17;

/** Whether a failure is one the script expects on a database that already has the object. */
export function isToleratedSchemaFailure(statement: string, error: unknown): boolean {
  const upper = statement.trimStart().toUpperCase();
  const message = errorText(error);
  if (message.includes('already exists') || message.includes('duplicate column name')) return true;
  if (upper.includes('IF NOT EXISTS') && (message.includes('no such table') || message.includes('no such column'))) {
    return true;
  }
  return error instanceof SqlError && error.code === SQLITE_SCHEMA;
}

/** The `_meta` key holding the fingerprint of the schema script last run through without a failure. */
export const SCHEMA_SCRIPT_KEY = 'schema_script';

/**
 * Brings the database's schema up to `script`, unless the script that last
 * ran through on it without a failure was this very one: then every table,
 * view, trigger and full-text table it makes is there already, and an open
 * (every sign-in and unlock) skips some 650 statements. A run with a failure
 * leaves the fingerprint unwritten, so the next open tries again.
 */
export async function bringSchemaUpToDate(handle: SqlHandle, script: string): Promise<void> {
  const fingerprint = schemaFingerprint(script);
  let current: unknown = null;
  try {
    [{ value: current } = { value: null }] = await handle.select<{ value: unknown }>(
      'SELECT value FROM _meta WHERE key = ?',
      [SCHEMA_SCRIPT_KEY],
    );
  } catch {
    // A new database has no _meta yet.
  }
  if (current === fingerprint) return;
  if (!(await runSchemaScript(handle, script))) return;
  await handle.execute('INSERT OR REPLACE INTO _meta (key, value) VALUES (?, ?)', [SCHEMA_SCRIPT_KEY, fingerprint]);
}

const CREATE_TABLE = /^\s*CREATE\s+TABLE\s+IF\s+NOT\s+EXISTS\s/i;
const ADD_COLUMN = /^\s*ALTER\s+TABLE\s+"?(\w+)"?\s+ADD\s+COLUMN\s+"?(\w+)"?/i;

/**
 * Runs the statements in two batches, each all or nothing in one bridge call:
 * first the tables, then everything else in order, leaving out the columns
 * they already have (SQLite has no "ADD COLUMN IF NOT EXISTS", and most of
 * the script's column additions are for databases made before the column was
 * in the table's definition). Fails as the batch that failed did.
 */
async function runInBatches(handle: SqlHandle, statements: readonly string[]): Promise<void> {
  const tables = statements.filter((statement) => CREATE_TABLE.test(statement));
  if (tables.length > 0) await handle.batch(tables.map((statement) => ({ query: `${statement};` })));
  const columns = await handle.select<{ tbl: string; col: string }>(
    "SELECT m.name AS tbl, p.name AS col FROM sqlite_master m JOIN pragma_table_info(m.name) p WHERE m.type = 'table'",
  );
  const present = new Set(columns.map(({ tbl, col }) => `${tbl}.${col}`.toLowerCase()));
  const rest = statements.filter((statement) => {
    if (CREATE_TABLE.test(statement)) return false;
    const added = ADD_COLUMN.exec(statement);
    return !added || !present.has(`${added[1]}.${added[2]}`.toLowerCase());
  });
  await handle.batch(rest.map((statement) => ({ query: `${statement};` })));
}

/**
 * Runs every statement of `script` except PRAGMAs; resolves when all have been
 * tried, to whether none failed beyond what a re-run always meets.
 *
 * The script runs in two batches first (`runInBatches`): three bridge calls
 * instead of some 650. When a batch fails (a statement this database refuses)
 * the statements run again one by one, each failure judged on its own.
 *
 * All statements are handed to the bridge at once rather than each after the
 * answer to the one before: the connection's worker runs its calls one after
 * another in the order sent, so each statement still sees all before it, but
 * the page no longer waits a round trip to the shell between them. The script
 * has some 650 statements; one by one, a first sign-in on a busy machine spent
 * half a minute in round trips alone.
 */
export async function runSchemaScript(handle: SqlHandle, script: string): Promise<boolean> {
  const statements = splitSqlStatements(script).filter(
    (statement) => !statement.trimStart().toUpperCase().startsWith('PRAGMA'),
  );
  try {
    await runInBatches(handle, statements);
    return true;
  } catch {
    // Some statement was refused: judged one by one below, where its failure is logged if it matters.
  }
  let clean = true;
  await Promise.all(
    statements.map((statement) =>
      handle.execute(`${statement};`).catch((error: unknown) => {
        if (isToleratedSchemaFailure(statement, error)) return;
        clean = false;
        console.warn('[DB] init statement failed:', errorText(error), `\n${statement.slice(0, 120)}`);
      }),
    ),
  );
  return clean;
}
