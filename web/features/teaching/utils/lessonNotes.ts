/** The shared helpers of every lesson-note screen: labels, previews, the local record, the weeks still free. */
import { escapeHtml } from '@/core/format/escapeHtml';
import type { LessonNote, LessonNoteAttachment, LessonNoteFlag, LocalLessonNote } from '../types';

export const LESSON_NOTE_REVIEW_LABELS: Readonly<Record<string, string>> = {
  PENDING: 'Waiting for approval',
  APPROVED: 'Approved',
  RETURNED: 'Sent back',
};

/** The stem every scheme-of-work objective completes. */
export const OBJECTIVE_PROMPT = 'By the end of this week, the students should be able to:';

/** The weeks the lesson-notes page offers to write for: 1 to this. */
export const OFFERED_WEEKS = 15;

/** The value of the "whole term" choice among the weeks to write for. */
export const WHOLE_TERM = 'term';

type Labelled = { weekNumber?: number | null };

/** "Whole term" for the note without a week, else "Week <n>". */
export function lessonNoteLabel(note: Labelled | null | undefined): string {
  const week = note?.weekNumber;
  return week === null || week === undefined ? 'Whole term' : `Week ${week}`;
}

/** A rich-text value as one line of plain text for previews: tags become spaces, runs of space one. */
export function htmlToSnippet(html: string | null | undefined): string {
  if (!html) return '';
  return html
    .replace(/<[^>]*>/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();
}

/** The review status a screen shows: a missing one counts as waiting. */
export const reviewLabel = (status: string | null | undefined): string => {
  const value = status || 'PENDING';
  return LESSON_NOTE_REVIEW_LABELS[value] ?? value;
};

/** The note's attachment when it has a URL to fetch; otherwise none. */
export function attachmentOf(note: { attachment?: LessonNoteAttachment | null } | null | undefined) {
  const attachment = note?.attachment;
  return attachment && typeof attachment.url === 'string' && attachment.url ? attachment : null;
}

/** "PDF" for a PDF attachment, "Word" for any other kind. */
export const attachmentKindLabel = (attachment: LessonNoteAttachment) => (attachment.kind === 'PDF' ? 'PDF' : 'Word');

/** The flags of a note as a list, whatever the record carried. */
export const flagsOf = (note: { flags?: LessonNoteFlag[] | null } | null | undefined): LessonNoteFlag[] =>
  Array.isArray(note?.flags) ? note.flags : [];

/** The open flag of a note: its first unresolved one. */
export const openFlagOf = (note: { flags?: LessonNoteFlag[] | null } | null | undefined): LessonNoteFlag | null =>
  flagsOf(note).find((flag) => flag && flag.resolved !== true) ?? null;

/** Whether a local or server note has an open flag. */
export const isFlagged = (note: { hasOpenFlag?: number | boolean | null }) => Boolean(note.hasOpenFlag);

/** The server's note as the local store keeps it, for the signed-in teacher's school. */
export function toLocalLessonNote(note: LessonNote, schoolId: string | null, teacherId: string | null) {
  const attachment = attachmentOf(note);
  return {
    id: note.id,
    school: schoolId,
    teacher: teacherId,
    classSection: note.classSection?.id ?? null,
    subject: note.subject?.id ?? null,
    term: note.term?.id ?? null,
    schemeOfWorkWeek: note.schemeOfWorkWeek?.id ?? null,
    weekNumber: note.weekNumber ?? null,
    content: note.content ?? '',
    attachment: attachment
      ? { url: attachment.url, fileName: attachment.fileName ?? null, kind: attachment.kind ?? null }
      : null,
    flags: flagsOf(note),
    hasOpenFlag: note.hasOpenFlag ? 1 : 0,
    updatedAt: note.updatedAt,
    createdAt: note.createdAt,
  };
}

/**
 * The choices of "+ Write a note for…": the whole term while it has no note, then each of weeks 1
 * to 15 without one, as [value, label].
 */
export function writeForOptions(notes: readonly Pick<LocalLessonNote, 'weekNumber'>[]): Array<[string, string]> {
  const taken = new Set(notes.map((note) => (note.weekNumber == null ? WHOLE_TERM : String(note.weekNumber))));
  const options: Array<[string, string]> = [];
  if (!taken.has(WHOLE_TERM)) options.push([WHOLE_TERM, 'The whole term']);
  for (let week = 1; week <= OFFERED_WEEKS; week += 1) {
    if (!taken.has(String(week))) options.push([String(week), `Week ${week}`]);
  }
  return options;
}

/** What an editor holds when nothing was written: nothing, or empty paragraphs. */
const EMPTY_EDITOR = /^(<p>\s*(<br\s*\/?>)?\s*<\/p>)*$/i;

/**
 * The content with a dictated transcript appended as one paragraph. The transcript is plain text,
 * so it is escaped: a spoken "x < y" stays text. An empty transcript changes nothing.
 */
export function appendTranscript(html: string, transcript: string): string {
  if (!transcript.trim()) return html;
  const paragraph = `<p>${escapeHtml(transcript)}</p>`;
  return EMPTY_EDITOR.test(html.trim()) ? paragraph : `${html}${paragraph}`;
}
