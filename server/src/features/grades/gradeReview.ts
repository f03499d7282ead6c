/**
 * The review of marked grades and the requests around them: a reviewer approves or adjusts the AI's
 * marks; a teacher's adjustments lock the grade against further teacher changes until the
 * administrator (or staff holding EDIT_RESULTS) grants one more edit; a teacher's deletion is a
 * request that the same people decide on. The role always comes from the token.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { newId } from '../../storage/ids.js';
import { requirePermission } from '../permissions/index.js';
import { GRADE_RECORDS, mayReachGrade } from './gradeAccess.js';
import { gradeTotals, markScript, questionsOfSet } from './gradeMarking.js';
import { ownRecord, refOf, textOf, type Data } from './reportRecords.js';

export const gradeReviewTypeDefs = `
input GradeAdjustmentInput { questionId: ID!, teacherAdjustedScore: Float, teacherFeedback: String }
input ReviewGradeInput { gradeId: ID!, adjustments: [GradeAdjustmentInput!], teacherOverallFeedback: String }
"submittedAnswers as the record stores them; the stored ones are marked when none are sent."
input ReGradeResponseInput { gradeId: ID!, submittedAnswers: [JSON], studentId: ID, questionId: ID, cassId: ID }
input RequestGradeModificationInput { gradeId: ID!, reason: String }
input ReviewGradeDeletionInput { gradeId: ID!, approve: Boolean! }
input ReviewGradeModificationRequestInput { gradeId: ID!, approve: Boolean! }
type GradeRequestResult { success: Boolean!, deleted: Boolean, message: String, id: ID }
"One request waiting for a decision; kind DELETE or CHANGE."
type GradeChangeRequest {
  gradeId: ID!, kind: String!, studentName: String, subjectName: String, score: Float, total: Float,
  reason: String, requestedByName: String, requestedAt: String
}
extend type Query {
  gradeChangeRequests: [GradeChangeRequest!]!
}
extend type Mutation {
  reviewGrade(input: ReviewGradeInput!): GradeRecord
  reGradeResponse(input: ReGradeResponseInput!): GradeRecord
  requestGradeModification(input: RequestGradeModificationInput!): GradeRequestResult
  "The administrator deletes; a teacher's call files a deletion request."
  gradeDelete(id: ID!, reason: String): GradeRequestResult
  reviewGradeDeletion(input: ReviewGradeDeletionInput!): GradeRequestResult
  reviewGradeModificationRequest(input: ReviewGradeModificationRequestInput!): GradeRequestResult
}
`;

export const LOCKED_TEXT =
  'This grade has already been modified once. Request permission from your admin to edit it again.';
const REASON_LIMIT = 1000;

const nowIso = () => new Date().toISOString();
const num = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);
const trimmed = (text: unknown) =>
  typeof text === 'string' && text.trim() ? text.trim().slice(0, REASON_LIMIT) : null;

/** The grade the caller works on; NOT_FOUND for a missing one or one out of the caller's reach. */
function gradeFor(ctx: Context, identity: Identity, id: string): StoredRecord {
  const grade = ownRecord(ctx.services.storage, GRADE_RECORDS, identity.schoolId, id);
  if (!grade || !mayReachGrade(ctx.services.storage, identity, grade)) throw notFound('Grade record not found.');
  return grade;
}

function store(ctx: Context, grade: StoredRecord, data: Data): StoredRecord {
  return saveDocument(ctx.services, { collection: GRADE_RECORDS, schoolId: grade.schoolId!, id: grade.id, data });
}

const lockedFor = (identity: Identity, grade: Data) => identity.role !== 'admin' && grade.modificationLock === 'LOCKED';

/** A person's name as "First Last", from any record with those fields. */
function personName(ctx: Context, schoolId: string, collection: string, id: string | null): string | null {
  const person = ownRecord(ctx.services.storage, collection, schoolId, id);
  if (!person) return null;
  return [person.data.firstName, person.data.lastName].filter((p) => typeof p === 'string' && p).join(' ') || null;
}

/** The record as the operations answer it: its student and reviewer with their names. */
function answered(ctx: Context, grade: StoredRecord): Data {
  const { storage } = ctx.services;
  const student = ownRecord(storage, 'students', grade.schoolId!, refOf(grade.data, 'student'));
  const reviewerId = refOf(grade.data, 'reviewedBy');
  const reviewer = reviewerId ? ownRecord(storage, 'teachers', grade.schoolId!, reviewerId) : null;
  return {
    ...grade.data,
    id: grade.id,
    student: student
      ? {
          id: student.id,
          firstName: student.data.firstName,
          lastName: student.data.lastName,
          studentId: student.data.studentId,
        }
      : (grade.data.student ?? null),
    reviewedBy: reviewer
      ? { id: reviewer.id, firstName: reviewer.data.firstName ?? null, lastName: reviewer.data.lastName ?? null }
      : reviewerId
        ? { id: reviewerId }
        : null,
  };
}

function historyEntry(identity: Identity, action: string, before: number, after: number, reason: string | null) {
  return {
    id: newId(),
    modifiedBy: identity.userId,
    modifiedAt: nowIso(),
    reason,
    action,
    previousPercentage: before,
    newPercentage: after,
  };
}

interface Adjustment {
  questionId: string;
  teacherAdjustedScore?: number | null;
  teacherFeedback?: string | null;
}

/**
 * Approves a grade as it is, or applies a reviewer's adjustments and recomputes its totals. A
 * teacher's adjustments make the grade EDITED and LOCKED; on a LOCKED grade a teacher may only
 * approve. Throws BAD_USER_INPUT for a score outside 0 to the question's maximum or a question the
 * grade has no AI answer for.
 */
function reviewGrade(
  _: unknown,
  { input }: { input: { gradeId: string; adjustments?: Adjustment[] | null; teacherOverallFeedback?: string | null } },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const grade = gradeFor(ctx, identity, input.gradeId);
  const adjustments = input.adjustments ?? [];
  if (adjustments.length > 0 && lockedFor(identity, grade.data)) throw forbidden(LOCKED_TEXT);
  const aiAnswers = (Array.isArray(grade.data.aiAnswers) ? grade.data.aiAnswers : []) as Data[];
  const byQuestion = new Map(aiAnswers.map((a, i) => [String(a.questionId), i]));
  const next = aiAnswers.map((a) => ({ ...a }));
  for (const adjustment of adjustments) {
    const at = byQuestion.get(adjustment.questionId);
    if (at === undefined) throw badInput(`The grade has no answer to question ${adjustment.questionId}.`);
    const max = num(next[at].aiMaxPossibleScore) || 999;
    const score = adjustment.teacherAdjustedScore ?? 0;
    if (!Number.isFinite(score) || score < 0 || score > max)
      throw badInput(`A score must be between 0 and ${max} for question ${adjustment.questionId}.`);
    next[at].teacherAdjustedScore = score;
    next[at].teacherFeedback = trimmed(adjustment.teacherFeedback);
  }
  const before = num(grade.data.percentage);
  const data: Data = {
    ...grade.data,
    aiAnswers: next,
    reviewedBy: identity.userId,
    reviewedAt: nowIso(),
  };
  const feedback = trimmed(input.teacherOverallFeedback);
  if (feedback) data.teacherOverallFeedback = feedback;
  if (adjustments.length > 0) {
    const totals = gradeTotals(data);
    data.teacherTotalScore = totals.total;
    data.percentage = totals.percentage;
    data.reviewStatus = 'EDITED';
    if (identity.role === 'teacher') {
      data.modificationLock = 'LOCKED';
      data.modificationRequestStatus = 'NONE';
    }
    data.modificationHistory = [
      ...((grade.data.modificationHistory as Data[] | undefined) ?? []),
      historyEntry(
        identity,
        identity.role === 'admin' ? 'ADMIN_EDIT' : 'TEACHER_EDIT',
        before,
        totals.percentage,
        null,
      ),
    ];
  } else if (grade.data.reviewStatus !== 'EDITED') {
    data.reviewStatus = 'APPROVED';
  }
  data.modificationLock ??= 'OPEN';
  data.modificationRequestStatus ??= 'NONE';
  return answered(ctx, store(ctx, grade, data));
}

/**
 * Marks the script again against the set as it is now, back to PENDING review; refused for a
 * teacher on a LOCKED grade.
 */
function reGradeResponse(
  _: unknown,
  { input }: { input: { gradeId: string; submittedAnswers?: Data[] | null } },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const grade = gradeFor(ctx, identity, input.gradeId);
  if (lockedFor(identity, grade.data)) throw forbidden(LOCKED_TEXT);
  const set = ownRecord(ctx.services.storage, 'questions', grade.schoolId!, refOf(grade.data, 'question'));
  if (!set) throw badInput('This grade has no question set to mark it against.');
  // The stored script is what was handed in; answers the page sends only stand in for a lost one.
  const source = (
    Array.isArray(grade.data.submittedAnswers) && grade.data.submittedAnswers.length
      ? grade.data.submittedAnswers
      : (input.submittedAnswers ?? [])
  ) as Data[];
  const answers: Record<string, unknown> = {};
  for (const a of source)
    if (a && typeof a.id === 'string') answers[a.id] = typeof a.answer === 'string' ? a.answer : '';
  const marked = markScript(questionsOfSet(set.data), answers, refOf(grade.data, 'subject'));
  const before = num(grade.data.percentage);
  const data: Data = {
    ...grade.data,
    ...marked,
    regradedAt: nowIso(),
    teacherTotalScore: null,
    modificationHistory: [
      ...((grade.data.modificationHistory as Data[] | undefined) ?? []),
      historyEntry(identity, identity.role === 'admin' ? 'ADMIN_REGRADE' : 'REGRADE', before, marked.percentage, null),
    ],
  };
  return answered(ctx, store(ctx, grade, data));
}

/** A teacher asks for one more edit of a LOCKED grade. */
function requestGradeModification(
  _: unknown,
  { input }: { input: { gradeId: string; reason?: string | null } },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['teacher']);
  const grade = gradeFor(ctx, identity, input.gradeId);
  if (grade.data.modificationLock !== 'LOCKED')
    throw badInput('This grade is open: it can be edited without permission.');
  if (grade.data.modificationRequestStatus === 'PENDING')
    return { success: true, id: grade.id, message: 'A request is already waiting for approval.' };
  store(ctx, grade, {
    ...grade.data,
    modificationRequestStatus: 'PENDING',
    modificationRequestedBy: identity.userId,
    modificationRequestedAt: nowIso(),
    modificationRequestReason: trimmed(input.reason),
    modificationRejectionReason: null,
  });
  return { success: true, id: grade.id, message: 'Modification requested.' };
}

function removeGrade(ctx: Context, grade: StoredRecord) {
  markDeleted(ctx.services.storage, grade);
  ctx.services.bus.publish({ schoolId: grade.schoolId!, collections: [GRADE_RECORDS] });
}

/** The administrator deletes the grade; a teacher files a request to delete it. */
function gradeDelete(_: unknown, args: { id: string; reason?: string | null }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin', 'teacher']);
  const grade = gradeFor(ctx, identity, args.id);
  if (identity.role === 'admin') {
    removeGrade(ctx, grade);
    return { success: true, deleted: true, id: grade.id, message: 'Grade deleted.' };
  }
  store(ctx, grade, {
    ...grade.data,
    deletionStatus: 'PENDING',
    deletionRequestedBy: identity.userId,
    deletionRequestedAt: nowIso(),
    deletionReason: trimmed(args.reason),
    deletionRejectionReason: null,
  });
  return { success: true, deleted: false, id: grade.id, message: 'Deletion requested.' };
}

/** The grade a decision is about, for the administrator or staff holding EDIT_RESULTS. */
function decidedGrade(ctx: Context, gradeId: string): { identity: Identity; grade: StoredRecord | null } {
  const identity = requirePermission(ctx, ['EDIT_RESULTS']);
  return { identity, grade: ownRecord(ctx.services.storage, GRADE_RECORDS, identity.schoolId, gradeId) };
}

function reviewGradeDeletion(_: unknown, { input }: { input: { gradeId: string; approve: boolean } }, ctx: Context) {
  const { identity, grade } = decidedGrade(ctx, input.gradeId);
  if (!grade) throw notFound('Grade record not found.');
  if (grade.data.deletionStatus !== 'PENDING')
    return {
      success: false,
      deleted: false,
      id: grade.id,
      message: 'There is no deletion request waiting for this grade.',
    };
  if (input.approve) {
    removeGrade(ctx, grade);
    return { success: true, deleted: true, id: grade.id, message: 'Deletion approved.' };
  }
  store(ctx, grade, {
    ...grade.data,
    deletionStatus: 'REJECTED',
    deletionReviewedBy: identity.userId,
    deletionReviewedAt: nowIso(),
  });
  return { success: true, deleted: false, id: grade.id, message: 'Deletion request rejected.' };
}

function reviewGradeModificationRequest(
  _: unknown,
  { input }: { input: { gradeId: string; approve: boolean } },
  ctx: Context,
) {
  const { identity, grade } = decidedGrade(ctx, input.gradeId);
  if (!grade) throw notFound('Grade record not found.');
  if (grade.data.modificationRequestStatus !== 'PENDING')
    return { success: false, id: grade.id, message: 'There is no modification request waiting for this grade.' };
  store(ctx, grade, {
    ...grade.data,
    modificationRequestStatus: input.approve ? 'NONE' : 'REJECTED',
    modificationLock: input.approve ? 'OPEN' : grade.data.modificationLock,
    modificationReviewedBy: identity.userId,
    modificationReviewedAt: nowIso(),
  });
  return { success: true, id: grade.id, message: input.approve ? 'Modification approved.' : 'Request rejected.' };
}

/** Every request waiting for a decision, oldest first: deletions and changes, one row per kind. */
function gradeChangeRequests(_: unknown, __: unknown, ctx: Context) {
  const identity = requirePermission(ctx, ['EDIT_RESULTS']);
  const { storage } = ctx.services;
  const schoolId = identity.schoolId;
  const rows: Data[] = [];
  const pending = (field: string) =>
    storage.listLive({
      collection: GRADE_RECORDS,
      schoolId,
      where: [{ paths: [`$.${field}`], value: 'PENDING' }],
      offset: 0,
      limit: 500,
    }).items;
  const row = (grade: StoredRecord, kind: string, reason: unknown, by: unknown, at: unknown) => {
    const totals = gradeTotals(grade.data);
    const subject = ownRecord(storage, 'subjects', schoolId, refOf(grade.data, 'subject'));
    return {
      gradeId: grade.id,
      kind,
      studentName: personName(ctx, schoolId, 'students', refOf(grade.data, 'student')),
      subjectName: subject ? textOf(subject.data.name) || null : null,
      score:
        grade.data.reviewStatus === 'EDITED' && typeof grade.data.teacherTotalScore === 'number'
          ? grade.data.teacherTotalScore
          : totals.total,
      total: totals.max || null,
      reason: textOf(reason) || null,
      requestedByName: personName(ctx, schoolId, 'teachers', typeof by === 'string' ? by : null),
      requestedAt: typeof at === 'string' ? at : null,
    };
  };
  for (const g of pending('deletionStatus'))
    rows.push(row(g, 'DELETE', g.data.deletionReason, g.data.deletionRequestedBy, g.data.deletionRequestedAt));
  for (const g of pending('modificationRequestStatus'))
    rows.push(
      row(
        g,
        'CHANGE',
        g.data.modificationRequestReason,
        g.data.modificationRequestedBy,
        g.data.modificationRequestedAt,
      ),
    );
  return rows.sort((a, b) => String(a.requestedAt ?? '').localeCompare(String(b.requestedAt ?? '')));
}

export const gradeReviewResolvers = {
  Query: { gradeChangeRequests },
  Mutation: {
    reviewGrade,
    reGradeResponse,
    requestGradeModification,
    gradeDelete,
    reviewGradeDeletion,
    reviewGradeModificationRequest,
  },
};
