import { requireIdentity, type Context } from '../../graphql/context.js';
import type { FeatureModule } from '../../graphql/feature.js';
import { badInput } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { STORES } from '../../sync/stores.js';
import { refOf } from '../../shared/records.js';
import { categoryOfClass } from './timetableRecords.js';
import { classTimetableResolvers, classTimetableTypeDefs, TIMETABLE_PUSH_RULE } from './classTimetables.js';
import { AVAILABILITY_PUSH_RULE, availabilityResolvers, availabilityTypeDefs } from './availability.js';
import {
  constraintChanges,
  normaliseWeek,
  rewriteTimetable,
  WeekError,
  type DayInput,
  type WeekDay,
} from '../../shared/constraintWeek.js';
import { teacherScheduleResolvers, teacherScheduleTypeDefs } from '../../shared/teacherSchedule.js';
import { reviewResolvers, reviewTypeDefs } from './review.js';

const typeDefs = `
type ConstraintWeekRef { id: ID! }
type ConstraintWeekEvent { event: String, type: String, note: String, subject: ConstraintWeekRef, teacher: ConstraintWeekRef, facility: ConstraintWeekRef }
type ConstraintWeekPeriod { number: Int!, name: String, timeStart: String, timeEnd: String, fixed: Boolean!, locked: Boolean, events: [ConstraintWeekEvent!]! }
type ConstraintWeekDay { day: String!, periods: [ConstraintWeekPeriod!]! }
"One category's week of periods as saved; the record itself reaches the page through the sync."
type SavedTimetableConstraint { category: String!, constraints: [ConstraintWeekDay!]!, version: Int, createdAt: String, updatedAt: String }
input ConstraintWeekEventInput { event: String, type: String, note: String, subject: ID, teacher: ID, facility: ID }
input ConstraintWeekPeriodInput { number: Int, name: String, timeStart: String, timeEnd: String, fixed: Boolean, locked: Boolean, events: [ConstraintWeekEventInput] }
input ConstraintWeekDayInput { day: String, periods: [ConstraintWeekPeriodInput] }
"school is accepted for older clients and ignored: the school is the caller's."
input TimetableConstraintInput { school: ID, category: String!, constraints: [ConstraintWeekDayInput]!, enforce: Boolean }
input CategoryWeekInput { category: String!, constraints: [ConstraintWeekDayInput]! }
input TimetableConstraintsInput { school: ID, enforce: Boolean, constraints: [CategoryWeekInput!]! }
extend type Mutation {
  "Stores one category's week; enforce rewrites the class timetables built on it, otherwise they get changes to accept."
  modifyTimetableConstraint(input: TimetableConstraintInput!): SavedTimetableConstraint!
  modifyTimetableConstraints(input: TimetableConstraintsInput!): [SavedTimetableConstraint!]!
}
`;

const collectionOf = (store: string) => STORES.get(store)?.collection ?? store;
const CONSTRAINTS = collectionOf('timetable_constraints');
const TIMETABLES = collectionOf('timetables');

interface CategoryWeek {
  category: string;
  week: WeekDay[];
}

function parseWeeks(entries: ReadonlyArray<{ category: string; constraints: ReadonlyArray<DayInput | null> }>) {
  return entries.map(({ category, constraints }): CategoryWeek => {
    const name = category.trim();
    if (!name) throw badInput('Name the category whose periods these are.');
    try {
      return { category: name, week: normaliseWeek(constraints) };
    } catch (error) {
      if (error instanceof WeekError) throw badInput(`${name}: ${error.message}`);
      throw error;
    }
  });
}

const sameText = (a: unknown, b: string) => typeof a === 'string' && a.trim().toLowerCase() === b.toLowerCase();

/** The category a class timetable is built on: its own, else the one its class belongs to. */
function timetableCategory(ctx: Context, schoolId: string, timetable: StoredRecord): string | null {
  const own = timetable.data.category;
  if (typeof own === 'string' && own) return own;
  const { storage } = ctx.services;
  const section = storage.getRecord('class_sections', refOf(timetable.data, 'class') ?? '');
  const classId = section?.schoolId === schoolId ? refOf(section.data, 'class') : null;
  const klass = classId ? storage.getRecord('classes', classId) : null;
  return klass && klass.schoolId === schoolId ? categoryOfClass(storage, schoolId, klass) : null;
}

/** Stores one week and carries it into the class timetables of its category. */
function saveWeek(ctx: Context, schoolId: string, { category, week }: CategoryWeek, enforce: boolean) {
  const { storage } = ctx.services;
  const existing = storage
    .listLive({ collection: CONSTRAINTS, schoolId, where: [], offset: 0, limit: 10_000 })
    .items.find((record) => sameText(record.data.category, category));
  const saved = saveDocument(ctx.services, {
    collection: CONSTRAINTS,
    schoolId,
    id: existing?.id,
    data: { ...(existing?.data ?? {}), schoolId, school: { id: schoolId }, category, constraints: week },
  });
  const timetables = storage
    .listLive({ collection: TIMETABLES, schoolId, where: [], offset: 0, limit: 10_000 })
    .items.filter((timetable) => sameText(timetableCategory(ctx, schoolId, timetable), category));
  for (const timetable of timetables) {
    const data = { ...timetable.data };
    if (enforce) {
      data.constraints = rewriteTimetable(timetable.data.constraints, week);
      data.pendingConstraintChanges = [];
    } else {
      data.pendingConstraintChanges = constraintChanges(timetable.data.constraints, week);
      data.syncStatus = 'ADMIN_UPDATED';
    }
    saveDocument(ctx.services, { collection: TIMETABLES, schoolId, id: timetable.id, data });
  }
  return {
    category,
    constraints: week,
    version: saved.version,
    createdAt: saved.data.createdAt,
    updatedAt: saved.data.updatedAt,
  };
}

function modifyTimetableConstraint(
  _: unknown,
  args: { input: { category: string; constraints: DayInput[]; enforce?: boolean | null } },
  ctx: Context,
) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const [week] = parseWeeks([args.input]);
  return ctx.services.storage.transaction(() => saveWeek(ctx, schoolId, week, !!args.input.enforce));
}

function modifyTimetableConstraints(
  _: unknown,
  args: { input: { enforce?: boolean | null; constraints: Array<{ category: string; constraints: DayInput[] }> } },
  ctx: Context,
) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  // Every week is checked before any is stored, so a refused week leaves all of them as they were.
  const weeks = parseWeeks(args.input.constraints);
  return ctx.services.storage.transaction(() =>
    weeks.map((week) => saveWeek(ctx, schoolId, week, !!args.input.enforce)),
  );
}

export function timetableModule(): FeatureModule {
  return {
    typeDefs: typeDefs + classTimetableTypeDefs + availabilityTypeDefs + teacherScheduleTypeDefs + reviewTypeDefs,
    resolvers: {
      Query: { ...classTimetableResolvers.Query, ...teacherScheduleResolvers.Query, ...reviewResolvers.Query },
      Mutation: {
        modifyTimetableConstraint,
        modifyTimetableConstraints,
        ...classTimetableResolvers.Mutation,
        ...availabilityResolvers.Mutation,
        ...reviewResolvers.Mutation,
      },
    },
    pushRules: {
      timetables: TIMETABLE_PUSH_RULE,
      teacher_availability: AVAILABILITY_PUSH_RULE,
      // A category's week of constraints; the references inside its periods are the generator's to read.
      timetable_constraints: { refs: {} },
    },
  };
}
