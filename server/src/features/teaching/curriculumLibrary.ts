/**
 * The administrator's curriculum library: approving or rejecting the topics teachers added, and
 * filling the library at once from a list of rows or from the national curriculum. Topics that
 * come in this way are approved; every operation is the administrator's alone.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { iso } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { SCHEME_WEEKS } from '../exams/index.js';
import { adminTopic, curriculumTopicOut, schoolClassNames, topicText, topicUsage } from './curriculumTopics.js';
import { requireSelf, SCHOOL_MODEL } from './lessonNoteReview.js';
import { nationalTopics } from './nationalCurriculum.js';
import { CURRICULUM_TOPICS, liveRecord } from './teachingRecords.js';

/** The most rows one bulk import takes. */
export const MAX_IMPORT_ROWS = 500;

export const curriculumLibraryTypeDefs = `
input CurriculumTopicRowInput { title: String!, objective: String }
input BulkImportCurriculumTopicsInput { school: ID, subject: ID!, classGrade: Int!, topics: [CurriculumTopicRowInput!]! }
input ImportNationalCurriculumTopicsInput {
  school: ID
  subject: ID!
  classGrade: Int!
  "Shown in messages only: the server reads the class and subject names from its own records."
  classLabel: String
  subjectName: String
}
extend type Mutation {
  approveCurriculumTopic(id: ID!, approverId: ID!, approverModel: String!): CurriculumTopic!
  rejectCurriculumTopic(id: ID!): CurriculumTopic!
  bulkImportCurriculumTopics(input: BulkImportCurriculumTopicsInput!): [CurriculumTopic!]!
  importNationalCurriculumTopics(input: ImportNationalCurriculumTopicsInput!): [CurriculumTopic!]!
}
`;

/** The school's topic of this id, else NOT_FOUND. */
function schoolTopic(ctx: Context, identity: Identity, id: string): StoredRecord {
  const topic = liveRecord(ctx.services.storage, CURRICULUM_TOPICS, identity.schoolId, id);
  if (!topic) throw notFound('This topic is not in your library.');
  return topic;
}

/** Copies a topic's new status into the weeks that name it, so the week cards show it too. */
function markInWeeks(ctx: Context, identity: Identity, topicId: string, status: string) {
  const { storage } = ctx.services;
  const weeks = storage.listLive({
    collection: SCHEME_WEEKS,
    schoolId: identity.schoolId,
    where: [],
    offset: 0,
    limit: 100_000,
  }).items;
  for (const week of weeks) {
    const entries = Array.isArray(week.data.topics) ? (week.data.topics as Array<Record<string, unknown>>) : [];
    const names = (entry: Record<string, unknown> | null) =>
      (entry?.topic as { id?: unknown } | undefined)?.id === topicId;
    if (!entries.some(names)) continue;
    const topics = entries.map((entry) =>
      names(entry) ? { ...entry, topic: { ...(entry.topic as object), status } } : entry,
    );
    saveDocument(ctx.services, {
      collection: SCHEME_WEEKS,
      schoolId: identity.schoolId,
      id: week.id,
      data: { ...week.data, topics },
    });
  }
}

/** Sets a waiting topic's review outcome; refused for a topic already reviewed. */
function review(ctx: Context, identity: Identity, id: string, status: 'APPROVED' | 'REJECTED') {
  const topic = schoolTopic(ctx, identity, id);
  if (topic.data.status !== 'PENDING_REVIEW') throw badInput('This topic is not waiting for review.');
  const at = iso(ctx.services.storage.stamp());
  const decided =
    status === 'APPROVED'
      ? { status, approvedBy: { id: identity.userId, model: SCHOOL_MODEL }, approvedAt: at }
      : { status, rejectedAt: at };
  const saved = saveDocument(ctx.services, {
    collection: CURRICULUM_TOPICS,
    schoolId: identity.schoolId,
    id: topic.id,
    data: { ...topic.data, ...decided },
  });
  markInWeeks(ctx, identity, topic.id, status);
  return curriculumTopicOut(ctx.services.storage, saved);
}

/** Approves a teacher's topic; the approver must be the caller acting for the school. */
function approveCurriculumTopic(
  _: unknown,
  args: { id: string; approverId: string; approverModel: string },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin']);
  requireSelf(identity, args.approverId, args.approverModel);
  return review(ctx, identity, args.id, 'APPROVED');
}

function rejectCurriculumTopic(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  return review(ctx, identity, id, 'REJECTED');
}

interface ImportPlace {
  school?: string | null;
  subject: string;
  classGrade: number;
}

/** The caller's own school only. */
function ownSchool(identity: Identity, place: ImportPlace) {
  if (place.school && place.school !== identity.schoolId) throw forbidden('Topics are added to your own school only.');
}

/**
 * Adds the rows as approved topics of one subject and class level, all or none: every row is
 * checked before the first is stored. Answers the topics in the order of the rows.
 */
function bulkImportCurriculumTopics(
  _: unknown,
  { input }: { input: ImportPlace & { topics: Array<{ title?: unknown; objective?: unknown }> } },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin']);
  ownSchool(identity, input);
  const rows = input.topics ?? [];
  if (rows.length === 0) throw badInput('There are no topics to import.');
  if (rows.length > MAX_IMPORT_ROWS) throw badInput(`Import at most ${MAX_IMPORT_ROWS} topics at once.`);
  const texts = rows.map((row, i) => {
    try {
      return topicText(row);
    } catch (error) {
      throw badInput(`Row ${i + 1}: ${(error as Error).message}`);
    }
  });
  const { storage } = ctx.services;
  const classGrade = Math.trunc(Number(input.classGrade));
  const saved = storage.transaction(() =>
    texts.map((text) =>
      adminTopic(ctx.services, identity, { subjectId: input.subject, classGrade, ...text, source: 'IMPORT' }),
    ),
  );
  const usage = topicUsage(storage, identity.schoolId);
  return saved.map((topic) => curriculumTopicOut(storage, topic, usage));
}

/**
 * Adds the national curriculum's topics of a subject and class level as approved topics; empty
 * when the national curriculum has none. The names come from the school's own records, not from
 * the labels the screen sends.
 */
function importNationalCurriculumTopics(_: unknown, { input }: { input: ImportPlace }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  ownSchool(identity, input);
  const { storage } = ctx.services;
  const subject = liveRecord(storage, 'subjects', identity.schoolId, input.subject);
  if (!subject) throw badInput('Pick a subject of this school.');
  const classGrade = Math.trunc(Number(input.classGrade));
  const className = schoolClassNames(storage, identity.schoolId)[classGrade];
  if (className === undefined) throw badInput('Pick a class of this school.');
  const national = nationalTopics(String(subject.data.name ?? ''), className);
  const saved = storage.transaction(() =>
    national.map((topic) =>
      adminTopic(ctx.services, identity, {
        subjectId: subject.id,
        classGrade,
        title: topic.title,
        objective: topic.objective,
        source: 'NATIONAL',
      }),
    ),
  );
  const usage = topicUsage(storage, identity.schoolId);
  return saved.map((topic) => curriculumTopicOut(storage, topic, usage));
}

export const curriculumLibraryResolvers = {
  Mutation: {
    approveCurriculumTopic,
    rejectCurriculumTopic,
    bulkImportCurriculumTopics,
    importNationalCurriculumTopics,
  },
};
