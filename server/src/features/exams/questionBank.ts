/**
 * The question bank's operations: the schema, deleting a set with its grade records, and the
 * drafts listing, with the resolvers gathered from the files beside it (`questionStatus.ts` the
 * administrator's status changes, `paperQuality.ts` the paper checks and their "checked" marks).
 * The rules the generic push keeps on the `questions` store are in `questionPushRule.ts`.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput } from '../../graphql/errors.js';
import type { Storage } from '../../storage/db.js';
import { listRecords } from '../../sync/lists.js';
import { refId } from '../../sync/projection.js';
import { markDeleted } from '../../sync/records.js';
import { refOf } from './examRules.js';
import { gradeRecordsOf, isStatus, nameOf, visibleSet } from './questionSetRecords.js';
import { changeQuestionStatus } from './questionStatus.js';
import { markAssessmentFindingChecked, paperQuality } from './paperQuality.js';

export const questionBankTypeDefs = `
input ChangeQuestionStatusInput { id: ID!, status: String!, reason: String, overrideReason: String }
type AssessmentFinding {
  key: String!
  code: String!
  severity: String!
  title: String!
  detail: String
  questionId: ID
  studentId: ID
  subjectId: ID
  checked: Boolean!
  checkedByName: String
  checkedAt: String
  checkNote: String
}
type PaperQualityOption { text: String, count: Int!, isKey: Boolean! }
type PaperQualityItem {
  questionId: ID!
  number: Int!
  type: String
  text: String
  points: Float
  answered: Int!
  facility: Float
  discrimination: Float
  options: [PaperQualityOption!]!
}
type PaperQualityTopic { topicId: ID!, title: String, planned: Boolean!, marks: Float, questions: [Int!]! }
type PaperQuality {
  paperId: ID!
  label: String!
  status: String
  blocking: Int!
  warnings: Int!
  advice: Int!
  findings: [AssessmentFinding!]!
  candidates: Int!
  items: [PaperQualityItem!]!
  topics: [PaperQualityTopic!]!
  hasScheme: Boolean!
  note: String
  overrideNote: String
}
extend type Query {
  paperQuality(questionSet: ID!): PaperQuality!
}
extend type Mutation {
  changeQuestionStatus(input: ChangeQuestionStatusInput!): Question!
  questionDelete(id: ID!): Question!
  markAssessmentFindingChecked(key: String!, checked: Boolean, note: String): Boolean!
}
`;

function questionDelete(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { storage, bus } = ctx.services;
  storage.transaction(() => {
    const set = visibleSet(ctx, identity, id);
    for (const grade of gradeRecordsOf(storage, identity.schoolId, set.id)) markDeleted(storage, grade);
    markDeleted(storage, set);
  });
  bus.publish({ schoolId: identity.schoolId, collections: ['questions', 'grade_records'] });
  return { id };
}

/** A set as the drafts strip reads it: its class level, subject name and author. */
function listedSet(storage: Storage, schoolId: string, item: Record<string, unknown>) {
  const subjectId = refOf(item, 'subject');
  const teacherId = refOf(item, 'teacher');
  const teacher = teacherId ? storage.getRecord('teachers', teacherId) : null;
  const t = teacher && !teacher.deleted && teacher.schoolId === schoolId ? teacher.data : null;
  return {
    ...item,
    class: item.classNum ?? item.class ?? null,
    subject: subjectId ? { id: subjectId, name: nameOf(storage, schoolId, subjectId) } : null,
    teacher: teacherId
      ? { id: teacherId, title: t?.title ?? null, firstName: t?.firstName ?? null, lastName: t?.lastName ?? null }
      : null,
  };
}

/**
 * The `questions` list: a teacher reads only the sets they wrote; `examType` narrows to one
 * exam type and `status` must be a question status.
 */
function questionsList(_: unknown, args: { input?: unknown }, ctx: Context) {
  const identity = requireIdentity(ctx);
  const input = args.input ?? {};
  if (typeof input !== 'object' || Array.isArray(input)) throw badInput('input must be an object.');
  const { examType, status, ...rest } = input as Record<string, unknown>;
  if (status != null && !isStatus(status)) throw badInput(`"${String(status).slice(0, 40)}" is not a question status.`);
  const examTypeId = examType == null ? undefined : refId(examType);
  if (examType != null && !examTypeId) throw badInput('examType must be an exam type id.');
  const filters: Record<string, unknown> = { ...rest, status, examTypeId: examTypeId ?? rest.examTypeId };
  if (identity.role === 'teacher') {
    delete filters.teacher;
    filters.teacherId = identity.userId;
  }
  const page = listRecords(ctx, 'questions', filters);
  return { ...page, items: page.items.map((item) => listedSet(ctx.services.storage, identity.schoolId, item)) };
}

export const questionBankResolvers = {
  Query: { paperQuality, questions: questionsList },
  Mutation: { changeQuestionStatus, questionDelete, markAssessmentFindingChecked },
};
