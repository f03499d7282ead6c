/**
 * Lesson notes: a teacher's plan of one week's lesson (or the whole term) for one class section,
 * subject and term. The teacher writes a note's content, week, placement and attached file; its
 * review status, flags and owner are the server's. A note is kept once per section, subject, term
 * and week, and once for the whole term.
 */
import { requireIdentity, type Context, type Identity } from '../../graphql/context.js';
import { badInput, coded, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import type { PushRule, RuleChange } from '../../sync/pushRules.js';
import { iso, markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { levelsTaught, liveRecord, liveRecords, refOf, sectionLevel } from './teachingRecords.js';

export const LESSON_NOTES = 'lesson_notes';

/** The longest note body kept, in characters of HTML. */
export const MAX_NOTE_CHARS = 200_000;
/** The highest week number a note may name. */
export const MAX_WEEK = 52;

/** Where this server files lesson-note uploads: a link must point there to be attached. */
const ATTACHMENT_PATH = /^(?:https?:\/\/[^/]+)?\/uploads\/lesson-notes\/[0-9a-f]{32}\.(?:pdf|docx)$/;

const REVIEWED = new Set(['APPROVED', 'RETURNED']);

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

export interface Placement {
  sectionId: string | null;
  subjectId: string | null;
  termId: string | null;
  weekNumber: unknown;
}

const weekLabel = (week: number | null) => (week === null ? 'the whole term' : `Week ${week}`);

/**
 * Why a teacher may not keep a note at this place, or null: the section, subject and term must be
 * the school's, the teacher must take the subject at the section's class level, the week must be a
 * whole number from 1 (or none, for the whole term), and no other note may sit there already.
 */
export function placementProblem(
  storage: Storage,
  identity: Identity,
  place: Placement,
  exceptId: string | null,
): string | null {
  const problem = teachingPlaceProblem(storage, identity, place);
  if (problem) return problem;
  const { schoolId } = identity;
  const week = place.weekNumber ?? null;
  const taken = liveRecords(storage, LESSON_NOTES, schoolId, 'classSection', place.sectionId!).some(
    (note) =>
      note.id !== exceptId &&
      refOf(note.data, 'subject') === place.subjectId &&
      refOf(note.data, 'term') === place.termId &&
      (note.data.weekNumber ?? null) === week,
  );
  if (taken) return `A note for ${weekLabel(week as number | null)} of this class, subject and term already exists.`;
  return null;
}

/**
 * Why a teacher may not write for this class, subject, term and week, or null: the three must be
 * the school's, the teacher must take the subject at the section's class level, and the week must
 * be a whole number from 1 (or none, for the whole term).
 */
export function teachingPlaceProblem(storage: Storage, identity: Identity, place: Placement): string | null {
  const { schoolId } = identity;
  const week = place.weekNumber ?? null;
  if (week !== null && (!Number.isInteger(week) || (week as number) < 1 || (week as number) > MAX_WEEK)) {
    return `The week must be a whole number from 1 to ${MAX_WEEK}.`;
  }
  if (!liveRecord(storage, 'class_sections', schoolId, place.sectionId)) return 'No class of your school has that id.';
  if (!liveRecord(storage, 'subjects', schoolId, place.subjectId)) return 'No subject of your school has that id.';
  if (!liveRecord(storage, 'terms', schoolId, place.termId)) return 'No term of your school has that id.';
  const level = sectionLevel(storage, schoolId, place.sectionId!);
  if (level === null || !levelsTaught(storage, schoolId, identity.userId, place.subjectId!).has(level)) {
    return 'You do not take this subject in this class.';
  }
  return null;
}

/** The note body as kept: text (null reads as empty), refused past the limit. */
export function contentOf(value: unknown): string {
  if (value === null || value === undefined) return '';
  if (typeof value !== 'string') throw badInput('The note must be text.');
  if (value.length > MAX_NOTE_CHARS) throw badInput(`A note may hold at most ${MAX_NOTE_CHARS} characters.`);
  return value;
}

/** The first unresolved flag's presence, worked out from the flags. */
const anyOpen = (flags: unknown[]) =>
  flags.some((flag) => flag && typeof flag === 'object' && (flag as { resolved?: unknown }).resolved !== true);

const flagsOf = (data: Record<string, unknown>): Array<Record<string, unknown>> =>
  Array.isArray(data.flags) ? (data.flags as Array<Record<string, unknown>>) : [];

/** A stored note with the references its answer expands: section and class, subject, term and week. */
export function noteAnswer(storage: Storage, note: StoredRecord): Record<string, unknown> {
  const schoolId = note.schoolId ?? '';
  const d = note.data;
  const named = (collection: string, id: string | null) => {
    const record = liveRecord(storage, collection, schoolId, id);
    return id ? { id, name: (record?.data.name as string | undefined) ?? null } : null;
  };
  const sectionId = refOf(d, 'classSection');
  const section = liveRecord(storage, 'class_sections', schoolId, sectionId);
  const weekId = refOf(d, 'schemeOfWorkWeek');
  const week = liveRecord(storage, 'scheme_of_work_weeks', schoolId, weekId);
  return {
    ...d,
    id: note.id,
    createdAt: d.createdAt ?? iso(note.updatedMs),
    updatedAt: iso(note.updatedMs),
    weekNumber: d.weekNumber ?? null,
    content: d.content ?? '',
    reviewStatus: d.reviewStatus ?? 'PENDING',
    flags: flagsOf(d),
    hasOpenFlag: anyOpen(flagsOf(d)),
    school: { id: schoolId },
    teacher: { id: refOf(d, 'teacher') },
    classSection: sectionId
      ? {
          id: sectionId,
          section: section?.data.section ?? null,
          class: named('classes', section ? refOf(section.data, 'class') : null),
        }
      : null,
    subject: named('subjects', refOf(d, 'subject')),
    term: named('terms', refOf(d, 'term')),
    schemeOfWorkWeek: weekId ? { id: weekId, weekNumber: week?.data.weekNumber ?? null } : null,
  };
}

/** A note of the caller's school, or NOT_FOUND. */
function schoolNote(storage: Storage, identity: Identity, id: string): StoredRecord {
  const note = liveRecord(storage, LESSON_NOTES, identity.schoolId, id);
  if (!note) throw notFound('Lesson note not found.');
  return note;
}

/** A note the calling teacher wrote, or NOT_FOUND / FORBIDDEN. */
function ownNote(storage: Storage, identity: Identity, id: string): StoredRecord {
  const note = schoolNote(storage, identity, id);
  if (refOf(note.data, 'teacher') !== identity.userId) throw forbidden('This note belongs to another teacher.');
  return note;
}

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

interface Attachment {
  url: string;
  fileName: string | null;
  kind: string | null;
}

/**
 * An attachment as the page sends it (an object, or its JSON text as the local table keeps it):
 * null for none; throws BAD_USER_INPUT for a link that is not one of this server's lesson-note
 * uploads, so a note cannot be made to point at another school's files.
 */
export function attachmentOf(value: unknown): Attachment | null {
  let parsed = value;
  if (typeof value === 'string') {
    try {
      parsed = JSON.parse(value);
    } catch {
      throw badInput('The attachment cannot be read.');
    }
  }
  if (parsed === null || parsed === undefined) return null;
  const a = parsed as Record<string, unknown>;
  if (typeof a !== 'object' || typeof a.url !== 'string') throw badInput('The attachment cannot be read.');
  if (!ATTACHMENT_PATH.test(a.url)) throw badInput('Attach a file uploaded as a lesson note.');
  const text = (v: unknown) => (typeof v === 'string' ? v.slice(0, 200) : null);
  return { url: a.url, fileName: text(a.fileName), kind: text(a.kind) };
}

/** The fields of a note a teacher's push may set; the rest are the server's. */
const TEACHER_FIELDS = [
  'content',
  'weekNumber',
  'classSection',
  'classSectionId',
  'subject',
  'subjectId',
  'term',
  'termId',
  'attachment',
];

/** A reference the push sent, else the stored one. */
const pushedRef = (change: RuleChange, name: string): string | null =>
  refId(change.data[`${name}Id`]) ?? refId(change.data[name]) ?? refOf(change.stored?.data ?? {}, name);

/** The class section, subject, term and week a pushed change names, the stored ones where it names none. */
export function pushedPlace(change: RuleChange): Placement {
  const { data, stored } = change;
  return {
    sectionId: pushedRef(change, 'classSection'),
    subjectId: pushedRef(change, 'subject'),
    termId: pushedRef(change, 'term'),
    weekNumber: 'weekNumber' in data ? data.weekNumber : (stored?.data.weekNumber ?? null),
  };
}

/** Keeps a pushed record's place in one form (ids only), owned by the caller in the caller's school. */
export function placePushedRecord(record: Record<string, unknown>, place: Placement, identity: Identity): void {
  for (const name of ['classSection', 'subject', 'term', 'teacher', 'school']) delete record[name];
  Object.assign(record, {
    classSectionId: place.sectionId,
    subjectId: place.subjectId,
    termId: place.termId,
    weekNumber: place.weekNumber,
    teacherId: identity.userId,
    schoolId: identity.schoolId,
  });
}

/**
 * A teacher's push of a note: the placement is checked as `createLessonNote` checks it, the
 * references are kept in one form, the owner is the caller, and a change to a reviewed note
 * sends it back for review. Deletions of the teacher's own notes (the push's scope) go through.
 */
function validateNotePush(change: RuleChange): string | null {
  const { identity, storage, stored, record, data, operation } = change;
  if (operation === 'delete') return null;
  const place = pushedPlace(change);
  const moved =
    !stored ||
    place.sectionId !== refOf(stored.data, 'classSection') ||
    place.subjectId !== refOf(stored.data, 'subject') ||
    place.termId !== refOf(stored.data, 'term') ||
    place.weekNumber !== (stored.data.weekNumber ?? null);
  if (moved) {
    const problem = placementProblem(storage, identity, place, stored?.id ?? null);
    if (problem) return problem;
  }
  try {
    record.content = contentOf(record.content);
    record.attachment = attachmentOf(record.attachment);
  } catch (error) {
    return (error as Error).message;
  }
  placePushedRecord(record, place, identity);
  if (!stored) {
    Object.assign(record, {
      schemeOfWorkWeekId: null,
      flags: [],
      hasOpenFlag: false,
      reviewStatus: 'PENDING',
      submittedAt: iso(storage.stamp()),
    });
    return null;
  }
  const changed = ['content', 'attachment', 'weekNumber'].some((field) => field in data) || moved;
  if (changed && REVIEWED.has(String(stored.data.reviewStatus))) {
    record.reviewStatus = 'PENDING';
    record.submittedAt = iso(storage.stamp());
  }
  return null;
}

export const LESSON_NOTE_PUSH_RULE: PushRule = {
  owner: 'teacher',
  fields: { teacher: { writable: TEACHER_FIELDS } },
  validate: validateNotePush,
};

export const lessonNoteResolvers = {
  Query: { lessonNoteFile },
  Mutation: { createLessonNote, updateLessonNote, deleteLessonNote, resolveLessonNoteFlag },
};
