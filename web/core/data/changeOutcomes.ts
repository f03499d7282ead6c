/**
 * What became of changes the push sent or held back: synced, superseded, failed (with its retry
 * wait), deferred behind a related record, merged into one, or cancelled before they left.
 */
import { nowIso, type DataContext } from './context';
import { cut, placeholders, storedText, type FailureKind } from './changeLog';
import { errorText } from './errors';
import type { DataRecord } from './mapping/rowMapping';
import { forgetRetries, NEXT_ATTEMPT_SQL, startRetryWaits } from './retrySchedule';
import type { SqlValue } from './sqlBridge';

const DEFAULT_DEFER_REASON = 'Waiting for a related record.';

function ids(changeIds: readonly string[] | null | undefined): string[] {
  return Array.isArray(changeIds) ? changeIds.filter((id) => typeof id === 'string') : [];
}

export async function markSyncing(ctx: DataContext, changeIds: readonly string[]): Promise<void> {
  const list = ids(changeIds);
  if (list.length === 0) return;
  await ctx
    .handle()
    .execute(
      `UPDATE sync_log SET status = 'syncing', sent_count = COALESCE(sent_count, 0) + 1 WHERE id IN (${placeholders(list.length)})`,
      list,
    );
}

export async function markSynced(
  ctx: DataContext,
  changeIds: readonly string[],
  { kind = null }: { kind?: FailureKind | null } = {},
): Promise<void> {
  const list = ids(changeIds);
  if (list.length === 0) return;
  await ctx.handle().execute(
    `UPDATE sync_log SET status = 'synced', synced_at = ?, failure_kind = ?, next_attempt_at = NULL, last_error = NULL
      WHERE id IN (${placeholders(list.length)})`,
    [nowIso(), kind, ...list],
  );
  forgetRetries(ctx, list);
  ctx.notifyQueue(null);
}

export async function markSuperseded(ctx: DataContext, changeIds: readonly string[]): Promise<void> {
  await markSynced(ctx, changeIds, { kind: 'MERGED' });
}

/**
 * Records a failed attempt. A server copy of an encrypted store is sealed
 * first, so nothing is written when the session is locked.
 */
export async function markFailed(
  ctx: DataContext,
  changeIdOrIds: string | readonly string[],
  error: unknown,
  kind: FailureKind = 'TRANSIENT',
  options: { serverCopy?: unknown } = {},
): Promise<void> {
  const list = ids(typeof changeIdOrIds === 'string' ? [changeIdOrIds] : changeIdOrIds);
  if (list.length === 0) return;
  const handle = ctx.handle();
  const message = cut(error === null || error === undefined ? '' : errorText(error));
  const transient = kind === 'TRANSIENT';
  const schedule = transient ? NEXT_ATTEMPT_SQL : 'NULL';
  const base = `UPDATE sync_log SET status = 'failed', failure_kind = ?, last_error = ?,
      next_attempt_at = ${schedule}, retry_count = COALESCE(retry_count, 0) + 1`;
  const scheduleValues: SqlValue[] = transient ? [nowIso()] : [];
  if (transient) await startRetryWaits(ctx, list);
  else forgetRetries(ctx, list);
  if (options.serverCopy === undefined) {
    await handle.execute(`${base} WHERE id IN (${placeholders(list.length)})`, [
      kind,
      message,
      ...scheduleValues,
      ...list,
    ]);
  } else {
    const stores = await handle.select<{ id: string; store_name: string }>(
      `SELECT id, store_name FROM sync_log WHERE id IN (${placeholders(list.length)})`,
      list,
    );
    const copies: [string, string | null][] = [];
    for (const row of stores) {
      copies.push([row.id, await storedText(ctx, row.store_name, row.id, 'server_copy', options.serverCopy)]);
    }
    for (const [id, copy] of copies) {
      await handle.execute(`${base}, server_copy = ? WHERE id = ?`, [kind, message, ...scheduleValues, copy, id]);
    }
  }
  ctx.notifyQueue(null);
}

export async function markDeferred(ctx: DataContext, changeIds: readonly string[], reason?: string): Promise<void> {
  const list = ids(changeIds);
  if (list.length === 0) return;
  await ctx
    .handle()
    .execute(
      `UPDATE sync_log SET status = 'pending', failure_kind = 'DEFERRED', last_error = ? WHERE id IN (${placeholders(list.length)})`,
      [cut(reason ?? DEFAULT_DEFER_REASON), ...list],
    );
}

/** Folds changes into one: the kept change takes `payload` (when given), the others become MERGED. */
export async function mergeQueuedChanges(
  ctx: DataContext,
  keptChangeId: string,
  payload: DataRecord | null | undefined,
  supersededIds: readonly string[],
): Promise<void> {
  const handle = ctx.handle();
  if (payload !== undefined) {
    const [row] = await handle.select<{ store_name: string }>('SELECT store_name FROM sync_log WHERE id = ?', [
      keptChangeId,
    ]);
    if (row) {
      await handle.execute('UPDATE sync_log SET payload = ? WHERE id = ?', [
        await storedText(ctx, row.store_name, keptChangeId, 'payload', payload),
        keptChangeId,
      ]);
    }
  }
  const list = ids(supersededIds);
  if (list.length > 0) {
    await handle.execute(
      `UPDATE sync_log SET status = 'synced', synced_at = ?, failure_kind = 'MERGED', next_attempt_at = NULL, last_error = NULL
        WHERE id IN (${placeholders(list.length)})`,
      [nowIso(), ...list],
    );
  }
  ctx.notifyQueue(null);
}

/** Cancels the unsent changes of a record that never reached the server; false once any was sent. */
export async function cancelUnsentTempRecord(ctx: DataContext, storeName: string, recordId: string): Promise<boolean> {
  const handle = ctx.handle();
  const open = await handle.select<{ id: string; sent_count: number | null }>(
    `SELECT id, sent_count FROM sync_log WHERE store_name = ? AND record_id = ? AND status != 'synced'`,
    [storeName, recordId],
  );
  if (open.some((row) => Number(row.sent_count ?? 0) > 0)) return false;
  if (open.length > 0)
    await markSynced(
      ctx,
      open.map((row) => row.id),
      { kind: 'CANCELLED' },
    );
  return true;
}
