/**
 * The scheme of work as the question writer's topic picker reads it: the weeks of one subject's
 * scheme for a class level and term, each with its topics and objective and whether it was taught,
 * and a teacher's mark that a week was taught. Only a teacher of the subject reads or marks it.
 *
 * A scheme is a record of `schemes_of_work` (subject, class level, term, status); its weeks are
 * records of the synced `scheme_of_work_weeks`. A week counts as taught when a teacher marked it
 * (`taughtBy`), when a lesson note points to it, or when an assignment does.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { liveRecords, refOf } from './examRules.js';

export const SCHEMES = 'schemes_of_work';
export const SCHEME_WEEKS = 'scheme_of_work_weeks';

export const schemeTopicsTypeDefs = `
type SchemeTopicForQuestions { title: String, strand: String, objective: String }
type SchemeWeekForQuestions {
  id: ID!
  weekNumber: Int!
  objective: String
  done: Boolean!
  doneBy: [String!]!
  markedByMe: Boolean!
  topics: [SchemeTopicForQuestions!]!
}
type SchemeTopicsForQuestions {
  approved: Boolean!
  schemeId: ID
  currentWeek: Int
  weeks: [SchemeWeekForQuestions!]!
}
extend type Query {
  schemeTopicsForQuestions(subject: ID!, classGrade: Int!, term: ID): SchemeTopicsForQuestions!
}
extend type Mutation {
  markSchemeWeekDone(week: ID!, done: Boolean!): SchemeWeekForQuestions!
}
`;

const WEEK_MS = 7 * 86_400_000;
const text = (value: unknown) => (typeof value === 'string' ? value : null);

/** Refuses anyone but a teacher who teaches the subject. */
function requireSubjectTeacher(ctx: Context, subjectId: string): Identity {
  const identity = requireIdentity(ctx, ['teacher']);
  const teaches = liveRecords(
    ctx.services.storage,
    'subject_assignments',
    identity.schoolId,
    'teacher',
    identity.userId,
  ).some((a) => refOf(a.data, 'subject') === subjectId);
  if (!teaches) throw forbidden('Only a teacher of this subject reads its scheme of work.');
  return identity;
}

/** The term the picker means: the one given, else the current term of the school's active session. */
function termOf(storage: Storage, schoolId: string, term: string | null | undefined): StoredRecord | null {
  if (term) {
    const record = storage.getRecord('terms', term);
    return record && !record.deleted && record.schoolId === schoolId ? record : null;
  }
  const session = storage
    .listLive({ collection: 'sessions', schoolId, where: [], offset: 0, limit: 100 })
    .items.find((s) => s.data.isActive === true);
  const ids = Array.isArray(session?.data.termIds) ? (session.data.termIds as string[]) : [];
  const id = ids[Number(session?.data.currentTerm ?? 0)];
  return id ? termOf(storage, schoolId, id) : null;
}

function weekOf(storage: Storage, identity: Identity, week: StoredRecord) {
  const d = week.data;
  const marks = Array.isArray(d.taughtBy) ? (d.taughtBy as unknown[]).filter((m) => typeof m === 'string') : [];
  const doneBy: string[] = [];
  if (marks.length > 0) doneBy.push('MARKED');
  if (liveRecords(storage, 'lesson_notes', identity.schoolId, 'schemeOfWorkWeek', week.id).length > 0) {
    doneBy.push('LESSONS');
  }
  if (liveRecords(storage, 'assignments', identity.schoolId, 'schemeOfWorkWeek', week.id).length > 0) {
    doneBy.push('ASSIGNMENT');
  }
  const topics = (Array.isArray(d.topics) ? d.topics : [])
    .map((entry) => (entry && typeof entry === 'object' ? (entry as Record<string, unknown>) : {}))
    .map((entry) => {
      const topic = (entry.topic && typeof entry.topic === 'object' ? entry.topic : {}) as Record<string, unknown>;
      return { title: text(topic.title), strand: text(entry.strand), objective: text(topic.objective) };
    })
    .filter((t) => t.title);
  return {
    id: week.id,
    weekNumber: Number(d.weekNumber) || 0,
    objective: text(d.objective),
    done: doneBy.length > 0,
    doneBy,
    markedByMe: marks.includes(identity.userId),
    topics,
  };
}

function schemeTopicsForQuestions(
  _: unknown,
  { subject, classGrade, term }: { subject: string; classGrade: number; term?: string | null },
  ctx: Context,
) {
  const identity = requireSubjectTeacher(ctx, subject);
  const { storage } = ctx.services;
  const none = { approved: false, schemeId: null, currentWeek: null, weeks: [] };
  const termRecord = termOf(storage, identity.schoolId, term);
  if (!termRecord) return none;
  const scheme = liveRecords(storage, SCHEMES, identity.schoolId, 'subject', subject).find(
    (s) => Number(s.data.classGrade) === classGrade && refOf(s.data, 'term') === termRecord.id,
  );
  if (!scheme) return none;
  const weeks = liveRecords(storage, SCHEME_WEEKS, identity.schoolId, 'schemeOfWork', scheme.id)
    .map((w) => weekOf(storage, identity, w))
    .sort((a, b) => a.weekNumber - b.weekNumber);
  const start = Date.parse(String(termRecord.data.start));
  const current = Number.isNaN(start) ? null : Math.floor((Date.now() - start) / WEEK_MS) + 1;
  return {
    approved: scheme.data.status === 'APPROVED',
    schemeId: scheme.id,
    currentWeek: current !== null && weeks.some((w) => w.weekNumber === current) ? current : null,
    weeks,
  };
}

function markSchemeWeekDone(_: unknown, { week, done }: { week: string; done: boolean }, ctx: Context) {
  const caller = requireIdentity(ctx, ['teacher']);
  const { storage } = ctx.services;
  const stored = storage.getRecord(SCHEME_WEEKS, week);
  if (!stored || stored.deleted || stored.schoolId !== caller.schoolId)
    throw notFound('That week is not in a scheme of work.');
  const scheme = storage.getRecord(SCHEMES, refOf(stored.data, 'schemeOfWork') ?? '');
  if (!scheme || scheme.deleted) throw notFound('That week is not in a scheme of work.');
  const subjectId = refOf(scheme.data, 'subject');
  if (!subjectId) throw badInput('That scheme of work names no subject.');
  const identity = requireSubjectTeacher(ctx, subjectId);
  const marks = new Set(Array.isArray(stored.data.taughtBy) ? (stored.data.taughtBy as string[]) : []);
  if (done) marks.add(identity.userId);
  else marks.delete(identity.userId);
  const saved = saveDocument(ctx.services, {
    collection: SCHEME_WEEKS,
    schoolId: identity.schoolId,
    id: stored.id,
    data: { ...stored.data, taughtBy: [...marks] },
  });
  return weekOf(storage, identity, saved);
}

export const schemeTopicsResolvers = {
  Query: { schemeTopicsForQuestions },
  Mutation: { markSchemeWeekDone },
};
