/** The week a class teacher sends, read into lessons on the stored week. */
import { refId } from '../../sync/projection.js';
import { type WeekDay, type WeekEvent, type WeekPeriod } from '../../shared/constraintWeek.js';
import { type Data, sameText, weekOf } from './timetableRecords.js';

interface EventInput {
  event?: unknown;
  type?: unknown;
  note?: unknown;
  subject?: unknown;
  teacher?: unknown;
  facility?: unknown;
}

function lessonFrom(input: EventInput | null | undefined): WeekEvent | null {
  if (!input || typeof input !== 'object') return null;
  const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');
  const lesson: WeekEvent = { event: text(input.event) };
  if (text(input.type)) lesson.type = text(input.type);
  if (text(input.note)) lesson.note = text(input.note);
  for (const field of ['subject', 'teacher', 'facility'] as const) {
    const id = refId(input[field]);
    if (id) lesson[field] = { id };
  }
  return lesson.event || lesson.subject ? lesson : null;
}

/** A week sent as a list or as JSON text; anything else is no week. */
export function parsedWeek(sent: unknown): unknown {
  if (typeof sent !== 'string') return sent;
  try {
    return JSON.parse(sent);
  } catch {
    return [];
  }
}

/**
 * The lessons of a sent week placed on the stored week: the school's days, periods, times and fixed
 * periods stay as stored, so a class teacher sets only what is taught in each free period. Sent days
 * and periods the stored week lacks are ignored. The input may be JSON text (a queued local row).
 */
export function lessonsOnWeek(storedWeek: unknown, sent: unknown): WeekDay[] {
  const parsed = parsedWeek(sent);
  const sentDays = Array.isArray(parsed) ? (parsed as Array<{ day?: unknown; periods?: unknown } | null>) : [];
  return weekOf(storedWeek).map((day) => {
    const sentDay = sentDays.find((d) => d && sameText(d.day, day.day));
    const sentPeriods = Array.isArray(sentDay?.periods) ? (sentDay.periods as Array<Data | null>) : [];
    return {
      day: day.day,
      periods: (day.periods ?? []).map((period, index): WeekPeriod => {
        if (period.fixed) return structuredClone(period);
        const number = typeof period.number === 'number' ? period.number : index;
        const sentPeriod = sentPeriods.find((p) => p && p.number === number) ?? sentPeriods[index] ?? null;
        const events = Array.isArray(sentPeriod?.events) ? (sentPeriod.events as EventInput[]) : [];
        return { ...structuredClone(period), events: events.map(lessonFrom).filter((e): e is WeekEvent => !!e) };
      }),
    };
  });
}
