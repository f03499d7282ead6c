// The offline save over the real SQL bridge: the row lands dirty and the
// change log holds one update per record under its temporary id. The bridge
// helpers need Node's module URLs, so the document comes from jsdom by hand.
import { JSDOM } from 'jsdom';
import type { ReactNode } from 'react';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { DB } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { newLocalId } from '@/core/sync/hooks/localId';

vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => false }));

const dom = new JSDOM('<!doctype html><html><body></body></html>', { url: 'http://localhost/' });
for (const [name, value] of Object.entries({
  window: dom.window,
  document: dom.window.document,
  navigator: dom.window.navigator,
  IS_REACT_ACT_ENVIRONMENT: true,
})) {
  Object.defineProperty(globalThis, name, { value, configurable: true, writable: true });
}
const { act, renderHook } = await import('@testing-library/react');
const { Provider } = await import('react-redux');
const { createAppStore } = await import('@/core/app/store/store');
const { useOfflineSave } = await import('./useOfflineSave');

const bridge = useBridgeDatabase();

beforeAll(async () => {
  await DB.init({ dbName: bridge.freshName('admin') });
  DB.setPassword('correct horse');
  await DB.deriveKey(randomServerId());
  DB.confirmUnlocked();
}, 60_000);
afterAll(() => DB.close());

function renderSave() {
  const { store } = createAppStore({ clearDerivedKey: () => {} });
  const wrapper = ({ children }: { children: ReactNode }) => <Provider store={store}>{children}</Provider>;
  const { result } = renderHook(() => useOfflineSave({ store: 'announcements' }), { wrapper });
  return { save: result.current.save, toast: () => store.getState().notification.message };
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
  }, 60_000);

  it("shows the database's message and queues nothing when the write fails", async () => {
    const { save, toast } = renderSave();
    const before = (await DB.getSyncQueue('waiting')).length;
    const saved = await act(() => save({ localRecord: { id: newLocalId(), title: 'No message' } }));
    expect(saved).toBe(false);
    expect(toast()).toMatch(/^Could not save offline: .+/);
    expect(await DB.getSyncQueue('waiting')).toHaveLength(before);
  }, 60_000);
});
