// @vitest-environment jsdom
import { renderHook } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { useActivityHeartbeat } from './useActivityHeartbeat';

afterEach(() => vi.useRealTimers());

it('touches the database at most once per 30 s under continuous input, and stops on unmount', () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  const touch = vi.fn();
  const { unmount } = renderHook(() => useActivityHeartbeat(touch));

  // Two minutes of mouse movement, one event every 100 ms, with keys and scrolls mixed in.
  for (let ms = 0; ms <= 120_000; ms += 100) {
    window.dispatchEvent(new Event(ms % 1000 === 0 ? 'keydown' : ms % 700 === 0 ? 'scroll' : 'mousemove'));
    vi.advanceTimersByTime(100);
  }
  expect(touch).toHaveBeenCalledTimes(5);

  unmount();
  vi.advanceTimersByTime(60_000);
  window.dispatchEvent(new Event('mousedown'));
  expect(touch).toHaveBeenCalledTimes(5);
});
