/** When lessons clash: two periods that meet, a teacher or facility taken elsewhere or outside their times. */
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { refOf } from '../../shared/records.js';
import { clockMinutes, type WeekEvent, type WeekPeriod } from '../../shared/constraintWeek.js';
import { type Data, TIMETABLES, live, liveRecord, weekOf } from './timetableRecords.js';

export interface Slot {
  day: string;
  number: number;
  start: number | null;
  end: number | null;
}

const slotOf = (day: string, period: WeekPeriod, index: number): Slot => ({
  day,
  number: typeof period.number === 'number' ? period.number : index,
  start: clockMinutes(period.timeStart),
  end: clockMinutes(period.timeEnd),
});

/** Two periods of one day meet: their times overlap, or without times on both, their numbers agree. */
export function meet(a: Slot, b: Slot): boolean {
  if (a.day !== b.day) return false;
  if (a.start !== null && a.end !== null && b.start !== null && b.end !== null)
    return a.start < b.end && b.start < a.end;
  return a.number === b.number;
}

export interface Lesson extends Slot {
  event: WeekEvent;
}

export function lessonsOf(week: unknown): Lesson[] {
  return weekOf(week).flatMap((day) =>
    (day.periods ?? []).flatMap((period, index) =>
      period.fixed ? [] : (period.events ?? []).map((event) => ({ ...slotOf(day.day, period, index), event })),
    ),
  );
}

/** The other class timetables that can hold a slot: every live one but this and the disapproved. */
export function otherTimetables(storage: Storage, schoolId: string, excludeId: string | null) {
  return live(storage, TIMETABLES, schoolId).filter(
    (record) => record.id !== excludeId && record.data.status !== 'DISAPPROVED',
  );
}

export interface Times {
  restricted: boolean;
  windows: Array<{ day: string; start: number; end: number }>;
}

const isTrue = (value: unknown) => value === true || value === 1 || value === '1' || value === 'true';

export function timesOf(restricted: unknown, windows: unknown): Times {
  const list = Array.isArray(windows) ? (windows as Array<Data | null>) : [];
  return {
    restricted: isTrue(restricted),
    windows: list.flatMap((w) =>
      w && typeof w.day === 'string' && typeof w.start === 'number' && typeof w.end === 'number' && w.start < w.end
        ? [{ day: w.day, start: w.start, end: w.end }]
        : [],
    ),
  };
}

/** Whether restricted times take a whole period; a period without times fits no window. */
export function allowed(times: Times, slot: Slot): boolean {
  if (!times.restricted) return true;
  if (slot.start === null || slot.end === null) return false;
  return times.windows.some((w) => w.day === slot.day && w.start <= slot.start! && w.end >= slot.end!);
}

export function availabilityOf(storage: Storage, schoolId: string, teacherId: string): StoredRecord | null {
  return (
    live(storage, 'teacher_availability', schoolId).find(
      (record) => (refOf(record.data, 'teacher') ?? refId(record.data.teacher_id)) === teacherId,
    ) ?? null
  );
}

export const teacherTimes = (record: StoredRecord | null): Times =>
  timesOf(record?.data.timesRestricted, record?.data.timesWindows);

export const facilityTimes = (record: StoredRecord | null): Times =>
  timesOf(record?.data.lessonRestricted, record?.data.lessonWindows);

/** The slots of a week whose lessons clash: a teacher or facility taken elsewhere, or outside their times. */
export function clashesOf(storage: Storage, schoolId: string, timetableId: string, week: unknown) {
  const others = otherTimetables(storage, schoolId, timetableId).flatMap((record) =>
    lessonsOf(record.data.constraints),
  );
  const found: Array<{ teacher: string | null; day: string; period: number }> = [];
  const seen = new Set<string>();
  const add = (teacher: string | null, slot: Slot) => {
    const key = `${slot.day}:${slot.number}`;
    if (seen.has(key)) return;
    seen.add(key);
    found.push({ teacher, day: slot.day, period: slot.number });
  };
  for (const lesson of lessonsOf(week)) {
    const teacher = refId(lesson.event.teacher);
    const facility = refId(lesson.event.facility);
    if (teacher) {
      const outside = !allowed(teacherTimes(availabilityOf(storage, schoolId, teacher)), lesson);
      const taken = others.some((other) => refId(other.event.teacher) === teacher && meet(other, lesson));
      if (outside || taken) add(teacher, lesson);
    }
    if (facility) {
      const record = liveRecord(storage, 'facilities', schoolId, facility);
      const closed = !allowed(facilityTimes(record), lesson);
      const booked = others.some((other) => refId(other.event.facility) === facility && meet(other, lesson));
      if (closed || booked) add(teacher, lesson);
    }
  }
  return found;
}
