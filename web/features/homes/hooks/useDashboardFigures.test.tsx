// @vitest-environment jsdom
import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { SyncEngine } from '@/core/sync/engine/SyncEngine';
import { SyncEngineContext } from '@/core/sync/provider/SyncEngineContext';
import type { DashboardFigures } from '../utils/dashboardFigures';
import { RECOUNT_MS, useDashboardFigures } from './useDashboardFigures';

function fakeEngine() {
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const engine = {
    on: (event: string, fn: (payload: unknown) => void) =>
      void listeners.set(event, (listeners.get(event) ?? new Set()).add(fn)),
    off: (event: string, fn: (payload: unknown) => void) => void listeners.get(event)?.delete(fn),
  };
  const emit = (event: string, payload?: unknown) => listeners.get(event)?.forEach((fn) => fn(payload));
  return { engine: engine as unknown as SyncEngine, emit, listeners };
}

const figures = (enrolled: number) => ({ today: '2026-01-05', students: { enrolled } }) as unknown as DashboardFigures;

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

function setup(load: ReturnType<typeof vi.fn>, schoolId = 'school') {
  const { engine, emit, listeners } = fakeEngine();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <SyncEngineContext.Provider value={engine}>{children}</SyncEngineContext.Provider>
  );
  const hook = renderHook(() => useDashboardFigures(schoolId, 'term', load as never), { wrapper });
  return { ...hook, emit, listeners };
}

const synced = (store: string, pushed = 0, pulled = 0) => ({ store, pushed, pulled, pages: 1, wentOffline: false });

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('useDashboardFigures', () => {
  it('recounts after a sync of a counted store, not of others or of nothing', async () => {
    const load = vi.fn(async () => figures(1));
    const { emit } = setup(load);
    await waitFor(() => expect(load).toHaveBeenCalledTimes(1));
    act(() => emit('syncSuccess', synced('announcements', 0, 4)));
    act(() => emit('syncSuccess', synced('payments', 0, 0)));
    expect(load).toHaveBeenCalledTimes(1);
    act(() => emit('syncSuccess', synced('payments', 1, 0)));
    expect(load).toHaveBeenCalledTimes(2);
    expect(load).toHaveBeenLastCalledWith('school', 'term');
  });

  it.each([
    ['a pull cut short by going offline', 'syncPartial', synced('teachers', 0, 12), 2],
    ['a cut-short pull that wrote nothing', 'syncPartial', synced('teachers', 0, 0), 1],
    ['a cut-short pull of a store not counted', 'syncPartial', synced('announcements', 0, 3), 1],
  ])('recounts or not after %s', async (_case, event, payload, times) => {
    const load = vi.fn(async () => figures(1));
    const { emit } = setup(load);
    await waitFor(() => expect(load).toHaveBeenCalledTimes(1));
    act(() => emit(event, { ...payload, wentOffline: true }));
    expect(load).toHaveBeenCalledTimes(times);
  });

  it('recounts every minute and stops listening when closed', async () => {
    vi.useFakeTimers();
    const load = vi.fn(async () => figures(1));
    const { unmount, listeners } = setup(load);
    expect(load).toHaveBeenCalledTimes(1);
    await act(async () => vi.advanceTimersByTime(RECOUNT_MS));
    expect(load).toHaveBeenCalledTimes(2);
    unmount();
    await act(async () => vi.advanceTimersByTime(RECOUNT_MS * 3));
    expect(load).toHaveBeenCalledTimes(2);
    expect(listeners.get('syncSuccess')?.size ?? 0).toBe(0);
    expect(listeners.get('syncPartial')?.size ?? 0).toBe(0);
  });

  it('keeps the last figures when a count fails, and the last count to finish wins', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const slow = deferred<DashboardFigures>();
    const load = vi
      .fn()
      .mockResolvedValueOnce(figures(1))
      .mockRejectedValueOnce(new Error('database is locked'))
      .mockReturnValueOnce(slow.promise)
      .mockResolvedValueOnce(figures(3));
    const { result, emit } = setup(load);
    await waitFor(() => expect(result.current?.students.enrolled).toBe(1));
    await act(async () => emit('syncSuccess', synced('students', 0, 1)));
    expect(warn).toHaveBeenCalledWith('[DashboardStats] could not load:', 'database is locked');
    expect(result.current?.students.enrolled).toBe(1);
    act(() => emit('syncSuccess', synced('students', 0, 1)));
    await act(async () => emit('syncSuccess', synced('students', 0, 1)));
    expect(result.current?.students.enrolled).toBe(3);
    await act(async () => slow.resolve(figures(2)));
    expect(result.current?.students.enrolled).toBe(2);
  });

  it('counts nothing before the school is known', () => {
    const load = vi.fn(async () => figures(1));
    setup(load, '');
    expect(load).not.toHaveBeenCalled();
  });
});
