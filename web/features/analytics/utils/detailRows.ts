/** Searching and sorting the rows of a detail table, as its drawer does. */
import type { DetailColumn, DetailRow } from '@/core/data/analytics/schoolAnalytics';
import { ShownFigure } from '@/core/format/shownFigure';

export type SortDirection = 'desc' | 'asc';
export interface DetailSort {
  key: string;
  direction: SortDirection;
}

const cellText = (value: unknown) => (value === null || value === undefined ? '' : String(value));

/** Rows with the trimmed, lower-cased text in at least one column's value. */
export function searchRows(rows: readonly DetailRow[], columns: readonly DetailColumn[], search: string): DetailRow[] {
  const needle = search.trim().toLowerCase();
  if (!needle) return [...rows];
  return rows.filter((row) => columns.some((c) => cellText(row[c.key]).toLowerCase().includes(needle)));
}

/**
 * A number for 12, an amount shown with its number beside it (`ShownFigure`), "87.5%" or "1,200";
 * otherwise the lower-cased text. An amount's text is never read back: amounts come with their number.
 */
export function sortValue(value: unknown): number | string {
  if (typeof value === 'number') return value;
  if (value instanceof ShownFigure) return value.value;
  const text = cellText(value);
  const bare = text.replace(/[,%\s]/g, '');
  if (bare !== '' && Number.isFinite(Number(bare))) return Number(bare);
  return text.toLowerCase();
}

const COLLATOR = new Intl.Collator();

function compare(a: unknown, b: unknown): number {
  const [x, y] = [sortValue(a), sortValue(b)];
  if (typeof x === 'number' && typeof y === 'number') return x - y;
  return COLLATOR.compare(String(x), String(y));
}

export function sortRows(rows: readonly DetailRow[], sort: DetailSort | null): DetailRow[] {
  if (!sort) return [...rows];
  const sign = sort.direction === 'desc' ? -1 : 1;
  return [...rows].sort((a, b) => sign * compare(a[sort.key], b[sort.key]));
}

/** A header click: descending first, then ascending, then no sorting; another column starts again. */
export function nextSort(current: DetailSort | null, key: string): DetailSort | null {
  if (!current || current.key !== key) return { key, direction: 'desc' };
  return current.direction === 'desc' ? { key, direction: 'asc' } : null;
}

const GROUPED = new Intl.NumberFormat();

/** "<n> rows", or "<k> of <n> rows" while a search hides some. */
export function countLine(shown: number, total: number): string {
  return shown === total
    ? `${GROUPED.format(total)} rows`
    : `${GROUPED.format(shown)} of ${GROUPED.format(total)} rows`;
}
