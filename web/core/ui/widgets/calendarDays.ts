import { isEmptyDateValue, toDate, type DateValue } from '@/core/format/dateValue';

/** A calendar day in the computer's own zone: year, month (0-11) and day of the month. */
export interface CalendarDay {
  year: number;
  month: number;
  day: number;
}

/**
 * The calendar day a given date stands for. Attendance days arrive as UTC midnight, which falls on the
 * evening before west of UTC, so a date is read by its UTC year, month and day. A date at exactly local
 * midnight is one this calendar (or a form) made from a picked day, and it stands for that local day:
 * read in UTC it would move to the day before east of UTC (the picked day of a school in Lagos).
 */
export function calendarDayOf(value: DateValue): CalendarDay | null {
  if (isEmptyDateValue(value)) return null;
  const date = toDate(value);
  if (Number.isNaN(date.getTime())) return null;
  const localMidnight =
    date.getHours() === 0 && date.getMinutes() === 0 && date.getSeconds() === 0 && date.getMilliseconds() === 0;
  if (localMidnight) return { year: date.getFullYear(), month: date.getMonth(), day: date.getDate() };
  return { year: date.getUTCFullYear(), month: date.getUTCMonth(), day: date.getUTCDate() };
}

/** "YYYY-MM-DD" of a calendar day, for matching days and keying cells. */
export function calendarDayKey({ year, month, day }: CalendarDay): string {
  return `${year}-${String(month + 1).padStart(2, '0')}-${String(day).padStart(2, '0')}`;
}

/** The keys of the days a list of dates stands for; unreadable entries are left out. */
export function calendarDayKeys(values: readonly DateValue[] | undefined): Set<string> {
  const keys = new Set<string>();
  for (const value of values ?? []) {
    const day = calendarDayOf(value);
    if (day) keys.add(calendarDayKey(day));
  }
  return keys;
}

/** The grid of a month: the Sunday on or before the 1st to the Saturday on or after the last day. */
export function monthGrid(year: number, month: number): CalendarDay[] {
  const first = new Date(year, month, 1);
  const last = new Date(year, month + 1, 0);
  const count = first.getDay() + last.getDate() + (6 - last.getDay());
  const days: CalendarDay[] = [];
  for (let i = 0; i < count; i++) {
    // Built from its parts each time, so a daylight-saving change never skips or repeats a day.
    const date = new Date(year, month, 1 - first.getDay() + i);
    days.push({ year: date.getFullYear(), month: date.getMonth(), day: date.getDate() });
  }
  return days;
}

/** Local midnight of a calendar day, as a picked day is handed on. */
export function localMidnight({ year, month, day }: CalendarDay): Date {
  return new Date(year, month, day);
}
