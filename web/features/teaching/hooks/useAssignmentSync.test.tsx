// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { Provider } from 'react-redux';
import { describe, expect, it, vi } from 'vitest';
import { notify, setNotification } from '@/core/ui/notices/notificationSlice';
import { createNoticesStore } from '@/core/ui/notices/testing';

let finishSync: (error?: Error) => void = () => {};
const engine = {
  syncOne: vi.fn(
    () => new Promise<void>((resolve, reject) => (finishSync = (error) => (error ? reject(error) : resolve()))),
  ),
};
vi.mock('@/core/sync/provider/useOptionalSyncEngine', () => ({ useOptionalSyncEngine: () => engine }));

const { useAssignmentSync } = await import('./useAssignmentSync');

function renderSync(after: () => unknown, isOnline = true) {
  const store = createNoticesStore();
  const wrapper = ({ children }: { children: ReactNode }) => <Provider store={store}>{children}</Provider>;
  const hook = renderHook(
    ({ after }) => useAssignmentSync({ stores: ['assignments'], isOnline, logPrefix: '[test]', after }),
    { initialProps: { after }, wrapper },
  );
  return { store, ...hook };
}

describe('useAssignmentSync', () => {
  it('reloads with the callback of the latest render when a sync that began earlier ends', async () => {
    const loadWithoutFilters = vi.fn();
    const loadWithFilters = vi.fn();
    engine.syncOne.mockClear();
    const { rerender } = renderSync(loadWithoutFilters);
    expect(engine.syncOne).toHaveBeenCalledTimes(1);
    // The user picks a filter while the silent first sync still runs.
    rerender({ after: loadWithFilters });
    await act(async () => finishSync());
    expect(loadWithFilters).toHaveBeenCalledTimes(1);
    expect(loadWithoutFilters).not.toHaveBeenCalled();
  });

  it.each([
    ['the stores return', undefined, null, ''],
    ['a store throws', new Error('down'), null, 'Sync failed — showing cached data'],
    [
      'the engine reported a store’s failure meanwhile',
      undefined,
      'Could not sync subjects',
      'Could not sync subjects',
    ],
  ])('a sync the user starts tells "Syncing assignments…" until %s', async (_, thrown, reported, left) => {
    const { store, result } = renderSync(() => {});
    await act(async () => finishSync()); // the silent first sync
    const message = () => store.getState().notification.message;
    let running: Promise<void> = Promise.resolve();
    act(() => void (running = result.current.sync(true)));
    expect(message()).toBe('Syncing assignments…');
    if (reported) act(() => void store.dispatch(setNotification(notify('error', reported))));
    await act(async () => {
      finishSync(thrown);
      await running;
    });
    expect(message()).toBe(left);
  });
});
