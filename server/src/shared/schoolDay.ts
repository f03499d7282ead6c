/**
 * The school's calendar as lessons see it: what "now" is (a test may hold the clock), the date and
 * weekday in the school's time zone, the term a date falls in, holidays, and the lessons the approved
 * class timetables put on a weekday.
 */
import type { Services } from '../graphql/context.js';
import type { Storage, StoredRecord } from '../storage/db.js';
import { refId } from '../sync/projection.js';
import { refOf } from '../sync/references.js';
import { STORES } from '../sync/stores.js';
import { clockMinutes, type WeekDay } from './constraintWeek.js';

export const DEFAULT_SCHOOL_TIME_ZONE = 'Africa/Lagos';
export const WEEKDAYS = ['MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY'] as const;
const ALL_DAYS = ['SUNDAY', 'MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY', 'SATURDAY'];
const DAY_KEY = /^(\d{4})-(\d{2})-(\d{2})$/;

const TIMETABLES = STORES.get('timetables')?.collection ?? 'timetables';

/** The server's "now": the test clock when one is set, else the real time. */
export function schoolNow(services: Services): number {
  return services.testControls?.faults.clockMs ?? Date.now();
}

/** Every live record of a collection of the school. */
export function live(storage: Storage, collection: string, schoolId: string): StoredRecord[] {
  // All of them: the figures worked out from these read the whole collection, and a large school's
  // year of registers is far past any cap, which left its latest marks out of a class's attendance.
  return storage.listLive({ collection, schoolId, where: [], offset: 0, limit: ALL_ROWS }).items;
}

/** SQLite reads a negative LIMIT as no limit. */
const ALL_ROWS = -1;

export function liveRecord(storage: Storage, collection: string, schoolId: string, id: string | null) {
  const record = id ? storage.getRecord(collection, id) : null;
  return record && !record.deleted && record.schoolId === schoolId ? record : null;
}

export function schoolTimeZone(storage: Storage, schoolId: string): string {
  const zone = storage.getRecord('schools', schoolId)?.data.timezone;
  if (typeof zone === 'string' && zone) {
    try {
      new Intl.DateTimeFormat('en', { timeZone: zone });
      return zone;
    } catch {
      // A zone this clock does not know reads as the default rather than failing every lesson.
    }
  }
  return DEFAULT_SCHOOL_TIME_ZONE;
}

export interface LocalMoment {
  /** Year-month-day in the zone. */
  dateKey: string;
  /** Upper-case weekday name in the zone. */
  day: string;
  /** Minutes since the zone's midnight. */
  minutes: number;
}

export function localMoment(ms: number, timeZone: string): LocalMoment {
  const parts = Object.fromEntries(
    new Intl.DateTimeFormat('en-GB', {
      timeZone,
      year: 'numeric',
      month: '2-digit',
      day: '2-digit',
      hour: '2-digit',
      minute: '2-digit',
      hourCycle: 'h23',
    })
      .formatToParts(new Date(ms))
      .map((p) => [p.type, p.value]),
  );
  const dateKey = `${parts.year}-${parts.month}-${parts.day}`;
  return { dateKey, day: weekdayOfKey(dateKey), minutes: Number(parts.hour) * 60 + Number(parts.minute) };
}

/** The instant of a clock time (minutes after midnight) on a day, in the school's zone. */
export function localInstant(dateKey: string, minutes: number, timeZone: string): number {
  const utcMidnight = Date.parse(`${dateKey}T00:00:00.000Z`);
  const seen = localMoment(utcMidnight, timeZone);
  const offset = seen.dateKey === dateKey ? seen.minutes : seen.minutes - 1440;
  return utcMidnight + (minutes - offset) * 60_000;
}

export function weekdayOfKey(dateKey: string): string {
  return ALL_DAYS[new Date(`${dateKey}T00:00:00.000Z`).getUTCDay()];
}

export const isWeekday = (day: string) => (WEEKDAYS as readonly string[]).includes(day);

/** The UTC day key of a date the page sends as a day's UTC midnight; null when it is no date. */
export function utcDayKeyOf(value: unknown): string | null {
  if (typeof value !== 'string' || !value) return null;
  const ms = Date.parse(value);
  return Number.isNaN(ms) ? null : new Date(ms).toISOString().slice(0, 10);
}

export const midnightOf = (dateKey: string) => `${dateKey}T00:00:00.000Z`;

/** A stored date as a day key in the school's zone: a bare day key as it is, a moment by its local date. */
function dayKeyIn(value: unknown, timeZone: string): string | null {
  if (typeof value !== 'string' || !value) return null;
  if (DAY_KEY.test(value)) return value;
  const ms = Date.parse(value);
  return Number.isNaN(ms) ? null : localMoment(ms, timeZone).dateKey;
}

/** The school's term whose dates hold the day. */
export function termOfDay(storage: Storage, schoolId: string, dateKey: string): StoredRecord | null {
  return (
    live(storage, 'terms', schoolId).find((term) => {
      const start = typeof term.data.start === 'string' ? term.data.start.slice(0, 10) : null;
      const end = typeof term.data.end === 'string' ? term.data.end.slice(0, 10) : null;
      return !!start && !!end && start <= dateKey && dateKey <= end;
    }) ?? null
  );
}

/** The term the school's active session points at. */
export function currentTerm(storage: Storage, schoolId: string): StoredRecord | null {
  const sessionId = refOf(storage.getRecord('schools', schoolId)?.data ?? {}, 'session');
  const session = liveRecord(storage, 'sessions', schoolId, sessionId);
  const termIds = Array.isArray(session?.data.termIds) ? (session.data.termIds as unknown[]) : [];
  const index = typeof session?.data.currentTerm === 'number' ? session.data.currentTerm : 0;
  return liveRecord(storage, 'terms', schoolId, refId(termIds[index]));
}

/** The term an operation names, else the current one; another school's or a missing term is none. */
export function termOrCurrent(storage: Storage, schoolId: string, termId: unknown): StoredRecord | null {
  return typeof termId === 'string' && termId
    ? liveRecord(storage, 'terms', schoolId, termId)
    : currentTerm(storage, schoolId);
}

/** The first HOLIDAY event that covers the day (an event without an end covers its start day). */
export function holidayOn(storage: Storage, schoolId: string, dateKey: string): StoredRecord | null {
  const zone = schoolTimeZone(storage, schoolId);
  return (
    live(storage, 'events', schoolId).find((event) => {
      if (event.data.type !== 'HOLIDAY') return false;
      const start = dayKeyIn(event.data.startDate, zone);
      const end = dayKeyIn(event.data.endDate, zone) ?? start;
      return !!start && !!end && start <= dateKey && dateKey <= end;
    }) ?? null
  );
}

export interface SchoolDay {
  date: string;
  day: string;
  isSchoolDay: boolean;
  reason: 'WEEKEND' | 'HOLIDAY' | 'OUTSIDE_TERM' | null;
  label: string | null;
}

export function schoolDayOf(storage: Storage, schoolId: string, dateKey: string): SchoolDay {
  const day = weekdayOfKey(dateKey);
  const closed = (reason: SchoolDay['reason'], label: string | null = null): SchoolDay => ({
    date: midnightOf(dateKey),
    day,
    isSchoolDay: false,
    reason,
    label,
  });
  if (!isWeekday(day)) return closed('WEEKEND');
  const holiday = holidayOn(storage, schoolId, dateKey);
  if (holiday) return closed('HOLIDAY', typeof holiday.data.title === 'string' ? holiday.data.title : null);
  if (!termOfDay(storage, schoolId, dateKey)) return closed('OUTSIDE_TERM');
  return { date: midnightOf(dateKey), day, isSchoolDay: true, reason: null, label: null };
}

/** One lesson of an approved class timetable. */
export interface Lesson {
  timetableId: string;
  classSectionId: string;
  teacherId: string;
  subjectId: string | null;
  facilityId: string | null;
  event: string | null;
  day: string;
  period: number;
  timeStart: string | null;
  timeEnd: string | null;
}

const weekOf = (value: unknown): WeekDay[] =>
  Array.isArray(value) ? (value as WeekDay[]).filter((d) => d && typeof d.day === 'string') : [];

/** Every lesson with a teacher on the school's approved class timetables, optionally of one weekday. */
export function approvedLessons(storage: Storage, schoolId: string, onlyDay?: string): Lesson[] {
  const lessons: Lesson[] = [];
  for (const timetable of live(storage, TIMETABLES, schoolId)) {
    if (timetable.data.status !== 'APPROVED') continue;
    const classSectionId = refOf(timetable.data, 'class');
    if (!classSectionId) continue;
    for (const day of weekOf(timetable.data.constraints)) {
      const dayName = day.day.toUpperCase();
      if (!isWeekday(dayName) || (onlyDay && dayName !== onlyDay)) continue;
      for (const period of day.periods ?? []) {
        if (period.fixed || typeof period.number !== 'number') continue;
        for (const event of period.events ?? []) {
          const teacherId = refId(event.teacher);
          if (!teacherId) continue;
          lessons.push({
            timetableId: timetable.id,
            classSectionId,
            teacherId,
            subjectId: refId(event.subject),
            facilityId: refId(event.facility),
            event: event.event || null,
            day: dayName,
            period: period.number,
            timeStart: period.timeStart ?? null,
            timeEnd: period.timeEnd ?? null,
          });
        }
      }
    }
  }
  return lessons;
}

/** A lesson's length in hours (two decimals); 0 when its times do not parse or run backwards. */
export function lessonHours(timeStart: string | null, timeEnd: string | null): number {
  const start = clockMinutes(timeStart);
  const end = clockMinutes(timeEnd);
  return start !== null && end !== null && end > start ? (end - start) / 60 : 0;
}

export const round2 = (value: number) => Math.round(value * 100) / 100;
