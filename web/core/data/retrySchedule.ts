/**
 * When a change that failed for a passing reason is tried again: the backoff by failures before it,
 * the stored wall-clock schedule, and the steady clock this session keeps beside it.
 */
import type { DataContext } from './context';
import type { ChangeStatus } from './changeLog';
import { placeholders } from './changeLog';

/** Seconds until the next attempt after a transient failure, by the failures before it. */
export function retryDelaySeconds(failuresBefore: number): number {
  if (failuresBefore >= 4) return 3600;
  return [60, 120, 300, 900][Math.max(0, failuresBefore)];
}

// The schedule from the page's own time (bound as the first value), in the
// same text form as the page's ISO times.
export const NEXT_ATTEMPT_SQL = `strftime('%Y-%m-%dT%H:%M:%fZ', ?, '+' || (CASE
    WHEN COALESCE(retry_count, 0) >= 4 THEN 3600
    WHEN retry_count = 3 THEN 900
    WHEN retry_count = 2 THEN 300
    WHEN retry_count = 1 THEN 120
    ELSE 60 END) || ' seconds')`;

/**
 * When each change that failed in this session is due again, on a clock that never goes back
 * (`performance.now`), with the failure count it was set for. The stored `next_attempt_at` is
 * wall-clock time, which the user or the network may move by hours: a change is due once either
 * says so, and a stored time further away than the whole wait means the clock went back since
 * the failure, so the wait is over. A clock set back therefore never holds a change longer than
 * its wait; one set forward only lets it go sooner.
 */
const retryClocks = new WeakMap<DataContext, Map<string, { due: number; retryCount: number }>>();

/** The clock retries are measured on; a test may stand in its own. */
export const retryTimer = { now: (): number => globalThis.performance.now() };

function retryClockOf(ctx: DataContext): Map<string, { due: number; retryCount: number }> {
  let clock = retryClocks.get(ctx);
  if (!clock) retryClocks.set(ctx, (clock = new Map()));
  return clock;
}

export function forgetRetries(ctx: DataContext, changeIds: readonly string[]): void {
  const clock = retryClocks.get(ctx);
  if (clock) for (const id of changeIds) clock.delete(id);
}

/** What the queue's scan reads of a change. */
export interface QueueScanRow {
  id: string;
  record_id: string;
  status: ChangeStatus;
  retry_count: number | null;
  next_attempt_at: string | null;
}

/** Whether the change may be sent now. */
export function isDue(ctx: DataContext, row: QueueScanRow, nowMs: number): boolean {
  if (row.status === 'pending') return true;
  const retryCount = Number(row.retry_count ?? 0);
  const timed = retryClocks.get(ctx)?.get(row.id);
  if (timed && timed.retryCount === retryCount && retryTimer.now() >= timed.due) return true;
  if (!row.next_attempt_at) return true;
  const at = Date.parse(row.next_attempt_at);
  if (Number.isNaN(at) || at <= nowMs) return true;
  // Further away than the whole wait: the clock went back since the failure.
  return at - nowMs > retryDelaySeconds(Math.max(0, retryCount - 1)) * 1000;
}

/** Milliseconds until the row's wait is over (0 when due), on the steady clock when this session set it. */
export function waitLeftMs(ctx: DataContext, row: QueueScanRow, nowMs: number): number {
  if (isDue(ctx, row, nowMs)) return 0;
  const timed = retryClocks.get(ctx)?.get(row.id);
  const steady = timed && timed.retryCount === Number(row.retry_count ?? 0) ? timed.due - retryTimer.now() : Infinity;
  const wall = row.next_attempt_at ? Date.parse(row.next_attempt_at) - nowMs : 0;
  return Math.max(0, Math.min(steady, wall));
}

/** Starts the wait of each change about to fail once more, on the clock that never goes back. */
export async function startRetryWaits(ctx: DataContext, list: readonly string[]): Promise<void> {
  const clock = retryClockOf(ctx);
  const start = retryTimer.now();
  for (let at = 0; at < list.length; at += 500) {
    const chunk = list.slice(at, at + 500);
    const rows = await ctx
      .handle()
      .select<{ id: string; retry_count: number | null }>(
        `SELECT id, retry_count FROM sync_log WHERE id IN (${placeholders(chunk.length)})`,
        chunk,
      );
    for (const row of rows) {
      const before = Number(row.retry_count ?? 0);
      clock.set(row.id, { due: start + retryDelaySeconds(before) * 1000, retryCount: before + 1 });
    }
  }
}
