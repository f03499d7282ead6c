// @vitest-environment jsdom
import { act, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useLoadMoreSentinel } from './useLoadMoreSentinel';

type Notify = (entries: Array<{ isIntersecting: boolean }>) => void;
let notify: Notify = () => undefined;

class FakeObserver {
  constructor(callback: Notify) {
    notify = callback;
  }
  observe() {}
  disconnect() {}
}

function List({ hasMore, loadMore }: { hasMore: boolean; loadMore: () => void }) {
  const sentinel = useLoadMoreSentinel(hasMore, loadMore);
  return <div ref={sentinel} data-testid="end" />;
}

// Put back by hand: unstubbing every global would also take those other files of a shared worker stubbed.
const realObserver = globalThis.IntersectionObserver;
const realHeight = window.innerHeight;
afterEach(() => {
  globalThis.IntersectionObserver = realObserver;
  window.innerHeight = realHeight;
});

describe('useLoadMoreSentinel', () => {
  it.each([
    ['in the window', 700, 1],
    ['pushed below the window since the entry was worked out', 900, 0],
  ])('asks for the next page only while the marker is %s', (_case, top, calls) => {
    globalThis.IntersectionObserver = FakeObserver as unknown as typeof IntersectionObserver;
    window.innerHeight = 768;
    const loadMore = vi.fn();
    const { getByTestId } = render(<List hasMore loadMore={loadMore} />);
    getByTestId('end').getBoundingClientRect = () => ({ top, bottom: top + 1 }) as DOMRect;
    act(() => notify([{ isIntersecting: true }]));
    expect(loadMore).toHaveBeenCalledTimes(calls);
  });
});
