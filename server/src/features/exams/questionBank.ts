/**
 * The question bank's operations: the administrator's status changes (with the paper checks and
 * the override reason kept in the ledger), deleting a set with its grade records, the paper
 * checks and their "checked" marks, the drafts listing, and the rules the generic push keeps on
 * the `questions` store.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, coded, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { listRecords } from '../../sync/lists.js';
import { refId } from '../../sync/projection.js';
import type { PushRule, RuleChange } from '../../sync/pushRules.js';
import { markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { recordQuestionSetChange } from '../homes/index.js';
import { liveRecords, refOf } from './examRules.js';
import { blockingTitles, checkPaper, type CheckMark, type PaperQuality } from './paperChecks.js';

export const QUESTION_STATUSES = ['DRAFT', 'SUBMITTED', 'PENDING', 'APPROVED', 'DISAPPROVED'] as const;
type QuestionStatus = (typeof QUESTION_STATUSES)[number];
const TEACHER_STATUSES: readonly string[] = ['DRAFT', 'SUBMITTED'];

/** Where a finding's "checked" mark and an override's reason are kept: the server's own, never synced. */
export const FINDING_CHECKS = 'assessment_finding_checks';
export const OVERRIDE_LEDGER = 'assessment_overrides';

const MAX_REASON = 1000;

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

const isStatus = (value: unknown): value is QuestionStatus =>
  typeof value === 'string' && (QUESTION_STATUSES as readonly string[]).includes(value);

const trimmed = (value: unknown) => (typeof value === 'string' ? value.trim() : '');

/** The set, when it is a live one of the caller's school that the caller may see. */
export function visibleSet(ctx: Context, identity: Identity, id: unknown): StoredRecord {
  const set = typeof id === 'string' ? ctx.services.storage.getRecord('questions', id) : null;
  if (!set || set.deleted || set.schoolId !== identity.schoolId) throw notFound('Question not found.');
  if (identity.role === 'teacher' && refOf(set.data, 'teacher') !== identity.userId) {
    throw notFound('Question not found.');
  }
  return set;
}

const gradeRecordsOf = (storage: Storage, schoolId: string, setId: string) =>
  liveRecords(storage, 'grade_records', schoolId, 'question', setId);

function marksOf(storage: Storage, schoolId: string, paperId: string): Map<string, CheckMark> {
  const marks = new Map<string, CheckMark>();
  const rows = storage.listLive({
    collection: FINDING_CHECKS,
    schoolId,
    where: [{ paths: ['$.paperId'], value: paperId }],
    offset: 0,
    limit: 10_000,
  }).items;
  for (const row of rows) {
    const d = row.data;
    marks.set(String(d.key), {
      checked: d.checked === true,
      checkedByName: typeof d.checkedByName === 'string' ? d.checkedByName : null,
      checkedAt: typeof d.checkedAt === 'string' ? d.checkedAt : null,
      checkNote: typeof d.checkNote === 'string' ? d.checkNote : null,
    });
  }
  return marks;
}

function nameOf(storage: Storage, schoolId: string, id: string | null): string | null {
  const record = id ? storage.getRecord('subjects', id) : null;
  return record && !record.deleted && record.schoolId === schoolId && typeof record.data.name === 'string'
    ? record.data.name
    : null;
}

/** The paper's checks as they stand: the set, its marked scripts and the marks of what was checked. */
export function paperQualityOf(storage: Storage, set: StoredRecord): PaperQuality {
  const schoolId = set.schoolId!;
  const subjectId = refOf(set.data, 'subject');
  const subject = nameOf(storage, schoolId, subjectId);
  const paper = trimmed(set.data.paper);
  const label = [subject, paper && paper.toLowerCase() !== 'general_paper' ? paper : null].filter(Boolean).join(' · ');
  return checkPaper({
    paperId: set.id,
    label: label || 'Question paper',
    status: String(set.data.status ?? 'PENDING'),
    sections: set.data.sections,
    subjectId,
    scripts: gradeRecordsOf(storage, schoolId, set.id).map((record) => ({
      studentId: refOf(record.data, 'student'),
      answers: Array.isArray(record.data.submittedAnswers) ? record.data.submittedAnswers : [],
    })),
    marks: marksOf(storage, schoolId, set.id),
  });
}

/** Who the caller is, for a check mark or the ledger. */
export function callerName(storage: Storage, identity: Identity): string {
  if (identity.role === 'admin') {
    const school = storage.getRecord('schools', identity.schoolId);
    return typeof school?.data.name === 'string' ? school.data.name : 'The administrator';
  }
  const collection = identity.role === 'teacher' ? 'teachers' : 'non_teaching_staff';
  const person = storage.getRecord(collection, identity.userId)?.data ?? {};
  return (
    [person.title, person.firstName, person.lastName].filter((p) => typeof p === 'string' && p).join(' ') ||
    'A member of staff'
  );
}

/** The refusal a change meets while the paper has blocking findings nobody checked. */
export function assessmentChecksRefusal(findings: string[]) {
  return coded(
    'BAD_USER_INPUT',
    'This paper has problems that would mark students wrongly. Fix them, or give a reason to go ahead.',
    { reason: 'ASSESSMENT_CHECKS', findings },
  );
}

interface StatusInput {
  id: string;
  status: string;
  reason?: string | null;
  overrideReason?: string | null;
}

/**
 * Moves a set to a status: a disapproval needs a reason and no grade records, an approval meets the
 * paper checks unless an override reason comes with it. The reason is appended to the comments on
 * a disapproval, and on any status with `commentAlways`.
 */
export function setQuestionStatus(
  ctx: Context,
  identity: Identity,
  input: StatusInput & { commentAlways?: boolean },
): StoredRecord {
  const { storage } = ctx.services;
  if (!isStatus(input.status)) throw badInput(`"${String(input.status).slice(0, 40)}" is not a question status.`);
  const reason = trimmed(input.reason);
  const overrideReason = trimmed(input.overrideReason);
  if (reason.length > MAX_REASON || overrideReason.length > MAX_REASON) {
    throw badInput(`A reason may be at most ${MAX_REASON} characters.`);
  }
  if (input.status === 'DISAPPROVED' && !reason) throw badInput('Give a reason for disapproving the question.');
  if (input.overrideReason != null && overrideReason.length < 5) {
    throw badInput('The reason for going ahead must be at least 5 characters.');
  }

  return storage.transaction(() => {
    const set = visibleSet(ctx, identity, input.id);
    if (input.status === 'DISAPPROVED' && gradeRecordsOf(storage, identity.schoolId, set.id).length > 0) {
      throw badInput('Question has responses: a question set with grade records cannot be disapproved.');
    }
    let overridden: string[] = [];
    if (input.status === 'APPROVED') {
      const blocking = blockingTitles(paperQualityOf(storage, set));
      if (blocking.length > 0 && !overrideReason) throw assessmentChecksRefusal(blocking);
      overridden = blocking;
    }
    const comments = Array.isArray(set.data.comments) ? [...set.data.comments] : [];
    const now = new Date().toISOString();
    if (reason && (input.status === 'DISAPPROVED' || input.commentAlways)) {
      comments.push({ id: newId(), comment: reason, date: now });
    }
    if (overridden.length > 0) {
      storage.saveDocument(OVERRIDE_LEDGER, newId(), identity.schoolId, {
        questionId: set.id,
        status: input.status,
        overrideReason,
        findings: overridden,
        byId: identity.userId,
        byName: callerName(storage, identity),
        at: now,
      });
    }
    const saved = saveDocument(ctx.services, {
      collection: 'questions',
      schoolId: identity.schoolId,
      id: set.id,
      data: { ...set.data, status: input.status, comments },
    });
    recordQuestionSetChange(storage, identity.schoolId, {
      id: set.id,
      savedBy: identity.userId,
      before: set.data,
      after: saved.data,
      at: now,
    });
    return saved;
  });
}

function changeQuestionStatus(_: unknown, { input }: { input: StatusInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const saved = setQuestionStatus(ctx, identity, input);
  return { ...saved.data, id: saved.id };
}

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

function paperQuality(_: unknown, { questionSet }: { questionSet: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  return paperQualityOf(ctx.services.storage, visibleSet(ctx, identity, questionSet));
}

/** Marks a finding of another check (results, say) when the key is one of its own; false otherwise. */
export type FindingMarker = (
  storage: Storage,
  identity: Identity,
  key: string,
  checked: boolean,
  note: string,
) => boolean;
const findingMarkers = new Set<FindingMarker>();

/** Lets another area's checks share `markAssessmentFindingChecked` without this module knowing them. */
export function addFindingMarker(marker: FindingMarker): void {
  findingMarkers.add(marker);
}

function markAssessmentFindingChecked(
  _: unknown,
  { key, checked, note }: { key: string; checked?: boolean | null; note?: string | null },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const { storage } = ctx.services;
  if (typeof key === 'string') {
    for (const marker of findingMarkers) {
      if (marker(storage, identity, key, checked !== false, trimmed(note))) return true;
    }
  }
  const set = visibleSet(ctx, identity, typeof key === 'string' ? key.split(':')[0] : '');
  if (!paperQualityOf(storage, set).findings.some((f) => f.key === key)) {
    throw notFound('This finding is not on the paper any more.');
  }
  const text = trimmed(note);
  if (text.length > MAX_REASON) throw badInput(`A note may be at most ${MAX_REASON} characters.`);
  const on = checked !== false;
  storage.saveDocument(FINDING_CHECKS, `${set.id}:${key}`, identity.schoolId, {
    key,
    paperId: set.id,
    checked: on,
    checkedById: on ? identity.userId : null,
    checkedByName: on ? callerName(storage, identity) : null,
    checkedAt: on ? new Date().toISOString() : null,
    checkNote: on && text ? text : null,
  });
  return true;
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

// ---------------------------------------------------------------------------------------------
// The push rules of `questions`

/** What a teacher's push may set: the content of a set they wrote and its draft or submitted status. */
const TEACHER_WRITABLE = [
  'name',
  'exam',
  'examId',
  'examType',
  'examTypeId',
  'subject',
  'subjectId',
  'classNum',
  'class',
  'paper',
  'instructions',
  'totalPoints',
  'totalQuestions',
  'sections',
  'tags',
  'options',
  'status',
  // Checked in the validation instead: a pulled copy carries them without the ids the server gave.
  'comments',
];

/** Kept by the server's operations alone, whoever pushes. */
const SERVER_KEPT = ['hasOpenFlags', 'noOfGrades', 'grades', 'gradeIds', 'stats', 'createdBy'];

type Flagged = { flags?: unknown; hasOpenFlag?: unknown };

/** The students' flags of each question, by question id. */
function flagsById(sections: unknown): Map<string, string> {
  const out = new Map<string, string>();
  for (const section of Array.isArray(sections) ? sections : []) {
    const questions = (section as { questions?: unknown })?.questions;
    for (const q of Array.isArray(questions) ? questions : []) {
      const { flags, hasOpenFlag } = (q ?? {}) as Flagged & { id?: unknown };
      const id = (q as { id?: unknown })?.id;
      if (typeof id !== 'string') continue;
      const list = Array.isArray(flags) ? flags : [];
      out.set(id, JSON.stringify([list, hasOpenFlag === true]));
    }
  }
  return out;
}

/** Whether pushed sections leave every question's flags as the server holds them. */
function keepsFlags(pushed: unknown, stored: unknown): boolean {
  const before = flagsById(stored);
  for (const [id, flags] of flagsById(pushed)) {
    if (flags !== (before.get(id) ?? JSON.stringify([[], false]))) return false;
  }
  return true;
}

type CommentLike = { comment?: unknown; date?: unknown } | null | undefined;
const asComments = (value: unknown): CommentLike[] => (Array.isArray(value) ? value : []);
// A pulled comment carries no id, so comments compare by their words and time.
const sameComment = (a: CommentLike, b: CommentLike) =>
  trimmed(a?.comment) === trimmed(b?.comment) && a?.date === b?.date;
const sameComments = (a: unknown, b: unknown) =>
  asComments(a).length === asComments(b).length && asComments(a).every((c, i) => sameComment(c, asComments(b)[i]));

/** Whether pushed comments are the stored ones with a disapproval's reasons added at the end. */
function onlyAppendsComments(pushed: unknown, stored: unknown): boolean {
  if (!Array.isArray(pushed)) return false;
  const before = asComments(stored);
  if (pushed.length <= before.length || !before.every((c, i) => sameComment(c, pushed[i]))) return false;
  return asComments(pushed)
    .slice(before.length)
    .every((c) => trimmed(c?.comment) !== '' && typeof c?.date === 'string' && !Number.isNaN(Date.parse(c.date)));
}

function questionPushProblem({ identity, operation, data, stored, record, storage }: RuleChange): string | null {
  // The school's own sets have no teacher: only the administrator writes them.
  if (identity.role === 'teacher' && refOf(stored?.data ?? record, 'teacher') !== identity.userId) {
    return stored ? 'This question set belongs to someone else.' : 'A teacher’s question set must name its author.';
  }
  if (operation === 'delete') return null;
  const before = stored?.data ?? {};
  const statusChanges = 'status' in data && data.status !== (stored ? before.status : undefined);
  if (statusChanges && !isStatus(data.status)) return `"${String(data.status).slice(0, 40)}" is not a question status.`;
  if ('sections' in data && !keepsFlags(data.sections, before.sections)) {
    return "Only the server sets a question's student flags.";
  }
  if (identity.role === 'teacher') {
    if ('comments' in data && !sameComments(data.comments, before.comments)) return 'Only the server adds comments.';
    if (statusChanges && !TEACHER_STATUSES.includes(String(data.status))) {
      return 'Only the administrator approves or disapproves question sets.';
    }
    return null;
  }
  if ('comments' in data && !sameComments(data.comments, before.comments)) {
    if (record.status !== 'DISAPPROVED' || !onlyAppendsComments(data.comments, before.comments)) {
      return 'Comments are added only with a disapproval.';
    }
  }
  if (!statusChanges || !stored) return null;
  if (data.status === 'DISAPPROVED' && gradeRecordsOf(storage, identity.schoolId, stored.id).length > 0) {
    return 'Question has responses: a question set with grade records cannot be disapproved.';
  }
  if (data.status === 'APPROVED') {
    // A change queued offline meets the same checks as one sent online; it carries no override reason.
    const blocking = blockingTitles(paperQualityOf(storage, { ...stored, data: record }));
    if (blocking.length > 0) return `The paper has problems to check first: ${blocking.join('; ')}`;
  }
  return null;
}

export const questionsPushRule: PushRule = {
  owner: 'teacher',
  fields: {
    teacher: { writable: TEACHER_WRITABLE },
    admin: { serverOnly: SERVER_KEPT },
    'non-teaching-staff': { writable: [] },
  },
  validate: questionPushProblem,
};
