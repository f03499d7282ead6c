// The teaching options over the real SQL bridge: a sync that brings classes or terms reads them again
// without the options going back to "loading", which would tear down a page open on them.
import type { ReactNode } from 'react';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { DB } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { installNodeDocument, nodeTestingLibrary } from '@/testing/nodeDocument';
import { testSyncEvents } from '@/core/data/testing/syncEvents';

installNodeDocument();
const { act, renderHook, waitFor } = await nodeTestingLibrary();
const { Provider } = await import('react-redux');
const { createAppStore } = await import('@/core/app/store/store');
const { setTeacher } = await import('@/core/app/store/teacherSlice');
const { SyncEventsContext } = await import('@/core/data/syncEvents');
const { useTeacherTeachingOptions } = await import('./useTeacherTeachingOptions');

const bridge = useBridgeDatabase();
beforeAll(() => bridge.openUnlocked(DB));
afterAll(() => DB.close());

const events = testSyncEvents();

describe('the teaching options', () => {
  it('are read again after a sync that brought classes, still shown while they are', async () => {
    const { store } = createAppStore({ clearDerivedKey: () => {} });
    store.dispatch(
      setTeacher({
        id: randomServerId(),
        schoolId: randomServerId(),
        email: 't@school.test',
        role: 'TEACHER',
        firstName: 'Ada',
        lastName: 'Obi',
        subjects: [],
      }),
    );
    const wrapper = ({ children }: { children: ReactNode }) => (
      <Provider store={store}>
        <SyncEventsContext.Provider value={events}>{children}</SyncEventsContext.Provider>
      </Provider>
    );
    const reads = vi.spyOn(DB, 'getAll');
    const loading: boolean[] = [];
    const view = renderHook(
      () => {
        const options = useTeacherTeachingOptions();
        loading.push(options.refLoading);
        return options;
      },
      { wrapper },
    );
    await waitFor(() => expect(view.result.current.refLoading).toBe(false));
    const classReads = () => reads.mock.calls.filter(([name]) => name === 'classes').length;
    const before = classReads();
    const shownFrom = loading.length;

    act(() => events.emit({ store: 'classes', pulled: 3 }));
    await waitFor(() => expect(classReads()).toBe(before + 1));
    await waitFor(() => expect(view.result.current.refLoading).toBe(false));
    expect(loading.slice(shownFrom)).not.toContain(true);
    view.unmount();
    reads.mockRestore();
  });
});
