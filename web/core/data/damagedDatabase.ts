/**
 * A database file that SQLite finds damaged (a truncated file, an overwritten header, a broken
 * page): found when the database is opened, set aside under another name (never deleted), what
 * can still be read of it carried over (the changes not yet sent first), and the name started
 * afresh, to be filled again from the server.
 */
import { errorText } from './errors';
import { SqlError, type BatchStatement, type SqlHandle, type SqlRow } from './sqlBridge';
import { columnsOfTable } from './tableColumns';

// SQLite's result codes for a file that is damaged or not a database at all.
const SQLITE_CORRUPT = 11;
const SQLITE_NOTADB = 26;

/** What the user is told after a damaged database was set aside. */
export interface DamageReport {
  /** The name the damaged file now has, in the same folder. */
  setAsideAs: string;
  /** Changes not yet sent that were read from it and queued again. */
  recoveredChanges: number;
  /** What SQLite found wrong, for the console. */
  detail: string;
}

/** Whether a failure means the database file is damaged, not that a statement was wrong. */
export function isDamageError(error: unknown): boolean {
  if (!(error instanceof SqlError) || error.code === null) return false;
  const primary = error.code & 0xff;
  return primary === SQLITE_CORRUPT || primary === SQLITE_NOTADB;
}

/**
 * What is wrong with the open database, or null when SQLite's quick check finds it sound. A
 * failure other than damage (a busy or missing disk) is thrown as it is: that file is not damaged.
 */
export async function databaseDamage(handle: SqlHandle): Promise<string | null> {
  let rows: SqlRow[];
  try {
    rows = await handle.select('PRAGMA quick_check');
  } catch (error) {
    if (isDamageError(error)) return errorText(error);
    throw error;
  }
  const problems = rows.map((row) => String(Object.values(row)[0])).filter((text) => text !== 'ok');
  return problems.length === 0 ? null : problems.slice(0, 5).join('; ');
}

/** What could be read of a damaged database. */
export interface Salvage {
  meta: [string, string | null][];
  changes: SqlRow[];
}

// Kept out of a fresh start: pull cursors and sync times (a full pull must follow) and what the
// schema steps write themselves.
const FRESH_META = [/^lastSync_/, /^lastSuccess_/, /^lastFullSync$/, /^schema_/, /^onetime_migration:/];

/** Rows read a window of rowids at a time, skipping the windows that sit on broken pages. */
async function readableRows(handle: SqlHandle, table: string, where: string): Promise<SqlRow[]> {
  try {
    return await handle.select(`SELECT * FROM ${table} WHERE ${where} ORDER BY rowid`);
  } catch (error) {
    if (!isDamageError(error)) throw error;
  }
  let last: number;
  try {
    const [row] = await handle.select<{ last: number | null }>(`SELECT max(rowid) AS last FROM ${table}`);
    last = Number(row?.last ?? 0);
  } catch {
    return [];
  }
  const WINDOW = 64;
  const rows: SqlRow[] = [];
  for (let from = 0; from < last; from += WINDOW) {
    try {
      rows.push(
        ...(await handle.select(`SELECT * FROM ${table} WHERE rowid > ? AND rowid <= ? AND ${where} ORDER BY rowid`, [
          from,
          from + WINDOW,
        ])),
      );
    } catch (error) {
      if (!isDamageError(error)) throw error;
    }
  }
  return rows;
}

/**
 * Reads what it can of a damaged database: the changes not yet sent, and the keys and session
 * kept in `_meta` (without which sealed changes could not be opened again). What cannot be read
 * is left in the file set aside.
 */
export async function salvage(handle: SqlHandle): Promise<Salvage> {
  const read = async <T>(what: string, work: () => Promise<T>, none: T): Promise<T> => {
    try {
      return await work();
    } catch (error) {
      console.warn(`[DB] damaged database: could not read ${what}:`, errorText(error));
      return none;
    }
  };
  const changes = await read(
    'the changes not yet sent',
    () => readableRows(handle, 'sync_log', "status != 'synced'"),
    [],
  );
  const meta = await read(
    'the settings table',
    async () =>
      (await readableRows(handle, '_meta', '1'))
        .map((row) => [String(row.key), row.value === null ? null : String(row.value)] as [string, string | null])
        .filter(([key]) => !FRESH_META.some((pattern) => pattern.test(key))),
    [] as [string, string | null][],
  );
  return { meta, changes };
}

/**
 * Writes what was salvaged into the fresh database: the settings it lacks, and the changes as
 * they were, any that were being sent put back in the queue. Answers how many changes it queued.
 */
export async function restoreSalvage(handle: SqlHandle, saved: Salvage): Promise<number> {
  const statements: BatchStatement[] = [];
  if (saved.meta.length > 0) {
    statements.push({
      query: 'INSERT OR IGNORE INTO _meta (key, value) VALUES (?, ?)',
      valueSets: saved.meta,
    });
  }
  const columns = [...(await columnsOfTable(handle, 'sync_log'))];
  const changes = saved.changes.filter((row) => typeof row.id === 'string' && typeof row.store_name === 'string');
  if (changes.length > 0 && columns.length > 0) {
    statements.push({
      query: `INSERT OR IGNORE INTO sync_log (${columns.join(', ')}) VALUES (${columns.map(() => '?').join(', ')})`,
      valueSets: changes.map((row) =>
        columns.map((column) => {
          const value = column === 'status' && row.status === 'syncing' ? 'pending' : row[column];
          return value === undefined ? null : (value as string | number | null);
        }),
      ),
    });
  }
  if (statements.length === 0) return 0;
  await handle.batch(statements);
  return changes.length;
}

/** The plain words for what happened, at an unlock (which needs the server now) or a sign-in. */
export function damageNotice(report: DamageReport, { signedIn }: { signedIn: boolean }): string {
  const kept = `The school data saved on this computer was damaged. It has been kept aside as "${report.setAsideAs}" and nothing was deleted.`;
  const fresh = signedIn
    ? ' A fresh copy is being fetched from the server.'
    : ' Sign in online to fetch a fresh copy from the server.';
  const changes =
    report.recoveredChanges === 0
      ? ''
      : ` ${report.recoveredChanges} ${report.recoveredChanges === 1 ? 'change' : 'changes'} not yet sent ${report.recoveredChanges === 1 ? 'was' : 'were'} recovered and will be sent${signedIn ? '' : ' once you are signed in'}.`;
  return kept + fresh + changes;
}
