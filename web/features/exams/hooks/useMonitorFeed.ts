import { useEffect, useRef } from 'react';
import { useExamRoom, type ExamRoomOptions } from './useExamRoom';

/** How often the monitor asks the server while its room cannot tell it of changes. */
export const MONITOR_POLL_MS = 15_000;

/**
 * The monitor's two sources: the paper's room while the socket is connected and the room has not
 * refused it ("● Live"), else `refresh` every 15 s ("○ Polling") until the room is back.
 */
export function useMonitorFeed(examTypeId: string, refresh: () => void, options: ExamRoomOptions = {}) {
  const room = useExamRoom(examTypeId, options);
  const live = room.status === 'connected' && room.error === null;
  const latest = useRef(refresh);
  latest.current = refresh;
  useEffect(() => {
    if (live) return;
    const timer = setInterval(() => latest.current(), MONITOR_POLL_MS);
    return () => clearInterval(timer);
  }, [live]);
  return { ...room, live };
}
