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
    const observer = new IntersectionObserver(
      (entries) => {
        // An entry can be older than the list: the first is worked out at the next frame and may
        // be delivered after the first page came and pushed the marker down. Only a marker still
        // in view asks for the next page.
        if (entries.some((entry) => entry.isIntersecting) && inWindow(node)) void loadMore();
      },
      { threshold: 0.1 },
    );
    observer.observe(node);
    return () => observer.disconnect();
  }, [hasMore, loadMore]);
  return sentinel;
}
