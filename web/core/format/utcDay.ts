import { addDays, daysBetween, utcDayKey } from '@qen/contract';
import { isEmptyDateValue, toDate, type DateValue } from './dateValue';

// Attendance days are stored as 00:00:00.000 UTC of their calendar day, so days are compared in UTC
// while clock times of a day are shown in local time.

function twoDigits(n: number): string {
  return String(n).padStart(2, '0');
}

/** "YYYY-MM-DD" of the value's UTC day; empty for no date or one that cannot be read. */
export function toUtcDayKey(value: DateValue): string {
  return isEmptyDateValue(value) ? '' : utcDayKey(value);
}

/** 00:00 UTC of the value's UTC day, or of today when no value is given. */
export function startOfUtcDay(value?: DateValue): Date {
  const date = isEmptyDateValue(value) ? new Date() : toDate(value);
  if (Number.isNaN(date.getTime())) return date;
  return new Date(Date.UTC(date.getUTCFullYear(), date.getUTCMonth(), date.getUTCDate()));
}

/** Whole days from a's UTC day to b's (positive when b is later); a missing value counts as today. */
export function utcDayDiff(a?: DateValue, b?: DateValue): number {
  const today = new Date();
  return daysBetween(toUtcDayKey(isEmptyDateValue(a) ? today : a), toUtcDayKey(isEmptyDateValue(b) ? today : b));
}

export function isSameUtcDay(a?: DateValue, b?: DateValue): boolean {
  return utcDayDiff(a, b) === 0;
}

/** "HH:MM" in the computer's own time zone; empty for no date or one that cannot be read. */
export function toClockHHMM(value: DateValue): string {
  if (isEmptyDateValue(value)) return '';
  const date = toDate(value);
  if (Number.isNaN(date.getTime())) return '';
  return `${twoDigits(date.getHours())}:${twoDigits(date.getMinutes())}`;
}

function clockNumber(part: string | undefined): number {
  if (part === undefined || part.trim() === '') return NaN;
  return Number(part.trim());
}

/** The given day at a local "HH:MM"; null when the text or the day cannot be read. */
export function atClockTime(clock: unknown, day: DateValue): Date | null {
  if (typeof clock !== 'string' || isEmptyDateValue(day)) return null;
  const date = toDate(day);
  if (Number.isNaN(date.getTime())) return null;
  const [hourPart, minutePart] = clock.split(':');
  const hour = clockNumber(hourPart);
  const minute = clockNumber(minutePart);
  if (Number.isNaN(hour) || Number.isNaN(minute)) return null;
  date.setHours(hour, minute, 0, 0);
  return date;
}

/**
 * The day key n UTC days after `key` (before it when n is negative); empty when the key cannot be
 * read. Counting in UTC keeps a daylight-saving change from skipping or repeating a day.
 */
export function addUtcDays(key: string, n: number): string {
  return addDays(key, n);
}
