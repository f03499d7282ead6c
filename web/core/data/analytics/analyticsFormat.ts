/** How analytics figures read, the same on every screen. */
import { nairaText } from '@qen/contract';
import { ShownFigure } from '@/core/format/shownFigure';
import { titleCase } from '@/core/format/textCase';

const COUNT = new Intl.NumberFormat('en-NG');

/** The number in a value; null, missing or not a number give 0. */
export function toNumber(value: unknown): number {
  if (value === null || value === undefined || value === '') return 0;
  const n = typeof value === 'number' ? value : Number(value);
  return Number.isFinite(n) ? n : 0;
}

export const formatCount = (value: unknown) => COUNT.format(toNumber(value));

/** One decimal and "%": 87.46 → "87.5%", 90 → "90%"; "—" for no value. */
export function formatPercent(value: number | null | undefined): string {
  if (value === null || value === undefined || Number.isNaN(value)) return '—';
  return `${Math.round(value * 10) / 10}%`;
}

/** Naira, to the whole: 1249.5 → "₦1,250". */
export const formatMoney = (value: unknown) => nairaText(toNumber(value), { whole: true, locale: 'en-NG' });

/** An amount as `formatMoney` shows it, with the whole naira kept beside the text for sorting and spreadsheets. */
export function moneyFigure(value: unknown): ShownFigure {
  const whole = Math.round(toNumber(value));
  return new ShownFigure(formatMoney(whole), whole);
}

/** A percentage with one decimal, or null when there is no whole to take it of. */
export function percentOf(part: unknown, whole: unknown): number | null {
  const w = toNumber(whole);
  if (!(w > 0)) return null;
  return Math.round((1000 * toNumber(part)) / w) / 10;
}

export interface NamedRow {
  firstName?: string | null;
  lastName?: string | null;
}

export function personName(row: NamedRow | null | undefined): string {
  const joined = [row?.firstName ?? '', row?.lastName ?? ''].join(' ').trim();
  return joined ? titleCase(joined) : 'Unknown';
}

export interface ClassRow {
  classNum?: number | null;
  className?: string | null;
  section?: string | null;
}

/** "JSS 1 A": the education system's name of the class level where it has one, else the row's own. */
export function classLabel(row: ClassRow | null | undefined, classNames: readonly string[] = []): string {
  if (!row) return '—';
  const level = row.classNum;
  const named = level !== null && level !== undefined ? classNames[level] : undefined;
  const label = `${named || row.className || ''} ${row.section ?? ''}`.trim();
  return label || '—';
}

/** PARTIALLY_PAID → "Partially paid"; "Not set" for nothing. */
export function enumLabel(value: string | null | undefined): string {
  if (value === null || value === undefined || value === '') return 'Not set';
  const words = String(value).replace(/_/g, ' ').toLowerCase();
  return words.charAt(0).toUpperCase() + words.slice(1);
}

const two = (n: number) => String(n).padStart(2, '0');

/** The machine's own calendar day as year-month-day. */
export function localDayKey(date: Date = new Date()): string {
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
}
