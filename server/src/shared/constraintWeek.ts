/**
 * The school's week of periods for one education-system category, and what a new week does to the
 * class timetables built on the old one: rewritten at once, or a list of changes for the class
 * teacher to accept.
 */

export interface WeekEvent {
  event: string;
  type?: string;
  note?: string;
  subject?: { id: string };
  teacher?: { id: string };
  facility?: { id: string };
}

export interface WeekPeriod {
  number: number;
  name: string;
  timeStart: string;
  timeEnd: string;
  fixed: boolean;
  locked?: boolean;
  events: WeekEvent[];
}

export interface WeekDay {
  day: string;
  periods: WeekPeriod[];
}

/** A period's events as the caller sends them: ids for the subject, teacher and facility. */
export interface EventInput {
  event?: string | null;
  type?: string | null;
  note?: string | null;
  subject?: string | null;
  teacher?: string | null;
  facility?: string | null;
}

export interface PeriodInput {
  number?: number | null;
  name?: string | null;
  timeStart?: string | null;
  timeEnd?: string | null;
  fixed?: boolean | null;
  locked?: boolean | null;
  events?: Array<EventInput | null> | null;
}

export interface DayInput {
  day?: string | null;
  periods?: Array<PeriodInput | null> | null;
}

/** The kinds of change a class teacher is asked to accept. */
export type ChangeKind =
  | 'PERIOD_ADDED'
  | 'DAY_ADDED'
  | 'PERIOD_REMOVED'
  | 'DAY_REMOVED'
  | 'TIME_CHANGED'
  | 'BECAME_FIXED'
  | 'BECAME_FREE'
  | 'FIXED_EVENT_CHANGED';

export interface PendingConstraintChange {
  day: string;
  kind: ChangeKind;
  period: WeekPeriod | null;
  previousPeriod: WeekPeriod | null;
  lessonRemoved: boolean;
  lesson: WeekEvent[] | null;
  message: string;
}

const CLOCK = /^(\d{1,2}):(\d{2})(?::\d{2})?\s*(am|pm)?$/i;

/** Minutes after midnight of a clock text, or null. */
export function clockMinutes(text: string | null | undefined): number | null {
  const match = CLOCK.exec((text ?? '').trim());
  if (!match) return null;
  let hour = Number(match[1]);
  const marker = match[3]?.toUpperCase();
  if (marker === 'PM' && hour !== 12) hour += 12;
  if (marker === 'AM' && hour === 12) hour = 0;
  if (hour > 23 || Number(match[2]) > 59) return null;
  return hour * 60 + Number(match[2]);
}

const ref = (id: string | null | undefined) => (id ? { id: String(id) } : undefined);
const titleWord = (text: string) => text.charAt(0).toUpperCase() + text.slice(1).toLowerCase();

function normaliseEvent(input: EventInput): WeekEvent {
  const event: WeekEvent = { event: input.event ?? '' };
  if (input.type) event.type = input.type;
  if (input.note) event.note = input.note;
  const subject = ref(input.subject);
  const teacher = ref(input.teacher);
  const facility = ref(input.facility);
  if (subject) event.subject = subject;
  if (teacher) event.teacher = teacher;
  if (facility) event.facility = facility;
  return event;
}

/**
 * The week as it is stored: days upper-cased, periods numbered by position, free periods without
 * events. Throws a message naming the first period that lacks a time or ends before it starts.
 */
export function normaliseWeek(days: ReadonlyArray<DayInput | null>): WeekDay[] {
  return days
    .filter((day): day is DayInput => !!day)
    .map((day) => {
      const name = (day.day ?? '').toUpperCase();
      const periods = (day.periods ?? []).filter((p): p is PeriodInput => !!p);
      return {
        day: name,
        periods: periods.map((period, number) => {
          const where = `${titleWord(name)} period ${number + 1}`;
          const start = clockMinutes(period.timeStart);
          const end = clockMinutes(period.timeEnd);
          if (start === null || end === null) throw new WeekError(`${where} needs a start and an end time.`);
          if (end <= start) throw new WeekError(`${where} must end after it starts.`);
          const events = (period.events ?? []).filter((e): e is EventInput => !!e).map(normaliseEvent);
          const fixed = !!period.fixed && events.length > 0;
          const out: WeekPeriod = {
            number,
            name: period.name ?? '',
            timeStart: (period.timeStart ?? '').trim(),
            timeEnd: (period.timeEnd ?? '').trim(),
            fixed,
            events: fixed ? events : [],
          };
          if (period.locked) out.locked = true;
          return out;
        }),
      };
    });
}

/** A week the server refuses, with the reason for the administrator. */
export class WeekError extends Error {}

/** The lessons a class timetable holds in a period: its events unless the school fixed it. */
function lessonOf(period: WeekPeriod | undefined): WeekEvent[] {
  if (!period || period.fixed) return [];
  return (period.events ?? []).filter((event) => event.subject || event.event);
}

function daysOf(value: unknown): WeekDay[] {
  return Array.isArray(value) ? (value as WeekDay[]).filter((d) => d && typeof d.day === 'string') : [];
}

/**
 * A class timetable's week rebuilt on the school's new week: the new times and fixed periods, and
 * each lesson kept in its period unless that period is gone or has become fixed.
 */
export function rewriteTimetable(current: unknown, week: readonly WeekDay[]): WeekDay[] {
  const old = new Map(daysOf(current).map((day) => [day.day, day]));
  return week.map((day) => ({
    day: day.day,
    periods: day.periods.map((period, index) => {
      if (period.fixed) return structuredClone(period);
      return { ...structuredClone(period), events: structuredClone(lessonOf(old.get(day.day)?.periods?.[index])) };
    }),
  }));
}

const timeText = (period: WeekPeriod) => `${period.timeStart} – ${period.timeEnd}`;
const eventText = (period: WeekPeriod) =>
  period.events
    .map((e) => e.event)
    .filter(Boolean)
    .join(', ') || 'a school event';

/**
 * What changes for one class timetable when the school's week changes, period by period, each with a
 * message its class teacher can act on. Lessons lost are named in `lesson`.
 */
export function constraintChanges(current: unknown, week: readonly WeekDay[]): PendingConstraintChange[] {
  const oldDays = daysOf(current);
  const newDays = new Map(week.map((day) => [day.day, day]));
  const changes: PendingConstraintChange[] = [];
  const change = (c: Omit<PendingConstraintChange, 'lessonRemoved' | 'lesson'> & { lesson?: WeekEvent[] }) => {
    const lesson = c.lesson && c.lesson.length > 0 ? structuredClone(c.lesson) : null;
    changes.push({ ...c, lesson, lessonRemoved: lesson !== null });
  };

  for (const day of week) {
    const dayName = titleWord(day.day);
    const before = oldDays.find((d) => d.day === day.day);
    day.periods.forEach((period, index) => {
      const label = `${dayName} period ${index + 1}`;
      const previous = before?.periods?.[index];
      if (!before) {
        change({
          day: day.day,
          kind: 'DAY_ADDED',
          period,
          previousPeriod: null,
          message: `${dayName} is now a school day: ${label} runs ${timeText(period)}.`,
        });
        return;
      }
      if (!previous) {
        change({
          day: day.day,
          kind: 'PERIOD_ADDED',
          period,
          previousPeriod: null,
          message: `A new period was added: ${label}, ${timeText(period)}.`,
        });
        return;
      }
      const lesson = lessonOf(previous);
      if (period.fixed && !previous.fixed) {
        change({
          day: day.day,
          kind: 'BECAME_FIXED',
          period,
          previousPeriod: previous,
          lesson,
          message: `${label} is now ${eventText(period)} for the whole school${lesson.length ? '; the lesson there is removed' : ''}.`,
        });
      } else if (!period.fixed && previous.fixed) {
        change({
          day: day.day,
          kind: 'BECAME_FREE',
          period,
          previousPeriod: previous,
          message: `${label} is now free for your own lessons.`,
        });
      } else if (period.fixed && JSON.stringify(period.events) !== JSON.stringify(previous.events)) {
        change({
          day: day.day,
          kind: 'FIXED_EVENT_CHANGED',
          period,
          previousPeriod: previous,
          message: `${label} is now ${eventText(period)}.`,
        });
      }
      if (period.timeStart !== previous.timeStart || period.timeEnd !== previous.timeEnd) {
        change({
          day: day.day,
          kind: 'TIME_CHANGED',
          period,
          previousPeriod: previous,
          message: `${label} now runs ${timeText(period)} (it was ${timeText(previous)}).`,
        });
      }
    });
    (before?.periods ?? []).slice(day.periods.length).forEach((previous, offset) => {
      const lesson = lessonOf(previous);
      change({
        day: day.day,
        kind: 'PERIOD_REMOVED',
        period: null,
        previousPeriod: previous,
        lesson,
        message: `${dayName} period ${day.periods.length + offset + 1} was removed${lesson.length ? ' with the lesson in it' : ''}.`,
      });
    });
  }
  for (const before of oldDays) {
    if (newDays.has(before.day)) continue;
    const lesson = (before.periods ?? []).flatMap((p) => lessonOf(p));
    change({
      day: before.day,
      kind: 'DAY_REMOVED',
      period: null,
      previousPeriod: null,
      lesson,
      message: `${titleWord(before.day)} is no longer a school day${lesson.length ? '; its lessons are removed' : ''}.`,
    });
  }
  return changes;
}
