import { useScheduledBackup } from '../hooks/useScheduledBackup';

/** The frames' backup timers, as a piece a role frame shows: it renders nothing. */
export function ScheduledBackup({ enabled }: { enabled: boolean }) {
  useScheduledBackup(enabled);
  return null;
}
