/**
 * One student's attendance calendar: which day a record belongs to, whether a day lies in the term,
 * the school's closing time and which marks a day offers, and the checks of the Mark Present form.
 */
import { toUtcDayKey } from '@/core/format/utcDay';
import type { ClockChoice } from '@/core/ui/widgets/TimeSelect';
import { localDayKey } from './figures';

/** The local calendar date of a moment, taken as that date at 00:00 UTC (how records carry days). */
export function localDayAsUtc(day: Date): Date {
  return new Date(Date.UTC(day.getFullYear(), day.getMonth(), day.getDate()));
}

/** The moment moved by whole local calendar days, keeping its clock time. */
export function addDays(day: Date, days: number): Date {
  const next = new Date(day);
  next.setDate(next.getDate() + days);
  return next;
}

export interface TermDates {
  id?: string;
  start?: unknown;
  end?: unknown;
}

/** True when the local calendar date lies between the term's start and end dates, both included. */
export function inTerm(day: Date, term: TermDates | null | undefined): boolean {
  if (!term) return false;
  const start = toUtcDayKey(term.start as string);
  const end = toUtcDayKey(term.end as string);
  if (!start || !end) return false;
  const key = localDayKey(day);
  return key >= start && key <= end;
}

/** The record of the chosen day, matched by UTC day. */
export function recordOfDay<T extends { date?: unknown }>(records: readonly T[], day: Date): T | null {
  const key = toUtcDayKey(localDayAsUtc(day));
  return records.find((r) => toUtcDayKey(r.date as string) === key) ?? null;
}

/** "2:30 PM" as hour and minute on the 24-hour clock; PM adds 12 except to 12, and 12 AM is 0. */
export function twelveHourClock(text: string): { hour: number; minute: number } | null {
  const match = /^\s*(\d{1,2}):(\d{2})\s*(AM|PM)\s*$/i.exec(text);
  if (!match) return null;
  const hour12 = Number(match[1]) % 12;
  return { hour: match[3].toUpperCase() === 'PM' ? hour12 + 12 : hour12, minute: Number(match[2]) };
}

export const DEFAULT_CLOSE_TIME = '2:00 PM';

/** True when now is past the school's closing time (two in the afternoon when unset) today. */
export function isPastClosing(closeTime: string | null | undefined, now = new Date()): boolean {
  const clock = twelveHourClock(closeTime || DEFAULT_CLOSE_TIME) ?? twelveHourClock(DEFAULT_CLOSE_TIME)!;
  const closing = new Date(now);
  closing.setHours(clock.hour, clock.minute, 0, 0);
  return now.getTime() > closing.getTime();
}

export type DayAction = 'present' | 'absent' | 'leave';

/** The marks a day offers: none at weekends, with a record or outside the term; only leave ahead of today. */
export function dayActions(
  day: Date,
  hasRecord: boolean,
  term: TermDates | null | undefined,
  now = new Date(),
): DayAction[] {
  const weekday = day.getDay();
  if (weekday === 0 || weekday === 6 || hasRecord || !inTerm(day, term)) return [];
  return localDayKey(day) <= localDayKey(now) ? ['present', 'absent', 'leave'] : ['leave'];
}

/** The clock choice placed on the day, or null while a part is missing. */
export function atChoice(choice: ClockChoice, day: Date): Date | null {
  if (!choice.hour || !choice.minute || !choice.period) return null;
  const clock = twelveHourClock(`${choice.hour}:${choice.minute} ${choice.period}`);
  if (!clock) return null;
  const at = new Date(day);
  at.setHours(clock.hour, clock.minute, 0, 0);
  return at;
}

const missingPart = (choice: ClockChoice): 'hour' | 'minute' | 'period' | null =>
  !choice.hour ? 'hour' : !choice.minute ? 'minute' : !choice.period ? 'period' : null;

/** The checks of the Mark Present form, in order: the first failure's message, else the two times. */
export function checkMarkPresent(input: {
  day: Date;
  term: TermDates | null | undefined;
  timeIn: ClockChoice;
  timeOut: ClockChoice;
  showTimeOut: boolean;
}): { error: string } | { timein: string; timeout: string | null } {
  const { day, term, timeIn, timeOut, showTimeOut } = input;
  if (!inTerm(day, term)) return { error: 'Date must be in current term' };
  const inPart = missingPart(timeIn);
  if (inPart) return { error: `Invalid time in ${inPart}` };
  if (showTimeOut) {
    const outPart = missingPart(timeOut);
    if (outPart) return { error: `Invalid time out ${outPart}` };
  }
  const timein = atChoice(timeIn, day)!;
  const timeout = showTimeOut ? atChoice(timeOut, day) : null;
  if (timeout && timein.getTime() >= timeout.getTime()) return { error: 'Timeout must be greater than time in' };
  return { timein: timein.toISOString(), timeout: timeout ? timeout.toISOString() : null };
}
