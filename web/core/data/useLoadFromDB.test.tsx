// @vitest-environment jsdom
import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { SyncEventsContext, type SyncEventSource, type SyncSuccessEvent } from './syncEvents';

const db = vi.hoisted(() => ({
  get: vi.fn(),
  getPage: vi.fn(),
  searchPage: vi.fn(),
  baseTablesOf: vi.fn(),
  tableNameOf: vi.fn((store: string) => store),
}));
vi.mock('./DB', () => ({ DB: db }));

const { useLoadFromDB } = await import('./useLoadFromDB');

const rows = (from: number, count: number) => Array.from({ length: count }, (_, i) => ({ id: `r${from + i}` }));

/** A store of `size` rows paged as getPage pages them. */
function pagedStore(size: number) {
  db.getPage.mockImplementation(async (_store: string, pageSize = 20, offset = 0) => {
    const items = rows(offset, Math.max(0, Math.min(pageSize, size - offset)));
    return { items, total: size, hasMore: offset + items.length < size, consumed: items.length };
  });
}

function syncSource() {
  const handlers = new Set<(e: SyncSuccessEvent) => void>();
  const source: SyncEventSource = {
    on: (_event, handler) => {
      handlers.add(handler);
      return () => handlers.delete(handler);
    },
  };
  const emit = async (event: SyncSuccessEvent) => {
    await act(async () => {
      for (const handler of handlers) handler(event);
      await new Promise((r) => setTimeout(r, 0));
    });
  };
  const wrapper = ({ children }: { children: ReactNode }) => (
    <SyncEventsContext.Provider value={source}>{children}</SyncEventsContext.Provider>
  );
  return { emit, wrapper };
}

beforeEach(() => {
  vi.clearAllMocks();
  db.baseTablesOf.mockResolvedValue(new Set(['students']));
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

describe('reading', () => {
  it('passes the filter as a where clause and the sort order to getPage', async () => {
    pagedStore(3);
    const { result } = renderHook(() =>
      useLoadFromDB({
        store: 'students',
        filters: { classId: 'c1', status: ['a', 'b'], deletedAt: { isNull: true } },
        orderBy: 'last_name ASC',
      }),
    );
    await waitFor(() => expect(result.current.items).toHaveLength(3));
    expect(db.getPage).toHaveBeenCalledWith(
      'students',
      20,
      0,
      { clause: 'class_id = ? AND status IN (?, ?) AND deleted_at IS NULL', params: ['c1', 'a', 'b'] },
      'last_name ASC',
    );
  });

  it.each([
    ['a record', { id: 'x', name: 'Ada' }, 1],
    ['the failure marker', { id: 'x', _decryptionFailed: true }, 1],
    ['nothing', null, 0],
  ])('with an id returns %s, never more', async (_name, record, count) => {
    db.get.mockResolvedValue(record);
    const { result } = renderHook(() => useLoadFromDB({ store: 'students', id: 'x', pageSize: 50 }));
    await waitFor(() => expect(result.current.total).toBe(count));
    expect(result.current.items).toEqual(record ? [record] : []);
    expect(result.current.hasMore).toBe(false);
    expect(db.getPage).not.toHaveBeenCalled();
  });

  it('searches with the trimmed text, search fields, search store and filter', async () => {
    db.searchPage.mockResolvedValue({ items: [{ id: 's' }], total: 1, hasMore: false, consumed: 1 });
    const { result } = renderHook(() =>
      useLoadFromDB({
        store: 'students_with_class',
        ftsStore: 'students',
        search: '  ada ',
        searchFields: ['first_name'],
        filters: { classId: 'c' },
      }),
    );
    await waitFor(() => expect(result.current.items).toEqual([{ id: 's' }]));
    expect(db.searchPage).toHaveBeenCalledWith('students_with_class', 'ada', ['first_name'], 20, 0, 'students', {
      clause: 'class_id = ?',
      params: ['c'],
    });
  });

  it('continues loadMore after the rows a page went through, not after the rows it kept', async () => {
    // The first page went through 20 rows but kept 18 (two did not decrypt).
    db.getPage
      .mockResolvedValueOnce({ items: rows(0, 18), total: 40, hasMore: true, consumed: 20 })
      .mockResolvedValueOnce({ items: rows(20, 20), total: 40, hasMore: false, consumed: 20 });
    const { result } = renderHook(() => useLoadFromDB({ store: 'students' }));
    await waitFor(() => expect(result.current.items).toHaveLength(18));
    await act(() => result.current.loadMore());
    expect(db.getPage).toHaveBeenLastCalledWith('students', 20, 20, undefined, undefined);
    expect(new Set(result.current.items.map((r) => r.id)).size).toBe(38);
  });

  it('keeps the newer result when a slower, superseded read ends last', async () => {
    let finishSlow!: (v: unknown) => void;
    db.getPage.mockImplementation((_s: string, _size: number, _offset: number, where?: { params: unknown[] }) => {
      const status = where?.params[0];
      if (status === 'old') return new Promise((r) => (finishSlow = r));
      return Promise.resolve({ items: [{ id: 'new' }], total: 1, hasMore: false, consumed: 1 });
    });
    const { result, rerender } = renderHook(({ status }) => useLoadFromDB({ store: 'students', filters: { status } }), {
      initialProps: { status: 'old' },
    });
    rerender({ status: 'new' });
    await waitFor(() => expect(result.current.items).toEqual([{ id: 'new' }]));
    await act(async () => finishSlow({ items: [{ id: 'old' }], total: 1, hasMore: false, consumed: 1 }));
    expect(result.current.items).toEqual([{ id: 'new' }]);
    expect(result.current.loading).toBe(false);
  });

  // Empty items mean "none" only once the query they answer has been read: a screen shows "loading"
  // until then, never an empty list.
  it.each([
    ['a page', { store: 'students' }, () => pagedStore(0)],
    [
      'a search',
      { store: 'students', search: 'ada', searchFields: ['first_name'] },
      () => db.searchPage.mockResolvedValue({ items: [], total: 0, hasMore: false, consumed: 0 }),
    ],
    ['one record', { store: 'students', id: 'x' }, () => db.get.mockResolvedValue(null)],
    ['a read that fails', { store: 'students' }, () => db.getPage.mockRejectedValue(new Error('locked'))],
  ] as const)('%s is loading from the first render until its read ends', async (_, options, arrange) => {
    let finish!: () => void;
    const gate = new Promise<void>((r) => (finish = r));
    arrange();
    for (const call of [db.getPage, db.searchPage, db.get]) {
      const answer = call.getMockImplementation();
      if (answer) call.mockImplementation(async (...args: unknown[]) => (await gate, answer(...args)));
    }
    // Every render is kept: the first is painted before any effect starts the read.
    const seen: boolean[] = [];
    const { result } = renderHook(() => {
      const read = useLoadFromDB(options);
      seen.push(read.loading);
      return read;
    });
    expect(seen.every(Boolean)).toBe(true);
    expect(result.current).toMatchObject({ items: [], loading: true });
    await act(async () => finish());
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.items).toEqual([]);
  });

  it('is loading again when the query changes, until the new one is read', async () => {
    let finish!: () => void;
    db.getPage.mockImplementation(async (_s: string, _size: number, _offset: number, where?: { params: unknown[] }) => {
      if (where?.params[0] === 'b') await new Promise<void>((r) => (finish = r));
      return { items: [{ id: String(where?.params[0]) }], total: 1, hasMore: false, consumed: 1 };
    });
    const seen: boolean[] = [];
    const { result, rerender } = renderHook(
      ({ classId }) => {
        const read = useLoadFromDB({ store: 'students', filters: { classId } });
        seen.push(read.loading);
        return read;
      },
      { initialProps: { classId: 'a' } },
    );
    await waitFor(() => expect(result.current).toMatchObject({ items: [{ id: 'a' }], loading: false }));
    const before = seen.length;
    rerender({ classId: 'b' });
    expect(seen.slice(before).every(Boolean)).toBe(true);
    await waitFor(() => expect(finish).toBeTypeOf('function'));
    await act(async () => finish());
    await waitFor(() => expect(result.current).toMatchObject({ items: [{ id: 'b' }], loading: false }));
  });

  it('is not loading while disabled', () => {
    const { result } = renderHook(() => useLoadFromDB({ store: 'students', enabled: false }));
    expect(result.current).toMatchObject({ items: [], loading: false });
    expect(db.getPage).not.toHaveBeenCalled();
  });

  it('reports a failed read in error and keeps what it showed', async () => {
    pagedStore(2);
    const { result } = renderHook(() => useLoadFromDB({ store: 'students' }));
    await waitFor(() => expect(result.current.items).toHaveLength(2));
    db.getPage.mockRejectedValueOnce(Object.assign(new Error('locked'), { code: 'DB_LOCKED' }));
    await act(() => result.current.reload());
    expect(result.current.error).toBe('locked');
    expect(result.current.items).toHaveLength(2);
    await act(() => result.current.reload());
    expect(result.current.error).toBeNull();
  });

  it('does not read when disabled or without a store', async () => {
    renderHook(() => useLoadFromDB({ store: 'students', enabled: false }));
    renderHook(() => useLoadFromDB({ store: '' }));
    await new Promise((r) => setTimeout(r, 10));
    expect(db.getPage).not.toHaveBeenCalled();
  });
});

describe('refreshing after a sync', () => {
  it('re-reads everything shown in one page and keeps items when nothing changed', async () => {
    pagedStore(100);
    const { emit, wrapper } = syncSource();
    const { result } = renderHook(() => useLoadFromDB({ store: 'students' }), { wrapper });
    await waitFor(() => expect(result.current.items).toHaveLength(20));
    for (let i = 0; i < 3; i++) await act(() => result.current.loadMore());
    expect(result.current.items).toHaveLength(80);
    const shown = result.current.items;
    await emit({ store: 'students', pulled: 3 });
    expect(db.getPage).toHaveBeenLastCalledWith('students', 80, 0, undefined, undefined);
    expect(result.current.items).toBe(shown);
  });

  it.each([
    ['neither pushed nor pulled', { store: 'students' }, new Set(['students']), 0],
    ['an unrelated store', { store: 'exams', pulled: 1 }, new Set(['students']), 0],
    ['any store when the base tables are unknown', { store: 'exams', pushed: 1 }, null, 1],
    ['its own store', { store: 'students', pushed: 1 }, new Set(['students']), 1],
  ])('a sync event for %s reads the expected number of times', async (_name, event, tables, reads) => {
    pagedStore(5);
    if (tables) db.baseTablesOf.mockResolvedValue(tables);
    else db.baseTablesOf.mockRejectedValue(new Error('closed'));
    const { emit, wrapper } = syncSource();
    const { result } = renderHook(() => useLoadFromDB({ store: 'students' }), { wrapper });
    await waitFor(() => expect(result.current.items).toHaveLength(5));
    const before = db.getPage.mock.calls.length;
    await emit(event);
    expect(db.getPage.mock.calls.length - before).toBe(reads);
  });

  it('never refreshes outside the provider or with live false', async () => {
    pagedStore(5);
    const { emit, wrapper } = syncSource();
    const { result } = renderHook(() => useLoadFromDB({ store: 'students', live: false }), { wrapper });
    await waitFor(() => expect(result.current.items).toHaveLength(5));
    await emit({ store: 'students', pulled: 1 });
    expect(db.getPage).toHaveBeenCalledTimes(1);
  });
});
