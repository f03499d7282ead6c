/** A percentage rounded to a whole number ("67%"); "—" when there is none. */
export function formatWholePercent(value: number | null | undefined): string {
  if (value === null || value === undefined || !Number.isFinite(value)) return '—';
  return `${Math.round(value)}%`;
}
