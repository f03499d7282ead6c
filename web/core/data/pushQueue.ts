/**
 * What the sync engine sends: the store's due changes in the order they were made, a push's batch
 * with the earlier changes of its records held before them, when the next retry is due, and which
 * records still have changes the server has not answered.
 */
import type { DataContext } from './context';
import { placeholders, plainText, type ChangeRecord, type ChangeRow } from './changeLog';
import { markFailed } from './changeOutcomes';
import { isKeyMismatch } from './crypto/sealing';
import { errorText, isLockError } from './errors';
import type { DataRecord } from './mapping/rowMapping';
import { isDue, waitLeftMs, type QueueScanRow } from './retrySchedule';

const UNREADABLE_PAYLOAD_MESSAGE = 'The queued change could not be read and was set aside.';

/**
 * Milliseconds until the store's next change waiting for its retry is due (0 when one is due
 * already), or null when none waits: the engine wakes then, so a change never waits longer than
 * its backoff.
 */
export async function nextRetryDelayMs(ctx: DataContext, storeName: string): Promise<number | null> {
  const rows = await ctx.handle().select<QueueScanRow>(
    `SELECT id, record_id, status, retry_count, next_attempt_at FROM sync_log
      WHERE store_name = ? AND status = 'failed' AND COALESCE(failure_kind, 'TRANSIENT') = 'TRANSIENT'`,
    [storeName],
  );
  const nowMs = Date.now();
  let soonest: number | null = null;
  for (const row of rows) {
    const left = waitLeftMs(ctx, row, nowMs);
    if (soonest === null || left < soonest) soonest = left;
  }
  return soonest;
}

/** Rows the scan reads at a time; it stops as soon as it has enough. */
const SCAN_CHUNK = 200;

/**
 * The store's sendable changes (pending, or failed for a passing reason), oldest first, read
 * lightly: `take` is called with each and its due-ness until it answers false.
 */
async function scanQueue(
  ctx: DataContext,
  storeName: string,
  take: (row: QueueScanRow, due: boolean) => boolean,
): Promise<void> {
  const nowMs = Date.now();
  let after: { createdAt: string; id: string } | null = null;
  for (;;) {
    const rows: (QueueScanRow & { created_at: string })[] = await ctx.handle().select(
      `SELECT id, record_id, status, retry_count, next_attempt_at, created_at FROM sync_log
        WHERE store_name = ?
          AND (status = 'pending' OR (status = 'failed' AND COALESCE(failure_kind, 'TRANSIENT') = 'TRANSIENT'))
          ${after ? 'AND (created_at > ? OR (created_at = ? AND id > ?))' : ''}
        ORDER BY created_at ASC, id ASC LIMIT ?`,
      after ? [storeName, after.createdAt, after.createdAt, after.id, SCAN_CHUNK] : [storeName, SCAN_CHUNK],
    );
    for (const row of rows) if (!take(row, isDue(ctx, row, nowMs))) return;
    if (rows.length < SCAN_CHUNK) return;
    const last = rows[rows.length - 1];
    after = { createdAt: last.created_at, id: last.id };
  }
}

/** A change as the push reads it: `held` ones are not to be sent now, but come before later ones of their record. */
export type QueuedChange = ChangeRecord & { held?: boolean };

/**
 * Reads the changes with these ids as the push sends them, in the order given. A change whose
 * payload cannot be read is set aside as REJECTED (listed for attention) instead of failing the
 * whole store's push.
 */
async function readQueued(ctx: DataContext, storeName: string, changeIds: readonly string[]): Promise<ChangeRecord[]> {
  const byId = new Map<string, ChangeRow>();
  for (let at = 0; at < changeIds.length; at += 500) {
    const chunk = changeIds.slice(at, at + 500);
    const rows = await ctx
      .handle()
      .select<ChangeRow>(`SELECT * FROM sync_log WHERE id IN (${placeholders(chunk.length)})`, chunk);
    for (const row of rows) byId.set(row.id, row);
  }
  const changes: ChangeRecord[] = [];
  const unreadable: string[] = [];
  for (const id of changeIds) {
    const row = byId.get(id);
    if (!row) continue;
    let payload: DataRecord | null = null;
    if (row.payload !== null) {
      try {
        const text = await plainText(ctx, row.id, 'payload', row.payload);
        payload = JSON.parse(text as string) as DataRecord;
      } catch (error) {
        if (isLockError(error)) throw error;
        if (isKeyMismatch(error)) {
          // Sealed under another password's key (a password change not finished
          // here): the unlock that finishes it makes the change readable again.
          console.warn(`[DB] change ${row.id} of "${storeName}" is sealed under another key; it stays queued`);
          continue;
        }
        console.warn(`[DB] change ${row.id} of "${storeName}" has an unreadable payload:`, errorText(error));
        unreadable.push(row.id);
        continue;
      }
    }
    changes.push({
      changeId: row.id,
      storeName: row.store_name,
      recordId: row.record_id,
      operation: row.operation,
      payload,
      baseVersion: row.base_version ?? null,
      baseUpdatedAt: row.base_updated_at ?? null,
      status: row.status,
      retryCount: row.retry_count as number,
      sentCount: Number(row.sent_count ?? 0),
      createdAt: row.created_at,
    } as ChangeRecord);
  }
  if (unreadable.length > 0) await markFailed(ctx, unreadable, UNREADABLE_PAYLOAD_MESSAGE, 'REJECTED');
  return changes;
}

/** The store's changes due to be sent, oldest first. */
export async function getPendingChanges(ctx: DataContext, storeName: string, limit = 50): Promise<ChangeRecord[]> {
  const due: string[] = [];
  await scanQueue(ctx, storeName, (row, isDueNow) => {
    if (isDueNow) due.push(row.id);
    return due.length < limit;
  });
  return readQueued(ctx, storeName, due);
}

/**
 * One push's worth of the store's changes: up to `limit` due changes not in `handled` (those an
 * earlier push of this run took up), oldest first, and before them every earlier open change of
 * the same records, marked `held`: one waiting for its retry or already taken up by this run. A
 * record's changes reach the server in the order they were made, so a held change keeps the
 * later ones of its record back, or is folded into them.
 */
export async function getPushBatch(
  ctx: DataContext,
  storeName: string,
  limit = 50,
  handled: ReadonlySet<string> = new Set(),
): Promise<QueuedChange[]> {
  const chosen: { id: string; held: boolean }[] = [];
  const earlier = new Map<string, { id: string; held: boolean }[]>();
  const inBatch = new Set<string>();
  let count = 0;
  await scanQueue(ctx, storeName, (row, due) => {
    const recordId = String(row.record_id);
    const sendable = due && !handled.has(row.id);
    if (!sendable) {
      const entry = { id: row.id, held: true };
      if (inBatch.has(recordId)) chosen.push(entry);
      else earlier.set(recordId, [...(earlier.get(recordId) ?? []), entry]);
      return true;
    }
    if (!inBatch.has(recordId)) {
      inBatch.add(recordId);
      chosen.push(...(earlier.get(recordId) ?? []));
      earlier.delete(recordId);
    }
    chosen.push({ id: row.id, held: false });
    return ++count < limit;
  });
  const held = new Set(chosen.filter((c) => c.held).map((c) => c.id));
  const changes = await readQueued(
    ctx,
    storeName,
    chosen.map((c) => c.id),
  );
  return changes.map((change) => (held.has(change.changeId) ? { ...change, held: true } : change));
}

/**
 * Ids of the store's records whose deletion here the server has not answered yet: a pulled live
 * copy of one must stay away until it has, or the deleted record would come back meanwhile.
 */
export async function getUnansweredDeletionIds(ctx: DataContext, storeName: string): Promise<Set<string>> {
  const rows = await ctx.handle().select<{ record_id: string }>(
    `SELECT DISTINCT record_id FROM sync_log
      WHERE store_name = ? AND operation = 'delete'
        AND (status IN ('pending', 'syncing') OR (status = 'failed' AND COALESCE(failure_kind, 'TRANSIENT') = 'TRANSIENT'))`,
    [storeName],
  );
  return new Set(rows.map((r) => String(r.record_id)));
}

/** The stores with changes not settled yet: pending, being sent or failed, whatever the reason. */
export async function getStoresWithOpenChanges(ctx: DataContext): Promise<Set<string>> {
  const rows = await ctx
    .handle()
    .select<{ store_name: string }>(
      `SELECT DISTINCT store_name FROM sync_log WHERE status IN ('pending', 'syncing', 'failed')`,
    );
  return new Set(rows.map((r) => r.store_name));
}

export async function getUnsentRecordIds(ctx: DataContext, storeName: string): Promise<Set<string>> {
  const rows = await ctx
    .handle()
    .select<{ record_id: string }>(
      `SELECT DISTINCT record_id FROM sync_log WHERE store_name = ? AND status IN ('pending', 'syncing', 'failed')`,
      [storeName],
    );
  return new Set(rows.map((r) => r.record_id));
}
