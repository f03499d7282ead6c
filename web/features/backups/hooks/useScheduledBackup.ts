import { useEffect } from 'react';
import { backupActions } from '../api/backupActions';

export const FIRST_SCHEDULED_BACKUP_MS = 60_000;
export const SCHEDULED_BACKUP_EVERY_MS = 21_600_000;

/**
 * Makes the day's rotating backup while a frame is open: a first try a minute
 * after `enabled` turns true (the frame has its user's record), then every
 * 6 hours. Each try backs up only when the last backup is a day old.
 *
 * @param run the try itself; the page's backup actions unless a test hands in another.
 */
export function useScheduledBackup(
  enabled = true,
  run: () => Promise<unknown> = backupActions.maybeRunScheduledBackup,
): void {
  useEffect(() => {
    if (!enabled) return;
    const first = setTimeout(() => void run(), FIRST_SCHEDULED_BACKUP_MS);
    const every = setInterval(() => void run(), SCHEDULED_BACKUP_EVERY_MS);
    return () => {
      clearTimeout(first);
      clearInterval(every);
    };
  }, [enabled, run]);
}
