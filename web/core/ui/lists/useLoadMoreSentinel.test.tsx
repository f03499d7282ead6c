// @vitest-environment jsdom
import { act, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useLoadMoreSentinel } from './useLoadMoreSentinel';

type Notify = (entries: Array<{ isIntersecting: boolean }>) => void;
let notify: Notify = () => undefined;
/** How many times the marker was given to the observer to watch. */
let observed = 0;

class FakeObserver {
  constructor(callback: Notify) {
    notify = callback;
  }
  observe() {
    observed += 1;
  }
  unobserve() {}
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

  it('looks at the marker afresh once a page is in, and reads on while it stays in view', async () => {
    // An observer tells only of changes: a marker the new rows left in view would otherwise never
    // be reported again, and the list would stop after its second page.
    globalThis.IntersectionObserver = FakeObserver as unknown as typeof IntersectionObserver;
    window.innerHeight = 768;
    observed = 0;
    let pageIn: () => void = () => undefined;
    const loadMore = vi.fn(() => new Promise<void>((resolve) => (pageIn = resolve)));
    const { getByTestId } = render(<List hasMore loadMore={loadMore} />);
    getByTestId('end').getBoundingClientRect = () => ({ top: 700, bottom: 701 }) as DOMRect;
    act(() => notify([{ isIntersecting: true }]));
    expect(observed).toBe(1);
    await act(async () => pageIn());
    expect(observed).toBe(2);
    act(() => notify([{ isIntersecting: true }]));
    expect(loadMore).toHaveBeenCalledTimes(2);
  });
});
