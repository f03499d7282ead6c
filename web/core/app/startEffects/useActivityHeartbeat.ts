import { useEffect } from 'react';
import { DB } from '@/core/data/DB';

/** Window events that count as someone using the application. */
export const ACTIVITY_EVENTS = ['mousemove', 'mousedown', 'keydown', 'touchstart', 'scroll'] as const;
export const ACTIVITY_THROTTLE_MS = 30_000;

/**
 * Tells the database that someone is working, so the idle lock waits; at
 * most one call per 30 s however fast events arrive.
 * @param touch what restarts the idle period (the database's own by default)
 */
export function useActivityHeartbeat(touch: () => void = () => DB.touchActivity()): void {
  useEffect(() => {
    let lastAccepted: number | null = null;
    const onActivity = () => {
      const now = Date.now();
      if (lastAccepted !== null && now - lastAccepted < ACTIVITY_THROTTLE_MS) return;
      lastAccepted = now;
      touch();
    };
    for (const event of ACTIVITY_EVENTS) window.addEventListener(event, onActivity, { passive: true });
    return () => {
      for (const event of ACTIVITY_EVENTS) window.removeEventListener(event, onActivity);
    };
  }, [touch]);
}
