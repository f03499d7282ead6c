/**
 * Runs the schema script statement by statement. No failure stops it: the
 * failures a re-run always meets are silent, any other is logged and skipped,
 * so an open never fails because of one statement.
 */
import { errorText } from '../errors';
import { SqlError, type SqlHandle } from '../sqlBridge';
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

/**
 * Runs every statement of `script` except PRAGMAs; resolves when all have been tried.
 *
 * All statements are handed to the bridge at once rather than each after the
 * answer to the one before: the connection's worker runs its calls one after
 * another in the order sent, so each statement still sees all before it, but
 * the page no longer waits a round trip to the shell between them. The script
 * has some 650 statements; one by one, a first sign-in on a busy machine spent
 * half a minute in round trips alone.
 */
export async function runSchemaScript(handle: SqlHandle, script: string): Promise<void> {
  const statements = splitSqlStatements(script).filter(
    (statement) => !statement.trimStart().toUpperCase().startsWith('PRAGMA'),
  );
  await Promise.all(
    statements.map((statement) =>
      handle.execute(`${statement};`).catch((error: unknown) => {
        if (isToleratedSchemaFailure(statement, error)) return;
        console.warn('[DB] init statement failed:', errorText(error), `\n${statement.slice(0, 120)}`);
      }),
    ),
  );
}
