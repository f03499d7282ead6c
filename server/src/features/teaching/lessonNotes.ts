/**
 * Lesson notes: a teacher's plan of one week's lesson (or the whole term) for one class section,
 * subject and term. The teacher writes a note's content, week, placement and attached file; its
 * review status, flags and owner are the server's. A note is kept once per section, subject, term
 * and week, and once for the whole term.
 */
import { requireIdentity, type Context } from '../../graphql/context.js';
import { badInput, coded, notFound } from '../../graphql/errors.js';
import { iso, markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import {
  LESSON_NOTES,
  REVIEWED,
  anyOpen,
  attachmentOf,
  contentOf,
  flagsOf,
  noteAnswer,
  ownNote,
  schoolNote,
} from './lessonNoteRecords.js';
import { placementProblem } from './teachingPlace.js';

export const lessonNoteTypeDefs = `
type LessonNoteSectionClass { id: ID, name: String }
extend type LessonNote { reviewStatus: String, reviewNote: String, submittedAt: String, reviewedAt: String }
extend type LessonNote_classSection { section: String, class: LessonNoteSectionClass }
extend type LessonNote_subject { name: String }
extend type LessonNote_term { name: String }
extend type LessonNote_schemeOfWorkWeek { weekNumber: Int }
input CreateLessonNoteInput {
  "Ignored: the school is the caller's."
  school: ID
  classSection: ID!
  subject: ID!
  term: ID!
  "Left out for the note of the whole term."
  weekNumber: Int
  content: String
}
input UpdateLessonNoteInput { id: ID!, content: String }
type DeleteLessonNoteResult { success: Boolean!, message: String, id: ID }
type LessonNoteFile { base64: String!, filename: String, mimeType: String }
extend type Query {
  lessonNoteFile(id: ID!): LessonNoteFile!
}
extend type Mutation {
  createLessonNote(input: CreateLessonNoteInput!): LessonNote!
  updateLessonNote(input: UpdateLessonNoteInput!): LessonNote!
  deleteLessonNote(id: ID!): DeleteLessonNoteResult!
  resolveLessonNoteFlag(id: ID!, flagId: ID!): LessonNote!
}
`;

/** Test mode can make note saves fail, so the page's handling of a refused save can be seen. */
function refuseWhenAsked(ctx: Context): void {
  if (ctx.services.testControls?.faults.lessonNoteSavesFail) {
    throw coded('INTERNAL_SERVER_ERROR', 'The note could not be saved. Try again.');
  }
}

interface CreateInput {
  classSection: string;
  subject: string;
  term: string;
  weekNumber?: number | null;
  content?: string | null;
}

/** Writes a new note at an empty place, waiting for review. Throws BAD_USER_INPUT for a taken or foreign place. */
function createLessonNote(_: unknown, { input }: { input: CreateInput }, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher']);
  refuseWhenAsked(ctx);
  const { storage } = ctx.services;
  const place = {
    sectionId: input.classSection,
    subjectId: input.subject,
    termId: input.term,
    weekNumber: input.weekNumber ?? null,
  };
  const content = contentOf(input.content);
  const problem = placementProblem(storage, identity, place, null);
  if (problem) throw badInput(problem);
  const now = iso(storage.stamp());
  const saved = saveDocument(ctx.services, {
    collection: LESSON_NOTES,
    schoolId: identity.schoolId,
    data: {
      schoolId: identity.schoolId,
      teacherId: identity.userId,
      classSectionId: place.sectionId,
      subjectId: place.subjectId,
      termId: place.termId,
      schemeOfWorkWeekId: null,
      weekNumber: place.weekNumber,
      content,
      attachment: null,
      flags: [],
      hasOpenFlag: false,
      reviewStatus: 'PENDING',
      reviewNote: null,
      submittedAt: now,
      reviewedAt: null,
    },
  });
  return noteAnswer(storage, saved);
}

/** The review status after a teacher's change: a reviewed note goes back to the administrator. */
const statusAfterEdit = (data: Record<string, unknown>) =>
  REVIEWED.has(String(data.reviewStatus)) ? 'PENDING' : (data.reviewStatus ?? 'PENDING');

/** Changes a teacher's own note; an approved or returned note waits for review again. */
function updateLessonNote(_: unknown, { input }: { input: { id: string; content?: string | null } }, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher']);
  refuseWhenAsked(ctx);
  const { storage } = ctx.services;
  const note = ownNote(storage, identity, input.id);
  const content = input.content === undefined ? note.data.content : contentOf(input.content);
  const reviewStatus = statusAfterEdit(note.data);
  const saved = saveDocument(ctx.services, {
    collection: LESSON_NOTES,
    schoolId: identity.schoolId,
    id: note.id,
    data: {
      ...note.data,
      content,
      reviewStatus,
      ...(reviewStatus !== note.data.reviewStatus ? { submittedAt: iso(storage.stamp()) } : {}),
    },
  });
  return noteAnswer(storage, saved);
}

/** Deletes a teacher's own note. */
function deleteLessonNote(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher']);
  const { storage } = ctx.services;
  const note = ownNote(storage, identity, id);
  markDeleted(storage, note);
  return { success: true, message: 'Note deleted', id: note.id };
}

/** Resolves one flag of a note, for its teacher or the administrator; `hasOpenFlag` follows. */
function resolveLessonNoteFlag(_: unknown, { id, flagId }: { id: string; flagId: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const { storage } = ctx.services;
  const note = identity.role === 'admin' ? schoolNote(storage, identity, id) : ownNote(storage, identity, id);
  const flags = flagsOf(note.data);
  if (!flags.some((flag) => flag.id === flagId)) throw notFound('That flag is not on this note.');
  const now = iso(storage.stamp());
  const resolved = flags.map((flag) =>
    flag.id === flagId && flag.resolved !== true
      ? { ...flag, resolved: true, resolvedAt: now, resolvedBy: identity.role === 'admin' ? 'School' : 'Teacher' }
      : flag,
  );
  const saved = saveDocument(ctx.services, {
    collection: LESSON_NOTES,
    schoolId: identity.schoolId,
    id: note.id,
    data: { ...note.data, flags: resolved, hasOpenFlag: anyOpen(resolved) },
  });
  return noteAnswer(storage, saved);
}

/**
 * A note's attached file as Base64 with its name and type, for the note's teacher or the
 * administrator. Only a file this server stored among lesson-note uploads is read.
 */
function lessonNoteFile(_: unknown, { id }: { id: string }, ctx: Context) {
  const identity = requireIdentity(ctx, ['teacher', 'admin']);
  const { storage, uploads } = ctx.services;
  const note = identity.role === 'admin' ? schoolNote(storage, identity, id) : ownNote(storage, identity, id);
  const attachment = attachmentOf(note.data.attachment);
  const path = attachment ? localPath(attachment.url, ctx.services.ownOrigin()) : null;
  const file = path && uploads?.has(path, 'lesson-notes') ? uploads.read(path) : null;
  if (!attachment || !file) throw notFound("The file couldn't be fetched.");
  return {
    base64: file.bytes.toString('base64'),
    filename: attachment.fileName || `lesson-note.${file.kind}`,
    mimeType: file.contentType,
  };
}

/** The public path of a link into this server, or null for a link elsewhere. */
function localPath(url: string, ownOrigin: string): string | null {
  try {
    const parsed = new URL(url, ownOrigin);
    return parsed.origin === ownOrigin ? parsed.pathname : null;
  } catch {
    return null;
  }
}

export const lessonNoteResolvers = {
  Query: { lessonNoteFile },
  Mutation: { createLessonNote, updateLessonNote, deleteLessonNote, resolveLessonNoteFlag },
};
