import { useEffect, useRef } from 'react';

/** Whether any of `node` lies inside the window now. */
function inWindow(node: Element): boolean {
  const box = node.getBoundingClientRect();
  return box.bottom >= 0 && box.top <= (window.innerHeight || document.documentElement.clientHeight);
}

/** A marker to place after a list: when a tenth of it comes into view, the next page loads. */
export function useLoadMoreSentinel(hasMore: boolean, loadMore: () => unknown) {
  const sentinel = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const node = sentinel.current;
    if (!node || !hasMore || typeof IntersectionObserver === 'undefined') return;
    let watching = true;
    // An observer speaks only when the marker's visibility changes. A marker the new rows did not
    // push out of view (or that was scrolled back to before the next frame) never changes, and the
    // list would stop there: once a page is in, the marker is looked at afresh.
    const lookAgain = () => {
      if (!watching) return;
      observer.unobserve(node);
      observer.observe(node);
    };
    const observer = new IntersectionObserver(
      (entries) => {
        // An entry can be older than the list: the first is worked out at the next frame and may
        // be delivered after the first page came and pushed the marker down. Only a marker still
        // in view asks for the next page.
        if (!entries.some((entry) => entry.isIntersecting) || !inWindow(node)) return;
        void Promise.resolve(loadMore()).then(lookAgain, lookAgain);
      },
      { threshold: 0.1 },
    );
    observer.observe(node);
    return () => {
      watching = false;
      observer.disconnect();
    };
  }, [hasMore, loadMore]);
  return sentinel;
}
