import isEqual from 'lodash/isEqual';
import { titleCase } from '@/core/format/textCase';
import type { ClockChoice } from '@/core/ui/widgets/TimeSelect';
import { idOf } from './availability';
import type { PeriodEvent, TimetableDay, TimetablePeriod } from './week';

/** One category's week as the editor keeps it in its working and saved lists. */
export interface CategoryWeek {
  category: string;
  constraints: TimetableDay[];
  createdAt?: string;
  updatedAt?: string;
}

const EDIT_DAYS = ['MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY'];

/** The week a category without stored periods starts from: assembly, then one free period, each day. */
export const DEFAULT_FIXED_WEEK: readonly TimetableDay[] = Object.freeze(
  EDIT_DAYS.map((day) => ({
    day,
    periods: [
      {
        events: [{ event: 'assembly' }],
        name: 'fixed period',
        timeStart: '08:00 AM',
        timeEnd: '08:30 AM',
        fixed: true,
      },
      { events: [{ event: '' }], name: '', timeStart: '08:30 AM', timeEnd: '09:00 AM' },
    ],
  })),
);

/** A fresh copy of the default week, safe to edit. */
export const defaultFixedWeek = (): TimetableDay[] => structuredClone(DEFAULT_FIXED_WEEK) as TimetableDay[];

export const END_BEFORE_START = 'End time must be greater than start time';
export const PREVIOUS_END_MISSING = 'Set the time for the previous period first';
export const LAST_PERIOD = 'Cannot delete the last period of the day';

/** The picker's three parts of an editor time text; the empty text reads as 01:00 AM. */
export function clockChoiceOf(text: string | null | undefined): ClockChoice {
  if (!text) return { hour: '01', minute: '00', period: 'AM' };
  const [hour = '', rest = ''] = text.split(':');
  const [minute = '', period = ''] = rest.split(' ');
  return { hour, minute, period };
}

/** The editor's time text of a picker choice: "08:30 AM". */
export const clockChoiceText = ({ hour, minute, period }: ClockChoice): string => `${hour}:${minute} ${period}`;

/** Minutes of an editor time text; a text without "AM" counts as an afternoon time. */
export function editorMinutes(text: string): number {
  const [hour = '0', rest = '0'] = text.split(':');
  const minute = Number.parseInt(rest, 10) || 0;
  const afternoon = text.includes('PM') || !text.includes('AM');
  return ((Number.parseInt(hour, 10) || 0) % 12) * 60 + minute + (afternoon ? 720 : 0);
}

/** One hour later on the twelve-hour clock: 11:30 AM gives 12:30 PM, 12:30 PM gives 01:30 PM. */
export function plusOneHour(text: string): string {
  const { hour, minute, period } = clockChoiceOf(text);
  let next = (Number.parseInt(hour, 10) || 0) + 1;
  let marker = period || 'AM';
  if (next === 12) marker = marker === 'AM' ? 'PM' : 'AM';
  if (next > 12) next -= 12;
  return `${String(next).padStart(2, '0')}:${minute} ${marker}`;
}

/** The times a picker applies: an end not after the start becomes the start plus one hour, with the reason. */
export function checkedTimes(
  timeStart: string,
  timeEnd: string,
): { timeStart: string; timeEnd: string; error?: string } {
  if (editorMinutes(timeEnd) > editorMinutes(timeStart)) return { timeStart, timeEnd };
  return { timeStart, timeEnd: plusOneHour(timeStart), error: END_BEFORE_START };
}

const withName = (period: TimetablePeriod, index: number): TimetablePeriod =>
  period.name ? period : { ...period, name: `period ${index}` };

/**
 * Sets one period's times and re-times every later period of that day: each starts where the one before
 * ends and lasts an hour. Gives the new week and the reason when the end had to be corrected.
 */
export function setPeriodTime(
  week: readonly TimetableDay[],
  dayIndex: number,
  periodIndex: number,
  start: string,
  end: string,
): { week: TimetableDay[]; error?: string } {
  const times = checkedTimes(start, end);
  const next = structuredClone(week) as TimetableDay[];
  const periods = next[dayIndex]?.periods;
  if (!periods?.[periodIndex]) return { week: next, error: times.error };
  periods[periodIndex] = withName(
    { ...periods[periodIndex], timeStart: times.timeStart, timeEnd: times.timeEnd, number: periodIndex },
    periodIndex,
  );
  for (let i = periodIndex + 1; i < periods.length; i += 1) {
    const timeStart = periods[i - 1].timeEnd ?? '';
    periods[i] = withName({ ...periods[i], timeStart, timeEnd: plusOneHour(timeStart) }, i);
  }
  return { week: next, error: times.error };
}

/** Whether a period's time may be opened: the first always, a later one once the one before has an end. */
export const canOpenTime = (day: TimetableDay | undefined, periodIndex: number): boolean =>
  periodIndex === 0 || !!day?.periods[periodIndex - 1]?.timeEnd;

/** Removes a period; the next one takes over its times so the day keeps no gap. A day's only period stays. */
export function deletePeriod(
  week: readonly TimetableDay[],
  dayIndex: number,
  periodIndex: number,
): { week: TimetableDay[]; error?: string } {
  const next = structuredClone(week) as TimetableDay[];
  const periods = next[dayIndex]?.periods ?? [];
  if (periods.length <= 1) return { week: next, error: LAST_PERIOD };
  const [removed] = periods.splice(periodIndex, 1);
  const successor = periods[periodIndex];
  if (successor) {
    successor.timeStart = removed.timeStart ?? '';
    successor.timeEnd = removed.timeEnd ?? '';
  }
  return { week: next };
}

const newPeriod = (timeStart: string): TimetablePeriod => ({
  events: [{ event: '' }],
  name: '',
  timeStart,
  timeEnd: '',
});

/** Appends a free period to one day, starting where the day's last period ends. */
export function addPeriod(week: readonly TimetableDay[], dayIndex: number): TimetableDay[] {
  const next = structuredClone(week) as TimetableDay[];
  const day = next[dayIndex];
  if (!day) return next;
  day.periods.push(newPeriod(day.periods.at(-1)?.timeEnd ?? ''));
  return next;
}

/**
 * Appends a free period to every day. Each starts at the end of that day's period at the position of the
 * longest day's last period, so days line up; a shorter day gets no start.
 */
export function addPeriodToAll(week: readonly TimetableDay[]): TimetableDay[] {
  const longest = Math.max(0, ...week.map((day) => day.periods.length));
  return (structuredClone(week) as TimetableDay[]).map((day) => ({
    ...day,
    periods: [...day.periods, newPeriod(day.periods[longest - 1]?.timeEnd ?? '')],
  }));
}

/** The label of a period's events: one event's text, or each event's first three letters joined by "/". */
export function eventLabel(period: TimetablePeriod): string {
  const events = period.events ?? [];
  if (events.length === 1) return titleCase(events[0].event ?? '');
  return events.map((event) => titleCase((event.event ?? '').slice(0, 3))).join('/');
}

/** The heading of a period in the editor; numbering counts from 0 as the period numbers do. */
export function periodTitle(period: TimetablePeriod, index: number): string {
  if (period.fixed) return 'Fixed Period';
  if (period.name) return titleCase(period.name);
  return `Period ${index}`;
}

/** A period event as the server takes it: ids for subject, teacher and facility, empty fields left out. */
function serialiseEvent(event: PeriodEvent): PeriodEvent {
  const out: PeriodEvent = { event: event.event ?? '' };
  if (event.note) out.note = event.note;
  for (const field of ['facility', 'subject', 'teacher'] as const) {
    const id = idOf(event[field]);
    if (id) out[field] = id;
  }
  return out;
}

/**
 * A week as it is sent and compared. A period whose first event names something (a text or a subject)
 * is fixed for every class; otherwise it is a free period that class teachers fill in.
 */
export function serialiseWeek(week: readonly TimetableDay[]): TimetableDay[] {
  return week.map((day) => ({
    day: (day.day ?? '').toUpperCase(),
    periods: (day.periods ?? []).map((period, number) => {
      const first = period.events?.[0];
      const fixed = !!(first && (first.event || idOf(first.subject)));
      const out: TimetablePeriod = {
        name: period.name ?? '',
        number,
        timeStart: period.timeStart ?? undefined,
        timeEnd: period.timeEnd ?? undefined,
        fixed,
        events: fixed ? (period.events ?? []).map(serialiseEvent) : [],
      };
      if (period.locked) out.locked = period.locked;
      return out;
    }),
  }));
}

/** Drops null and undefined fields all the way down, objects left empty and null list items. */
export function stripNulls(value: unknown): unknown {
  if (Array.isArray(value)) return value.filter((item) => item != null).map(stripNulls);
  if (value && typeof value === 'object') {
    const out: Record<string, unknown> = {};
    for (const [key, field] of Object.entries(value)) {
      if (field == null) continue;
      const cleaned = stripNulls(field);
      if (cleaned && typeof cleaned === 'object' && !Array.isArray(cleaned) && Object.keys(cleaned).length === 0) {
        continue;
      }
      out[key] = cleaned;
    }
    return out;
  }
  return value;
}

/**
 * Whether an edited week is the one last saved from this computer: both serialised and stripped of nulls,
 * compared day by day. No saved week means it has changed.
 */
export function weekUnchanged(
  edited: readonly TimetableDay[],
  saved: readonly TimetableDay[] | null | undefined,
): boolean {
  if (!saved) return false;
  const a = stripNulls(serialiseWeek(edited)) as TimetableDay[];
  const b = stripNulls(serialiseWeek(saved)) as TimetableDay[];
  return a.length === b.length && a.every((day, index) => isEqual(day, b[index]));
}

/** The first period, day by day, without a start or an end: its day and its position counting from 1. */
export function firstPeriodWithoutTime(week: readonly TimetableDay[]): { day: string; position: number } | null {
  for (const day of week) {
    const index = (day.periods ?? []).findIndex((period) => !period.timeStart || !period.timeEnd);
    if (index >= 0) return { day: day.day, position: index + 1 };
  }
  return null;
}

/** Why a week cannot be saved yet, or null; with a category the message names it, as "Save All" does. */
export function missingTimeMessage(week: readonly TimetableDay[], category?: string): string | null {
  const missing = firstPeriodWithoutTime(week);
  if (!missing) return null;
  const text = `Please fill in the time for ${titleCase(missing.day)} Period ${missing.position}`;
  return category === undefined ? text : `${text} of ${category} category constraints`;
}

/** The working list with one category's week put in place (or appended). */
export function withCategoryWeek(
  list: readonly CategoryWeek[],
  category: string,
  constraints: TimetableDay[],
): CategoryWeek[] {
  const found = list.some((entry) => entry.category === category);
  if (!found) return [...list, { category, constraints }];
  return list.map((entry) => (entry.category === category ? { ...entry, constraints } : entry));
}

/** One category's week from a list, or the default week. */
export function categoryWeek(list: readonly CategoryWeek[] | null | undefined, category: string): TimetableDay[] {
  const entry = list?.find((item) => item.category === category);
  return entry && Array.isArray(entry.constraints) && entry.constraints.length > 0
    ? (structuredClone(entry.constraints) as TimetableDay[])
    : defaultFixedWeek();
}
