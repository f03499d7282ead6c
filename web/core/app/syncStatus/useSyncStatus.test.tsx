// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SyncEventEmitter } from '@/core/sync/engine/syncEvents';
import type { SyncEngine } from '@/core/sync/engine/SyncEngine';
import { SyncEngineContext } from '@/core/sync/provider/SyncEngineContext';

const db = vi.hoisted(() => ({ getSyncQueueCounts: vi.fn(), getMeta: vi.fn(), onQueueChange: vi.fn() }));
const online = vi.hoisted(() => ({ value: true }));
// The recount runs every 30 s: it must read in the background, or the idle
// lock would never fire. Foreground reads fail here.
const foregroundRead = () => Promise.reject(new Error('the recount must read in the background'));
vi.mock('@/core/data/DB', () => ({
  DB: {
    onQueueChange: db.onQueueChange,
    background: { getSyncQueueCounts: db.getSyncQueueCounts, getMeta: db.getMeta },
    getSyncQueueCounts: foregroundRead,
    getMeta: foregroundRead,
  },
}));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => online.value }));

const { useSyncStatus, RECOUNT_INTERVAL_MS } = await import('./useSyncStatus');

class FakeEngine extends SyncEventEmitter {
  storeNames = ['students'];
  syncing = false;
  expired = false;
  failure: string | null = null;
  isSyncing = () => this.syncing;
  isOnline = () => online.value;
  isAuthExpired = () => this.expired;
  lastFailure = () => this.failure;
}

const flush = () => act(async () => {});

function renderStatus(engine: FakeEngine | null) {
  const wrapper = ({ children }: { children: ReactNode }) => (
    <SyncEngineContext.Provider value={engine as unknown as SyncEngine}>{children}</SyncEngineContext.Provider>
  );
  return renderHook(() => useSyncStatus(), { wrapper });
}

const STORE_RESULT = { store: 'students', pushed: 1, pulled: 0, pages: 1, wentOffline: false };

let queueListener: (() => void) | null = null;
beforeEach(() => {
  vi.useFakeTimers();
  online.value = true;
  db.getSyncQueueCounts.mockResolvedValue({ waiting: 0, attention: 0, oldestWaiting: null });
  db.getMeta.mockResolvedValue(null);
  db.onQueueChange.mockImplementation((listener: () => void) => {
    queueListener = listener;
    return () => (queueListener = null);
  });
});
afterEach(() => vi.useRealTimers());

describe('useSyncStatus', () => {
  it('reads nothing outside a role root and reports online-only', () => {
    const { result } = renderStatus(null);
    expect(result.current.state).toBe('online-only');
    expect(db.getSyncQueueCounts).not.toHaveBeenCalled();
  });

  it('recounts on its timer and on queue notices', async () => {
    const { result } = renderStatus(new FakeEngine());
    await flush();
    expect(result.current.state).toBe('never');

    db.getSyncQueueCounts.mockResolvedValue({ waiting: 3, attention: 0, oldestWaiting: '2026-01-01T00:00:00.000Z' });
    await act(async () => vi.advanceTimersByTime(RECOUNT_INTERVAL_MS));
    expect(result.current).toMatchObject({ state: 'waiting', waiting: 3, oldestWaiting: '2026-01-01T00:00:00.000Z' });

    db.getSyncQueueCounts.mockResolvedValue({ waiting: 3, attention: 1, oldestWaiting: null });
    await act(async () => queueListener?.());
    expect(result.current.state).toBe('attention');
  });

  it('follows the engine: syncing on start, then its flags and a recount on completion', async () => {
    const engine = new FakeEngine();
    const { result } = renderStatus(engine);
    await flush();
    act(() => void engine.emit('syncStart', { store: 'students', attempt: 0 }));
    expect(result.current.state).toBe('syncing');

    db.getMeta.mockResolvedValue('2026-01-01T00:00:00.000Z');
    engine.expired = true;
    await act(async () => void engine.emit('syncComplete', { succeeded: [], failed: [], offline: false }));
    expect(result.current).toMatchObject({ state: 'signin', syncing: false, lastFullSync: '2026-01-01T00:00:00.000Z' });
  });

  it('reports a failed store over an older full run, and clears it when the store syncs again', async () => {
    db.getMeta.mockResolvedValue('2026-01-01T00:00:00.000Z');
    const engine = new FakeEngine();
    const { result } = renderStatus(engine);
    await flush();
    expect(result.current.state).toBe('synced');

    engine.failure = 'The disk is full.';
    await act(
      async () =>
        void engine.emit('syncError', { store: 'students', error: new Error('full'), attempt: 0, isLast: true }),
    );
    expect(result.current).toMatchObject({ state: 'failed', failure: 'The disk is full.' });

    engine.failure = null;
    await act(
      async () =>
        void engine.emit('syncSuccess', { store: 'students', pushed: 0, pulled: 0, pages: 1, wentOffline: false }),
    );
    expect(result.current.state).toBe('synced');
  });

  it('keeps the last counts when a recount fails', async () => {
    db.getSyncQueueCounts.mockResolvedValue({ waiting: 2, attention: 0, oldestWaiting: null });
    const { result } = renderStatus(new FakeEngine());
    await flush();
    db.getSyncQueueCounts.mockRejectedValue(new Error('locked'));
    await act(async () => vi.advanceTimersByTime(RECOUNT_INTERVAL_MS));
    expect(result.current.waiting).toBe(2);
  });

  it('tells the pill and the Sync Centre one story: a save pushed on its own ends as synced in both', async () => {
    db.getMeta.mockResolvedValue('2026-01-01T00:00:00.000Z');
    const engine = new FakeEngine();
    const pill = renderStatus(engine);
    await flush();

    // The push after a save: its store's success comes while the run still counts as syncing.
    engine.syncing = true;
    act(() => void engine.emit('syncStart', { store: 'students', attempt: 0 }));
    await act(async () => void engine.emit('syncSuccess', STORE_RESULT));
    const centre = renderStatus(engine);
    await flush();
    expect([pill.result.current.state, centre.result.current.state]).toEqual(['syncing', 'syncing']);

    engine.syncing = false;
    await act(async () => void engine.emit('syncIdle', undefined));
    expect([pill.result.current.state, centre.result.current.state]).toEqual(['synced', 'synced']);
  });

  it('lets no missed word keep "Syncing…" past the next recount', async () => {
    const engine = new FakeEngine();
    const { result } = renderStatus(engine);
    await flush();
    engine.syncing = true;
    act(() => void engine.emit('syncStart', { store: 'students', attempt: 0 }));
    engine.syncing = false;
    await act(async () => vi.advanceTimersByTime(RECOUNT_INTERVAL_MS));
    expect(result.current.syncing).toBe(false);
  });

  it("goes by the engine's online flag", async () => {
    const engine = new FakeEngine();
    const { result } = renderStatus(engine);
    await flush();
    online.value = false;
    await act(async () => void engine.emit('offline', undefined));
    expect(result.current.state).toBe('offline');
  });
});
