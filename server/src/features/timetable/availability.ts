/**
 * When a teacher may be given lessons and when a facility may be booked for them. Only the
 * administrator sets them, and only the restricted flag and the windows: a teacher's fixed schedule
 * is written by timetable approval, never by these operations.
 */
import { GraphQLError } from 'graphql';
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import { addNotification, type FeedNotification } from '../../shared/feed.js';
import { announce } from '../../shared/liveFeed.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import type { PushRule } from '../../sync/pushRules.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { STORES } from '../../sync/stores.js';
import { refOf } from '../../shared/records.js';
import { live, liveRecord, classLabelOf } from './timetableRecords.js';
import { type Times, allowed, availabilityOf } from './timetableClashes.js';
import { clockMinutes } from '../../shared/constraintWeek.js';

export const availabilityTypeDefs = `
type AvailabilityWindow { day: String!, start: Int!, end: Int! }
type LessonOutsideTimes { timetable: ID, classLabel: String, subjectName: String, day: String!, period: Int, start: Int, end: Int }
"The answer carries no id of the availability record: the record itself reaches the page through the sync."
type TeacherAvailabilityTimes { teacher: ID!, restricted: Boolean!, windows: [AvailabilityWindow!]!, lessonsOutside: [LessonOutsideTimes!]! }
type FacilityAvailability { id: ID!, name: String, location: String, capacity: Int, status: String, restricted: Boolean!, windows: [AvailabilityWindow!]! }
input AvailabilityWindowInput { day: String!, start: Int!, end: Int! }
input SetTeacherAvailabilityInput { teacher: ID!, restricted: Boolean!, windows: [AvailabilityWindowInput!]! }
input SetFacilityAvailabilityInput { id: ID!, restricted: Boolean!, windows: [AvailabilityWindowInput!]! }
extend type Mutation {
  "Answers the teacher's lessons on approved timetables that the new times leave outside; their class teachers are told."
  setTeacherAvailability(input: SetTeacherAvailabilityInput!): TeacherAvailabilityTimes!
  setFacilityAvailability(input: SetFacilityAvailabilityInput!): FacilityAvailability!
}
`;

type Window = Times['windows'][number];

const WEEK = ['MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY'];
const MINUTES_IN_DAY = 24 * 60;
const collectionOf = (store: string) => STORES.get(store)?.collection ?? store;
const AVAILABILITY = collectionOf('teacher_availability');
const FACILITIES = collectionOf('facilities');

/**
 * The windows as stored: school days in week order, touching or overlapping stretches joined. A
 * window outside a school day or the clock is refused rather than dropped, so the caller learns that
 * what it sent is not what would be kept.
 */
export function normaliseWindows(windows: readonly Window[]): Window[] {
  for (const w of windows) {
    if (!WEEK.includes(w.day)) throw badInput(`${w.day} is not a school day.`);
    if (!Number.isInteger(w.start) || !Number.isInteger(w.end) || w.start < 0 || w.end > MINUTES_IN_DAY)
      throw badInput('A window runs in whole minutes of one day.');
    if (w.start >= w.end) throw badInput('A window must end after it starts.');
  }
  return WEEK.flatMap((day) => {
    const joined: Window[] = [];
    for (const w of windows.filter((x) => x.day === day).sort((a, b) => a.start - b.start)) {
      const last = joined[joined.length - 1];
      if (last && w.start <= last.end) last.end = Math.max(last.end, w.end);
      else joined.push({ day, start: w.start, end: w.end });
    }
    return joined;
  });
}

type Data = Record<string, unknown>;

/** The teacher's lessons on approved timetables that the times do not allow, in stored order. */
function lessonsOutside(storage: Storage, schoolId: string, record: StoredRecord | null, times: Times) {
  const entries = Array.isArray(record?.data.fixedSchedules) ? (record.data.fixedSchedules as Data[]) : [];
  return entries.flatMap((entry) => {
    const timetable = refId(entry.sourceTimetable);
    if (!entry || typeof entry.day !== 'string' || !timetable) return [];
    const slot = {
      day: entry.day,
      number: typeof entry.period === 'number' ? entry.period : 0,
      start: clockMinutes(entry.timeStart as string | undefined),
      end: clockMinutes(entry.timeEnd as string | undefined),
    };
    if (allowed(times, slot)) return [];
    const section = liveRecord(storage, 'class_sections', schoolId, refId(entry.class));
    const subject = liveRecord(storage, 'subjects', schoolId, refId(entry.subject));
    return [
      {
        timetable,
        section: section?.id ?? null,
        classLabel: classLabelOf(storage, schoolId, section),
        subjectName: (subject?.data.name as string | undefined) ?? ((entry.event as string) || null),
        day: slot.day,
        period: typeof entry.period === 'number' ? entry.period : null,
        start: slot.start !== null && slot.end !== null && slot.start < slot.end ? slot.start : null,
        end: slot.start !== null && slot.end !== null && slot.start < slot.end ? slot.end : null,
      },
    ];
  });
}

/** The teachers who lead a section, named on the section or naming it themselves. */
export function classTeachersOf(storage: Storage, schoolId: string, sectionId: string): string[] {
  const section = liveRecord(storage, 'class_sections', schoolId, sectionId);
  const ids = new Set<string>();
  const named = section ? refOf(section.data, 'classTeacher') : null;
  if (named) ids.add(named);
  for (const teacher of live(storage, 'teachers', schoolId)) {
    if (refOf(teacher.data, 'classSection') === sectionId) ids.add(teacher.id);
  }
  return [...ids];
}

function tellClassTeachers(
  storage: Storage,
  schoolId: string,
  teacherName: string,
  outside: ReturnType<typeof lessonsOutside>,
) {
  const bySection = new Map<string, number>();
  for (const lesson of outside) {
    if (lesson.section) bySection.set(lesson.section, (bySection.get(lesson.section) ?? 0) + 1);
  }
  for (const [sectionId, count] of bySection) {
    const label = outside.find((lesson) => lesson.section === sectionId)?.classLabel ?? 'your class';
    for (const recipientId of classTeachersOf(storage, schoolId, sectionId)) {
      const created: FeedNotification = addNotification(storage, {
        schoolId,
        recipientId,
        title: 'Lessons to move',
        message: `${count} lesson${count === 1 ? '' : 's'} of ${label} with ${teacherName} now fall${count === 1 ? 's' : ''} outside their available times. Move ${count === 1 ? 'it' : 'them'} before submitting the timetable again.`,
        type: 'ALERT',
        channel: 'IN_APP',
        entity: { model: 'ClassSection', id: sectionId },
      });
      announce(storage, recipientId, created);
    }
  }
}

function setTeacherAvailability(
  _: unknown,
  args: { input: { teacher: string; restricted: boolean; windows: Window[] } },
  ctx: Context,
) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const teacher = liveRecord(storage, 'teachers', schoolId, args.input.teacher);
  if (!teacher) throw notFound('No teacher of your school has that id.');
  const windows = normaliseWindows(args.input.windows);
  const times: Times = { restricted: args.input.restricted, windows };
  return storage.transaction(() => {
    const existing = availabilityOf(storage, schoolId, teacher.id);
    const saved = saveDocument(ctx.services, {
      collection: AVAILABILITY,
      schoolId,
      id: existing?.id,
      data: existing
        ? { ...existing.data, timesRestricted: times.restricted, timesWindows: windows }
        : {
            schoolId,
            school: { id: schoolId },
            teacher: { id: teacher.id },
            teacherId: teacher.id,
            timesRestricted: times.restricted,
            timesWindows: windows,
            fixedSchedules: [],
          },
    });
    const outside = lessonsOutside(storage, schoolId, saved, times);
    const name = [teacher.data.firstName, teacher.data.lastName].filter(Boolean).join(' ') || 'a teacher';
    tellClassTeachers(storage, schoolId, name, outside);
    return {
      teacher: teacher.id,
      restricted: times.restricted,
      windows,
      lessonsOutside: outside.map(({ section: _section, ...lesson }) => lesson),
    };
  });
}

function setFacilityAvailability(
  _: unknown,
  args: { input: { id: string; restricted: boolean; windows: Window[] } },
  ctx: Context,
) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const facility = liveRecord(storage, FACILITIES, schoolId, args.input.id);
  if (!facility) throw notFound('No facility of your school has that id.');
  const windows = normaliseWindows(args.input.windows);
  const saved = saveDocument(ctx.services, {
    collection: FACILITIES,
    schoolId,
    id: facility.id,
    data: { ...facility.data, lessonRestricted: args.input.restricted, lessonWindows: windows },
  });
  return {
    id: saved.id,
    name: saved.data.name ?? null,
    location: saved.data.location ?? null,
    capacity: typeof saved.data.capacity === 'number' ? saved.data.capacity : null,
    status: saved.data.status ?? null,
    restricted: args.input.restricted,
    windows,
  };
}

export const availabilityResolvers = { Mutation: { setTeacherAvailability, setFacilityAvailability } };

const TIMES_FIELDS = ['timesRestricted', 'timesWindows'];

/**
 * Times saved offline reach the server by the store's push: the administrator's push sets the
 * times alone, and the record keeps the server's fixed schedule however stale the page's copy was.
 */
export const AVAILABILITY_PUSH_RULE: PushRule = {
  owner: 'teacher',
  fields: { teacher: { writable: [] }, 'non-teaching-staff': { writable: [] } },
  validate: ({ identity, storage, operation, stored, record }) => {
    if (operation === 'delete') return 'Availability records are kept by the school’s server.';
    if (stored) {
      for (const key of Object.keys(record)) if (!TIMES_FIELDS.includes(key)) delete record[key];
      for (const [key, value] of Object.entries(stored.data)) if (!TIMES_FIELDS.includes(key)) record[key] = value;
    } else {
      const teacherId = refOf(record, 'teacher') ?? refId(record.teacherId);
      if (!teacherId || !liveRecord(storage, 'teachers', identity.schoolId, teacherId))
        return 'No teacher of your school has that id.';
      if (availabilityOf(storage, identity.schoolId, teacherId)) return 'This teacher already has availability times.';
      record.teacher = { id: teacherId };
      record.teacherId = teacherId;
      record.fixedSchedules = [];
    }
    try {
      // The page's table keeps the windows as JSON text.
      const sent =
        typeof record.timesWindows === 'string' ? (JSON.parse(record.timesWindows) as unknown) : record.timesWindows;
      record.timesWindows = normaliseWindows(Array.isArray(sent) ? (sent as Window[]) : []);
    } catch (error) {
      return error instanceof GraphQLError ? error.message : 'These times cannot be read.';
    }
    record.timesRestricted = [true, 1, '1', 'true'].includes(record.timesRestricted as never);
    return null;
  },
};
