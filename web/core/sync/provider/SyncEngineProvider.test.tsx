// @vitest-environment jsdom
import { act, render, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { adminSyncConfigs } from '../configs/syncConfigs';
import { ADMIN_SYNC_DOCUMENTS } from '../documents/adminSyncDocuments';
import { SyncEngine } from '../engine/SyncEngine';
import { FakeClient, FakeDatabase } from '../engine/testing/fakes';
import type { Notice, StatusLine } from '../notices';
import { attachSyncNotices } from './syncNotices';
import { SyncEngineProvider } from './SyncEngineProvider';
import { useSyncEngine } from './useSyncEngine';
import { useOptionalSyncEngine } from './useOptionalSyncEngine';

beforeEach(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'info').mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

/** Notices that note what they were asked to show, in order. */
function recordingNotices(actions: Array<{ type: string; payload?: { result?: string; message?: string } }>) {
  return {
    toast: (notice: Notice) => void actions.push({ type: 'toast', payload: notice }),
    status: (line: StatusLine | null) =>
      void actions.push(line ? { type: 'setStatus', payload: line } : { type: 'resetStatus' }),
  };
}

function engineWithNotices() {
  const engine = new SyncEngine({ apolloClient: new FakeClient(), db: new FakeDatabase(), configs: [], storage: null });
  const actions: Array<{ type: string; payload?: { result?: string; message?: string } }> = [];
  const detach = attachSyncNotices(engine, recordingNotices(actions));
  const last = () => actions[actions.length - 1];
  return { engine, actions, last, detach };
}

describe('sync notices', () => {
  it('keeps background progress quiet, says once that the first run is done, and that a failure is over', () => {
    const { engine, actions, last } = engineWithNotices();
    engine.emit('syncStart', { store: 'grade_records', attempt: 0 });
    engine.emit('syncPage', { store: 'students', page: 1, pulled: 0, total: 0, hasMore: false });
    engine.emit('syncSuccess', { store: 'cass', pushed: 2, pulled: 10, pages: 1, wentOffline: false });
    engine.emit('syncComplete', { succeeded: [], failed: [], offline: true });
    expect(actions).toEqual([]);
    engine.emit('syncComplete', { succeeded: ['grade_records'], failed: [], offline: false });
    expect(last().payload).toEqual({ result: 'success', message: 'All data synced' });
    engine.emit('syncComplete', { succeeded: ['grade_records'], failed: [], offline: false });
    expect(actions).toHaveLength(1);
    engine.emit('syncComplete', { succeeded: [], failed: ['invoices'], offline: false });
    engine.emit('syncComplete', { succeeded: ['invoices'], failed: [], offline: false });
    expect(actions).toHaveLength(3);
    expect(last().payload).toEqual({ result: 'success', message: 'All data synced' });
  });

  it('says "Back online" only after it said "offline", and nothing for a run a sign-out stopped', () => {
    const { engine, actions, last } = engineWithNotices();
    engine.emit('online', undefined);
    engine.emit('syncComplete', { succeeded: [], failed: [], offline: false, stopped: true });
    expect(actions).toEqual([]);
    engine.emit('offline', undefined);
    engine.emit('online', undefined);
    expect(last().payload).toMatchObject({ result: 'info', message: 'Back online. Resuming sync…' });
    expect(actions).toHaveLength(2);
  });

  it.each([
    [
      'syncError',
      { store: 'exam_types', error: 'x', attempt: 0, isLast: true },
      'error',
      'Exam papers sync failed after 1 attempts',
    ],
    [
      'syncError',
      { store: 'exam_types', error: 'x', attempt: 1, isLast: false },
      'error',
      'Exam papers sync failed, retrying…',
    ],
    [
      'syncComplete',
      { succeeded: [], failed: ['invoices', 'wards'], offline: false },
      'error',
      'Sync complete — 2 store(s) failed: Bills, Hostel wards',
    ],
    [
      'syncPushError',
      { store: 'students', error: 'x', count: 1 },
      'warning',
      "1 change to Students didn't reach the server. They are saved on this computer and tried again automatically.",
    ],
    [
      'syncConflict',
      { store: 'students', count: 1, conflicts: [] },
      'warning',
      '1 change to Students needs you. Open the Sync Centre (the sync status at the top) to choose what to keep.',
    ],
    [
      'syncConflict',
      { store: 'students', count: 3, conflicts: [] },
      'warning',
      '3 changes to Students need you. Open the Sync Centre (the sync status at the top) to choose what to keep.',
    ],
    [
      'offline',
      undefined,
      'warning',
      'You are offline. Keep working: changes are saved on this computer and sent when you reconnect.',
    ],
  ] as const)('%s shows %s', (event, payload, result, message) => {
    const { engine, last } = engineWithNotices();
    engine.emit(event, payload as never);
    expect(last().payload).toMatchObject({ result, message });
  });

  it('clears the status line when a run stops at the lock', () => {
    const { engine, last, detach } = engineWithNotices();
    engine.emit('syncComplete', { succeeded: [], failed: [], offline: false, locked: true });
    expect(last().type).toMatch(/resetStatus/);
    detach();
  });
});

describe('SyncEngineProvider', () => {
  it('useSyncEngine fails outside a provider; the optional hook gives null', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useSyncEngine())).toThrow('useSyncEngine() must be used inside <SyncEngineProvider>');
    expect(renderHook(() => useOptionalSyncEngine()).result.current).toBeNull();
  });

  it('starts the engine, syncs the stores a server notice names and stops at unmount', async () => {
    const db = new FakeDatabase();
    const client = new FakeClient({
      getSubjectChanges: () => ({ hasMore: false, cursor: null, lastSync: 'T', items: [] }),
    });
    let push: (stores: string[]) => void = () => {};
    const subscription = { unsubscribe: vi.fn() };
    const apolloClient = Object.assign(client, {
      subscribe: vi.fn(() => ({
        subscribe: (observer: { next?: (m: { data: unknown }) => void }) => {
          push = (stores) => observer.next?.({ data: { storesChanged: { stores, school: 's1' } } });
          return subscription;
        },
      })),
    });
    const configs = adminSyncConfigs(ADMIN_SYNC_DOCUMENTS).filter((c) => c.storeName === 'subjects');
    let engine: SyncEngine | null = null;
    const Probe = () => {
      engine = useSyncEngine();
      return null;
    };
    const view = render(
      <SyncEngineProvider
        apolloClient={apolloClient as never}
        configs={configs}
        auth={{ id: 's1', type: 'admin' }}
        school="s1"
        db={db}
        useOnline={() => true}
        notices={recordingNotices([])}
      >
        <Probe />
      </SyncEngineProvider>,
    );
    await vi.waitFor(() => expect(client.calls.length).toBe(1));
    expect(apolloClient.subscribe).toHaveBeenCalledWith(expect.objectContaining({ variables: { school: 's1' } }));
    await act(async () => push(['subjects', 'not_synced_here']));
    await vi.waitFor(() => expect(client.calls.length).toBe(2));
    const stop = vi.spyOn(engine!, 'stop');
    view.unmount();
    expect(stop).toHaveBeenCalled();
    expect(subscription.unsubscribe).toHaveBeenCalled();
  });
});
