// @vitest-environment jsdom
import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { AnalyticsContext, AnalyticsSection } from '@/core/data/analytics/schoolAnalytics';
import type { SyncEngine } from '@/core/sync/engine/SyncEngine';
import { SyncEngineContext } from '@/core/sync/provider/SyncEngineContext';
import type { LocalSectionEntry } from '../utils/analyticsCatalogue';
import { SYNC_RECOUNT_MS, useSectionRuns, type SectionRunsInput } from './useSectionRuns';

function fakeEngine() {
  const listeners = new Set<(payload: unknown) => void>();
  const engine = {
    on: (_: string, fn: (payload: unknown) => void) => void listeners.add(fn),
    off: (_: string, fn: (payload: unknown) => void) => void listeners.delete(fn),
  } as unknown as SyncEngine;
  const synced = (pushed: number, pulled: number) =>
    listeners.forEach((fn) => fn({ store: 'students', pushed, pulled, pages: 1, wentOffline: false }));
  return { engine, synced, listeners };
}

const section = (key: string, value: string): AnalyticsSection => ({
  key,
  title: key,
  tiles: [{ label: 'n', value }],
  details: {},
});

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

const context = async (input: { termId: string | null }) => ({ termId: input.termId }) as unknown as AnalyticsContext;

function setup(catalogue: LocalSectionEntry[], props: Partial<SectionRunsInput> = {}) {
  const { engine, synced, listeners } = fakeEngine();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <SyncEngineContext.Provider value={engine}>{children}</SyncEngineContext.Provider>
  );
  const base: SectionRunsInput = {
    schoolId: 'school',
    ready: true,
    sessionId: 's',
    termId: 't1',
    classNames: [],
    catalogue,
    buildContext: context,
    ...props,
  };
  const hook = renderHook((p: Partial<SectionRunsInput>) => useSectionRuns({ ...base, ...p }), {
    wrapper,
    initialProps: {},
  });
  return { ...hook, synced, listeners };
}

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('useSectionRuns', () => {
  it('waits for the filter, then stores each section and a failing one as its error alone', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const good = vi.fn(async () => section('people', '12'));
    const catalogue = [
      { key: 'people', title: 'People', load: good },
      { key: 'finance', title: 'Fees', load: async () => Promise.reject(new Error('no such table')) },
      { key: 'risk', title: 'Risk', load: async () => Promise.reject('odd') },
    ];
    const { result, rerender } = setup(catalogue, { ready: false });
    expect(good).not.toHaveBeenCalled();
    rerender({ ready: true });
    await waitFor(() => expect(result.current.running).toBe(false));
    expect(result.current.states.people.data?.tiles[0].value).toBe('12');
    expect(result.current.states.finance).toEqual({ key: 'finance', error: 'no such table' });
    expect(result.current.states.risk.error).toBe('Unknown error');
    expect(error).toHaveBeenCalledWith('[Analytics] finance failed:', expect.any(Error));
  });

  it('drops the results of a run that a later one replaced', async () => {
    const slow = deferred<AnalyticsSection>();
    const load = vi.fn((ctx: AnalyticsContext) =>
      ctx.termId === 't1' ? slow.promise : Promise.resolve(section('people', 'second')),
    );
    const { result, rerender } = setup([{ key: 'people', title: 'People', load }]);
    rerender({ termId: 't2' });
    await waitFor(() => expect(result.current.states.people.data?.tiles[0].value).toBe('second'));
    await act(async () => slow.resolve(section('people', 'first')));
    expect(result.current.states.people.data?.tiles[0].value).toBe('second');
    expect(result.current.running).toBe(false);
  });

  it('recounts once, 1,500 ms after the last of a burst of syncs that moved records', async () => {
    vi.useFakeTimers();
    const load = vi.fn(async () => section('people', '1'));
    const { synced, unmount, listeners } = setup([{ key: 'people', title: 'People', load }]);
    await act(async () => vi.advanceTimersByTime(0));
    expect(load).toHaveBeenCalledTimes(1);
    for (let i = 0; i < 5; i += 1) {
      act(() => synced(i, 1));
      await act(async () => vi.advanceTimersByTime(SYNC_RECOUNT_MS - 100));
    }
    act(() => synced(0, 0));
    expect(load).toHaveBeenCalledTimes(1);
    await act(async () => vi.advanceTimersByTime(100));
    expect(load).toHaveBeenCalledTimes(2);
    act(() => synced(1, 0));
    unmount();
    await act(async () => vi.advanceTimersByTime(SYNC_RECOUNT_MS * 2));
    expect(load).toHaveBeenCalledTimes(2);
    expect(listeners.size).toBe(0);
  });
});
