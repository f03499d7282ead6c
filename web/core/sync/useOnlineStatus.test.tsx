// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ConnectivityChecker } from './connectivityCheck';
import { ReachabilityTracker } from './reachability';
import { useOnlineStatus } from './useOnlineStatus';

let visibility: DocumentVisibilityState = 'visible';
let tracker: ReachabilityTracker;
beforeEach(() => {
  tracker = new ReachabilityTracker(() => '/');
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

  it('is online whenever the server answers a probe, even while the browser reports no network', async () => {
    // A machine whose only route leads to the school's server: the browser sees no network.
    vi.spyOn(navigator, 'onLine', 'get').mockImplementation(() => false);
    const { result, probe } = mount(() => true);
    expect(result.current).toBe(false);
    await flush();
    expect(result.current).toBe(true);

    // The browser's offline event turns it off at once, and the probe that follows brings it back.
    act(() => void window.dispatchEvent(new Event('offline')));
    expect(result.current).toBe(false);
    await flush();
    expect(result.current).toBe(true);
    const probes = probe.mock.calls.length;
    await act(async () => void (await vi.advanceTimersByTimeAsync(10_000)));
    expect(probe).toHaveBeenCalledTimes(probes + 1);
  });

  it.each<[string, () => void]>([
    ['the browser loses its network', () => void window.dispatchEvent(new Event('offline'))],
    ['a request never reaches the server', () => tracker.requestFailed()],
  ])('does not let a probe answered before %s turn it back on', async (_, loseConnection) => {
    const answers: Array<(reachable: boolean) => void> = [];
    const probe = vi.fn(() => new Promise<boolean>((resolve) => answers.push(resolve)));
    const { result } = renderHook(() =>
      useOnlineStatus(10_000, () => new ConnectivityChecker(probe, ['https://a.example']), tracker),
    );
    expect(answers).toHaveLength(1);
    act(loseConnection);
    expect(result.current).toBe(false);
    // The probe sent before the loss answers: it speaks for the time before.
    await act(async () => answers[0](true));
    expect(result.current).toBe(false);
    // A fresh probe goes out at once, and its answer holds.
    expect(answers).toHaveLength(2);
    await act(async () => answers[1](false));
    expect(result.current).toBe(false);
    await act(async () => void (await vi.advanceTimersByTimeAsync(10_000)));
    await act(async () => answers[2](true));
    expect(result.current).toBe(true);
  });

  it('turns offline at the first request that never reached the server, and the probes bring it back', async () => {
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
