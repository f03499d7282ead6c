/**
 * The administrator's review of lesson notes: the lists to review (waiting, flagged, or any by
 * teacher, subject and term), flags with a comment the teacher is told of, approval (which also
 * publishes the draft assignments made from the notes) and sending a note back with a reason.
 * Review fields are set only here: a teacher's push never carries them.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { newId } from '../../storage/ids.js';
import { iso } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { addNotification } from '../../shared/feed.js';
import { announce } from '../../shared/liveFeed.js';
import { ASSIGNMENTS } from './assignmentRecords.js';
import { LESSON_NOTES, noteAnswer } from './lessonNoteRecords.js';
import { liveRecord, liveRecords, refOf } from './teachingRecords.js';

/** The most notes one list answers. */
export const MAX_NOTE_PAGE = 100;
/** The longest flag comment or return reason kept. */
export const MAX_REVIEW_TEXT = 2000;
/** The most notes one approval takes. */
export const MAX_APPROVALS = 200;

/** The model name of the administrator acting for the school. */
export const SCHOOL_MODEL = 'School';

export const lessonNoteReviewTypeDefs = `
type LessonNotePageResult { total: Int!, page: Int!, limit: Int!, hasMore: Boolean!, items: [LessonNote!]! }
input LessonNoteQueryInput {
  reviewStatus: String
  hasOpenFlag: Boolean
  teacher: ID
  subject: ID
  term: ID
  limit: Int
  page: Int
  "Only \\"updatedAt\\" is known."
  sortBy: String
  "\\"ASC\\" or \\"DESC\\" (the default)."
  sortOrder: String
}
input FlagLessonNoteInput { id: ID!, comment: String!, flaggedById: ID!, flaggedByModel: String! }
extend type Query {
  lessonNotes(input: LessonNoteQueryInput!): LessonNotePageResult!
}
extend type Mutation {
  flagLessonNote(input: FlagLessonNoteInput!): LessonNote!
  approveLessonNotes(ids: [ID!]!): [LessonNote!]!
  returnLessonNote(id: ID!, note: String!): LessonNote!
}
`;

interface NoteQuery {
  reviewStatus?: string | null;
  hasOpenFlag?: boolean | null;
  teacher?: string | null;
  subject?: string | null;
  term?: string | null;
  limit?: number | null;
  page?: number | null;
  sortBy?: string | null;
  sortOrder?: string | null;
}

const statusOf = (data: Record<string, unknown>) => String(data.reviewStatus ?? 'PENDING');

/** Whether a note has an unresolved flag, read from its flags as its answer reads it. */
const hasOpenFlag = (data: Record<string, unknown>) =>
  Array.isArray(data.flags) && data.flags.some((flag) => flag && (flag as { resolved?: unknown }).resolved !== true);

/** Whether a note matches every filter the query sets. */
function matches(note: StoredRecord, q: NoteQuery): boolean {
  const d = note.data;
  if (q.reviewStatus && statusOf(d) !== q.reviewStatus) return false;
  if (q.hasOpenFlag != null && hasOpenFlag(d) !== q.hasOpenFlag) return false;
  if (q.teacher && refOf(d, 'teacher') !== q.teacher) return false;
  if (q.subject && refOf(d, 'subject') !== q.subject) return false;
  if (q.term && refOf(d, 'term') !== q.term) return false;
  return true;
}

/** A page of the school's notes matching the filters, most recently updated first unless asked otherwise. */
function lessonNotes(_: unknown, { input }: { input: NoteQuery }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const { storage } = ctx.services;
  const limit = Math.min(Math.max(Math.trunc(Number(input.limit ?? 25)) || 25, 1), MAX_NOTE_PAGE);
  const page = Math.max(Math.trunc(Number(input.page ?? 1)) || 1, 1);
  if (input.sortBy && input.sortBy !== 'updatedAt') throw badInput('Notes are sorted by "updatedAt" only.');
  const ascending = input.sortOrder === 'ASC';
  const matching = storage
    .listLive({ collection: LESSON_NOTES, schoolId: identity.schoolId, where: [], offset: 0, limit: 100_000 })
    .items.filter((note) => matches(note, input))
    .sort((a, b) => (ascending ? 1 : -1) * (a.updatedMs - b.updatedMs || a.id.localeCompare(b.id)));
  const items = matching.slice((page - 1) * limit, page * limit).map((note) => noteAnswer(storage, note));
  return { total: matching.length, page, limit, hasMore: page * limit < matching.length, items };
}

/** A note of the caller's school, or NOT_FOUND. */
function schoolNote(ctx: Context, identity: Identity, id: string): StoredRecord {
  const note = liveRecord(ctx.services.storage, LESSON_NOTES, identity.schoolId, id);
  if (!note) throw notFound('Lesson note not found.');
  return note;
}

/** Review text as kept: trimmed, required, and not past the limit. */
function reviewText(value: unknown, missing: string): string {
  const text = typeof value === 'string' ? value.trim() : '';
  if (!text) throw badInput(missing);
  if (text.length > MAX_REVIEW_TEXT) throw badInput(`Keep it to ${MAX_REVIEW_TEXT} characters.`);
  return text;
}

/**
 * Refuses an actor field that names anyone but the caller: the administrator acts for the school,
 * so the id must be the token's and the model "School".
 */
export function requireSelf(identity: Identity, id: unknown, model: unknown): void {
  if (id !== identity.userId || model !== SCHOOL_MODEL) {
    throw forbidden('The request names a different user than its sign-in token.');
  }
}

/** Stores the note's review fields and answers it as the lists read it. */
function saveNote(ctx: Context, identity: Identity, note: StoredRecord, data: Record<string, unknown>) {
  const saved = saveDocument(ctx.services, {
    collection: LESSON_NOTES,
    schoolId: identity.schoolId,
    id: note.id,
    data: { ...note.data, ...data },
  });
  return noteAnswer(ctx.services.storage, saved);
}

/** Tells a teacher something about one of their records, in their feed and live. */
export function tellTeacher(
  ctx: Context,
  identity: Identity,
  teacherId: string,
  notice: { title: string; message: string; entity: { model: string; id: string } },
) {
  const told = addNotification(ctx.services.storage, {
    schoolId: identity.schoolId,
    recipientId: teacherId,
    type: 'ALERT',
    channel: 'IN_APP',
    ...notice,
  });
  announce(ctx.services.storage, teacherId, told);
}

/** Tells a note's teacher something about it. */
function tellNoteTeacher(ctx: Context, identity: Identity, note: StoredRecord, title: string, message: string) {
  const teacherId = refOf(note.data, 'teacher');
  if (teacherId)
    tellTeacher(ctx, identity, teacherId, { title, message, entity: { model: 'LessonNote', id: note.id } });
}

/** The label a teacher knows the note by: "Week 3 · Mathematics". */
function noteName(ctx: Context, identity: Identity, note: StoredRecord): string {
  const week = note.data.weekNumber;
  const subject = liveRecord(ctx.services.storage, 'subjects', identity.schoolId, refOf(note.data, 'subject'));
  const label = week == null ? 'Whole term' : `Week ${week}`;
  return subject?.data.name ? `${label} · ${String(subject.data.name)}` : label;
}

interface FlagInput {
  id: string;
  comment: string;
  flaggedById: string;
  flaggedByModel: string;
}

/** Adds an unresolved flag with the administrator's comment; the teacher is told the comment. */
function flagLessonNote(_: unknown, { input }: { input: FlagInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  requireSelf(identity, input.flaggedById, input.flaggedByModel);
  const comment = reviewText(input.comment, 'Say what is off about this note.');
  const note = schoolNote(ctx, identity, input.id);
  const flags = Array.isArray(note.data.flags) ? note.data.flags : [];
  const flag = {
    id: newId(),
    comment,
    flaggedBy: SCHOOL_MODEL,
    flaggedAt: iso(ctx.services.storage.stamp()),
    resolved: false,
  };
  const answer = saveNote(ctx, identity, note, { flags: [...flags, flag], hasOpenFlag: true });
  tellNoteTeacher(ctx, identity, note, `Lesson note flagged: ${noteName(ctx, identity, note)}`, comment);
  return answer;
}

/** Publishes the draft assignments made from these notes, so students get them with the note. */
function publishNoteAssignments(ctx: Context, identity: Identity, noteIds: Set<string>) {
  const { storage } = ctx.services;
  const drafts = [...noteIds]
    .flatMap((id) => liveRecords(storage, ASSIGNMENTS, identity.schoolId, 'lessonNote', id))
    .filter((a) => a.data.status === 'DRAFT');
  for (const draft of drafts) {
    saveDocument(ctx.services, {
      collection: ASSIGNMENTS,
      schoolId: identity.schoolId,
      id: draft.id,
      data: { ...draft.data, status: 'PUBLISHED', allowResponses: true },
    });
  }
}

/**
 * Approves the notes (all of the caller's school, else NOT_FOUND and nothing changes); answers
 * them. A note already approved stays as it was and is answered too.
 */
function approveLessonNotes(_: unknown, { ids }: { ids: string[] }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const wanted = [...new Set(ids)];
  if (wanted.length > MAX_APPROVALS) throw badInput(`Approve at most ${MAX_APPROVALS} notes at once.`);
  const notes = wanted.map((id) => schoolNote(ctx, identity, id));
  const now = iso(ctx.services.storage.stamp());
  const answers = notes.map((note) =>
    statusOf(note.data) === 'APPROVED'
      ? noteAnswer(ctx.services.storage, note)
      : saveNote(ctx, identity, note, { reviewStatus: 'APPROVED', reviewNote: null, reviewedAt: now }),
  );
  publishNoteAssignments(ctx, identity, new Set(notes.map((n) => n.id)));
  return answers;
}

/** Sends a note back to its teacher with the reason, which they are told. */
function returnLessonNote(_: unknown, args: { id: string; note: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['admin']);
  const reason = reviewText(args.note, 'Say what the teacher should change.');
  const note = schoolNote(ctx, identity, args.id);
  const answer = saveNote(ctx, identity, note, {
    reviewStatus: 'RETURNED',
    reviewNote: reason,
    reviewedAt: iso(ctx.services.storage.stamp()),
  });
  tellNoteTeacher(ctx, identity, note, `Lesson note sent back: ${noteName(ctx, identity, note)}`, reason);
  return answer;
}

export const lessonNoteReviewResolvers = {
  Query: { lessonNotes },
  Mutation: { flagLessonNote, approveLessonNotes, returnLessonNote },
};
