/** What a database's schema holds, for tests that compare two databases or one before and after. */
import type { SqlHandle } from '../sqlBridge';

/** Every table, view, index and trigger with its SQL, in a fixed order. */
export async function catalogue(handle: SqlHandle) {
  return handle.select('SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name');
}

/** The keys of the database's `_meta` notes, sorted. */
export async function metaKeys(handle: SqlHandle): Promise<string[]> {
  const rows = await handle.select<{ key: string }>('SELECT key FROM _meta ORDER BY key');
  return rows.map((r) => r.key);
}
