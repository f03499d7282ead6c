// @vitest-environment jsdom
import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { Provider } from 'react-redux';
import { MemoryRouter } from 'react-router-dom';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import type { SyncEngine } from '@/core/sync/engine/SyncEngine';
import { SyncEngineContext } from '@/core/sync/provider/SyncEngineContext';
import { handOverFrameRecord } from './frameRecordHandoff';
import { ADMIN_FRAME } from './frameRecords';
import { useFrameRecord } from './useFrameRecord';

/** Just the event half of the engine: the frame only listens. */
function fakeEngine() {
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const engine = {
    on: (event: string, fn: (payload: unknown) => void) =>
      void listeners.set(event, (listeners.get(event) ?? new Set()).add(fn)),
    off: (event: string, fn: (payload: unknown) => void) => void listeners.get(event)?.delete(fn),
  };
  const emit = (event: string, payload?: unknown) => listeners.get(event)?.forEach((fn) => fn(payload));
  return { engine: engine as unknown as SyncEngine, emit };
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

function setup() {
  localStorage.setItem('auth', JSON.stringify({ id: 's1', type: 'admin' }));
  const writer = {
    put: vi.fn(async () => undefined),
    bulkPut: vi.fn(async () => undefined),
    putTeacher: vi.fn(async () => undefined),
  };
  const { store } = createAppStore({ writer, clearDerivedKey: () => undefined });
  const { engine, emit } = fakeEngine();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <Provider store={store}>
      <MemoryRouter>
        <SyncEngineContext.Provider value={engine}>{children}</SyncEngineContext.Provider>
      </MemoryRouter>
    </Provider>
  );
  return { store, writer, emit, wrapper };
}

beforeEach(() => localStorage.clear());

describe('the frame record', () => {
  it('keeps the newest read when an older one finishes last, and never writes its reads back', async () => {
    const { store, writer, emit, wrapper } = setup();
    const beforePull = deferred<unknown>();
    const afterPull = deferred<unknown>();
    const read = vi.fn().mockReturnValueOnce(beforePull.promise).mockReturnValueOnce(afterPull.promise);
    renderHook(() => useFrameRecord(ADMIN_FRAME, read), { wrapper });
    await waitFor(() => expect(read).toHaveBeenCalledTimes(1));

    act(() => emit('syncSuccess', { store: 'school' }));
    await waitFor(() => expect(read).toHaveBeenCalledTimes(2));
    await act(async () => afterPull.resolve({ id: 's1', name: 'Pulled' }));
    await act(async () => beforePull.resolve({ id: 's1', name: 'Stale' }));

    expect(store.getState().school.school).toMatchObject({ name: 'Pulled' });
    expect(writer.put).not.toHaveBeenCalled();
  });

  it("shows the record its sign-in handed over at once, the user's only, until its own read answers", async () => {
    const { store, wrapper } = setup();
    const never = () => new Promise<unknown>(() => {});
    handOverFrameRecord('schools', { id: 'someone-else', name: 'Not this school' });
    const other = renderHook(() => useFrameRecord(ADMIN_FRAME, never), { wrapper });
    expect(other.result.current.record).toBeNull();
    other.unmount();

    handOverFrameRecord('schools', { id: 's1', name: 'Signed in' });
    const readBack = deferred<unknown>();
    const frame = renderHook(() => useFrameRecord(ADMIN_FRAME, () => readBack.promise), { wrapper });
    expect(frame.result.current.record).toMatchObject({ name: 'Signed in' });
    await waitFor(() => expect(store.getState().school.school).toMatchObject({ name: 'Signed in' }));

    await act(async () => readBack.resolve({ id: 's1', name: 'Read back' }));
    expect(frame.result.current.record).toMatchObject({ name: 'Read back' });
    expect(store.getState().school.school).toMatchObject({ name: 'Read back' });
    // Once read, the record handed over is not shown again.
    const later = renderHook(() => useFrameRecord(ADMIN_FRAME, never), { wrapper });
    expect(later.result.current.record).toBeNull();
  });
});
