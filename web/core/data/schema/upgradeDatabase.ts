/**
 * What every open does to a database before anything is read from it: the schema script (skipped
 * when current), the one-time fixes it has not had, and the schema version. A user's database and
 * the template new ones are copied from go through the same steps, so a copy is exactly what the
 * steps would have made.
 */
import type { SqlHandle } from '../sqlBridge';
import { runOneTimeMigrations } from './oneTimeFixes';
import { bringSchemaUpToDate } from './runSchemaScript';

const SCHEMA_VERSION = 1;

/** The `_meta` key of a database the shell copied from its schema template, until its first open. */
const TEMPLATE_COPY_KEY = 'template_copy';

/**
 * Whether the database was made by this open, so it holds nothing an older version wrote: a file
 * with no table at all, or a fresh copy of the shell's schema template.
 */
async function isNewDatabase(handle: SqlHandle): Promise<{ isNew: boolean; copied: boolean }> {
  const [{ n } = { n: 0 }] = await handle.select<{ n: number }>('SELECT COUNT(*) AS n FROM sqlite_master');
  if (Number(n) === 0) return { isNew: true, copied: false };
  try {
    const marks = await handle.select('SELECT 1 FROM _meta WHERE key = ?', [TEMPLATE_COPY_KEY]);
    return { isNew: marks.length > 0, copied: marks.length > 0 };
  } catch {
    return { isNew: false, copied: false };
  }
}

async function writeSchemaVersion(handle: SqlHandle): Promise<void> {
  const rows = await handle.select<{ value: string | null }>("SELECT value FROM _meta WHERE key = 'schema_version'");
  const current = rows.length > 0 ? Number.parseInt(String(rows[0].value), 10) : NaN;
  if (Number.isInteger(current) && current >= SCHEMA_VERSION) return;
  await handle.execute("INSERT OR REPLACE INTO _meta (key, value) VALUES ('schema_version', ?)", [
    String(SCHEMA_VERSION),
  ]);
}

/** Brings the database `dbName`, open as `handle`, up to `script` and the one-time fixes. */
export async function upgradeDatabase(handle: SqlHandle, dbName: string, script: string): Promise<void> {
  const { isNew: newDatabase, copied } = await isNewDatabase(handle);
  await bringSchemaUpToDate(handle, script);
  await runOneTimeMigrations(handle, dbName, undefined, { newDatabase });
  await writeSchemaVersion(handle);
  // Only the first open of a copy is a new database's.
  if (copied) await handle.execute('DELETE FROM _meta WHERE key = ?', [TEMPLATE_COPY_KEY]);
}
