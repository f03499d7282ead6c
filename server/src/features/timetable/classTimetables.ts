/**
 * Class timetables: the week a class teacher fills in on the school's periods of the class's
 * category, the options and commitments the page checks each lesson against, and the server's own
 * clash check at submission. Only the section's class teacher and the administrator reach them.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { coded, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import type { PushRule } from '../../sync/pushRules.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { STORES } from '../../sync/stores.js';
import { refOf } from '../../shared/records.js';
import {
  clockMinutes,
  rewriteTimetable,
  type PendingConstraintChange,
  type WeekDay,
  type WeekEvent,
  type WeekPeriod,
} from '../../shared/constraintWeek.js';

type Data = Record<string, unknown>;

const collectionOf = (store: string) => STORES.get(store)?.collection ?? store;
const TIMETABLES = collectionOf('timetables');
const CONSTRAINTS = collectionOf('timetable_constraints');
const SECTIONS = 'class_sections';

export const classTimetableTypeDefs = `
type ClassTimetableRef { id: ID!, name: String }
type ClassTimetableLevel { id: ID, name: String }
type ClassTimetableSectionRef { id: ID!, section: String }
type TimetableConstraintChange { day: String!, kind: String!, period: Int, previousPeriod: Int, lessonRemoved: Boolean!, lesson: JSON, message: String! }
type TimetablePendingChanges { hasChanges: Boolean!, enforced: Boolean!, category: String, constraint: ID, changes: [TimetableConstraintChange!]! }
type TimetableBasedOn { id: ID, category: String, version: Int }
extend type Timetable { basedOn: TimetableBasedOn, pendingConstraintChanges: TimetablePendingChanges, submittedAt: String }
extend type Timetable_class { section: String, class: ClassTimetableLevel }
extend type Timetable_constraints_periods_events { type: String }
extend type Timetable_constraints_periods_events_subject { name: String }
extend type Timetable_constraints_periods_events_teacher { firstName: String, lastName: String }
extend type Timetable_constraints_periods_events_facility { name: String }
type AvailabilityWindowOption { day: String!, start: Int!, end: Int! }
type ClassTimetableTeacherOption { id: ID!, firstName: String, lastName: String, restricted: Boolean!, windows: [AvailabilityWindowOption!]! }
type ClassTimetableSubjectOption { id: ID!, name: String, category: String, teachers: [ClassTimetableTeacherOption!]! }
type FacilityBookingOption { day: String!, period: Int, start: Int, end: Int, classLabel: String }
type ClassTimetableFacilityOption { id: ID!, name: String, location: String, capacity: Int, restricted: Boolean!, windows: [AvailabilityWindowOption!]!, bookings: [FacilityBookingOption!]! }
type TeacherCommitment { teacher: ID!, day: String!, period: Int!, classSection: ClassTimetableSectionRef, subject: ClassTimetableRef }
type TimetableSlotConflict { teacher: ID, day: String!, period: Int! }
type AppliedConstraintChanges { timetable: Timetable!, conflicts: [TimetableSlotConflict!]! }
input GetOrCreateClassTimetableInput { classSection: ID! }
input ClassTimetableEventInput { event: String, type: String, note: String, subject: ID, teacher: ID, facility: ID }
input ClassTimetablePeriodInput { number: Int, name: String, timeStart: String, timeEnd: String, fixed: Boolean, locked: Boolean, events: [ClassTimetableEventInput] }
input ClassTimetableDayInput { day: String, periods: [ClassTimetablePeriodInput] }
"Only the lessons of the week are taken: days, periods, times and fixed periods stay the school's."
input SaveClassTimetableInput { id: ID!, constraints: [ClassTimetableDayInput]! }
extend type Query {
  classSectionTimetable(classSection: ID!): Timetable
  classTimetableSubjectOptions(classSection: ID!): [ClassTimetableSubjectOption!]!
  classTimetableFacilityOptions(classSection: ID!, excludeTimetableId: ID): [ClassTimetableFacilityOption!]!
  teacherCommitments(teacherIds: [ID!]!, excludeTimetableId: ID): [TeacherCommitment!]!
}
extend type Mutation {
  getOrCreateClassTimetable(input: GetOrCreateClassTimetableInput!): Timetable!
  saveClassTimetable(input: SaveClassTimetableInput!): Timetable!
  "Refused with CONFLICT and extensions.conflicts [{day, period}] while a lesson clashes."
  submitClassTimetable(id: ID!): Timetable!
  applyTimetableConstraintChanges(id: ID!): AppliedConstraintChanges!
}
`;

const NOT_YOURS = "Only this class's teacher or the school administrator may do that.";

export function live(storage: Storage, collection: string, schoolId: string): StoredRecord[] {
  return storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 10_000 }).items;
}

export function liveRecord(storage: Storage, collection: string, schoolId: string, id: string | null) {
  const record = id ? storage.getRecord(collection, id) : null;
  return record && !record.deleted && record.schoolId === schoolId ? record : null;
}

const sameText = (a: unknown, b: unknown) =>
  typeof a === 'string' && typeof b === 'string' && a.trim().toLowerCase() === b.trim().toLowerCase();

/** The section a teacher leads, from either side of the link. */
function leadsSection(storage: Storage, identity: Identity, section: StoredRecord): boolean {
  if (identity.role !== 'teacher') return false;
  if (refOf(section.data, 'classTeacher') === identity.userId) return true;
  const teacher = liveRecord(storage, 'teachers', identity.schoolId, identity.userId);
  return !!teacher && refOf(teacher.data, 'classSection') === section.id;
}

/** Whether the caller may work on this section's timetable (the check of every operation here). */
function mayWorkOn(storage: Storage, identity: Identity, section: StoredRecord): boolean {
  return (
    section.schoolId === identity.schoolId && (identity.role === 'admin' || leadsSection(storage, identity, section))
  );
}

function sectionFor(ctx: Context, sectionId: string) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { storage } = ctx.services;
  const section = storage.getRecord(SECTIONS, sectionId);
  if (!section || section.deleted) throw notFound('Class section not found.');
  if (!mayWorkOn(storage, identity, section)) throw forbidden(NOT_YOURS);
  return { identity, section };
}

function timetableFor(ctx: Context, id: string) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { storage } = ctx.services;
  const timetable = storage.getRecord(TIMETABLES, id);
  if (!timetable || timetable.deleted) throw notFound('Timetable not found.');
  if (timetable.schoolId !== identity.schoolId) throw forbidden('This timetable belongs to another school.');
  const section = liveRecord(storage, SECTIONS, identity.schoolId, refOf(timetable.data, 'class'));
  if (!section || !mayWorkOn(storage, identity, section)) throw forbidden(NOT_YOURS);
  return { identity, section, timetable };
}

export function classOf(storage: Storage, schoolId: string, section: StoredRecord) {
  return liveRecord(storage, 'classes', schoolId, refOf(section.data, 'class'));
}

const educationSystemOf = (storage: Storage, schoolId: string) =>
  (storage.getRecord('schools', schoolId)?.data.educationSystem ?? {}) as { categories?: unknown; classes?: unknown };

/** The category whose class list holds the class's level name, else the class's own category. */
export function categoryOfClass(storage: Storage, schoolId: string, klass: StoredRecord | null): string | null {
  if (!klass) return null;
  const { categories } = educationSystemOf(storage, schoolId);
  if (Array.isArray(categories)) {
    const found = (categories as Array<{ name?: unknown; classes?: unknown }>).find(
      (c) => Array.isArray(c?.classes) && c.classes.some((name) => sameText(name, klass.data.name)),
    );
    if (typeof found?.name === 'string') return found.name;
  }
  return typeof klass.data.category === 'string' ? klass.data.category : null;
}

/** The class's level index, as subject assignments name classes: its number, else its place among the levels. */
export function levelIndexOf(storage: Storage, schoolId: string, klass: StoredRecord | null): number | null {
  if (!klass) return null;
  if (typeof klass.data.classNum === 'number') return klass.data.classNum;
  const { classes } = educationSystemOf(storage, schoolId);
  const index = Array.isArray(classes) ? classes.findIndex((name) => sameText(name, klass.data.name)) : -1;
  return index >= 0 ? index : null;
}

export const classLabelOf = (storage: Storage, schoolId: string, section: StoredRecord | null) => {
  if (!section) return null;
  const name = classOf(storage, schoolId, section)?.data.name;
  return [name, section.data.section].filter((part) => typeof part === 'string' && part).join(' ') || null;
};

function constraintOf(storage: Storage, schoolId: string, category: string | null) {
  if (!category) return null;
  return live(storage, CONSTRAINTS, schoolId).find((record) => sameText(record.data.category, category)) ?? null;
}

const weekOf = (value: unknown): WeekDay[] =>
  Array.isArray(value) ? (value as WeekDay[]).filter((d) => d && typeof d.day === 'string') : [];

const hasPeriods = (week: readonly WeekDay[]) => week.some((day) => (day.periods ?? []).length > 0);

function timetableOfSection(storage: Storage, schoolId: string, sectionId: string): StoredRecord | null {
  return live(storage, TIMETABLES, schoolId).find((record) => refOf(record.data, 'class') === sectionId) ?? null;
}

// ——— the timetable as answered ———

export function named(storage: Storage, schoolId: string, collection: string, ref: unknown, fields: string[]) {
  const id = refId(ref);
  if (!id) return null;
  const record = liveRecord(storage, collection, schoolId, id);
  const out: Data = { id };
  for (const field of fields) out[field] = (record?.data[field] as unknown) ?? null;
  return out;
}

function answerChanges(timetable: StoredRecord, category: string | null) {
  const stored = timetable.data.pendingConstraintChanges;
  const list = Array.isArray(stored) ? (stored as PendingConstraintChange[]) : [];
  return {
    hasChanges: list.length > 0,
    enforced: false,
    category,
    constraint: refId(timetable.data.basedOn),
    changes: list.map((change) => ({
      day: change.day,
      kind: change.kind,
      period: change.period?.number ?? null,
      previousPeriod: change.previousPeriod?.number ?? null,
      lessonRemoved: !!change.lessonRemoved,
      lesson: change.lesson ?? null,
      message: change.message,
    })),
  };
}

/** A stored timetable with its class, names of subjects, teachers and facilities, and pending changes spelt out. */
export function answer(storage: Storage, schoolId: string, timetable: StoredRecord) {
  const section = liveRecord(storage, SECTIONS, schoolId, refOf(timetable.data, 'class'));
  const klass = section ? classOf(storage, schoolId, section) : null;
  const category = (timetable.data.category as string | undefined) ?? categoryOfClass(storage, schoolId, klass);
  const basedOnId = refId(timetable.data.basedOn);
  const basedOn = basedOnId ? liveRecord(storage, CONSTRAINTS, schoolId, basedOnId) : null;
  return {
    ...timetable.data,
    id: timetable.id,
    status: timetable.data.status ?? 'PENDING',
    syncStatus: timetable.data.syncStatus ?? 'SYNCED',
    version: timetable.version,
    class: section
      ? {
          id: section.id,
          section: section.data.section ?? null,
          class: klass ? { id: klass.id, name: klass.data.name ?? null } : null,
        }
      : null,
    basedOn: basedOnId ? { id: basedOnId, category, version: basedOn?.version ?? null } : null,
    pendingConstraintChanges: answerChanges(timetable, category),
    constraints: weekOf(timetable.data.constraints).map((day) => ({
      day: day.day,
      periods: (day.periods ?? []).map((period) => ({
        ...period,
        events: (period.events ?? []).map((event) => ({
          ...event,
          subject: named(storage, schoolId, 'subjects', event.subject, ['name']),
          teacher: named(storage, schoolId, 'teachers', event.teacher, ['firstName', 'lastName']),
          facility: named(storage, schoolId, 'facilities', event.facility, ['name']),
        })),
      })),
    })),
  };
}

// ——— the week a class teacher sends ———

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
function parsedWeek(sent: unknown): unknown {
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

// ——— clashes ———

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
function otherTimetables(storage: Storage, schoolId: string, excludeId: string | null) {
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

const teacherTimes = (record: StoredRecord | null): Times =>
  timesOf(record?.data.timesRestricted, record?.data.timesWindows);

const facilityTimes = (record: StoredRecord | null): Times =>
  timesOf(record?.data.lessonRestricted, record?.data.lessonWindows);

/** The slots of a week whose lessons clash: a teacher or facility taken elsewhere, or outside their times. */
function clashesOf(storage: Storage, schoolId: string, timetableId: string, week: unknown) {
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

// ——— operations ———

function classSectionTimetable(_: unknown, args: { classSection: string }, ctx: Context) {
  const { identity, section } = sectionFor(ctx, args.classSection);
  const { storage } = ctx.services;
  const timetable = timetableOfSection(storage, identity.schoolId, section.id);
  return timetable ? answer(storage, identity.schoolId, timetable) : null;
}

function getOrCreateClassTimetable(_: unknown, args: { input: { classSection: string } }, ctx: Context) {
  const { identity, section } = sectionFor(ctx, args.input.classSection);
  const { storage } = ctx.services;
  const { schoolId } = identity;
  return storage.transaction(() => {
    const existing = timetableOfSection(storage, schoolId, section.id);
    if (existing && hasPeriods(weekOf(existing.data.constraints))) return answer(storage, schoolId, existing);
    const category = categoryOfClass(storage, schoolId, classOf(storage, schoolId, section));
    const constraint = constraintOf(storage, schoolId, category);
    // A new week is the school's: its periods and fixed events, every free period empty.
    const week = rewriteTimetable([], weekOf(constraint?.data.constraints));
    const saved = saveDocument(ctx.services, {
      collection: TIMETABLES,
      schoolId,
      id: existing?.id,
      data: {
        status: 'PENDING',
        syncStatus: 'SYNCED',
        pendingConstraintChanges: [],
        ...(existing?.data ?? {}),
        schoolId,
        school: { id: schoolId },
        class: { id: section.id },
        category,
        basedOn: constraint ? { id: constraint.id } : null,
        constraints: week,
      },
    });
    return answer(storage, schoolId, saved);
  });
}

function classTimetableSubjectOptions(_: unknown, args: { classSection: string }, ctx: Context) {
  const { identity, section } = sectionFor(ctx, args.classSection);
  const { storage } = ctx.services;
  const { schoolId } = identity;
  const level = levelIndexOf(storage, schoolId, classOf(storage, schoolId, section));
  if (level === null) return [];
  const bySubject = new Map<string, Set<string>>();
  for (const assignment of live(storage, 'subject_assignments', schoolId)) {
    const classes = assignment.data.classes;
    if (!Array.isArray(classes) || !classes.includes(level)) continue;
    const subject = refOf(assignment.data, 'subject');
    const teacher = refOf(assignment.data, 'teacher');
    if (!subject || !teacher) continue;
    if (!bySubject.has(subject)) bySubject.set(subject, new Set());
    bySubject.get(subject)!.add(teacher);
  }
  return [...bySubject].flatMap(([subjectId, teacherIds]) => {
    const subject = liveRecord(storage, 'subjects', schoolId, subjectId);
    if (!subject) return [];
    const teachers = [...teacherIds].flatMap((teacherId) => {
      const teacher = liveRecord(storage, 'teachers', schoolId, teacherId);
      if (!teacher) return [];
      const times = teacherTimes(availabilityOf(storage, schoolId, teacherId));
      return [
        { id: teacherId, firstName: teacher.data.firstName ?? null, lastName: teacher.data.lastName ?? null, ...times },
      ];
    });
    return [{ id: subjectId, name: subject.data.name ?? null, category: subject.data.category ?? null, teachers }];
  });
}

function classTimetableFacilityOptions(
  _: unknown,
  args: { classSection: string; excludeTimetableId?: string | null },
  ctx: Context,
) {
  const { identity } = sectionFor(ctx, args.classSection);
  const { storage } = ctx.services;
  const { schoolId } = identity;
  const bookings = otherTimetables(storage, schoolId, args.excludeTimetableId ?? null).flatMap((record) => {
    const label = classLabelOf(storage, schoolId, liveRecord(storage, SECTIONS, schoolId, refOf(record.data, 'class')));
    return lessonsOf(record.data.constraints).flatMap((lesson) => {
      const facility = refId(lesson.event.facility);
      return facility
        ? [
            {
              facility,
              day: lesson.day,
              period: lesson.number,
              start: lesson.start,
              end: lesson.end,
              classLabel: label,
            },
          ]
        : [];
    });
  });
  return live(storage, 'facilities', schoolId).map((facility) => ({
    id: facility.id,
    name: facility.data.name ?? null,
    location: facility.data.location ?? null,
    capacity: typeof facility.data.capacity === 'number' ? facility.data.capacity : null,
    ...facilityTimes(facility),
    bookings: bookings.filter((booking) => booking.facility === facility.id),
  }));
}

function teacherCommitments(
  _: unknown,
  args: { teacherIds: string[]; excludeTimetableId?: string | null },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { storage } = ctx.services;
  const { schoolId } = identity;
  if (identity.role === 'teacher') {
    const own = live(storage, SECTIONS, schoolId).some((section) => leadsSection(storage, identity, section));
    if (!own) throw forbidden(NOT_YOURS);
  }
  const wanted = new Set(args.teacherIds);
  return otherTimetables(storage, schoolId, args.excludeTimetableId ?? null).flatMap((record) => {
    const section = liveRecord(storage, SECTIONS, schoolId, refOf(record.data, 'class'));
    return lessonsOf(record.data.constraints).flatMap((lesson) => {
      const teacher = refId(lesson.event.teacher);
      if (!teacher || !wanted.has(teacher)) return [];
      return [
        {
          teacher,
          day: lesson.day,
          period: lesson.number,
          classSection: section ? { id: section.id, section: section.data.section ?? null } : null,
          subject: named(storage, schoolId, 'subjects', lesson.event.subject, ['name']),
        },
      ];
    });
  });
}

function saveClassTimetable(_: unknown, args: { input: { id: string; constraints: unknown } }, ctx: Context) {
  const { identity, timetable } = timetableFor(ctx, args.input.id);
  const { storage } = ctx.services;
  const saved = saveDocument(ctx.services, {
    collection: TIMETABLES,
    schoolId: identity.schoolId,
    id: timetable.id,
    data: { ...timetable.data, constraints: lessonsOnWeek(timetable.data.constraints, args.input.constraints) },
  });
  return answer(storage, identity.schoolId, saved);
}

function submitClassTimetable(_: unknown, args: { id: string }, ctx: Context) {
  const { identity, timetable } = timetableFor(ctx, args.id);
  const { storage } = ctx.services;
  const clashes = clashesOf(storage, identity.schoolId, timetable.id, timetable.data.constraints);
  if (clashes.length > 0) {
    throw coded('CONFLICT', `${clashes.length} lesson(s) clash with other class timetables.`, {
      conflicts: clashes.map(({ day, period }) => ({ day, period })),
    });
  }
  const saved = saveDocument(ctx.services, {
    collection: TIMETABLES,
    schoolId: identity.schoolId,
    id: timetable.id,
    data: {
      ...timetable.data,
      status: 'PENDING',
      // A timetable sent back after losing a clash is clear of it once it passes the check above.
      syncStatus: timetable.data.syncStatus === 'CONFLICT' ? 'SYNCED' : timetable.data.syncStatus,
      submittedAt: new Date(storage.stamp()).toISOString(),
    },
  });
  return answer(storage, identity.schoolId, saved);
}

function applyTimetableConstraintChanges(_: unknown, args: { id: string }, ctx: Context) {
  const { identity, section, timetable } = timetableFor(ctx, args.id);
  const { storage } = ctx.services;
  const { schoolId } = identity;
  return storage.transaction(() => {
    const category =
      (timetable.data.category as string | undefined) ??
      categoryOfClass(storage, schoolId, classOf(storage, schoolId, section));
    const constraint = constraintOf(storage, schoolId, category);
    const week = constraint
      ? rewriteTimetable(timetable.data.constraints, weekOf(constraint.data.constraints))
      : weekOf(timetable.data.constraints);
    const conflicts = clashesOf(storage, schoolId, timetable.id, week).filter((c) => c.teacher);
    const data: Data = {
      ...timetable.data,
      constraints: week,
      pendingConstraintChanges: [],
      basedOn: constraint ? { id: constraint.id } : (timetable.data.basedOn ?? null),
      syncStatus: conflicts.length > 0 ? 'CONFLICT' : 'SYNCED',
    };
    if (conflicts.length > 0) data.status = 'PENDING';
    const saved = saveDocument(ctx.services, { collection: TIMETABLES, schoolId, id: timetable.id, data });
    return { timetable: answer(storage, schoolId, saved), conflicts };
  });
}

/**
 * Offline edits of a class timetable: a class teacher sends only the week of their own class (as
 * the local row's `schedule`), which lands on the stored week the way `saveClassTimetable` puts it;
 * the record's status, version and school stay the server's. Timetables are made by the server.
 */
export const TIMETABLE_PUSH_RULE: PushRule = {
  fields: { teacher: { writable: ['schedule', 'constraints'] }, 'non-teaching-staff': { writable: [] } },
  validate: ({ identity, storage, operation, stored, data, record }) => {
    if (identity.role === 'teacher') {
      if (operation !== 'update' || !stored) return 'Class timetables are made by the school’s server.';
      const section = liveRecord(storage, SECTIONS, identity.schoolId, refOf(stored.data, 'class'));
      if (!section || !leadsSection(storage, identity, section)) return NOT_YOURS;
    }
    // The class as stored, whichever way the push names the same section.
    if (stored && refOf(record, 'class') === refOf(stored.data, 'class')) record.class = stored.data.class;
    const sent = data.schedule ?? data.constraints;
    if (operation !== 'delete' && sent !== undefined) {
      record.constraints = stored ? lessonsOnWeek(stored.data.constraints, sent) : weekOf(parsedWeek(sent));
    }
    delete record.schedule;
    return null;
  },
};

export const classTimetableResolvers = {
  Query: { classSectionTimetable, classTimetableSubjectOptions, classTimetableFacilityOptions, teacherCommitments },
  Mutation: { getOrCreateClassTimetable, saveClassTimetable, submitClassTimetable, applyTimetableConstraintChanges },
};
