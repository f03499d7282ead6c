/**
 * The on-demand fetch of one store for a screen whose local copy is empty: one page through the
 * store's list query, or the pull operation page by page with the screen's filters. It writes what
 * it gets clean (never over unsent local changes) and touches no pull mark.
 */
import { isLockError, errorText } from '@/core/data/errors';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import type { SyncConfig, SyncItem } from '../wire';
import { PULL_CREATION_FIELD } from '../documents/documentBuilders';
import { dropFieldsWithoutColumn } from './localColumns';
import { MAX_PULL_PAGES } from './pullPhase';
import { type StoreStepContext } from './storeStepContext';

export type FetchStatus = { status: 'loading' | 'success' | 'idle'; error: null } | { status: 'error'; error: string };
export type FetchStatusListener = (status: FetchStatus) => void;

interface FetchPage {
  items?: SyncItem[] | null;
  hasMore?: boolean | null;
  cursor?: string | null;
}

export interface FetchContext extends Omit<StoreStepContext, 'followUp' | 'hasConfig'> {
  isLocked(): boolean;
}

export function fetchStore(
  ctx: FetchContext,
  config: SyncConfig | undefined,
  storeName: string,
  filters: Record<string, unknown>,
  onStatus: FetchStatusListener = () => {},
): () => void {
  if (!config) {
    onStatus({ status: 'error', error: `Unknown store: "${storeName}"` });
    return () => {};
  }
  const document = config.query ?? config.syncQuery;
  const rootField = config.queryName ?? config.syncName;
  if (!document || !rootField) {
    const error = `[SyncEngine] fetch("${storeName}"): no query defined in config`;
    console.error(error);
    onStatus({ status: 'error', error });
    return () => {};
  }
  if (!ctx.isOnline()) {
    onStatus({ status: 'error', error: 'offline' });
    return () => {};
  }
  if (ctx.isLocked()) {
    onStatus({ status: 'idle', error: null });
    return () => {};
  }

  let cancelled = false;
  const report: FetchStatusListener = (status) => {
    if (!cancelled) onStatus(status);
  };
  report({ status: 'loading', error: null });
  void runFetch(ctx, config, document === config.syncQuery, rootField, filters, () => cancelled, report);
  return () => {
    cancelled = true;
  };
}

async function runFetch(
  ctx: FetchContext,
  config: SyncConfig,
  throughPull: boolean,
  rootField: string,
  filters: Record<string, unknown>,
  isCancelled: () => boolean,
  report: FetchStatusListener,
): Promise<void> {
  const store = config.storeName;
  let cursor: string | null = null;
  let succeeded = false;
  for (let page = 1; page <= MAX_PULL_PAGES && !isCancelled() && ctx.isOnline(); page++) {
    try {
      const { page: _page, ...listFilters } = filters;
      const input: Record<string, unknown> = throughPull
        ? { storeName: store, filters, cursor, limit: ctx.pageSize, auth: { id: ctx.auth.id, type: ctx.auth.type } }
        : { ...listFilters, limit: ctx.pageSize };
      const answer: { data?: Record<string, FetchPage | null> | null } = await ctx.client.query<
        Record<string, FetchPage | null>
      >({
        query: config.query,
        variables: { input },
        fetchPolicy: 'no-cache',
      });
      if (isCancelled()) return;
      const result: FetchPage | null | undefined = answer.data?.[rootField];
      // An answer without the field the fetch reads has stored nothing; saying "success" would hide it.
      if (!result || typeof result !== 'object') throw new Error(`The answer has no "${rootField}"`);
      await storePage(ctx, store, Array.isArray(result.items) ? result.items : []);
      if (!succeeded) {
        succeeded = true;
        report({ status: 'success', error: null });
      }
      cursor = result.cursor ?? null;
      if (result.hasMore !== true || !cursor || !throughPull) return;
    } catch (error) {
      if (!succeeded) report({ status: 'error', error: errorText(error) });
      else if (!isLockError(error)) console.warn(`[SyncEngine] fetch("${store}") background page failed:`, error);
      return;
    }
  }
}

async function storePage(ctx: FetchContext, store: string, items: SyncItem[]): Promise<void> {
  const { db } = ctx;
  const tombstones = items
    .filter((i) => i && (i._deleted === true || i._deleted === 1) && i.id != null)
    .map((i) => String(i.id));
  if (tombstones.length > 0) {
    try {
      await db.removeMany(store, tombstones, { remoteDelete: true });
    } catch (error) {
      if (isLockError(error)) throw error;
      console.warn(`[SyncEngine] fetch removeMany "${store}":`, error);
    }
  }
  const unsent = await db.getUnsentRecordIds(store);
  // A copy of a record created here that the push has not yet moved to its server id waits for
  // the pull, which moves the local row first instead of writing the copy beside it.
  const mine = (i: SyncItem) =>
    typeof i[PULL_CREATION_FIELD] === 'string' && unsent.has(String(i[PULL_CREATION_FIELD]));
  const records = items
    .filter(
      (i): i is DataRecord & SyncItem =>
        !!i &&
        i.id != null &&
        i.id !== '' &&
        !(i._deleted === true || i._deleted === 1) &&
        !unsent.has(String(i.id)) &&
        !mine(i),
    )
    .map(({ [PULL_CREATION_FIELD]: _createdAs, ...record }) => record);
  if (records.length === 0) return;
  const rows = await dropFieldsWithoutColumn(db, store, records);
  try {
    await db.bulkPutAtomic(store, rows, false);
  } catch (error) {
    if (isLockError(error)) throw error;
    await db.bulkPut(store, rows, false);
  }
}
