/**
 * The calendar's days: an event's span as day keys, the month grid and the events that meet a range.
 * Everything works on "YYYY-MM-DD" keys of UTC days, which compare as text, so the grid and the PDFs
 * show the same days whatever the computer's time zone.
 */
import { DAY_MS } from '@qen/contract';
import { addUtcDays, toUtcDayKey } from '@/core/format/utcDay';
import type { SchoolEvent } from '@/features/events';

export interface EventSpan {
  start: string;
  end: string;
  /** Days covered, counting both ends. */
  days: number;
  /** The start as milliseconds, for ordering. */
  startTime: number;
}

// The grid asks for the same events' spans once per week row and per day cell; reading each
// event's dates once keeps a month over thousands of events quick.
const spans = new WeakMap<SchoolEvent, EventSpan | null>();

const keyTime = (key: string) => Date.parse(`${key}T00:00:00.000Z`);

/**
 * The days an event covers: from its start day to its end day, or only the start day when the end is
 * missing or earlier. Null when the start date cannot be read: such an event is never shown.
 */
export function eventSpan(event: SchoolEvent): EventSpan | null {
  const known = spans.get(event);
  if (known !== undefined) return known;
  const start = toUtcDayKey(event.startDate);
  let span: EventSpan | null = null;
  if (start) {
    const endKey = toUtcDayKey(event.endDate ?? null);
    const end = endKey && endKey > start ? endKey : start;
    span = { start, end, days: Math.round((keyTime(end) - keyTime(start)) / DAY_MS) + 1, startTime: keyTime(start) };
  }
  spans.set(event, span);
  return span;
}

/**
 * The events whose span meets [from, to], by start date and then title. The order is what the day
 * view, the week rows and the exports all list.
 */
export function overlapping(events: readonly SchoolEvent[], from: string, to: string): SchoolEvent[] {
  const met: Array<{ event: SchoolEvent; time: number }> = [];
  for (const event of events) {
    const span = eventSpan(event);
    if (!span || span.start > to || span.end < from) continue;
    met.push({ event, time: Date.parse(event.startDate) });
  }
  met.sort((a, b) => a.time - b.time || a.event.title.localeCompare(b.event.title));
  return met.map((m) => m.event);
}

const twoDigits = (n: number) => String(n).padStart(2, '0');

/** The first and last day keys of a month (0-based month). */
export function monthBounds(year: number, month: number): { first: string; last: string } {
  const first = `${year}-${twoDigits(month + 1)}-01`;
  const last = toUtcDayKey(Date.UTC(year, month + 1, 0));
  return { first, last };
}

/**
 * The month as rows of seven day keys, Monday to Sunday: from the Monday on or before the 1st, a
 * row more while the row's Monday is not after the last day, so four to six rows.
 */
export function monthGrid(year: number, month: number): string[][] {
  const { first, last } = monthBounds(year, month);
  const offset = (new Date(Date.UTC(year, month, 1)).getUTCDay() + 6) % 7;
  let monday = addUtcDays(first, -offset);
  const rows: string[][] = [];
  while (monday <= last) {
    rows.push(Array.from({ length: 7 }, (_, i) => addUtcDays(monday, i)));
    monday = addUtcDays(monday, 7);
  }
  return rows;
}

export interface ShownMonth {
  year: number;
  /** 0-based. */
  month: number;
}

/** The month of today's UTC date. */
export function currentMonth(now = new Date()): ShownMonth {
  return { year: now.getUTCFullYear(), month: now.getUTCMonth() };
}

/** The month n months after the given one. */
export function addMonths({ year, month }: ShownMonth, n: number): ShownMonth {
  const index = year * 12 + month + n;
  return { year: Math.floor(index / 12), month: ((index % 12) + 12) % 12 };
}

/** "2026-03" for the month picker, and back; null for what is not a month. */
export const monthValue = ({ year, month }: ShownMonth) => `${year}-${twoDigits(month + 1)}`;
export function parseMonthValue(value: string): ShownMonth | null {
  const match = /^(\d{4})-(\d{2})$/.exec(value);
  if (!match) return null;
  const month = Number(match[2]) - 1;
  return month >= 0 && month < 12 ? { year: Number(match[1]), month } : null;
}

const MONTH_TITLE = new Intl.DateTimeFormat('en-GB', { month: 'long', year: 'numeric', timeZone: 'UTC' });
const DAY_LABEL = new Intl.DateTimeFormat('en-GB', {
  weekday: 'long',
  day: 'numeric',
  month: 'long',
  timeZone: 'UTC',
});
const DAY_HEADING = new Intl.DateTimeFormat('en-GB', {
  weekday: 'long',
  day: 'numeric',
  month: 'long',
  year: 'numeric',
  timeZone: 'UTC',
});

/** "March 2026". */
export const monthTitle = ({ year, month }: ShownMonth) => MONTH_TITLE.format(Date.UTC(year, month, 1));
/** "Thursday 5 March": a day cell's accessible name. */
export const dayLabel = (key: string) => DAY_LABEL.format(keyTime(key));
/** "Thursday 5 March 2026": the day view's heading. */
export const dayHeading = (key: string) => DAY_HEADING.format(keyTime(key));
/** The day of the month of a key. */
export const dayNumber = (key: string) => Number(key.slice(8, 10));
/** Whether a key is a Saturday or a Sunday. */
export const isWeekend = (key: string) => {
  const weekday = new Date(keyTime(key)).getUTCDay();
  return weekday === 0 || weekday === 6;
};

export const WEEKDAYS = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'] as const;

const OFF_TYPES = new Set(['HOLIDAY', 'BREAK']);

/** The days inside [from, to] that a holiday or break covers, over all events whatever the filters. */
export function offDays(events: readonly SchoolEvent[], from: string, to: string): Set<string> {
  const days = new Set<string>();
  for (const event of events) {
    if (!OFF_TYPES.has(event.type)) continue;
    const span = eventSpan(event);
    if (!span || span.start > to || span.end < from) continue;
    let day = span.start < from ? from : span.start;
    const last = span.end > to ? to : span.end;
    while (day && day <= last) {
      days.add(day);
      day = addUtcDays(day, 1);
    }
  }
  return days;
}
