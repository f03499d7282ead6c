/**
 * Lesson cover over the approved timetables and the day's lesson records: the teachers who could
 * take a lesson of an absent colleague (free then, not away themselves; those who teach the subject
 * first, those past a cover rule last), the assignment (never two lessons at once for one teacher;
 * it closes the lesson's Control Room item), the school's cover rules and who may plan cover.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, coded, notFound } from '../../graphql/errors.js';
import type { FeatureModule } from '../../graphql/feature.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { awayTeacherIds } from '../control-room/detection.js';
import { ADMIN_LABEL, closeItem, openItemByKey, saveItem } from '../control-room/opsItems.js';
import { clockMinutes } from '../timetable/constraintWeek.js';
import { approvedLessons, live, liveRecord, schoolNow } from '../timetable/schoolDay.js';
import { PERIOD_ATTENDANCE } from '../timetable/teacherSchedule.js';

type Data = Record<string, unknown>;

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

const RULES = 'cover_rules';
export const DEFAULT_COVER_RULES = {
  maxCoversPerDay: 2,
  maxCoversPerWeek: 5,
  minFreePeriods: 1,
  allowOtherSubjects: true,
};
const RULE_LIMITS = { maxCoversPerDay: 10, maxCoversPerWeek: 40, minFreePeriods: 10 } as const;

function rulesOf(storage: Storage, schoolId: string) {
  const d = storage.getRecord(RULES, schoolId)?.data ?? {};
  const whole = (v: unknown, fallback: number) => (Number.isInteger(v) ? (v as number) : fallback);
  return {
    maxCoversPerDay: whole(d.maxCoversPerDay, DEFAULT_COVER_RULES.maxCoversPerDay),
    maxCoversPerWeek: whole(d.maxCoversPerWeek, DEFAULT_COVER_RULES.maxCoversPerWeek),
    minFreePeriods: whole(d.minFreePeriods, DEFAULT_COVER_RULES.minFreePeriods),
    allowOtherSubjects: typeof d.allowOtherSubjects === 'boolean' ? d.allowOtherSubjects : true,
    updatedByName: typeof d.updatedByName === 'string' ? d.updatedByName : null,
  };
}

const nameOf = (data: Data) => [data.firstName, data.lastName].filter((p) => typeof p === 'string' && p).join(' ');

/** A lesson's span in minutes; a lesson whose times do not read is known by its period alone. */
function span(data: { timeStart?: unknown; timeEnd?: unknown; period?: unknown }) {
  return {
    start: clockMinutes(data.timeStart as string | null),
    end: clockMinutes(data.timeEnd as string | null),
    period: data.period,
  };
}
type Span = ReturnType<typeof span>;
const overlaps = (a: Span, b: Span) =>
  a.start !== null && a.end !== null && b.start !== null && b.end !== null
    ? a.start < b.end && b.start < a.end
    : a.period === b.period;

/** The Monday-to-Sunday week of a day, as its first and last day keys. */
function weekOf(dateKey: string): [string, string] {
  const ms = Date.parse(`${dateKey}T00:00:00.000Z`);
  const monday = ms - ((new Date(ms).getUTCDay() + 6) % 7) * 86_400_000;
  const key = (t: number) => new Date(t).toISOString().slice(0, 10);
  return [key(monday), key(monday + 6 * 86_400_000)];
}

interface Candidate {
  id: string;
  name: string;
  teachesSubject: boolean;
  lessonsToday: number;
  coversThisWeek: number;
  reasons: string[];
  overLimit: boolean;
  limitReasons: string[];
}

/** The lesson record a cover is about; NOT_FOUND when the school has none by that id. */
function lessonOf(storage: Storage, schoolId: string, id: string): StoredRecord {
  const lesson = liveRecord(storage, PERIOD_ATTENDANCE, schoolId, id);
  if (!lesson) throw notFound('There is no such lesson record.');
  return lesson;
}

/** Every teacher except the lesson's own, with why each could or could not take it. */
function candidates(storage: Storage, schoolId: string, lesson: StoredRecord) {
  const d = lesson.data;
  const dateKey = String(d.date).slice(0, 10);
  const day = String(d.day);
  const here = span(d);
  const rules = rulesOf(storage, schoolId);
  const away = awayTeacherIds(storage, schoolId, dateKey);
  const lessons = approvedLessons(storage, schoolId, day);
  const periodsOfDay = new Set(lessons.map((l) => l.period)).size;
  const [weekStart, weekEnd] = weekOf(dateKey);
  const covers = live(storage, PERIOD_ATTENDANCE, schoolId).filter((r) => {
    const key = String(r.data.date).slice(0, 10);
    return r.id !== lesson.id && !!r.data.cover && key >= weekStart && key <= weekEnd;
  });
  const coverOf = (r: StoredRecord) => String((r.data.cover as Data).teacherId);
  const teaching = new Set(
    live(storage, 'subject_assignments', schoolId)
      .filter((a) => (a.data.subjectId ?? (a.data.subject as Data | undefined)?.id) === d.subjectId)
      .map((a) => String(a.data.teacherId ?? (a.data.teacher as Data | undefined)?.id)),
  );
  const subjectName = String(
    liveRecord(storage, 'subjects', schoolId, (d.subjectId as string) ?? null)?.data.name ?? 'the subject',
  );
  return live(storage, 'teachers', schoolId)
    .filter((t) => t.id !== d.teacherId && t.data.status !== 'PENDING' && t.data.status !== 'INACTIVE')
    .map((t) => {
      const own = lessons.filter((l) => l.teacherId === t.id);
      const coversToday = covers.filter((r) => coverOf(r) === t.id && String(r.data.date).slice(0, 10) === dateKey);
      const busyWith =
        own.find((l) => overlaps(span(l), here)) ?? coversToday.find((r) => overlaps(span(r.data), here))?.data;
      const coversThisWeek = covers.filter((r) => coverOf(r) === t.id).length;
      const teachesSubject = teaching.has(t.id);
      const limitReasons: string[] = [];
      if (coversToday.length >= rules.maxCoversPerDay) limitReasons.push(`Already ${coversToday.length} covers today`);
      if (coversThisWeek >= rules.maxCoversPerWeek) limitReasons.push(`Already ${coversThisWeek} covers this week`);
      if (periodsOfDay - own.length - coversToday.length - 1 < rules.minFreePeriods) {
        limitReasons.push(`Would keep fewer than ${rules.minFreePeriods} free periods`);
      }
      if (!rules.allowOtherSubjects && !teachesSubject) limitReasons.push(`Does not teach ${subjectName}`);
      const candidate: Candidate = {
        id: t.id,
        name: nameOf(t.data),
        teachesSubject,
        lessonsToday: own.length,
        coversThisWeek,
        reasons: [
          teachesSubject ? `Teaches ${subjectName}` : 'Free this period',
          `${own.length} lessons today`,
          `${coversThisWeek} covers this week`,
        ],
        overLimit: limitReasons.length > 0,
        limitReasons,
      };
      return { candidate, away: away.has(t.id), busy: !!busyWith };
    });
}

function lessonCoverOptions(_: unknown, args: { periodAttendance: string }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const lesson = lessonOf(storage, schoolId, args.periodAttendance);
  return candidates(storage, schoolId, lesson)
    .filter((c) => !c.away && !c.busy)
    .map((c) => c.candidate)
    .sort(
      (a, b) =>
        Number(a.overLimit) - Number(b.overLimit) ||
        Number(b.teachesSubject) - Number(a.teachesSubject) ||
        a.coversThisWeek - b.coversThisWeek ||
        a.name.localeCompare(b.name),
    );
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
  const found = candidates(storage, schoolId, lesson).find((c) => c.candidate.id === args.teacher);
  if (!found) throw notFound('There is no such teacher.');
  if (found.away) throw coded('CONFLICT', `${found.candidate.name} is away today.`);
  if (found.busy) throw coded('CONFLICT', `${found.candidate.name} has another lesson at that time.`);
  const nowMs = schoolNow(ctx.services);
  const note = typeof args.note === 'string' ? args.note.trim().slice(0, 300) || null : null;
  const cover = {
    teacherId: found.candidate.id,
    teacherName: found.candidate.name,
    note,
    assignedAt: new Date(nowMs).toISOString(),
  };
  storage.transaction(() => {
    saveDocument(ctx.services, {
      collection: PERIOD_ATTENDANCE,
      schoolId,
      id: lesson.id,
      data: { ...lesson.data, cover },
    });
    const item = openItemByKey(storage, schoolId, `COVER:${lesson.id}`);
    if (item) {
      const closed = closeItem(item.data, {
        status: 'RESOLVED',
        how: 'COVER',
        byName: ADMIN_LABEL,
        action: 'COVER',
        text: `${cover.teacherName} covers the lesson.`,
        nowMs,
      });
      saveItem(storage, schoolId, closed, item.id);
    }
  });
  return { id: lesson.id, cover: { teacherId: cover.teacherId, teacherName: cover.teacherName } };
}

function coverRules(_: unknown, __: unknown, ctx: Context) {
  return rulesOf(ctx.services.storage, requireIdentity(ctx).schoolId);
}

function updateCoverRules(_: unknown, args: { input: Record<string, unknown> }, ctx: Context) {
  const { schoolId } = requireIdentity(ctx, ['admin']);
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

/** Cover is planned, and its rules set, by the administrator. */
function myTimetableRecoveryAccess(_: unknown, __: unknown, ctx: Context) {
  const admin = requireIdentity(ctx).role === 'admin';
  return { canPlan: admin, canEditRules: admin };
}

/** The demo school's rules, at the defaults. */
export function seedCoverRules(storage: Storage, schoolId: string): void {
  storage.saveDocument(RULES, schoolId, schoolId, { ...DEFAULT_COVER_RULES, updatedByName: null });
}

export function coverModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: { lessonCoverOptions, coverRules, myTimetableRecoveryAccess },
      Mutation: { assignLessonCover, updateCoverRules },
    },
  };
}
