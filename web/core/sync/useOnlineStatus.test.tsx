// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ConnectivityChecker } from './connectivityCheck';
import { ReachabilityTracker } from './reachability';
import { useOnlineStatus } from './useOnlineStatus';

let visibility: DocumentVisibilityState = 'visible';
beforeEach(() => {
  vi.useFakeTimers();
  visibility = 'visible';
  vi.spyOn(document, 'visibilityState', 'get').mockImplementation(() => visibility);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function mount(answer: () => boolean) {
  const probe = vi.fn(async () => answer());
  const { result, unmount } = renderHook(() =>
    useOnlineStatus(10_000, () => new ConnectivityChecker(probe, ['https://a.example'])),
  );
  return { result, probe, unmount };
}

const flush = () => act(async () => void (await vi.advanceTimersByTimeAsync(0)));

describe('useOnlineStatus', () => {
  it('probes on mount and every 10 s while visible', async () => {
    const { probe } = mount(() => true);
    await flush();
    expect(probe).toHaveBeenCalledTimes(1);
    await act(async () => void (await vi.advanceTimersByTimeAsync(20_000)));
    expect(probe).toHaveBeenCalledTimes(3);
  });

  it('turns offline at once on the browser event, whatever the last check said', async () => {
    const { result } = mount(() => true);
    await flush();
    expect(result.current).toBe(true);
    act(() => void window.dispatchEvent(new Event('offline')));
    expect(result.current).toBe(false);
  });

  it('stays offline while the browser says so, however the probes answer, and probes again once it is back', async () => {
    let browserOnline = true;
    vi.spyOn(navigator, 'onLine', 'get').mockImplementation(() => browserOnline);
    const { result, probe } = mount(() => true);
    await flush();
    browserOnline = false;
    act(() => void window.dispatchEvent(new Event('offline')));
    const probes = probe.mock.calls.length;
    await act(async () => void (await vi.advanceTimersByTimeAsync(30_000)));
    expect(result.current).toBe(false);
    expect(probe).toHaveBeenCalledTimes(probes);
    browserOnline = true;
    await act(async () => void window.dispatchEvent(new Event('online')));
    await flush();
    expect(result.current).toBe(true);
  });

  it('turns offline at the first request that never reached the server, and the probes bring it back', async () => {
    const tracker = new ReachabilityTracker(() => '/');
    let reachable = true;
    const probe = vi.fn(async () => reachable);
    const { result } = renderHook(() =>
      useOnlineStatus(10_000, () => new ConnectivityChecker(probe, ['https://a.example']), tracker),
    );
    await flush();
    reachable = false;
    act(() => tracker.requestFailed());
    expect(result.current).toBe(false);
    reachable = true;
    await act(async () => void (await vi.advanceTimersByTimeAsync(10_000)));
    expect(result.current).toBe(true);
  });

  it('needs two failed checks to turn offline', async () => {
    const { result } = mount(() => false);
    await flush();
    expect(result.current).toBe(true);
    await act(async () => void (await vi.advanceTimersByTimeAsync(10_000)));
    expect(result.current).toBe(false);
  });

  it('probes every 30 s while hidden and at once when visible again', async () => {
    const { probe } = mount(() => true);
    await flush();
    visibility = 'hidden';
    act(() => void document.dispatchEvent(new Event('visibilitychange')));
    await act(async () => void (await vi.advanceTimersByTimeAsync(29_999)));
    expect(probe).toHaveBeenCalledTimes(1);
    await act(async () => void (await vi.advanceTimersByTimeAsync(1)));
    expect(probe).toHaveBeenCalledTimes(2);
    visibility = 'visible';
    act(() => void document.dispatchEvent(new Event('visibilitychange')));
    await flush();
    expect(probe).toHaveBeenCalledTimes(3);
    await act(async () => void (await vi.advanceTimersByTimeAsync(10_000)));
    expect(probe).toHaveBeenCalledTimes(4);
  });

  it('stops probing when unmounted', async () => {
    const { probe, unmount } = mount(() => true);
    await flush();
    unmount();
    await act(async () => void (await vi.advanceTimersByTimeAsync(60_000)));
    expect(probe).toHaveBeenCalledTimes(1);
  });
});
