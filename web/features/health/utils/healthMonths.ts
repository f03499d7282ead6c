/** Months as the health screens move between them. */

export interface MonthKey {
  year: number;
  month: number;
}

export const MONTH_NAMES = [
  'January',
  'February',
  'March',
  'April',
  'May',
  'June',
  'July',
  'August',
  'September',
  'October',
  'November',
  'December',
] as const;

export const currentMonth = (now: Date = new Date()): MonthKey => ({
  year: now.getFullYear(),
  month: now.getMonth() + 1,
});

export const monthName = ({ month }: MonthKey) => MONTH_NAMES[month - 1] ?? '';
export const monthTitle = (key: MonthKey) => `${monthName(key)} ${key.year}`;

export const previousMonth = ({ year, month }: MonthKey): MonthKey =>
  month === 1 ? { year: year - 1, month: 12 } : { year, month: month - 1 };
export const nextMonth = ({ year, month }: MonthKey): MonthKey =>
  month === 12 ? { year: year + 1, month: 1 } : { year, month: month + 1 };

export const sameMonth = (a: MonthKey, b: MonthKey) => a.year === b.year && a.month === b.month;
export const isAfter = (a: MonthKey, b: MonthKey) => a.year > b.year || (a.year === b.year && a.month > b.month);

const WHOLE = /^\d+$/;

/**
 * The month named by the address's "year" and "month", or null: both must be whole numbers, the
 * month 1 to 12, the year 2000 or later, and the month not after the current one.
 */
export function monthFromParams(params: URLSearchParams, now: Date = new Date()): MonthKey | null {
  const yearText = params.get('year') ?? '';
  const monthText = params.get('month') ?? '';
  if (!WHOLE.test(yearText) || !WHOLE.test(monthText)) return null;
  const key = { year: Number(yearText), month: Number(monthText) };
  if (key.month < 1 || key.month > 12 || key.year < 2000) return null;
  return isAfter(key, currentMonth(now)) ? null : key;
}

/** The id of a month's local copy: year, "-" and month without a leading zero (2025-3). */
export const localReportId = ({ year, month }: MonthKey) => `${year}-${month}`;
