/**
 * Lesson notes as kept: their store and limits, the checks of a note's body and attachment, a note
 * as its answer reads it, and finding one the caller may reach.
 */
import type { Identity } from '../../graphql/context.js';
import { badInput, forbidden, notFound } from '../../graphql/errors.js';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { iso } from '../../sync/records.js';
import { liveRecord, refOf } from './teachingRecords.js';

export const LESSON_NOTES = 'lesson_notes';

/** The longest note body kept, in characters of HTML. */
export const MAX_NOTE_CHARS = 200_000;
/** The highest week number a note may name. */
export const MAX_WEEK = 52;

/** Where this server files lesson-note uploads: a link must point there to be attached. */
const ATTACHMENT_PATH = /^(?:https?:\/\/[^/]+)?\/uploads\/lesson-notes\/[0-9a-f]{32}\.(?:pdf|docx)$/;

export const REVIEWED = new Set(['APPROVED', 'RETURNED']);

/** The note body as kept: text (null reads as empty), refused past the limit. */
export function contentOf(value: unknown): string {
  if (value === null || value === undefined) return '';
  if (typeof value !== 'string') throw badInput('The note must be text.');
  if (value.length > MAX_NOTE_CHARS) throw badInput(`A note may hold at most ${MAX_NOTE_CHARS} characters.`);
  return value;
}

/** The first unresolved flag's presence, worked out from the flags. */
export const anyOpen = (flags: unknown[]) =>
  flags.some((flag) => flag && typeof flag === 'object' && (flag as { resolved?: unknown }).resolved !== true);

export const flagsOf = (data: Record<string, unknown>): Array<Record<string, unknown>> =>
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
export function schoolNote(storage: Storage, identity: Identity, id: string): StoredRecord {
  const note = liveRecord(storage, LESSON_NOTES, identity.schoolId, id);
  if (!note) throw notFound('Lesson note not found.');
  return note;
}

/** A note the calling teacher wrote, or NOT_FOUND / FORBIDDEN. */
export function ownNote(storage: Storage, identity: Identity, id: string): StoredRecord {
  const note = schoolNote(storage, identity, id);
  if (refOf(note.data, 'teacher') !== identity.userId) throw forbidden('This note belongs to another teacher.');
  return note;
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
