/**
 * Calendar days, as the page and the stand-in both count them. A day is held as its key, the text
 * "YYYY-MM-DD", and every instant is turned into one in a named time zone: the school's for what the
 * school's clock decides (today, a lesson, a register), UTC for a calendar day stored as that day's UTC
 * midnight or noon (a due date, an incident's date, an attendance day). Counting on keys keeps a
 * daylight-saving change from skipping or repeating a day, and a date-only value never slides to the
 * day before west of Greenwich, as it does when read as UTC midnight and shown in local time.
 */
import { TZDate, tz } from '@date-fns/tz';
import {
  addDays as addDaysTo,
  differenceInCalendarDays,
  endOfDay,
  format,
  isValid,
  startOfDay,
  startOfWeek,
} from 'date-fns';
import { millisecondsInDay } from 'date-fns/constants';

/** Milliseconds in a day of 24 hours: for lengths of time (a loan of n days, a token's life), not for dates. */
export const DAY_MS = millisecondsInDay;

/** "YYYY-MM-DD". */
export type DayKey = string;

const DAY_KEY = /^(\d{4})-(\d{2})-(\d{2})$/;
const KEY_FORMAT = 'yyyy-MM-dd';

/** An instant as callers hold it: a Date, milliseconds, or text a Date reads (ISO-8601). */
export type Instant = Date | number | string;

/** Whether the text is a day key naming a day that exists ("2025-02-30" does not). */
export function isDayKey(value: unknown): value is DayKey {
  if (typeof value !== 'string' || !DAY_KEY.test(value)) return false;
  const time = Date.parse(`${value}T00:00:00.000Z`);
  return !Number.isNaN(time) && new Date(time).toISOString().startsWith(value);
}

function instantOf(value: unknown): Date | null {
  if (value instanceof Date) return isValid(value) ? new Date(value.getTime()) : null;
  if ((typeof value !== 'string' && typeof value !== 'number') || value === '') return null;
  const date = new Date(value);
  return isValid(date) ? date : null;
}

/** The day the school's (or any named) zone reads at an instant; a bare day key is that day; '' for what does not read. */
export function dayKeyIn(value: unknown, zone: string): DayKey {
  if (typeof value === 'string' && DAY_KEY.test(value)) return isDayKey(value) ? value : '';
  const date = instantOf(value);
  return date ? format(date, KEY_FORMAT, { in: tz(zone) }) : '';
}

/**
 * The UTC date of an instant: the day a stored calendar day names when it is kept as that day's UTC
 * midnight or noon, and the date the server expects where it takes a moment's UTC day. '' for what
 * does not read.
 */
export function utcDayKey(value: unknown): DayKey {
  return dayKeyIn(value, 'UTC');
}

/** Today in the zone. */
export function todayKeyIn(zone: string, now: Instant = Date.now()): DayKey {
  return dayKeyIn(now, zone);
}

/** The key n days after `key` (before it when n is negative); '' when the key is no day. */
export function addDays(key: DayKey, n: number): DayKey {
  if (!isDayKey(key)) return '';
  return utcDayKey(addDaysTo(dayStartUtc(key), n, { in: tz('UTC') }));
}

/** Whole calendar days from day a to day b (positive when b is later); NaN when either is no day. */
export function daysBetween(a: DayKey, b: DayKey): number {
  if (!isDayKey(a) || !isDayKey(b)) return NaN;
  return differenceInCalendarDays(dayStartUtc(b), dayStartUtc(a), { in: tz('UTC') });
}

/** 0 for Sunday to 6 for Saturday; NaN when the key is no day. */
export function weekdayOf(key: DayKey): number {
  return isDayKey(key) ? dayStartUtc(key).getUTCDay() : NaN;
}

/** The first day of the key's week, weeks starting on Monday unless told otherwise; '' when the key is no day. */
export function weekStartKey(key: DayKey, weekStartsOn: 0 | 1 = 1): DayKey {
  if (!isDayKey(key)) return '';
  return utcDayKey(startOfWeek(dayStartUtc(key), { weekStartsOn, in: tz('UTC') }));
}

/** The first instant of a day in the zone; null when the key is no day. */
export function startOfDayIn(key: DayKey, zone: string): Date | null {
  if (!isDayKey(key)) return null;
  return new Date(startOfDay(inZone(key, zone)).getTime());
}

/** The last millisecond of a day in the zone; null when the key is no day. */
export function endOfDayIn(key: DayKey, zone: string): Date | null {
  if (!isDayKey(key)) return null;
  return new Date(endOfDay(inZone(key, zone)).getTime());
}

/** A term's first and last instants in the zone, from its stored start and end days; null without both. */
export function termSpanIn(term: { start?: unknown; end?: unknown }, zone: string): { start: Date; end: Date } | null {
  const start = startOfDayIn(storedDayKey(term.start), zone);
  const end = endOfDayIn(storedDayKey(term.end), zone);
  return start && end ? { start, end } : null;
}

/**
 * The calendar day a stored date names: a day key as it is, a time by its UTC date (the day a date box
 * sends is stored as that day's UTC midnight or noon); '' for what does not read.
 */
export function storedDayKey(value: unknown): DayKey {
  return utcDayKey(value);
}

/**
 * A stored calendar day written in this computer's way of writing dates, as that very day wherever the
 * computer is; '' for what does not read.
 */
export function formatCalendarDay(
  value: unknown,
  options: Intl.DateTimeFormatOptions = {},
  locale: string | undefined = undefined,
): string {
  const key = storedDayKey(value);
  return key ? dayStartUtc(key).toLocaleDateString(locale, { ...options, timeZone: 'UTC' }) : '';
}

function dayStartUtc(key: DayKey): Date {
  return new Date(`${key}T00:00:00.000Z`);
}

/** Noon of the day in the zone, so the day's start and end are found inside it whatever the zone's offset. */
function inZone(key: DayKey, zone: string): TZDate {
  const [year, month, day] = key.split('-').map(Number);
  return new TZDate(year, month - 1, day, 12, zone);
}
