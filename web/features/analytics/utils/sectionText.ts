/** Small texts of the analytics screens: when a section has nothing to show, and the file names. */
import type { AnalyticsTile } from '@/core/data/analytics/schoolAnalytics';

/** The values a tile shows when nothing was recorded. */
const NOTHING_VALUES = new Set(['0', '—', '₦0', '0%', '0 km', '0 L', '0 days']);

/** Every tile reads as nothing recorded (and there is at least one tile). */
export function nothingRecorded(tiles: readonly AnalyticsTile[]): boolean {
  return tiles.length > 0 && tiles.every((t) => NOTHING_VALUES.has(String(t.value)));
}

/** Every run of characters other than letters and digits as "-", lower-cased. */
export const slug = (text: string) => text.replace(/[^A-Za-z0-9]+/g, '-').toLowerCase();

/** "analytics-2024-2025-first-term" from the prefix and a filter or period label. */
export const fileBaseOf = (prefix: string, label: string) => `${prefix}-${slug(label)}`;
