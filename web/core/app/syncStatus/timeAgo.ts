const MINUTE = 60;
const HOUR = 3_600;
const DAY = 86_400;

const plural = (count: number, word: string) => `${count} ${word}${count === 1 ? '' : 's'}`;

/** How long ago an ISO time was, as the sync texts say it. */
export function timeAgo(time: string | null | undefined, now: number = Date.now()): string {
  if (!time) return 'never';
  const at = new Date(time);
  const seconds = Math.floor((now - at.getTime()) / 1000);
  // A time that cannot be read says nothing useful about how long ago it was.
  if (Number.isNaN(seconds)) return 'never';
  if (seconds < 45) return 'just now';
  if (seconds < HOUR) return `${Math.max(1, Math.round(seconds / MINUTE))} min ago`;
  if (seconds < DAY) return `${plural(Math.round(seconds / HOUR), 'hour')} ago`;
  const days = Math.round(seconds / DAY);
  if (days < 14) return `${plural(days, 'day')} ago`;
  return at.toLocaleDateString();
}
