import { DB, type RecordsView } from '@/core/data/DB';
import type { DataRecord } from '@/core/data/mapping/rowMapping';

/** The record an offline staff save writes: undefined fields are left out so their stored values stay. */
export function staffOfflineRecord(id: string, fields: Record<string, unknown>): DataRecord {
  const kept = Object.entries(fields).filter(([, value]) => value !== undefined);
  return { id, ...Object.fromEntries(kept) };
}

/**
 * Writes a staff change into the local store as a dirty row with a queued change, for the sync
 * engine to send. Answers whether it was written.
 */
export async function saveStaffOffline(
  store: string,
  id: string,
  fields: Record<string, unknown>,
  records: Pick<RecordsView, 'put'> = DB.records,
): Promise<boolean> {
  try {
    await records.put(store, staffOfflineRecord(id, fields), true);
    return true;
  } catch (error) {
    console.error(`[saveStaffOffline] ${store}/${id}:`, error);
    return false;
  }
}
