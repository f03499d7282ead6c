// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { FetchStatusListener } from '@/core/sync/engine/fetchStore';
import type { SyncEngine } from '@/core/sync/engine/SyncEngine';
import { SyncEngineContext } from '@/core/sync/provider/SyncEngineContext';
import { useFetchOnceWhenEmpty } from './useFetchOnceWhenEmpty';

const state = vi.hoisted(() => ({ online: true }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => state.online }));
afterEach(() => {
  state.online = true;
});

interface Read {
  loading: boolean;
  total: number;
  enabled: boolean;
}

/** A screen's list as it reads over time, against an engine that records its fetches. */
function setUp(first: Read) {
  const fetches: Array<{ store: string; filters: Record<string, unknown>; report: FetchStatusListener }> = [];
  const engine = {
    fetch: vi.fn((store: string, filters: Record<string, unknown>, report: FetchStatusListener) => {
      fetches.push({ store, filters, report });
      return () => undefined;
    }),
  } as unknown as SyncEngine;
  const reload = vi.fn();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <SyncEngineContext.Provider value={engine}>{children}</SyncEngineContext.Provider>
  );
  const hook = renderHook(
    ({ loading, total, enabled }: Read) =>
      useFetchOnceWhenEmpty('questions', { school: 's1', teacher: 't1' }, { loading, total, reload }, enabled),
    { wrapper, initialProps: first },
  );
  const finish = (status: 'success' | 'error') =>
    act(() => {
      const last = fetches[fetches.length - 1];
      last.report(status === 'success' ? { status, error: null } : { status, error: 'down' });
    });
  return { fetches, reload, rerender: hook.rerender, finish };
}

describe('useFetchOnceWhenEmpty', () => {
  it('waits for the first read, fetches once when it found nothing, and reads again on success', () => {
    const t = setUp({ loading: false, total: 0, enabled: true });
    // Not read yet: an empty list that has not been read says nothing.
    expect(t.fetches).toEqual([]);
    t.rerender({ loading: true, total: 0, enabled: true });
    expect(t.fetches).toEqual([]);
    t.rerender({ loading: false, total: 0, enabled: true });
    expect(t.fetches.map((f) => [f.store, f.filters])).toEqual([['questions', { school: 's1', teacher: 't1' }]]);
    t.finish('success');
    expect(t.reload).toHaveBeenCalledTimes(1);
    // The server had nothing either: the list reads empty again, and no second fetch is made.
    t.rerender({ loading: true, total: 0, enabled: true });
    t.rerender({ loading: false, total: 0, enabled: true });
    expect(t.fetches).toHaveLength(1);
  });

  it('does not retry a failed fetch during the visit', () => {
    const t = setUp({ loading: true, total: 0, enabled: true });
    t.rerender({ loading: false, total: 0, enabled: true });
    t.finish('error');
    t.rerender({ loading: true, total: 0, enabled: true });
    t.rerender({ loading: false, total: 0, enabled: true });
    expect(t.fetches).toHaveLength(1);
    expect(t.reload).not.toHaveBeenCalled();
  });

  it.each([
    ['the list has records', { total: 3, enabled: true }, true],
    ['it is not enabled (a teacher without a class)', { total: 0, enabled: false }, true],
    ['the computer is offline', { total: 0, enabled: true }, false],
  ])('asks nothing when %s', (_case, read, online) => {
    state.online = online;
    const t = setUp({ loading: true, ...read });
    t.rerender({ loading: false, ...read });
    expect(t.fetches).toEqual([]);
  });
});
