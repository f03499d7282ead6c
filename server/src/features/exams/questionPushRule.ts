/**
 * The rules the generic push keeps on the `questions` store: a teacher writes the content of the
 * sets they wrote and moves them only between DRAFT and SUBMITTED; students' flags and comments are
 * the server's; a queued approval meets the paper checks too.
 */
import type { PushRule, RuleChange } from '../../sync/pushRules.js';
import { refOf } from './examRules.js';
import { blockingTitles } from './paperChecks.js';
import { paperQualityOf } from './paperQuality.js';
import { TEACHER_STATUSES, gradeRecordsOf, isStatus, trimmed } from './questionSetRecords.js';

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
