/**
 * The administrator's review of class timetables: the paged list, approval (which writes every
 * lesson into its teacher's fixed schedule and its facility's bookings), and the double bookings
 * an approval runs into, recorded per teacher until the administrator picks which class keeps the
 * slot. Statuses, fixed schedules, facility bookings and the clash records are written only here.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { STORES } from '../../sync/stores.js';
import { addNotification } from '../../shared/feed.js';
import { announce } from '../../shared/liveFeed.js';
import { refOf } from '../../shared/records.js';
import { classTeachersOf } from './availability.js';
import { live, liveRecord, classOf, levelIndexOf, classLabelOf } from './timetableRecords.js';
import { named, answer } from './timetableAnswer.js';
import { meet, type Lesson, lessonsOf, availabilityOf } from './timetableClashes.js';

type Data = Record<string, unknown>;

const collectionOf = (store: string) => STORES.get(store)?.collection ?? store;
const TIMETABLES = collectionOf('timetables');
const AVAILABILITY = collectionOf('teacher_availability');
const FACILITIES = collectionOf('facilities');
const SECTIONS = 'class_sections';
/** Server-side only: the page reads clashes through `availabilityConflicts`, never by a pull. */
export const CONFLICTS = 'availability_conflicts';

const STATUSES = ['PENDING', 'APPROVED', 'DISAPPROVED'] as const;
type Status = (typeof STATUSES)[number];
const MAX_PAGE_SIZE = 100;

export const reviewTypeDefs = `
enum Timetable_Status_Enum { PENDING, APPROVED, DISAPPROVED }
type ReviewPerson { id: ID!, firstName: String, lastName: String, email: String }
type ReviewNamed { id: ID!, name: String }
extend type Timetable_school { name: String }
extend type Timetable_class { department: String, classTeacher: ReviewPerson }
extend type ClassTimetableLevel { class: Int, classNum: Int, status: String }
type ScheduleEntryChange { id: ID!, day: String!, period: Int!, timeStart: String, timeEnd: String, event: String, type: String, note: String }
type TeacherScheduleChange { id: ID!, teacher: ReviewPerson!, fixedSchedules: [ScheduleEntryChange!]! }
type FacilityBookingChange { id: ID!, facility: ReviewNamed!, fixedBookings: [ScheduleEntryChange!]! }
extend type Timetable {
  "The fixed schedule entries approval would write, per teacher."
  teacherScheduleChanges: [TeacherScheduleChange!]
  "The facility bookings approval would write, per facility."
  facilityBookingChanges: [FacilityBookingChange!]
}
"school is accepted for older clients and ignored: the school is the caller's."
input TimetableQueryInput { school: ID, status: Timetable_Status_Enum, syncStatus: String, page: Int, limit: Int, sortBy: String, sortOrder: String }
type TimetablePage { items: [Timetable!]!, total: Int!, hasMore: Boolean!, page: Int!, limit: Int! }
type TimetableStatusChange { timetable: Timetable!, conflicts: [TimetableSlotConflict!]! }
type ConflictTimetableRef { id: ID!, status: String }
type ConflictSectionClass { id: ID, name: String }
type ConflictSection { id: ID!, section: String, class: ConflictSectionClass }
type AvailabilityConflictSide { timeStart: String, timeEnd: String, sourceTimetable: ConflictTimetableRef, classSection: ConflictSection, subject: ReviewNamed, facility: ReviewNamed }
type AvailabilityConflictSlot { day: String!, period: Int!, detectedAt: String, existing: AvailabilityConflictSide, incoming: AvailabilityConflictSide }
type AvailabilityConflict { id: ID!, syncStatus: String, teacher: ReviewPerson!, conflictSlots: [AvailabilityConflictSlot!]! }
type ResolvedAvailabilityConflict { teacher: ID!, winningTimetableId: ID!, loserTimetableId: ID! }
extend type Query {
  timetables(input: TimetableQueryInput!): TimetablePage!
  "Every teacher with a double-booked slot not yet resolved."
  availabilityConflicts: [AvailabilityConflict!]!
}
extend type Mutation {
  "APPROVED is refused with the clashes in conflicts (the status stays) while a lesson books a teacher another approved class has then."
  setTimetableStatus(id: ID!, status: Timetable_Status_Enum!): TimetableStatusChange!
  "The winner keeps the slot; the other timetable goes back to its class teacher as DISAPPROVED with syncStatus CONFLICT."
  resolveTeacherAvailabilityConflict(teacherId: ID!, day: String!, period: Int!, winningTimetableId: ID!): ResolvedAvailabilityConflict!
}
`;

function person(storage: Storage, schoolId: string, id: string | null, collection = 'teachers') {
  if (!id) return null;
  const record = liveRecord(storage, collection, schoolId, id);
  return {
    id,
    firstName: (record?.data.firstName as string | undefined) ?? null,
    lastName: (record?.data.lastName as string | undefined) ?? null,
    email: (record?.data.email as string | undefined) ?? null,
  };
}

/** The lessons of a week that book a teacher, as approval copies them. */
const teacherLessons = (week: unknown) => lessonsOf(week).filter((lesson) => refId(lesson.event.teacher));

function entryOf(timetable: StoredRecord, lesson: Lesson, forFacility: boolean): Data {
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

function periodOf(timetable: StoredRecord, lesson: Lesson) {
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
function reviewAnswer(storage: Storage, schoolId: string, timetable: StoredRecord) {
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

// ——— the list ———

interface QueryInput {
  status?: string | null;
  syncStatus?: string | null;
  page?: number | null;
  limit?: number | null;
  sortBy?: string | null;
  sortOrder?: string | null;
}

const statusOf = (record: StoredRecord) => (record.data.status as string | undefined) ?? 'PENDING';
const syncStatusOf = (record: StoredRecord) => (record.data.syncStatus as string | undefined) ?? 'SYNCED';

function timetables(_: unknown, args: { input: QueryInput }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const input = args.input;
  const page = input.page ?? 1;
  const limit = input.limit ?? 20;
  if (!Number.isInteger(page) || page < 1) throw badInput('Pages are counted from 1.');
  if (!Number.isInteger(limit) || limit < 1 || limit > MAX_PAGE_SIZE)
    throw badInput(`A page holds 1 to ${MAX_PAGE_SIZE} timetables.`);
  const sortBy = input.sortBy ?? 'updatedAt';
  if (sortBy !== 'updatedAt' && sortBy !== 'createdAt') throw badInput('Timetables sort by updatedAt or createdAt.');
  const direction = (input.sortOrder ?? 'DESC').toUpperCase() === 'ASC' ? 1 : -1;
  const stampOf = (record: StoredRecord) =>
    sortBy === 'updatedAt' ? record.updatedMs : Date.parse(String(record.data.createdAt ?? '')) || 0;
  const matching = live(storage, TIMETABLES, schoolId)
    .filter((record) => !input.status || statusOf(record) === input.status)
    .filter((record) => !input.syncStatus || syncStatusOf(record) === input.syncStatus)
    .sort((a, b) => direction * (stampOf(a) - stampOf(b)) || a.id.localeCompare(b.id));
  const items = matching.slice((page - 1) * limit, page * limit);
  return {
    items: items.map((record) => reviewAnswer(storage, schoolId, record)),
    total: matching.length,
    hasMore: page * limit < matching.length,
    page,
    limit,
  };
}

// ——— approval ———

interface Clash {
  teacher: string;
  lesson: Lesson;
  other: StoredRecord;
  otherLesson: Lesson;
}

/** Lessons of this timetable whose teacher another approved class already has at that time; one per slot. */
function approvalClashes(storage: Storage, schoolId: string, timetable: StoredRecord): Clash[] {
  const section = refOf(timetable.data, 'class');
  const approved = live(storage, TIMETABLES, schoolId).filter(
    (record) =>
      record.id !== timetable.id && statusOf(record) === 'APPROVED' && refOf(record.data, 'class') !== section,
  );
  const taken = approved.flatMap((other) =>
    teacherLessons(other.data.constraints).map((lesson) => ({ other, lesson })),
  );
  const found = new Map<string, Clash>();
  for (const lesson of teacherLessons(timetable.data.constraints)) {
    const teacher = refId(lesson.event.teacher)!;
    const key = `${teacher}:${lesson.day}:${lesson.number}`;
    if (found.has(key)) continue;
    const hit = taken.find(({ lesson: other }) => refId(other.event.teacher) === teacher && meet(other, lesson));
    if (hit) found.set(key, { teacher, lesson, other: hit.other, otherLesson: hit.lesson });
  }
  return [...found.values()];
}

const sideOf = (timetable: StoredRecord, lesson: Lesson): Data => {
  const period = periodOf(timetable, lesson);
  return {
    timetable: timetable.id,
    classSection: refOf(timetable.data, 'class'),
    subject: refId(lesson.event.subject),
    facility: refId(lesson.event.facility),
    timeStart: period?.timeStart ?? null,
    timeEnd: period?.timeEnd ?? null,
  };
};

const conflictRecordOf = (storage: Storage, schoolId: string, teacherId: string) =>
  live(storage, CONFLICTS, schoolId).find((record) => refOf(record.data, 'teacher') === teacherId) ?? null;

interface StoredSlot {
  day: string;
  period: number;
  detectedAt: string;
  existing: Data;
  incoming: Data;
}

const slotsOf = (record: StoredRecord | null): StoredSlot[] =>
  Array.isArray(record?.data.conflictSlots) ? (record.data.conflictSlots as StoredSlot[]) : [];

/** Records each clash on its teacher's list; a slot already listed is brought up to date, not repeated. */
function recordClashes(ctx: Context, schoolId: string, timetable: StoredRecord, clashes: readonly Clash[]) {
  const { storage } = ctx.services;
  const detectedAt = new Date(storage.stamp()).toISOString();
  for (const teacher of new Set(clashes.map((clash) => clash.teacher))) {
    const existing = conflictRecordOf(storage, schoolId, teacher);
    const slots = [...slotsOf(existing)];
    for (const clash of clashes.filter((c) => c.teacher === teacher)) {
      const slot: StoredSlot = {
        day: clash.lesson.day,
        period: clash.lesson.number,
        detectedAt,
        existing: sideOf(clash.other, clash.otherLesson),
        incoming: sideOf(timetable, clash.lesson),
      };
      const at = slots.findIndex((s) => s.day === slot.day && s.period === slot.period);
      if (at >= 0) slots[at] = slot;
      else slots.push(slot);
    }
    saveDocument(ctx.services, {
      collection: CONFLICTS,
      schoolId,
      id: existing?.id,
      data: {
        ...(existing?.data ?? {}),
        schoolId,
        teacher: { id: teacher },
        teacherId: teacher,
        syncStatus: 'PENDING',
        conflictSlots: slots,
      },
    });
  }
}

const fromTimetable = (timetableId: string) => (entry: unknown) =>
  refId((entry as Data | null)?.sourceTimetable) !== timetableId;

/** Takes this timetable's entries out of every fixed schedule and facility booking list that has any. */
function removeEntries(ctx: Context, schoolId: string, timetableId: string) {
  const { storage } = ctx.services;
  for (const [collection, field] of [
    [AVAILABILITY, 'fixedSchedules'],
    [FACILITIES, 'fixedBookings'],
  ] as const) {
    for (const record of live(storage, collection, schoolId)) {
      const entries = Array.isArray(record.data[field]) ? (record.data[field] as unknown[]) : [];
      const kept = entries.filter(fromTimetable(timetableId));
      if (kept.length === entries.length) continue;
      saveDocument(ctx.services, { collection, schoolId, id: record.id, data: { ...record.data, [field]: kept } });
    }
  }
}

/** Copies every lesson into its teacher's fixed schedule and its facility's bookings, replacing older copies. */
function writeEntries(ctx: Context, schoolId: string, timetable: StoredRecord) {
  const { storage } = ctx.services;
  removeEntries(ctx, schoolId, timetable.id);
  const byTeacher = new Map<string, Data[]>();
  const byFacility = new Map<string, Data[]>();
  for (const lesson of lessonsOf(timetable.data.constraints)) {
    const teacher = refId(lesson.event.teacher);
    const facility = refId(lesson.event.facility);
    if (teacher) byTeacher.set(teacher, [...(byTeacher.get(teacher) ?? []), entryOf(timetable, lesson, false)]);
    if (facility) byFacility.set(facility, [...(byFacility.get(facility) ?? []), entryOf(timetable, lesson, true)]);
  }
  for (const [teacherId, entries] of byTeacher) {
    if (!liveRecord(storage, 'teachers', schoolId, teacherId)) continue;
    const record = availabilityOf(storage, schoolId, teacherId);
    const data: Data = record
      ? { ...record.data }
      : {
          schoolId,
          school: { id: schoolId },
          teacher: { id: teacherId },
          teacherId,
          timesRestricted: false,
          timesWindows: [],
        };
    const kept = Array.isArray(data.fixedSchedules) ? (data.fixedSchedules as unknown[]) : [];
    data.fixedSchedules = [...kept, ...entries];
    saveDocument(ctx.services, { collection: AVAILABILITY, schoolId, id: record?.id, data });
  }
  for (const [facilityId, entries] of byFacility) {
    const record = liveRecord(storage, FACILITIES, schoolId, facilityId);
    if (!record) continue;
    const kept = Array.isArray(record.data.fixedBookings) ? (record.data.fixedBookings as unknown[]) : [];
    saveDocument(ctx.services, {
      collection: FACILITIES,
      schoolId,
      id: record.id,
      data: { ...record.data, fixedBookings: [...kept, ...entries] },
    });
  }
}

function timetableOfSchool(ctx: Context, schoolId: string, id: string) {
  const timetable = liveRecord(ctx.services.storage, TIMETABLES, schoolId, id);
  if (!timetable) throw notFound('Timetable not found.');
  return timetable;
}

/** Sets a status, with what leaving or reaching APPROVED does to schedules and bookings. */
function applyStatus(ctx: Context, schoolId: string, timetable: StoredRecord, status: Status, syncStatus?: string) {
  const wasApproved = statusOf(timetable) === 'APPROVED';
  const saved = saveDocument(ctx.services, {
    collection: TIMETABLES,
    schoolId,
    id: timetable.id,
    data: { ...timetable.data, status, syncStatus: syncStatus ?? syncStatusOf(timetable) },
  });
  if (status === 'APPROVED') writeEntries(ctx, schoolId, saved);
  else if (wasApproved) removeEntries(ctx, schoolId, saved.id);
  return saved;
}

function setTimetableStatus(_: unknown, args: { id: string; status: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  if (!STATUSES.includes(args.status as Status)) throw badInput('A timetable is PENDING, APPROVED or DISAPPROVED.');
  const status = args.status as Status;
  const { storage } = ctx.services;
  return storage.transaction(() => {
    const timetable = timetableOfSchool(ctx, schoolId, args.id);
    if (status === 'APPROVED') {
      const clashes = approvalClashes(storage, schoolId, timetable);
      if (clashes.length > 0) {
        recordClashes(ctx, schoolId, timetable, clashes);
        // The status stays; the mark sends the review card to the clash list.
        const marked = saveDocument(ctx.services, {
          collection: TIMETABLES,
          schoolId,
          id: timetable.id,
          data: { ...timetable.data, syncStatus: 'CONFLICT' },
        });
        return {
          timetable: reviewAnswer(storage, schoolId, marked),
          conflicts: clashes.map((clash) => ({
            teacher: clash.teacher,
            day: clash.lesson.day,
            period: clash.lesson.number,
          })),
        };
      }
    }
    // An approval that passes the check has no clash left to show.
    const syncStatus = status === 'APPROVED' && syncStatusOf(timetable) === 'CONFLICT' ? 'SYNCED' : undefined;
    const saved = applyStatus(ctx, schoolId, timetable, status, syncStatus);
    return { timetable: reviewAnswer(storage, schoolId, saved), conflicts: [] };
  });
}

// ——— clashes ———

function sideAnswer(storage: Storage, schoolId: string, side: Data | null | undefined) {
  if (!side) return null;
  const timetableId = refId(side.timetable);
  const timetable = timetableId ? liveRecord(storage, TIMETABLES, schoolId, timetableId) : null;
  const section = liveRecord(storage, SECTIONS, schoolId, refId(side.classSection));
  const klass = section ? classOf(storage, schoolId, section) : null;
  return {
    timeStart: side.timeStart ?? null,
    timeEnd: side.timeEnd ?? null,
    sourceTimetable: timetable ? { id: timetable.id, status: statusOf(timetable) } : null,
    classSection: section
      ? {
          id: section.id,
          section: section.data.section ?? null,
          class: klass ? { id: klass.id, name: klass.data.name ?? null } : null,
        }
      : null,
    subject: named(storage, schoolId, 'subjects', side.subject, ['name']),
    facility: named(storage, schoolId, FACILITIES, side.facility, ['name']),
  };
}

function availabilityConflicts(_: unknown, __: unknown, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  return live(storage, CONFLICTS, schoolId)
    .filter((record) => slotsOf(record).length > 0)
    .map((record) => ({
      id: record.id,
      syncStatus: record.data.syncStatus ?? 'PENDING',
      teacher: person(storage, schoolId, refOf(record.data, 'teacher')),
      conflictSlots: slotsOf(record).map((slot) => ({
        day: slot.day,
        period: slot.period,
        detectedAt: slot.detectedAt ?? null,
        existing: sideAnswer(storage, schoolId, slot.existing),
        incoming: sideAnswer(storage, schoolId, slot.incoming),
      })),
    }));
}

function tellLoser(storage: Storage, schoolId: string, loser: StoredRecord, day: string, period: number) {
  const sectionId = refOf(loser.data, 'class');
  if (!sectionId) return;
  const label = classLabelOf(storage, schoolId, liveRecord(storage, SECTIONS, schoolId, sectionId)) ?? 'your class';
  const dayName = day.charAt(0) + day.slice(1).toLowerCase();
  for (const recipientId of classTeachersOf(storage, schoolId, sectionId)) {
    const created = addNotification(storage, {
      schoolId,
      recipientId,
      title: 'Timetable returned',
      message: `Another class keeps the teacher of ${label}'s ${dayName} period ${period + 1}. Pick another teacher or time for that lesson and submit the timetable again.`,
      type: 'ALERT',
      channel: 'IN_APP',
      entity: { model: 'Timetable', id: loser.id },
    });
    announce(storage, recipientId, created);
  }
}

function resolveTeacherAvailabilityConflict(
  _: unknown,
  args: { teacherId: string; day: string; period: number; winningTimetableId: string },
  ctx: Context,
) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  return storage.transaction(() => {
    const record = conflictRecordOf(storage, schoolId, args.teacherId);
    const slots = slotsOf(record);
    const slot = slots.find((s) => s.day === args.day && s.period === args.period);
    if (!record || !slot) throw notFound('This clash has already been resolved.');
    const existingId = refId(slot.existing?.timetable);
    const incomingId = refId(slot.incoming?.timetable);
    if (args.winningTimetableId !== existingId && args.winningTimetableId !== incomingId)
      throw badInput('The class that keeps the slot must be one of its two bookings.');
    const loserId = args.winningTimetableId === existingId ? incomingId : existingId;
    const rest = slots.filter((s) => s !== slot);
    saveDocument(ctx.services, {
      collection: CONFLICTS,
      schoolId,
      id: record.id,
      data: { ...record.data, conflictSlots: rest },
    });
    const stillClashing = (id: string) =>
      live(storage, CONFLICTS, schoolId).some((r) =>
        slotsOf(r).some((s) => refId(s.existing?.timetable) === id || refId(s.incoming?.timetable) === id),
      );
    const loser = loserId ? liveRecord(storage, TIMETABLES, schoolId, loserId) : null;
    if (loser) {
      // Back to its class teacher: disapproved, so no clash check counts its lessons, and marked so
      // the class page says why; its own lessons stay for the teacher to move.
      applyStatus(ctx, schoolId, loser, 'DISAPPROVED', 'CONFLICT');
      tellLoser(storage, schoolId, loser, slot.day, slot.period);
    }
    const winner = liveRecord(storage, TIMETABLES, schoolId, args.winningTimetableId);
    if (winner && syncStatusOf(winner) === 'CONFLICT' && !stillClashing(winner.id)) {
      saveDocument(ctx.services, {
        collection: TIMETABLES,
        schoolId,
        id: winner.id,
        data: { ...winner.data, syncStatus: 'SYNCED' },
      });
    }
    return { teacher: args.teacherId, winningTimetableId: args.winningTimetableId, loserTimetableId: loserId ?? '' };
  });
}

export const reviewResolvers = {
  Query: { timetables, availabilityConflicts },
  Mutation: { setTimetableStatus, resolveTeacherAvailabilityConflict },
};
