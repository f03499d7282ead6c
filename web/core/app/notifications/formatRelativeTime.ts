import { serverClockOffsetMs } from '@/core/sync/serverClock';

/**
 * How long ago a time was, measured on the server's clock so that a
 * computer whose clock is off still reads "just now" for a fresh entry.
 */
export function formatRelativeTime(
  time: string | number | Date | null | undefined,
  now = Date.now(),
  offsetMs = serverClockOffsetMs,
): string {
  if (time == null || time === '') return '';
  const then = new Date(time);
  if (Number.isNaN(then.getTime())) return '';
  const seconds = Math.round((now + offsetMs - then.getTime()) / 1000);
  if (seconds < 60) return 'just now';
  const minutes = Math.round(seconds / 60);
  if (minutes < 60) return `${minutes}m ago`;
  const hours = Math.round(minutes / 60);
  if (hours < 24) return `${hours}h ago`;
  const days = Math.round(hours / 24);
  if (days < 7) return `${days}d ago`;
  return then.toLocaleDateString();
}
