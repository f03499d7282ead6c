/**
 * Class timetables: the week a class teacher fills in on the school's periods of the class's
 * category, the options and commitments the page checks each lesson against, and the server's own
 * clash check at submission. Only the section's class teacher and the administrator reach them.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { coded, forbidden } from '../../graphql/errors.js';
import type { PushRule } from '../../sync/pushRules.js';
import { refId } from '../../sync/projection.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { refOf } from '../../shared/records.js';
import { rewriteTimetable } from '../../shared/constraintWeek.js';
import {
  type Data,
  TIMETABLES,
  SECTIONS,
  NOT_YOURS,
  live,
  liveRecord,
  leadsSection,
  sectionFor,
  timetableFor,
  classOf,
  categoryOfClass,
  levelIndexOf,
  classLabelOf,
  constraintOf,
  weekOf,
  hasPeriods,
  timetableOfSection,
} from './timetableRecords.js';
import { named, answer } from './timetableAnswer.js';
import { parsedWeek, lessonsOnWeek } from './sentWeek.js';
import {
  lessonsOf,
  otherTimetables,
  availabilityOf,
  teacherTimes,
  facilityTimes,
  clashesOf,
} from './timetableClashes.js';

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
