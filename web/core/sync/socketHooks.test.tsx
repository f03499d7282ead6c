// @vitest-environment jsdom
import { act, cleanup, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

// The page's own socket would connect at import: a stand-in takes its place, and most tests bring
// their own socket.
const page = vi.hoisted(() => ({ fake: null as unknown as ReturnType<typeof fakeSocket> }));
vi.mock('./socketClient', async () => {
  const { fakeSocket } = await import('./testSupport/fakeSocket');
  const { SocketStatusTracker } = await import('./socketConnection');
  page.fake = fakeSocket();
  return { socket: page.fake.socket, socketStatus: new SocketStatusTracker(page.fake.socket) };
});

const { useReconnectWhenOnline, useSchoolRoom, useSocketProgress, useSocketStatus } = await import('./socketHooks');
const { SocketStatusTracker } = await import('./socketConnection');
const { fakeSocket } = await import('./testSupport/fakeSocket');

afterEach(() => {
  cleanup();
  sessionStorage.clear();
});

describe('useSchoolRoom', () => {
  it('joins when connected, leaves when the connection drops, and joins again', () => {
    sessionStorage.setItem('token', 'tok');
    const fake = fakeSocket();
    const tracker = new SocketStatusTracker(fake.socket);
    renderHook(() => useSchoolRoom('school-1', fake.socket, tracker));
    expect(fake.emitted).toEqual([]);
    act(() => void fake.events.emit('connect'));
    act(() => void fake.events.emit('disconnect'));
    act(() => void fake.manager.emit('reconnect'));
    expect(fake.emitted).toEqual([
      ['authenticate', { token: 'tok' }],
      ['joinSchoolRoom', { schoolId: 'school-1' }],
      ['leaveSchoolRoom', { schoolId: 'school-1' }],
      ['authenticate', { token: 'tok' }],
      ['joinSchoolRoom', { schoolId: 'school-1' }],
    ]);
  });

  it('proves itself again with the renewed token when the server ends the room', () => {
    sessionStorage.setItem('token', 'old');
    const fake = fakeSocket();
    const tracker = new SocketStatusTracker(fake.socket);
    act(() => void fake.events.emit('connect'));
    const { unmount } = renderHook(() => useSchoolRoom('school-1', fake.socket, tracker));
    sessionStorage.setItem('token', 'renewed');
    act(() => void fake.events.emit('sessionEnded', { reason: 'Your session has ended. Please sign in again.' }));
    unmount();
    act(() => void fake.events.emit('sessionEnded', {}));
    expect(fake.emitted).toEqual([
      ['authenticate', { token: 'old' }],
      ['joinSchoolRoom', { schoolId: 'school-1' }],
      ['authenticate', { token: 'renewed' }],
      ['joinSchoolRoom', { schoolId: 'school-1' }],
      ['leaveSchoolRoom', { schoolId: 'school-1' }],
    ]);
  });

  it('leaves the old school before joining the new one, and authenticates with null without a token', () => {
    const fake = fakeSocket();
    const tracker = new SocketStatusTracker(fake.socket);
    act(() => void fake.events.emit('connect'));
    const { rerender } = renderHook(({ id }) => useSchoolRoom(id, fake.socket, tracker), {
      initialProps: { id: 'a' as string | undefined },
    });
    rerender({ id: 'b' });
    rerender({ id: undefined });
    expect(fake.emitted).toEqual([
      ['authenticate', { token: null }],
      ['joinSchoolRoom', { schoolId: 'a' }],
      ['leaveSchoolRoom', { schoolId: 'a' }],
      ['authenticate', { token: null }],
      ['joinSchoolRoom', { schoolId: 'b' }],
      ['leaveSchoolRoom', { schoolId: 'b' }],
    ]);
  });
});

describe("the page's socket", () => {
  it('loads when a hook first asks for it, then carries the room, the status and the progress', async () => {
    sessionStorage.setItem('token', 'tok');
    const status = renderHook(() => useSocketStatus());
    const progress = renderHook(() => useSocketProgress('basic setup progress', 'Saving'));
    renderHook(() => useSchoolRoom('school-1'));
    renderHook(() => useReconnectWhenOnline());
    expect(status.result.current).toBe('disconnected');
    await vi.waitFor(() => expect(page.fake?.events.listenerCount('basic setup progress')).toBe(1));
    act(() => void page.fake.events.emit('connect'));
    expect(status.result.current).toBe('connected');
    expect(page.fake.emitted).toEqual([
      ['authenticate', { token: 'tok' }],
      ['joinSchoolRoom', { schoolId: 'school-1' }],
    ]);
    act(() => void page.fake.events.emit('basic setup progress', { stage: 'Saving address', progress: 40 }));
    expect(progress.result.current).toEqual({ text: 'Saving address', progress: 40 });
  });
});

describe('useSocketProgress', () => {
  it('gives every listener each message and logs errors', () => {
    const fake = fakeSocket();
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const first = renderHook(() => useSocketProgress('basic setup progress', 'Saving', fake.socket));
    const second = renderHook(() => useSocketProgress('basic setup progress', 'Saving', fake.socket));
    expect(first.result.current).toEqual({ text: 'Saving', progress: '' });
    act(
      () =>
        void fake.events.emit('basic setup progress', { stage: 'Saving address', progress: 40, error: 'slow disk' }),
    );
    expect(first.result.current).toEqual({ text: 'Saving address', progress: 40 });
    expect(second.result.current).toEqual({ text: 'Saving address', progress: 40 });
    expect(error).toHaveBeenCalledWith('Error: ', 'slow disk');
    first.unmount();
    expect(fake.events.listenerCount('basic setup progress')).toBe(1);
  });
});
