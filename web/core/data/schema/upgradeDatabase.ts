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

/** A file with no table at all: made by this open, so it holds nothing an older version wrote. */
async function isEmptyDatabase(handle: SqlHandle): Promise<boolean> {
  const [{ n } = { n: 0 }] = await handle.select<{ n: number }>('SELECT COUNT(*) AS n FROM sqlite_master');
  return Number(n) === 0;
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
  const newDatabase = await isEmptyDatabase(handle);
  await bringSchemaUpToDate(handle, script);
  await runOneTimeMigrations(handle, dbName, undefined, { newDatabase });
  await writeSchemaVersion(handle);
}
