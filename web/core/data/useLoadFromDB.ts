/**
 * Reads a local store for a list or detail screen: a page at a time, one
 * record by id, or a text search, narrowed by a filter object, and read
 * again whenever a sync pushes or pulls data for a table behind the store.
 */
import { useCallback, useContext, useEffect, useRef, useState } from 'react';
import { buildWhereClause, type Filters } from './buildWhereClause';
import { DB } from './DB';
import type { DataRecord } from './mapping/rowMapping';
import type { WhereClause } from './recordReads';
import { SyncEventsContext } from './syncEvents';
import { errorText } from './errors';

export interface LoadFromDBOptions {
  store: string;
  /** Store whose full-text table the search uses. */
  ftsStore?: string;
  /** Columns searched with LIKE when there is no full-text table. */
  searchFields?: readonly string[];
  pageSize?: number;
  filters?: Filters;
  /**
   * A condition the screen composed itself (`?` placeholders and their values), joined to
   * `filters` with AND: for what a filter object cannot say, such as a text match over several
   * columns or a rule with OR in it, so the page and its total come out of SQL.
   */
  where?: WhereClause;
  search?: string;
  /** Read this one record instead of a page. */
  id?: string;
  enabled?: boolean;
  orderBy?: string;
  /** Refresh on sync events. */
  live?: boolean;
}

export interface LoadFromDBResult<T = DataRecord> {
  items: T[];
  total: number;
  hasMore: boolean;
  /**
   * True until the current query (store, filter, search, id, order) has been read once, and while a
   * read that replaces the list runs: empty `items` mean "none" only when this is false. A disabled
   * read is not loading.
   */
  loading: boolean;
  error: string | null;
  reload: () => Promise<void>;
  loadPage: (offset?: number) => Promise<void>;
  loadMore: () => Promise<void>;
}

interface ReadRequest {
  offset: number;
  append: boolean;
  refresh: boolean;
}

const EMPTY_FIELDS: readonly string[] = [];

/** Two conditions joined with AND; either may be missing. */
function bothConditions(first: WhereClause | undefined, second: WhereClause | null): WhereClause | undefined {
  if (!second?.clause.trim()) return first;
  if (!first) return second;
  return {
    clause: `(${first.clause}) AND (${second.clause})`,
    params: [...(first.params ?? []), ...(second.params ?? [])],
  };
}

export function useLoadFromDB<T = DataRecord>(options: LoadFromDBOptions): LoadFromDBResult<T> {
  const {
    store,
    ftsStore,
    searchFields = EMPTY_FIELDS,
    pageSize = 20,
    filters,
    where: extraWhere,
    search = '',
    id,
    enabled = true,
    orderBy,
    live = true,
  } = options;
  const filtersKey = JSON.stringify(filters ?? {});
  const whereKey = JSON.stringify(extraWhere ?? null);
  const syncEvents = useContext(SyncEventsContext);
  // What the items answer: the list is known only once a read of this very query has finished.
  const queryKey = JSON.stringify([
    store,
    ftsStore ?? null,
    pageSize,
    filtersKey,
    whereKey,
    search.trim(),
    id ?? null,
    orderBy,
  ]);

  const [items, setItems] = useState<T[]>([]);
  const [total, setTotal] = useState(0);
  const [hasMore, setHasMore] = useState(false);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [answered, setAnswered] = useState<string | null>(null);

  const loadedCount = useRef(0);
  const loadingMore = useRef(false);
  const hasMoreRef = useRef(false);
  // Every read takes a ticket; a result is applied only while its ticket is
  // the latest of the reads that replace the list, so a slow, superseded read
  // never overwrites what a newer one showed.
  const latestTicket = useRef(0);
  // Read through a ref: a change of the search fields alone starts no read.
  const searchFieldsRef = useRef(searchFields);
  searchFieldsRef.current = searchFields;

  const read = useCallback(
    async ({ offset, append, refresh }: ReadRequest): Promise<void> => {
      if (!store || !enabled) return;
      const ticket = append ? latestTicket.current : ++latestTicket.current;
      const size = refresh ? Math.max(pageSize, loadedCount.current) : pageSize;
      const where = bothConditions(
        buildWhereClause(JSON.parse(filtersKey)),
        JSON.parse(whereKey) as WhereClause | null,
      );
      const text = search.trim();
      try {
        let page: { items: T[]; total: number; hasMore: boolean; consumed: number };
        if (id) {
          const record = await DB.get(store, id);
          page = record
            ? { items: [record as T], total: 1, hasMore: false, consumed: 1 }
            : { items: [], total: 0, hasMore: false, consumed: 0 };
        } else if (text) {
          const result = await DB.searchPage(store, text, searchFieldsRef.current, size, offset, ftsStore, where);
          page = result as typeof page;
        } else {
          const result = await DB.getPage(store, size, offset, where, orderBy);
          page = result as typeof page;
        }
        if (ticket !== latestTicket.current) return;
        setAnswered(queryKey);
        loadedCount.current = offset + (page.consumed ?? page.items.length);
        hasMoreRef.current = page.hasMore;
        setTotal(page.total);
        setHasMore(page.hasMore);
        setError(null);
        setItems((previous) => {
          if (append) return [...previous, ...page.items];
          if (refresh && JSON.stringify(previous) === JSON.stringify(page.items)) return previous;
          return page.items;
        });
      } catch (failure) {
        if (ticket !== latestTicket.current) return;
        console.error(`[useLoadFromDB] read failed for "${store}":`, failure);
        setAnswered(queryKey);
        setError(errorText(failure));
      }
    },
    [store, ftsStore, pageSize, filtersKey, whereKey, search, id, enabled, orderBy, queryKey],
  );

  const readRef = useRef(read);
  readRef.current = read;

  const loadPage = useCallback(async (offset = 0) => {
    setLoading(true);
    loadedCount.current = 0;
    try {
      await readRef.current({ offset, append: false, refresh: false });
    } finally {
      setLoading(false);
    }
  }, []);

  const reload = useCallback(() => loadPage(0), [loadPage]);

  const loadMore = useCallback(async () => {
    if (!hasMoreRef.current || loadingMore.current) return;
    loadingMore.current = true;
    try {
      await readRef.current({ offset: loadedCount.current, append: true, refresh: false });
    } finally {
      loadingMore.current = false;
    }
  }, []);

  useEffect(() => {
    if (!store || !enabled) return;
    void loadPage(0);
  }, [read, store, enabled, loadPage]);

  useEffect(() => {
    if (!syncEvents || !live || !store || !enabled) return;
    let mounted = true;
    const baseTables = DB.baseTablesOf(store).then(
      (tables) => tables,
      () => null,
    );
    const unsubscribe = syncEvents.on('syncSuccess', (event) => {
      if (!event || (!event.pushed && !event.pulled)) return;
      void baseTables.then((tables) => {
        if (!mounted || loadingMore.current) return;
        if (tables && tables.size > 0 && !tables.has(DB.tableNameOf(event.store))) return;
        void readRef.current({ offset: 0, append: false, refresh: true });
      });
    });
    return () => {
      mounted = false;
      unsubscribe();
    };
  }, [syncEvents, live, store, enabled]);

  const reading = !!store && enabled && (loading || answered !== queryKey);
  return { items, total, hasMore, loading: reading, error, reload, loadPage, loadMore };
}
