/** How the health report writes its values, changes and fixed words. */
import { nairaText } from '@qen/contract';
import type { KitTone } from '@/core/ui/compact/kit';

/** A value by its unit: "Not measured" when there is none. */
export function formatValue(value: number | null | undefined, unit: string | null | undefined): string {
  if (value === null || value === undefined || Number.isNaN(value)) return 'Not measured';
  switch (unit) {
    case 'PERCENT':
      return `${value}%`;
    case 'MONEY':
      return nairaText(value, { whole: true, locale: 'en-NG' });
    case 'DAYS':
      return `${value} ${value === 1 ? 'day' : 'days'}`;
    default:
      return String(value);
  }
}

/**
 * A change against the baseline: nothing without a delta, "No change" for 0, else the arrow, the
 * size by the unit and whether that is better or worse (not for a NEUTRAL indicator).
 */
export function changeText(delta: number | null | undefined, unit: string, direction: string): string {
  if (delta === null || delta === undefined) return '';
  if (delta === 0) return 'No change';
  const arrow = delta > 0 ? '▲' : '▼';
  const size = `${arrow} ${formatValue(Math.abs(delta), unit)}`;
  if (direction === 'NEUTRAL') return size;
  const better = direction === 'HIGHER_BETTER' ? delta > 0 : delta < 0;
  return `${size} ${better ? 'better' : 'worse'}`;
}

/** A headline trend: "▲ 2.1% vs last month"; empty without a delta. */
export function trendText(delta: number | null | undefined, unit = ''): string {
  if (delta === null || delta === undefined) return '';
  const arrow = delta > 0 ? '▲' : delta < 0 ? '▼' : '—';
  return `${arrow} ${Math.abs(delta)}${unit} vs last month`;
}

export const percentOrZero = (value: number | null | undefined) => `${value ?? 0}%`;

type Words = Record<string, readonly [string, KitTone]>;

export const COMPLETENESS: Words = {
  FULL: ['Complete', 'ok'],
  PARTIAL: ['Partly complete', 'muted'],
  THIN: ['Thin', 'warn'],
  NONE: ['None', 'muted'],
};

export const VERDICTS: Words = {
  IMPROVED: ['Better', 'ok'],
  NO_CHANGE: ['About the same', 'muted'],
  WORSE: ['Worse', 'warn'],
  NOT_MEASURABLE: ["Can't be compared", 'muted'],
};

export const ACTION_STATUSES: Words = {
  OPEN: ['Open', 'warn'],
  DONE: ['Done', 'ok'],
  DROPPED: ['Dropped', 'muted'],
};

export const ALERT_STATUSES: Record<string, string> = {
  OPEN: 'Open',
  ACKNOWLEDGED: 'Seen',
  RESOLVED: 'No longer found',
  DISMISSED: 'Dismissed',
};

/** An alert's severity badge: the alert centre's words and tones, the raw value for any other. */
export const SEVERITIES: Words = {
  HIGH: ['Serious', 'bad'],
  MEDIUM: ['Worth a look', 'warn'],
  LOW: ['For information', 'muted'],
};

export const wordsOf = (table: Words, key: string | null | undefined): readonly [string, KitTone] =>
  (key && table[key]) || [key ?? '', 'muted'];
