/**
 * Lesson cover over the approved timetables and the day's lesson records: the teachers who could
 * take a lesson of an absent colleague (free then, not away themselves; those who teach the subject
 * first, those past a cover rule last), the assignment (never two lessons at once for one teacher;
 * it closes the lesson's Control Room item), the school's cover rules and who may plan cover.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, coded, forbidden, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { ADMIN_LABEL } from '../control-room/index.js';
import { liveRecord, schoolNow } from '../../shared/schoolDay.js';
import { PERIOD_ATTENDANCE } from '../../shared/teacherSchedule.js';
import { coverPlanModule } from './coverPlans.js';
import { RULE_LIMITS, RULES, recoveryAccess, rulesOf, span } from './coverShared.js';
import { assessTeachers, freeTeachers } from './freeTeachers.js';
import { writesOf, coverNote, giveCover } from './coverWrites.js';

const typeDefs = `
type CoverOption {
  id: ID!
  name: String!
  teachesSubject: Boolean!
  lessonsToday: Int!
  coversThisWeek: Int!
  reasons: [String!]!
  overLimit: Boolean!
  limitReasons: [String!]!
}
type LessonCoverTeacher { teacherId: ID!, teacherName: String! }
type LessonCoverAssignment { id: ID!, cover: LessonCoverTeacher }
type CoverRules { maxCoversPerDay: Int!, maxCoversPerWeek: Int!, minFreePeriods: Int!, allowOtherSubjects: Boolean!, updatedByName: String }
input CoverRulesInput { maxCoversPerDay: Int!, maxCoversPerWeek: Int!, minFreePeriods: Int!, allowOtherSubjects: Boolean! }
type TimetableRecoveryAccess { canPlan: Boolean!, canEditRules: Boolean! }
extend type Query {
  "Teachers who could take the lesson, best first."
  lessonCoverOptions(periodAttendance: ID!): [CoverOption!]!
  coverRules: CoverRules!
  "Whether the caller may plan lesson cover and edit its rules."
  myTimetableRecoveryAccess: TimetableRecoveryAccess!
}
extend type Mutation {
  assignLessonCover(periodAttendance: ID!, teacher: ID!, note: String): LessonCoverAssignment!
  updateCoverRules(input: CoverRulesInput!): CoverRules!
}
`;

/** The lesson record a cover is about; NOT_FOUND when the school has none by that id. */
function lessonOf(storage: Storage, schoolId: string, id: string): StoredRecord {
  const lesson = liveRecord(storage, PERIOD_ATTENDANCE, schoolId, id);
  if (!lesson) throw notFound('There is no such lesson record.');
  return lesson;
}

const queryOf = (lesson: StoredRecord) => ({
  dateKey: String(lesson.data.date).slice(0, 10),
  span: span(lesson.data),
  subjectId: (lesson.data.subjectId as string | undefined) ?? null,
  teacherId: String(lesson.data.teacherId),
  skipRecordId: lesson.id,
  lessonKey: `${String(lesson.data.classSectionId)}:${String(lesson.data.period)}`,
});

function lessonCoverOptions(_: unknown, args: { periodAttendance: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  return freeTeachers(storage, schoolId, queryOf(lessonOf(storage, schoolId, args.periodAttendance)));
}

function assignLessonCover(
  _: unknown,
  args: { periodAttendance: string; teacher: string; note?: string | null },
  ctx: Context,
) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const lesson = lessonOf(storage, schoolId, args.periodAttendance);
  if (args.teacher === lesson.data.teacherId) throw badInput('The lesson’s own teacher cannot cover it.');
  const found = assessTeachers(storage, schoolId, queryOf(lesson)).find((c) => c.candidate.id === args.teacher);
  if (!found) throw notFound('There is no such teacher.');
  if (found.away) throw coded('CONFLICT', `${found.candidate.name} is away today.`);
  if (found.busy) throw coded('CONFLICT', `${found.candidate.name} has another lesson at that time.`);
  const nowMs = schoolNow(ctx.services);
  const cover = {
    teacherId: found.candidate.id,
    teacherName: found.candidate.name,
    note: coverNote(args.note),
    assignedAt: new Date(nowMs).toISOString(),
  };
  storage.transaction(() => giveCover(writesOf(ctx.services, schoolId), lesson, cover));
  return { id: lesson.id, cover: { teacherId: cover.teacherId, teacherName: cover.teacherName } };
}

function coverRules(_: unknown, __: unknown, ctx: Context) {
  return rulesOf(ctx.services.storage, requireIdentity(ctx).schoolId);
}

function updateCoverRules(_: unknown, args: { input: Record<string, unknown> }, ctx: Context) {
  const identity = requireIdentity(ctx);
  if (!recoveryAccess(identity).canEditRules)
    throw forbidden('Only those who may set the cover rules can change them.');
  const { schoolId } = identity;
  const input = args.input;
  for (const [field, max] of Object.entries(RULE_LIMITS)) {
    const value = input[field];
    if (!Number.isInteger(value) || (value as number) < 0 || (value as number) > max) {
      throw badInput(`${field} must be a whole number from 0 to ${max}.`);
    }
  }
  ctx.services.storage.saveDocument(RULES, schoolId, schoolId, {
    maxCoversPerDay: input.maxCoversPerDay,
    maxCoversPerWeek: input.maxCoversPerWeek,
    minFreePeriods: input.minFreePeriods,
    allowOtherSubjects: input.allowOtherSubjects === true,
    updatedByName: ADMIN_LABEL,
  });
  return rulesOf(ctx.services.storage, schoolId);
}

function myTimetableRecoveryAccess(_: unknown, __: unknown, ctx: Context) {
  return recoveryAccess(requireIdentity(ctx));
}

export function coverModule(): FeatureModule {
  const plans = coverPlanModule();
  return {
    typeDefs: typeDefs + plans.typeDefs,
    resolvers: {
      ...plans.resolvers,
      Query: { lessonCoverOptions, coverRules, myTimetableRecoveryAccess, ...plans.resolvers.Query },
      Mutation: { assignLessonCover, updateCoverRules, ...plans.resolvers.Mutation },
    },
  };
}
