/**
 * A timetable as the administrator's review shows it: its class with level, status and class
 * teacher, and the fixed schedule entries and facility bookings approval would write. The entry
 * built here is the same one approval copies, so the preview and the write cannot drift apart.
 */
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { STORES } from '../../sync/stores.js';
import { refOf } from '../../shared/records.js';
import { liveRecord, classOf, levelIndexOf } from './timetableRecords.js';
import { named, answer } from './timetableAnswer.js';
import { type Lesson, lessonsOf } from './timetableClashes.js';

export type Data = Record<string, unknown>;

const collectionOf = (store: string) => STORES.get(store)?.collection ?? store;
export const TIMETABLES = collectionOf('timetables');
export const AVAILABILITY = collectionOf('teacher_availability');
export const FACILITIES = collectionOf('facilities');
export const SECTIONS = 'class_sections';

export function person(storage: Storage, schoolId: string, id: string | null, collection = 'teachers') {
  if (!id) return null;
  const record = liveRecord(storage, collection, schoolId, id);
  return {
    id,
    firstName: (record?.data.firstName as string | undefined) ?? null,
    lastName: (record?.data.lastName as string | undefined) ?? null,
    email: (record?.data.email as string | undefined) ?? null,
  };
}

export function entryOf(timetable: StoredRecord, lesson: Lesson, forFacility: boolean): Data {
  const entry: Data = {
    scheduledBy: 'timetable',
    day: lesson.day,
    period: lesson.number,
    timeStart: null,
    timeEnd: null,
    event: lesson.event.event ?? '',
    type: lesson.event.type ?? 'lecture',
    note: lesson.event.note ?? null,
    subject: lesson.event.subject ? { id: refId(lesson.event.subject) } : null,
    class: { id: refOf(timetable.data, 'class') },
    sourceTimetable: { id: timetable.id },
  };
  const period = periodOf(timetable, lesson);
  entry.timeStart = period?.timeStart ?? null;
  entry.timeEnd = period?.timeEnd ?? null;
  if (!forFacility) entry.facility = lesson.event.facility ? { id: refId(lesson.event.facility) } : null;
  return entry;
}

export function periodOf(timetable: StoredRecord, lesson: Lesson) {
  const days = Array.isArray(timetable.data.constraints)
    ? (timetable.data.constraints as Array<{ day: string; periods?: Array<Data> }>)
    : [];
  const day = days.find((d) => d.day === lesson.day);
  return (day?.periods ?? []).find(
    (p, index) => (typeof p.number === 'number' ? p.number : index) === lesson.number,
  ) as { timeStart?: string; timeEnd?: string } | undefined;
}

const entryId = (timetable: StoredRecord, lesson: Lesson) => `${timetable.id}:${lesson.day}:${lesson.number}`;

/** What approval would write, per teacher and per facility. */
function changesOf(storage: Storage, schoolId: string, timetable: StoredRecord) {
  const teachers = new Map<string, Data[]>();
  const facilities = new Map<string, Data[]>();
  for (const lesson of lessonsOf(timetable.data.constraints)) {
    const teacher = refId(lesson.event.teacher);
    const facility = refId(lesson.event.facility);
    const shown = (forFacility: boolean) => ({
      id: entryId(timetable, lesson),
      ...entryOf(timetable, lesson, forFacility),
    });
    if (teacher) teachers.set(teacher, [...(teachers.get(teacher) ?? []), shown(false)]);
    if (facility) facilities.set(facility, [...(facilities.get(facility) ?? []), shown(true)]);
  }
  return {
    teacherScheduleChanges: [...teachers].map(([id, fixedSchedules]) => ({
      id,
      teacher: person(storage, schoolId, id),
      fixedSchedules,
    })),
    facilityBookingChanges: [...facilities].map(([id, fixedBookings]) => ({
      id,
      facility: named(storage, schoolId, FACILITIES, id, ['name']),
      fixedBookings,
    })),
  };
}

/** A timetable as the review list answers it: its class with level, status and class teacher, and its changes. */
export function reviewAnswer(storage: Storage, schoolId: string, timetable: StoredRecord) {
  const base = answer(storage, schoolId, timetable);
  const section = liveRecord(storage, SECTIONS, schoolId, refOf(timetable.data, 'class'));
  const klass = section ? classOf(storage, schoolId, section) : null;
  const level = levelIndexOf(storage, schoolId, klass);
  const school = storage.getRecord('schools', schoolId);
  return {
    ...base,
    school: { id: schoolId, name: (school?.data.name as string | undefined) ?? null },
    class: section
      ? {
          id: section.id,
          section: section.data.section ?? null,
          department: section.data.department ?? null,
          classTeacher: person(storage, schoolId, refOf(section.data, 'classTeacher')),
          class: klass
            ? {
                id: klass.id,
                name: klass.data.name ?? null,
                class: level,
                classNum: typeof klass.data.classNum === 'number' ? klass.data.classNum : null,
                status: klass.data.status ?? null,
              }
            : null,
        }
      : null,
    ...changesOf(storage, schoolId, timetable),
  };
}

export const statusOf = (record: StoredRecord) => (record.data.status as string | undefined) ?? 'PENDING';
export const syncStatusOf = (record: StoredRecord) => (record.data.syncStatus as string | undefined) ?? 'SYNCED';
