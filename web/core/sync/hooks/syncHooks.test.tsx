// @vitest-environment jsdom
import { MockedProvider } from '@apollo/client/testing';
import { gql } from '@apollo/client';
import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { SyncEngineContext } from '@/core/sync/provider/SyncEngineContext';
import { SyncEventEmitter } from '@/core/sync/engine/syncEvents';
import type { SyncEngine } from '@/core/sync/engine/SyncEngine';
import type { FetchStatusListener } from '@/core/sync/engine/fetchStore';

const db = vi.hoisted(() => ({ put: vi.fn() }));
const online = vi.hoisted(() => ({ value: true }));
vi.mock('@/core/data/DB', () => ({ DB: db }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => online.value }));

const { useSyncFetch } = await import('./useSyncFetch');
const { useSyncReload } = await import('./useSyncReload');
const { useServerRefresh } = await import('./useServerRefresh');

class FakeEngine extends SyncEventEmitter {
  listeners: FetchStatusListener[] = [];
  cancels = 0;
  fetch = vi.fn((_store: string, _filters: Record<string, unknown>, onStatus: FetchStatusListener) => {
    this.listeners.push(onStatus);
    onStatus({ status: 'loading', error: null });
    return () => {
      this.cancels += 1;
    };
  });
}

function engineWrapper(engine: FakeEngine) {
  return ({ children }: { children: ReactNode }) => (
    <SyncEngineContext.Provider value={engine as unknown as SyncEngine}>{children}</SyncEngineContext.Provider>
  );
}

beforeEach(() => {
  vi.clearAllMocks();
  online.value = true;
});

describe('useSyncFetch', () => {
  it('stays idle while skipped and fetches once skip is turned off', async () => {
    const engine = new FakeEngine();
    const { result, rerender } = renderHook(({ skip }) => useSyncFetch('students', { schoolId: 's1' }, { skip }), {
      wrapper: engineWrapper(engine),
      initialProps: { skip: true },
    });
    expect(result.current.status).toBe('idle');
    expect(engine.fetch).not.toHaveBeenCalled();
    rerender({ skip: false });
    expect(result.current.status).toBe('loading');
    act(() => engine.listeners[0]({ status: 'success', error: null }));
    expect(result.current).toMatchObject({ status: 'success', error: null });
  });

  it('does not fetch again for an equal filter object, and cancels on unmount', () => {
    const engine = new FakeEngine();
    const { rerender, unmount } = renderHook(({ filters }) => useSyncFetch('students', filters), {
      wrapper: engineWrapper(engine),
      initialProps: { filters: { schoolId: 's1' } as Record<string, unknown> },
    });
    rerender({ filters: { schoolId: 's1' } });
    expect(engine.fetch).toHaveBeenCalledTimes(1);
    rerender({ filters: { schoolId: 's2' } });
    expect(engine.fetch).toHaveBeenCalledTimes(2);
    expect(engine.cancels).toBe(1);
    unmount();
    expect(engine.cancels).toBe(2);
  });

  it("reports the engine's error text", () => {
    const engine = new FakeEngine();
    engine.fetch.mockImplementation((_s, _f, onStatus) => {
      onStatus({ status: 'error', error: 'offline' });
      return () => {};
    });
    const { result } = renderHook(() => useSyncFetch('students'), { wrapper: engineWrapper(engine) });
    expect(result.current).toMatchObject({ status: 'error', error: 'offline' });
  });

  it('fails outside a role root', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    // React rethrows render errors through the window; keep jsdom from printing them.
    const silence = (event: ErrorEvent) => event.preventDefault();
    window.addEventListener('error', silence);
    expect(() => renderHook(() => useSyncFetch('students'))).toThrow(/useSyncEngine/);
    window.removeEventListener('error', silence);
  });
});

describe('useSyncReload', () => {
  it.each([
    ['pulled records of its store', { store: 'students', pushed: 0, pulled: 3 }, 1],
    ['pushed changes of its store', { store: 'students', pushed: 1, pulled: 0 }, 1],
    ['a run of its store that moved nothing', { store: 'students', pushed: 0, pulled: 0 }, 0],
    ['another store', { store: 'teachers', pushed: 2, pulled: 2 }, 0],
  ])('reacts to %s', (_label, event, calls) => {
    const engine = new FakeEngine();
    const reload = vi.fn();
    renderHook(() => useSyncReload('students', reload), { wrapper: engineWrapper(engine) });
    engine.emit('syncSuccess', { ...event, pages: 1, wentOffline: false });
    expect(reload).toHaveBeenCalledTimes(calls);
  });
});

describe('useServerRefresh', () => {
  const GET_STUDENT = gql`
    query GetStudent($id: ID!) {
      student(id: $id) {
        id
        firstName
      }
    }
  `;
  const id = 'b'.repeat(24);
  const answer = { student: { __typename: 'Student', id, firstName: 'Ada' } };
  const mocks = [{ request: { query: GET_STUDENT, variables: { id } }, result: { data: answer } }];

  it('sends nothing offline, then writes the first answer once as a clean row', async () => {
    db.put.mockResolvedValue(true);
    online.value = false;
    const pickForDB = vi.fn((student: unknown) => ({ ...(student as object) }));
    const wrapper = ({ children }: { children: ReactNode }) => (
      <MockedProvider mocks={mocks}>{children}</MockedProvider>
    );
    const { result, rerender } = renderHook(
      () => useServerRefresh(GET_STUDENT, { id, store: 'students', dataKey: 'student', pickForDB }),
      { wrapper },
    );
    await new Promise((r) => setTimeout(r, 20));
    expect(result.current.data).toBeUndefined();
    expect(db.put).not.toHaveBeenCalled();

    online.value = true;
    rerender();
    await waitFor(() => expect(db.put).toHaveBeenCalledTimes(1));
    expect(db.put).toHaveBeenCalledWith('students', expect.objectContaining({ id, firstName: 'Ada' }), false);
    rerender();
    expect(db.put).toHaveBeenCalledTimes(1);
  });

  it('logs a failed write as a warning', async () => {
    db.put.mockRejectedValue(new Error('locked'));
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const wrapper = ({ children }: { children: ReactNode }) => (
      <MockedProvider mocks={mocks}>{children}</MockedProvider>
    );
    renderHook(
      () =>
        useServerRefresh(GET_STUDENT, {
          id,
          store: 'students',
          dataKey: 'student',
          pickForDB: (s) => s as { id: string },
        }),
      { wrapper },
    );
    await waitFor(() => expect(warn).toHaveBeenCalledWith('[useServerRefresh] DB.put("students") failed:', 'locked'));
  });
});
