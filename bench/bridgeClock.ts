/** What the benchmarks time the SQL bridge with: a busy clock, and a handle that counts and times its calls. */
import { performance } from 'node:perf_hooks';
import type { SqlHandle } from '../web/core/data/sqlBridge';

/**
 * Wall-clock time during which at least one call of a kind was in flight: calls of one kind
 * overlap (a page's records are sealed concurrently), so their durations must not be summed.
 */
export class BusyClock {
  ms = 0;
  private active = 0;
  private since = 0;

  async time<T>(work: () => Promise<T>): Promise<T> {
    if (this.active++ === 0) this.since = performance.now();
    try {
      return await work();
    } finally {
      if (--this.active === 0) this.ms += performance.now() - this.since;
    }
  }
}

/** Bridge calls by kind. */
export interface BridgeCalls {
  select: number;
  execute: number;
  batch: number;
}

export const noBridgeCalls = (): BridgeCalls => ({ select: 0, execute: 0, batch: 0 });

/** `handle` with each call counted in `calls` and timed on `clock`. */
export function timedHandle(handle: SqlHandle, clock: BusyClock, calls: BridgeCalls): SqlHandle {
  return {
    path: handle.path,
    select: (query, values) => (calls.select++, clock.time(() => handle.select(query, values))),
    execute: (query, values) => (calls.execute++, clock.time(() => handle.execute(query, values))),
    batch: (statements) => (calls.batch++, clock.time(() => handle.batch(statements))),
  };
}
