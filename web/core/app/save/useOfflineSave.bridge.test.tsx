// Saves over the real SQL bridge. Offline: the row lands dirty and the change
// log holds one update per record under its temporary id. Online: the server's
// copy is cached clean, cut to the table's columns. The bridge helpers need
// Node's module URLs, so the document comes from jsdom by hand.
import { installNodeDocument, nodeTestingLibrary } from '@/testing/nodeDocument';
import type { ReactNode } from 'react';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { DB } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { recordOf } from '@/core/data/testing/records';
import { newLocalId } from '@/core/sync/hooks/localId';

const online = vi.hoisted(() => ({ value: false }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => online.value }));

installNodeDocument();
const { act, renderHook } = await nodeTestingLibrary();
const { Provider } = await import('react-redux');
const { createAppStore } = await import('@/core/app/store/store');
const { useOfflineSave } = await import('./useOfflineSave');

const bridge = useBridgeDatabase();

beforeAll(() => bridge.openUnlocked(DB));
afterAll(() => DB.close());

function renderSave(isOnline = false) {
  online.value = isOnline;
  const { store } = createAppStore({ clearDerivedKey: () => {} });
  const wrapper = ({ children }: { children: ReactNode }) => <Provider store={store}>{children}</Provider>;
  const { result } = renderHook(() => useOfflineSave({ store: 'announcements' }), { wrapper });
  return {
    save: result.current.save,
    saveMany: result.current.saveMany,
    toast: () => store.getState().notification.message,
  };
}

describe('an offline save over the bridge', () => {
  it('writes the row dirty and queues one change per record, even within the same millisecond', async () => {
    const { save, toast } = renderSave();
    const now = Date.now();
    const first = { id: newLocalId(now), title: 'Sports day', message: 'Friday' };
    const second = { id: newLocalId(now), title: 'Prize giving', message: 'Monday' };
    await act(() => save({ localRecord: first, successMessage: 'Announcement created' }));
    await act(() => save({ localRecord: second, successMessage: 'Announcement created' }));

    expect(toast()).toBe("Announcement created — offline, will sync when you're back online");
    const stored = await DB.get('announcements', first.id);
    expect(stored).toMatchObject({ title: 'Sports day' });
    expect(Boolean(stored?.isDirty)).toBe(true);
    const queued = (await DB.getSyncQueue('waiting')).filter((change) => change.storeName === 'announcements');
    expect(queued.map((change) => change.recordId).sort()).toEqual([first.id, second.id].sort());
    expect(queued.every((change) => change.status === 'pending')).toBe(true);
  });

  it("shows the database's message and queues nothing when the write fails", async () => {
    const { save, toast } = renderSave();
    const before = (await DB.getSyncQueue('waiting')).length;
    const saved = await act(() => save({ localRecord: { id: newLocalId(), title: 'No message' } }));
    expect(saved).toBe(false);
    expect(toast()).toMatch(/^Could not save offline: .+/);
    expect(await DB.getSyncQueue('waiting')).toHaveLength(before);
  });
});

describe("an online save caches the server's copy over the bridge", () => {
  const SERVER_COPY = { title: 'Sports day', message: 'Friday', reactionsByHouse: { red: 3 } };

  it('cuts a field the local table lacks and writes the rest clean', async () => {
    const { save, toast } = renderSave(true);
    const copy = recordOf('announcements', SERVER_COPY);
    const { id } = copy;
    const saved = await act(() =>
      save({
        mutate: async () => ({ data: copy }),
        pickRecord: (data) => data as { id: string },
        successMessage: 'Announcement created',
      }),
    );

    expect(saved).toMatchObject({ id, reactionsByHouse: { red: 3 } });
    expect(toast()).toBe('Announcement created');
    const stored = await DB.get('announcements', id);
    expect(stored).toMatchObject({ id, title: 'Sports day', message: 'Friday' });
    expect(stored).not.toHaveProperty('reactionsByHouse');
    expect(Boolean(stored?.isDirty)).toBe(false);
    const queued = await DB.getSyncQueue('waiting');
    expect(queued.some((change) => change.recordId === id)).toBe(false);
  });

  it('logs a copy that cannot be cached, still reports the save, and writes the other copies', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    try {
      const { saveMany, toast } = renderSave(true);
      // The server answers one copy without the message the table requires.
      const broken = randomServerId();
      const whole = randomServerId();
      const result = await act(() =>
        saveMany({
          items: [broken, whole],
          mutateOne: async (id) => ({ data: id === broken ? { id, title: 'No message' } : { ...SERVER_COPY, id } }),
          pickRecord: (data) => data as { id: string },
          successMessage: 'Announcements saved',
        }),
      );

      expect(result).toEqual({ succeeded: [broken, whole], failed: [] });
      expect(toast()).toBe('Announcements saved');
      expect(await DB.get('announcements', broken)).toBeFalsy();
      expect(await DB.get('announcements', whole)).toMatchObject({ title: 'Sports day' });
      expect(errors).toHaveBeenCalledWith(
        expect.stringContaining('a server copy in "announcements" was not cached'),
        expect.anything(),
      );
    } finally {
      errors.mockRestore();
    }
  });
});
