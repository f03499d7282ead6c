/** What the export dialog offers: formats, periods, the range a choice gives and what it may make. */
import { toUtcDayKey } from '@/core/format/utcDay';
import { monthBounds, monthTitle, type ShownMonth } from './calendarDays';

export type ExportFormat = 'CALENDAR_PDF' | 'TABLE_PDF' | 'CSV';
export type ExportPeriod = 'MONTH' | 'YEAR' | 'TERM' | 'CUSTOM';

export const EXPORT_FORMATS: ReadonlyArray<{ value: ExportFormat; label: string; hint: string }> = [
  { value: 'CALENDAR_PDF', label: 'Calendar (PDF)', hint: 'A month to a page, laid out like this calendar.' },
  { value: 'TABLE_PDF', label: 'Table (PDF)', hint: 'One row per event, grouped by month.' },
  { value: 'CSV', label: 'Table (CSV, opens in Excel)', hint: 'Every detail, to sort or edit in a spreadsheet.' },
];

/** A calendar PDF is a page a month; past two years a table serves better. */
export const MAX_CALENDAR_MONTHS = 24;
export const NO_RANGE = 'Choose a start and end date.';

export interface ExportRange {
  /** Day keys, both inclusive. */
  from: string;
  to: string;
  label: string;
}

export interface TermLike {
  id: string;
  name?: string | null;
  start?: string | null;
  end?: string | null;
  sessionId?: string | null;
  session?: string | { id?: string } | null;
}

/** Terms with both a start and an end, the only ones a period can be made of. */
export const datedTerms = <T extends TermLike>(terms: readonly T[]): T[] =>
  terms.filter((t) => toUtcDayKey(t.start ?? null) && toUtcDayKey(t.end ?? null));

export interface RangeChoice {
  period: ExportPeriod;
  shown: ShownMonth;
  term?: TermLike | null;
  /** The custom period's "From" and "To" day keys. */
  from?: string;
  to?: string;
}

/** The range a choice gives; null while it gives none (a custom period with a day missing or reversed). */
export function exportRange({ period, shown, term, from, to }: RangeChoice): ExportRange | null {
  if (period === 'MONTH') {
    const { first, last } = monthBounds(shown.year, shown.month);
    return { from: first, to: last, label: monthTitle(shown) };
  }
  if (period === 'YEAR') return { from: `${shown.year}-01-01`, to: `${shown.year}-12-31`, label: String(shown.year) };
  if (period === 'TERM') {
    const start = toUtcDayKey(term?.start ?? null);
    const end = toUtcDayKey(term?.end ?? null);
    if (!term || !start || !end || end < start) return null;
    return { from: start, to: end, label: term.name ?? '' };
  }
  const first = toUtcDayKey(from ? `${from}T00:00:00.000Z` : null);
  const last = toUtcDayKey(to ? `${to}T00:00:00.000Z` : null);
  if (!first || !last || last < first) return null;
  return { from: first, to: last, label: `${first} to ${last}` };
}

/** Months from the range's first to its last, counting both. */
export function monthsCovered({ from, to }: Pick<ExportRange, 'from' | 'to'>): number {
  const [fromYear, fromMonth] = from.split('-').map(Number);
  const [toYear, toMonth] = to.split('-').map(Number);
  return 12 * (toYear - fromYear) + toMonth - fromMonth + 1;
}

/** Why "Download" is off, or null when the choice can be made. */
export function exportRefusal(format: ExportFormat, range: ExportRange | null): string | null {
  if (!range) return NO_RANGE;
  const months = monthsCovered(range);
  if (format === 'CALENDAR_PDF' && months > MAX_CALENDAR_MONTHS) {
    return `That's ${months} months. A calendar PDF can cover up to ${MAX_CALENDAR_MONTHS}; choose a shorter period or a table.`;
  }
  return null;
}

/** The line under the dialog's form: the refusal, or how many events the file will hold. */
export function exportLine(format: ExportFormat, range: ExportRange | null, count: number): string {
  return exportRefusal(format, range) ?? `${count} ${count === 1 ? 'event' : 'events'} in this period.`;
}

/** "school-calendar_2026-03-01_to_2026-03-31", the stem of every file of the range. */
export const fileStem = (range: ExportRange) => `school-calendar_${range.from}_to_${range.to}`;

/** The file name of a format's file. */
export function exportFileName(format: ExportFormat, range: ExportRange): string {
  if (format === 'CSV') return `${fileStem(range)}.csv`;
  return `${fileStem(range)}_${format === 'CALENDAR_PDF' ? 'calendar' : 'table'}.pdf`;
}
