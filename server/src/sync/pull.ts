import { checkAuthMatches, requireIdentity, type Context } from '../graphql/context.js';
import { badInput, forbidden } from '../graphql/errors.js';
import { decodeCursor, encodeCursor } from './cursor.js';
import { equalityFilters, iso, storeOfOperation, toItem, toWholeItem } from './records.js';
import { pullScope, visibleItem } from './scope.js';
import type { SyncOp } from './stores.js';

/** The `SyncInput` of a pull as the page sends it. */
export interface SyncInput {
  storeName: string;
  since?: string | null;
  cursor?: string | null;
  limit?: number | null;
  auth?: { id?: string | null; type?: string | null } | null;
  filters?: unknown;
}

export interface ChangesPage {
  hasMore: boolean;
  cursor: string | null;
  lastSync: string;
  items: Array<Record<string, unknown>>;
}

/** The most items one page carries: a first sync of a large school is hundreds of pages. */
const MAX_LIMIT = 1000;

/**
 * One page of a store's changes for the caller's school, in (updatedAt, id) order, narrowed to
 * what the caller's role may see (see scope.ts).
 * Page 1 fixes a snapshot time that travels inside the cursor, so writes made while the page
 * loop runs wait for the next pull instead of shifting the pages; `lastSync` is the last item's
 * time while more pages follow, and the snapshot time on the last page.
 * Throws FORBIDDEN for another role's operation and BAD_USER_INPUT for a bad store, time,
 * limit, cursor or filter.
 */
export function pullPage(ctx: Context, op: SyncOp, input: SyncInput): ChangesPage {
  const identity = requireIdentity(ctx);
  checkAuthMatches(identity, input.auth);
  if (identity.role !== op.role) throw forbidden(`${op.field} is not available to your account.`);
  const store = storeOfOperation(op, input.storeName);
  const storage = ctx.services.storage;
  const scope = pullScope(identity, store);
  const narrowed = ctx.services.pushRules.get(store.store)?.pullScope?.(identity, storage) ?? null;

  const limit = input.limit ?? 50;
  if (!Number.isInteger(limit) || limit < 1) throw badInput('limit must be a positive whole number.');
  const pageSize = Math.min(limit, MAX_LIMIT);

  let snapshotMs: number;
  let sinceMs: number | null;
  let after: { ms: number; id: string } | null = null;
  if (input.cursor) {
    const c = decodeCursor(input.cursor, store.store);
    snapshotMs = c.snapshotMs;
    sinceMs = c.sinceMs;
    after = { ms: c.afterMs, id: c.afterId };
  } else {
    sinceMs = parseSince(input.since);
    snapshotMs = storage.stamp();
  }

  const rows = storage.pageRecords({
    collection: store.collection,
    schoolId: identity.schoolId,
    sinceMs,
    untilMs: snapshotMs,
    after,
    limit: pageSize + 1,
    // The caller's filters can only narrow what their role may see, never widen it.
    where: [...equalityFilters(input.filters), ...scope.where, ...(narrowed?.where ?? [])],
    ids: bothIds(scope.ids, narrowed?.ids),
    references: [...(scope.references ?? []), ...(narrowed?.references ?? [])],
  });
  const hasMore = rows.length > pageSize;
  const page = rows.slice(0, pageSize);
  const last = page[page.length - 1];
  return {
    hasMore,
    cursor: hasMore
      ? encodeCursor({ store: store.store, snapshotMs, sinceMs, afterMs: last.updatedMs, afterId: last.id })
      : null,
    lastSync: hasMore ? iso(last.updatedMs) : iso(snapshotMs),
    items: page.map((rec) => visibleItem(identity, store, op.whole ? toWholeItem(store.store, rec) : toItem(rec))),
  };
}

function parseSince(since: string | null | undefined): number | null {
  if (since == null || since === '') return null;
  const ms = typeof since === 'string' && since.length <= 40 ? Date.parse(since) : NaN;
  if (Number.isNaN(ms)) throw badInput('since must be an ISO-8601 time.');
  return ms;
}

/** The ids both narrowings allow: either list alone, the ids on both, or no narrowing by id. */
function bothIds(a: string[] | undefined, b: string[] | undefined): string[] | undefined {
  if (!a) return b;
  if (!b) return a;
  return a.filter((id) => b.includes(id));
}
