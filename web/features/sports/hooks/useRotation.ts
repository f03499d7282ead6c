import { useCallback, useEffect, useState } from 'react';

/**
 * A slide index that moves on by one every `periodMs` unless paused. The timer stops while paused
 * and when the screen closes; `next` moves on at once.
 */
export function useRotation(periodMs: number) {
  const [index, setIndex] = useState(0);
  const [paused, setPaused] = useState(false);
  useEffect(() => {
    if (paused) return undefined;
    const timer = setInterval(() => setIndex((i) => i + 1), periodMs);
    return () => clearInterval(timer);
  }, [paused, periodMs]);
  const next = useCallback(() => setIndex((i) => i + 1), []);
  const togglePause = useCallback(() => setPaused((p) => !p), []);
  return { index, paused, next, togglePause };
}
