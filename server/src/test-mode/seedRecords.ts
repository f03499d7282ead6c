import { writtenBeforeLedger } from '../features/ledger/index.js';
import type { Storage } from '../storage/db.js';
import { isServerId, newId } from '../storage/ids.js';
import { STORES } from '../sync/stores.js';

/** Records one call may store; a larger fill is sent in several calls. */
export const MAX_SEEDED_RECORDS = 10_000;

const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/**
 * Stores records of one store for one school as the server's own writes, all in one transaction:
 * how a benchmark fills a store with hundreds of thousands of records without as many pushes.
 * A record keeps its id when it is a server id and gets a new one otherwise; `updatedAt` is the
 * server's stamp. They stand for what a school held before, so the ledger gets no entries for them.
 * Answers the number stored, or why nothing was.
 */
export function seedRecords(storage: Storage, body: unknown): { stored: number } | { error: string } {
  if (!isPlainObject(body)) return { error: 'Send { store, schoolId, records }.' };
  const { store, schoolId, records } = body;
  const def = typeof store === 'string' ? STORES.get(store) : undefined;
  if (!def) return { error: `Unknown store "${String(store).slice(0, 80)}".` };
  if (typeof schoolId !== 'string' || !isServerId(schoolId)) return { error: 'schoolId must be a server id.' };
  if (!Array.isArray(records) || !records.every(isPlainObject)) return { error: 'records must be a list of objects.' };
  if (records.length > MAX_SEEDED_RECORDS) return { error: `At most ${MAX_SEEDED_RECORDS} records a call.` };
  writtenBeforeLedger(() =>
    storage.transaction(() => {
      for (const { id, updatedAt: _stamped, ...data } of records) {
        storage.saveDocument(def.collection, isServerId(id) ? id : newId(), schoolId, data);
      }
    }),
  );
  return { stored: records.length };
}
