import { useEffect, useRef } from 'react';

/** A marker to place after a list: when a tenth of it comes into view, the next page loads. */
export function useLoadMoreSentinel(hasMore: boolean, loadMore: () => unknown) {
  const sentinel = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const node = sentinel.current;
    if (!node || !hasMore) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) void loadMore();
      },
      { threshold: 0.1 },
    );
    observer.observe(node);
    return () => observer.disconnect();
  }, [hasMore, loadMore]);
  return sentinel;
}
