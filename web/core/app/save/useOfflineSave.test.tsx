// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { Provider } from 'react-redux';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import type { MutationResult } from './saveOutcome';

// No SQL handle: the server copy is written with every field; the bridge test checks the cut to the table.
const db = vi.hoisted(() => ({
  put: vi.fn(),
  bulkPut: vi.fn(),
  remove: vi.fn(),
  encryptedStores: new Set<string>(),
  isOpen: () => false,
}));
const online = vi.hoisted(() => ({ value: true }));
vi.mock('@/core/data/DB', () => ({ DB: db }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => online.value }));

const { useOfflineSave } = await import('./useOfflineSave');
const { newLocalId } = await import('@/core/sync/hooks/localId');

const SUFFIX = " — offline, will sync when you're back online";
const SERVER_ID = 'a'.repeat(24);

function renderSave(isOnline: boolean) {
  online.value = isOnline;
  const { store } = createAppStore({
    writer: { put: async () => {}, remove: async () => {} } as never,
    clearDerivedKey: () => {},
  });
  const reload = vi.fn();
  const wrapper = ({ children }: { children: ReactNode }) => <Provider store={store}>{children}</Provider>;
  const { result } = renderHook(() => useOfflineSave({ store: 'announcements', reload }), { wrapper });
  const toast = () => {
    const { result: kind, message } = store.getState().notification;
    return { kind, message };
  };
  return { hook: () => result.current, reload, toast };
}

beforeEach(() => {
  vi.clearAllMocks();
  db.put.mockResolvedValue(true);
  db.bulkPut.mockResolvedValue(true);
  db.remove.mockResolvedValue(undefined);
});

describe('save online', () => {
  it('stores the server copy clean and returns it', async () => {
    const { hook, reload, toast } = renderSave(true);
    const copy = { id: SERVER_ID, title: 'Sports day' };
    const saved = await act(() =>
      hook().save({
        mutate: async () => ({ data: { createAnnouncement: copy } }),
        pickRecord: (d) => (d as { createAnnouncement: typeof copy }).createAnnouncement,
        successMessage: 'Announcement created',
      }),
    );
    expect(saved).toEqual(copy);
    expect(db.put).toHaveBeenCalledWith('announcements', copy, false);
    expect(reload).toHaveBeenCalledTimes(1);
    expect(toast()).toEqual({ kind: 'success', message: 'Announcement created' });
  });

  it.each([
    [
      'a GraphQL error entry',
      async () => ({ data: null, errors: [{ message: 'Title is required' }] }),
      'Title is required',
      undefined,
    ],
    ['a thrown error', async () => Promise.reject(new Error('Network down')), 'Network down', undefined],
    ['an error without a message', async () => ({ errors: [{}] }), 'Could not save changes.', undefined],
    [
      "an error without a message, in the screen's words",
      async () => ({ errors: [{}] }),
      'Failed to create vote session',
      'Failed to create vote session',
    ],
    [
      "a server message over the screen's words",
      async () => ({ data: null, errors: [{ message: 'Title is required' }] }),
      'Title is required',
      'Failed to create vote session',
    ],
  ])('shows %s and stores nothing', async (_label, mutate, message, failureMessage) => {
    const { hook, reload, toast } = renderSave(true);
    const saved = await act(() => hook().save({ mutate, localRecord: { id: newLocalId() }, failureMessage }));
    expect(saved).toBe(false);
    expect(db.put).not.toHaveBeenCalled();
    expect(reload).not.toHaveBeenCalled();
    expect(toast()).toEqual({ kind: 'error', message });
  });

  it('makes the toast from the answer when the message is a function, and stores only the picked copy', async () => {
    const { hook, toast } = renderSave(true);
    const answer = { created: { id: SERVER_ID, title: 'Sports day', secret: 'shown-once' } };
    await act(() =>
      hook().save<typeof answer>({
        mutate: async () => ({ data: answer }),
        pickRecord: (d) => ({ id: d!.created.id, title: d!.created.title }),
        successMessage: (d) => `Created; the code is ${d?.created.secret}`,
      }),
    );
    expect(toast()).toEqual({ kind: 'success', message: 'Created; the code is shown-once' });
    expect(db.put).toHaveBeenCalledWith('announcements', { id: SERVER_ID, title: 'Sports day' }, false);
  });

  it('without a server copy still succeeds, stores nothing and returns true', async () => {
    const { hook, toast } = renderSave(true);
    const saved = await act(() => hook().save({ mutate: async () => ({ data: {} }), pickRecord: () => null }));
    expect(saved).toBe(true);
    expect(db.put).not.toHaveBeenCalled();
    expect(toast()).toEqual({ kind: 'success', message: 'Saved' });
  });
});

describe('save offline', () => {
  it('queues the local record and appends the offline suffix', async () => {
    const { hook, reload, toast } = renderSave(false);
    const record = { id: newLocalId(), title: 'Sports day' };
    const mutate = vi.fn();
    const saved = await act(() => hook().save({ mutate, localRecord: record, successMessage: 'Announcement created' }));
    expect(saved).toBe(record);
    expect(mutate).not.toHaveBeenCalled();
    expect(db.put).toHaveBeenCalledWith('announcements', record, true);
    expect(reload).toHaveBeenCalled();
    expect(toast()).toEqual({ kind: 'success', message: `Announcement created${SUFFIX}` });
  });

  it('shows the offline message instead when one is given', async () => {
    const { hook, toast } = renderSave(false);
    await act(() => hook().save({ localRecord: { id: newLocalId() }, offlineMessage: 'Kept here for now' }));
    expect(toast()).toEqual({ kind: 'success', message: 'Kept here for now' });
  });

  it.each([
    ['no id', { title: 'x' }, null, 'Could not save changes offline.'],
    ['a failing write', { id: 'local_1' }, new Error('disk full'), 'Could not save offline: disk full'],
  ])('reports %s as an error', async (_label, localRecord, writeError, message) => {
    if (writeError) db.put.mockRejectedValue(writeError);
    const { hook, reload, toast } = renderSave(false);
    expect(await act(() => hook().save({ localRecord }))).toBe(false);
    expect(reload).not.toHaveBeenCalled();
    expect(toast()).toEqual({ kind: 'error', message });
  });
});

describe('saveMany', () => {
  it('online: counts the failed item and writes the two server copies', async () => {
    const { hook, toast } = renderSave(true);
    const items = ['a', 'b', 'c'];
    const result = await act(() =>
      hook().saveMany({
        items,
        mutateOne: async (item) =>
          item === 'b' ? { errors: [{ message: 'refused' }] } : { data: { id: `${item}`.repeat(24) } },
        pickRecord: (data) => data as { id: string },
        successMessage: 'Marks saved',
      }),
    );
    expect(result).toEqual({ succeeded: ['a', 'c'], failed: ['b'] });
    expect(db.put.mock.calls).toEqual([
      ['announcements', { id: 'a'.repeat(24) }, false],
      ['announcements', { id: 'c'.repeat(24) }, false],
    ]);
    expect(toast()).toEqual({ kind: 'error', message: 'Marks saved — 1 failed' });
  });

  it('offline: items without an id are reported as failed, the rest are queued', async () => {
    const { hook, toast } = renderSave(false);
    const result = await act(() =>
      hook().saveMany({
        items: [1, 2, 3],
        localRecordFor: (n) => (n === 2 ? { title: 'no id' } : { id: `local_${n}` }),
      }),
    );
    expect(result).toEqual({ succeeded: [1, 3], failed: [2] });
    expect(db.bulkPut).toHaveBeenCalledWith('announcements', [{ id: 'local_1' }, { id: 'local_3' }], true);
    expect(toast()).toEqual({ kind: 'error', message: `Saved${SUFFIX} — 1 failed` });
  });

  it('offline: all items queued shows the suffixed success', async () => {
    const { hook, toast } = renderSave(false);
    const result = await act(() => hook().saveMany({ items: [1, 2], localRecordFor: (n) => ({ id: `local_${n}` }) }));
    expect(result).toEqual({ succeeded: [1, 2], failed: [] });
    expect(toast()).toEqual({ kind: 'success', message: `Saved${SUFFIX}` });
  });

  it.each([
    ['none has an id', () => ({}), null, 'Could not save changes offline.'],
    ['the write fails', (n: number) => ({ id: `local_${n}` }), new Error('locked'), 'Could not save offline: locked'],
  ])('offline: every item fails when %s', async (_label, localRecordFor, writeError, message) => {
    if (writeError) db.bulkPut.mockRejectedValue(writeError);
    const { hook, toast } = renderSave(false);
    expect(await act(() => hook().saveMany({ items: [1, 2], localRecordFor }))).toEqual({
      succeeded: [],
      failed: [1, 2],
    });
    expect(toast()).toEqual({ kind: 'error', message });
  });

  it('does nothing for no items', async () => {
    const { hook, toast } = renderSave(true);
    expect(await act(() => hook().saveMany({ items: [], mutateOne: vi.fn() }))).toEqual({ succeeded: [], failed: [] });
    expect(toast().kind).toBe('');
  });
});

describe('removeRecord', () => {
  it.each([
    [
      'code NOT_FOUND in the result',
      async () => ({ errors: [{ message: 'Gone', extensions: { code: 'NOT_FOUND' } }] }),
    ],
    [
      'a thrown Apollo error with NOT_FOUND',
      async () =>
        Promise.reject(
          Object.assign(new Error('x'), { graphQLErrors: [{ message: 'x', extensions: { code: 'NOT_FOUND' } }] }),
        ),
    ],
    ['a message "No announcement found"', async () => ({ errors: [{ message: 'No announcement found' }] })],
    ['a thrown plain "Record not found"', async () => Promise.reject(new Error('Record not found'))],
  ])('counts %s as done', async (_label, mutate) => {
    const { hook, reload, toast } = renderSave(true);
    expect(await act(() => hook().removeRecord({ mutate, id: SERVER_ID }))).toBe(true);
    expect(db.remove).toHaveBeenCalledWith('announcements', SERVER_ID);
    expect(reload).toHaveBeenCalled();
    expect(toast()).toEqual({ kind: 'success', message: 'Removed' });
  });

  it('keeps the record when the server refuses for another reason', async () => {
    const { hook, toast } = renderSave(true);
    const mutate = async () =>
      Promise.reject(
        Object.assign(new Error('Forbidden'), {
          graphQLErrors: [{ message: 'Forbidden', extensions: { code: 'FORBIDDEN' } }],
        }),
      );
    expect(await act(() => hook().removeRecord({ mutate, id: SERVER_ID }))).toBe(false);
    expect(db.remove).not.toHaveBeenCalled();
    expect(toast()).toEqual({ kind: 'error', message: 'Forbidden' });
  });

  it('offline queues the deletion and says so', async () => {
    const { hook, toast } = renderSave(false);
    const mutate = vi.fn();
    expect(await act(() => hook().removeRecord({ mutate, id: SERVER_ID, successMessage: 'Deleted' }))).toBe(true);
    expect(mutate).not.toHaveBeenCalled();
    expect(db.remove).toHaveBeenCalledWith('announcements', SERVER_ID);
    expect(toast()).toEqual({ kind: 'success', message: `Deleted${SUFFIX}` });
  });
});

describe('a call that never reached the server', () => {
  // The online flag still says online: the connection dropped a moment before the save.
  const unsent: ReadonlyArray<[string, () => Promise<never>]> = [
    ["fetch's own failure", async () => Promise.reject(new TypeError('Failed to fetch'))],
    [
      "Apollo's network error without an answer",
      async () =>
        Promise.reject(Object.assign(new Error('Failed to fetch'), { networkError: new TypeError('Failed to fetch') })),
    ],
  ];

  it.each(unsent)('after %s, save keeps the record here and says it will sync', async (_label, mutate) => {
    const { hook, reload, toast } = renderSave(true);
    const record = { id: newLocalId(), title: 'Sports day' };
    const saved = await act(() => hook().save({ mutate, localRecord: record, successMessage: 'Subject created' }));
    expect(saved).toBe(record);
    expect(db.put).toHaveBeenCalledWith('announcements', record, true);
    expect(reload).toHaveBeenCalled();
    expect(toast()).toEqual({ kind: 'success', message: `Subject created${SUFFIX}` });
  });

  it.each(unsent)('after %s, saveMany keeps the unsent items here', async (_label, failing) => {
    const { hook, toast } = renderSave(true);
    const result = await act(() =>
      hook().saveMany({
        items: ['a', 'b'],
        mutateOne: async (item) => (item === 'a' ? { data: { id: 'a'.repeat(24) } } : failing()),
        pickRecord: (data) => data as { id: string },
        localRecordFor: (item) => ({ id: `local_${item}` }),
        successMessage: 'Marks saved',
      }),
    );
    expect(result).toEqual({ succeeded: ['a', 'b'], failed: [] });
    expect(db.bulkPut).toHaveBeenCalledWith('announcements', [{ id: 'local_b' }], true);
    expect(toast()).toEqual({ kind: 'success', message: `Marks saved${SUFFIX}` });
  });

  it.each(unsent)('after %s, removeRecord queues the deletion', async (_label, mutate) => {
    const { hook, toast } = renderSave(true);
    expect(await act(() => hook().removeRecord({ mutate, id: SERVER_ID, successMessage: 'Deleted' }))).toBe(true);
    expect(db.remove).toHaveBeenCalledWith('announcements', SERVER_ID);
    expect(toast()).toEqual({ kind: 'success', message: `Deleted${SUFFIX}` });
  });

  it.each<[string, () => Promise<MutationResult>]>([
    [
      'a server that answered with an error status',
      async () =>
        Promise.reject(
          Object.assign(new Error('Response not successful: Received status code 500'), {
            networkError: { statusCode: 500 },
          }),
        ),
    ],
    ['a refusal in the answer', async () => ({ errors: [{ message: 'Name taken' }] })],
  ])('after %s, save shows the error and keeps nothing', async (_label, mutate) => {
    const { hook, toast } = renderSave(true);
    expect(await act(() => hook().save({ mutate, localRecord: { id: newLocalId() } }))).toBe(false);
    expect(db.put).not.toHaveBeenCalled();
    expect(toast().kind).toBe('error');
  });

  it('with no record to keep here, save shows the failure', async () => {
    const { hook, toast } = renderSave(true);
    const mutate = async () => Promise.reject(new TypeError('Failed to fetch'));
    expect(await act(() => hook().save({ mutate }))).toBe(false);
    expect(db.put).not.toHaveBeenCalled();
    expect(toast().kind).toBe('error');
  });
});

describe('newLocalId', () => {
  it('keeps two ids of the same millisecond apart and never looks like a server id', () => {
    const [a, b] = [newLocalId(1_700_000_000_000), newLocalId(1_700_000_000_000)];
    expect(a).not.toBe(b);
    expect(a).toMatch(/^local_1700000000000_/);
    expect(a).not.toMatch(/^[0-9a-f]{24}$/);
  });
});
