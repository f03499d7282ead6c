/**
 * The database's own key-value notes, the `_meta` table: pull cursors, settings and markers, read
 * and written as text.
 */
import { placeholders } from './changeLog';
import type { BatchStatement, SqlHandle } from './sqlBridge';

export async function getMeta(handle: SqlHandle, key: string): Promise<string | null> {
  const rows = await handle.select<{ value: string | null }>('SELECT value FROM _meta WHERE key = ?', [key]);
  return rows.length > 0 ? rows[0].value : null;
}

/** Several values in one round trip; absent keys answer null. */
export async function getMetaMany(handle: SqlHandle, keys: readonly string[]): Promise<Record<string, string | null>> {
  const values: Record<string, string | null> = Object.fromEntries(keys.map((key) => [key, null]));
  if (keys.length === 0) return values;
  const rows = await handle.select<{ key: string; value: string | null }>(
    `SELECT key, value FROM _meta WHERE key IN (${keys.map(() => '?').join(', ')})`,
    [...keys],
  );
  for (const row of rows) values[row.key] = row.value;
  return values;
}

/** Writes a value as it is; null deletes the key. */
export async function setMetaText(handle: SqlHandle, key: string, value: string | null): Promise<void> {
  if (value === null) await handle.execute('DELETE FROM _meta WHERE key = ?', [key]);
  else await handle.execute('INSERT OR REPLACE INTO _meta (key, value) VALUES (?, ?)', [key, value]);
}

/** Stores the value as text (objects as JSON); null or undefined deletes the key. */
export async function setMeta(handle: SqlHandle, key: string, value: unknown): Promise<void> {
  if (value === null || value === undefined) {
    await handle.execute('DELETE FROM _meta WHERE key = ?', [key]);
    return;
  }
  const text = typeof value === 'object' ? JSON.stringify(value) : String(value);
  await handle.execute('INSERT OR REPLACE INTO _meta (key, value) VALUES (?, ?)', [key, text]);
}

/** Stores several values as text at once, all or none, in one round trip; null deletes. */
export async function setMetaEntries(
  handle: SqlHandle,
  entries: Readonly<Record<string, string | number | null>>,
): Promise<void> {
  const pairs = Object.entries(entries);
  const gone = pairs.filter(([, value]) => value === null).map(([key]) => key);
  const kept = pairs.filter(([, value]) => value !== null);
  const write: BatchStatement = {
    query: `INSERT OR REPLACE INTO _meta (key, value) VALUES ${kept.map(() => '(?, ?)').join(', ')}`,
    values: kept.flatMap(([key, value]) => [key, String(value)]),
  };
  if (gone.length === 0) {
    await handle.execute(write.query, write.values);
    return;
  }
  const remove = { query: `DELETE FROM _meta WHERE key IN (${placeholders(gone.length)})`, values: gone };
  await handle.batch(kept.length > 0 ? [remove, write] : [remove]);
}

/** Every key that begins with `prefix`, with the prefix cut off, to its value. */
export async function getMetaPrefix(handle: SqlHandle, prefix: string): Promise<Record<string, string | null>> {
  // substr, not LIKE: "_" in prefixes such as "lastSync_" is a LIKE wildcard.
  const rows = await handle.select<{ key: string; value: string | null }>(
    'SELECT key, value FROM _meta WHERE substr(key, 1, ?) = ?',
    [prefix.length, prefix],
  );
  const result: Record<string, string | null> = {};
  for (const row of rows) result[row.key.slice(prefix.length)] = row.value;
  return result;
}

/** Deletes the pull cursors of the given stores, so their next sync pulls them in full. */
export async function resetSyncCursors(handle: SqlHandle, storeNames: readonly string[]): Promise<void> {
  for (const store of storeNames) {
    await handle.execute('DELETE FROM _meta WHERE key = ?', [`lastSync_${store}`]);
  }
}
