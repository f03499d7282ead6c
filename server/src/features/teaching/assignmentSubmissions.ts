/** The students' submissions to an assignment: handed in from the student app, and the teacher's comments on them. */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, notFound } from '../../graphql/errors.js';
import { newId } from '../../storage/ids.js';
import { iso } from '../../sync/records.js';
import { schoolNow } from '../../shared/schoolDay.js';
import { studentOf, timeOf } from './assignmentFigures.js';
import { LIMITS, resourcesOf, textOf } from './assignmentInput.js';
import {
  ASSIGNMENTS,
  listOf,
  reachable,
  store,
  submissionAnswer,
  type Data,
  type SavingServices,
} from './assignmentRecords.js';
import { liveRecord } from './teachingRecords.js';

/** Changes one submission of an assignment the caller reaches and answers it. */
function changeSubmission(ctx: Context, assignmentId: string, submissionId: string, change: (s: Data) => Data) {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const { storage } = ctx.services;
  const record = reachable(storage, identity, assignmentId);
  const submissions = listOf(record.data.submissions);
  const at = submissions.findIndex((s) => s.id === submissionId);
  if (at < 0) throw notFound('Submission not found.');
  const changed = { ...change(submissions[at]), updatedAt: iso(storage.stamp()) };
  const next = submissions.map((s, i) => (i === at ? changed : s));
  store(ctx.services, record, { ...record.data, submissions: next }, schoolNow(ctx.services));
  return submissionAnswer(storage, identity.schoolId, changed);
}

export function commentOnSubmission(
  _: unknown,
  { input }: { input: { assignmentId: string; submissionId: string; body: string } },
  ctx: Context,
) {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const body = textOf(input.body, LIMITS.comment, 'A comment')?.trim();
  if (!body) throw badInput('A comment may not be empty.');
  return changeSubmission(ctx, input.assignmentId, input.submissionId, (s) => ({
    ...s,
    comments: [
      ...listOf(s.comments),
      {
        id: newId(),
        body,
        authorModel: identity.role === 'admin' ? 'School' : 'Teacher',
        authorId: identity.userId,
        createdAt: iso(ctx.services.storage.stamp()),
      },
    ],
  }));
}

export function setSubmissionTeacherComment(
  _: unknown,
  args: { assignmentId: string; submissionId: string; comment: string },
  ctx: Context,
) {
  const comment = textOf(args.comment, LIMITS.comment, 'The comment') ?? '';
  return changeSubmission(ctx, args.assignmentId, args.submissionId, (s) => ({ ...s, teacherComment: comment }));
}

export interface SubmissionInput {
  assignmentId?: unknown;
  studentId?: unknown;
  answers?: unknown;
  files?: unknown;
  submittedAt?: unknown;
}

/**
 * A student's submission as the student app hands it in (test mode): the student's earlier one
 * is replaced; it is late when handed in after the due date. Answers the submission, or an error.
 */
export function recordSubmission(
  services: SavingServices,
  input: SubmissionInput,
  now: number,
): { submission: Data } | { error: string } {
  const { storage } = services;
  const record = typeof input.assignmentId === 'string' ? storage.getRecord(ASSIGNMENTS, input.assignmentId) : null;
  // An archived assignment is out of the students' view, so nothing can be handed in to it.
  if (!record || record.deleted || record.data.status === 'ARCHIVED') return { error: 'No assignment has that id.' };
  const schoolId = record.schoolId ?? '';
  const student =
    typeof input.studentId === 'string' ? liveRecord(storage, 'students', schoolId, input.studentId) : null;
  if (!student) return { error: 'No student of the assignment’s school has that id.' };
  const at = timeOf(input.submittedAt) ?? now;
  const due = timeOf(record.data.dueDate);
  const stamp = new Date(at).toISOString();
  const submission: Data = {
    id: newId(),
    studentId: student.id,
    submittedAt: stamp,
    isLate: due !== null && at > due,
    status: 'submitted',
    teacherComment: '',
    answers: input.answers && typeof input.answers === 'object' ? input.answers : {},
    files: resourcesOf(Array.isArray(input.files) ? input.files : []),
    comments: [],
    createdAt: stamp,
    updatedAt: stamp,
  };
  const others = listOf(record.data.submissions).filter((s) => studentOf(s) !== student.id);
  const saved = store(services, record, { ...record.data, submissions: [...others, submission] }, now);
  return { submission: listOf(saved.data.submissions).find((s) => s.id === submission.id)! };
}
