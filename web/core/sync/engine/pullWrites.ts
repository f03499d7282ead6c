/** Writing what a pull accepted: a page's removals and records, and the records the server no longer has. */
import { isLocalId } from '@/core/data/changeLog';
import { errorText, isLockError } from '@/core/data/errors';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { SqlError } from '@/core/data/sqlBridge';
import { dropFieldsWithoutColumn } from './localColumns';
import { unansweredDeletions } from './pullAdoption';
import type { StoreStepContext } from './storeStepContext';

/**
 * Writes one pulled page, once `previous` (the page before) is written: its removals, then its
 * accepted records in one batch, mapped and sealed while `previous` is still being written.
 * Records deleted here whose deletion the server has not answered stay away until it has: they
 * are read once `previous` is written, just before the batch goes, so a deletion queued while the
 * pull runs counts from the page written next, and the read never holds up the sealing by waiting
 * behind the write before it.
 * Answers how many records the local table refused. Fails as `previous` did, writing nothing.
 */
export async function writePage(
  ctx: StoreStepContext,
  store: string,
  tombstones: string[],
  accepted: DataRecord[],
  previous: Promise<unknown>,
): Promise<number> {
  const { db } = ctx;
  if (tombstones.length > 0) {
    await previous;
    try {
      await db.removeMany(store, tombstones, { remoteDelete: true });
    } catch (error) {
      if (isLockError(error)) throw error;
      console.warn(`[SyncEngine] remote delete failed for "${store}":`, error);
    }
  }
  if (accepted.length === 0) {
    await previous;
    return 0;
  }
  const rows = await dropFieldsWithoutColumn(db, store, accepted);
  // The page before failing is not this page's own failure: it must not be written row by row.
  let earlierFailure: { error: unknown } | null = null;
  const after = previous.catch((error: unknown) => {
    earlierFailure = { error };
    throw error;
  });
  // Awaited only once this page is sealed; until then a failure of the page before waits there.
  after.catch(() => {});
  try {
    await db.bulkPutAtomic(store, rows, false, { after, leaveOutDeletedHere: true });
    return 0;
  } catch (error) {
    await after.catch(() => {});
    if (earlierFailure) throw (earlierFailure as { error: unknown }).error;
    if (isLockError(error)) throw error;
    console.warn(`[SyncEngine] bulkPutAtomic failed for "${store}", writing its rows one by one:`, error);
  }
  // One record the local table refuses (a NOT NULL column the server left empty) must not keep the
  // rest of its store away for good; it is left out and asked for again at the next pull.
  let refused = 0;
  const deletedHere = await unansweredDeletions(ctx, store);
  for (const row of rows) {
    if (deletedHere.has(String(row.id))) continue;
    try {
      await db.bulkPut(store, [row], false);
    } catch (error) {
      if (!isRefusedRow(error)) throw error;
      refused += 1;
      console.warn(`[SyncEngine] "${store}" record ${String(row.id)} left out until the next pull:`, errorText(error));
    }
  }
  return refused;
}

/** SQLite's constraint result (a NOT NULL, unique or check rule broken by the row itself). */
const SQLITE_CONSTRAINT = 19;

function isRefusedRow(error: unknown): boolean {
  return error instanceof SqlError && error.code !== null && (error.code & 0xff) === SQLITE_CONSTRAINT;
}

export async function removeStaleRecords(
  ctx: StoreStepContext,
  store: string,
  local: Map<string, DataRecord>,
  seen: Set<string>,
  fullPull: boolean,
): Promise<void> {
  const unseen = [...local].filter(([id]) => !seen.has(id));
  // A first sync sees every record it holds: nothing to weigh, and no need to ask the queue.
  if (unseen.length === 0) return;
  let unsent = new Set<string>();
  try {
    unsent = await ctx.db.getUnsentRecordIds(store);
  } catch (error) {
    if (isLockError(error)) throw error;
  }
  const orphans: string[] = [];
  const expired: string[] = [];
  for (const [id, record] of unseen) {
    if (unsent.has(id)) continue;
    if (isLocalId(id)) {
      if (id.startsWith('local_')) orphans.push(id);
      continue;
    }
    const dirty = record.isDirty === true || Number(record.isDirty) === 1;
    if (fullPull && !dirty) expired.push(id);
  }
  const stale = [...orphans, ...expired];
  if (stale.length === 0) return;
  try {
    await ctx.db.removeMany(store, stale);
    console.info(
      `[SyncEngine] "${store}": removed ${stale.length} stale record(s) (${orphans.length} orphaned temp, ${expired.length} expired tombstone)`,
    );
  } catch (error) {
    if (isLockError(error)) throw error;
    console.warn(`[SyncEngine] stale cleanup for "${store}" failed:`, error);
  }
}
