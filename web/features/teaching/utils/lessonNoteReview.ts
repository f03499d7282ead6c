/** The rules of the administrator's lesson-note review: the mode, the notes shown, the selection and the texts. */
import type { LessonNoteFilters } from '../api/lessonNoteReview';
import type { LessonNote } from '../types';

export type ReviewMode = 'To Approve' | 'Open Flags' | 'Browse';

export const QUEUE_FILTERS: LessonNoteFilters = { reviewStatus: 'PENDING' };
export const FLAG_FILTERS: LessonNoteFilters = { hasOpenFlag: true };

/** The filters each mode button sets. */
export const MODE_FILTERS: ReadonlyArray<readonly [ReviewMode, LessonNoteFilters]> = [
  ['To Approve', QUEUE_FILTERS],
  ['Open Flags', FLAG_FILTERS],
  ['Browse', {}],
];

/** The filters actually set: keys with no value count as absent. */
const setFilters = (filters: LessonNoteFilters) =>
  Object.entries(filters).filter(([, value]) => value !== undefined && value !== null && value !== '');

/** "To Approve" for exactly the waiting filter, "Open Flags" for exactly the flag filter, else "Browse". */
export function modeOf(filters: LessonNoteFilters): ReviewMode {
  const set = setFilters(filters);
  if (set.length === 1 && set[0][0] === 'reviewStatus' && set[0][1] === 'PENDING') return 'To Approve';
  if (set.length === 1 && set[0][0] === 'hasOpenFlag' && set[0][1] === true) return 'Open Flags';
  return 'Browse';
}

/** The filters as sent: only those set. */
export const sentFilters = (filters: LessonNoteFilters): LessonNoteFilters => Object.fromEntries(setFilters(filters));

/**
 * The notes the list shows: all of them, or, with a session chosen and no term filter, those whose
 * term is one of that session's.
 */
export function shownNotes(
  notes: readonly LessonNote[],
  sessionId: string,
  filters: LessonNoteFilters,
  termIdsOf: (sessionId: string) => string[],
): LessonNote[] {
  if (!sessionId || filters.term) return [...notes];
  const terms = new Set(termIdsOf(sessionId));
  return notes.filter((note) => note.term?.id && terms.has(note.term.id));
}

/** A missing status counts as waiting. */
export const isApproved = (note: LessonNote) => (note.reviewStatus || 'PENDING') === 'APPROVED';

/** The shown notes still waiting for approval. */
export const waitingNotes = (shown: readonly LessonNote[]) => shown.filter((note) => !isApproved(note));

/** The waiting notes that are selected, and whether every waiting note is. */
export function selectedWaiting(waiting: readonly LessonNote[], selected: ReadonlySet<string>) {
  const ids = waiting.filter((note) => selected.has(note.id)).map((note) => note.id);
  return { ids, all: waiting.length > 0 && ids.length === waiting.length };
}

/**
 * The list after an action answered notes: in the waiting queue they leave it; elsewhere each
 * replaces the note of the same id.
 */
export function applyReturned(
  notes: readonly LessonNote[],
  returned: readonly LessonNote[],
  filters: LessonNoteFilters,
): LessonNote[] {
  const byId = new Map(returned.map((note) => [note.id, note]));
  if (filters.reviewStatus === 'PENDING') return notes.filter((note) => !byId.has(note.id));
  return notes.map((note) => byId.get(note.id) ?? note);
}

/** The list after a flag was dismissed: in the open-flags list a note without open flags leaves it. */
export function applyResolved(notes: readonly LessonNote[], answer: LessonNote, filters: LessonNoteFilters) {
  if (filters.hasOpenFlag && !answer.hasOpenFlag) return notes.filter((note) => note.id !== answer.id);
  return notes.map((note) => (note.id === answer.id ? answer : note));
}

export const approvedToast = (count: number) =>
  count === 1 ? 'Approved. Students can see it now.' : `${count} lesson notes approved.`;

export const approveSelectedQuestion = (count: number) =>
  count === 1
    ? `Approve ${count} lesson note? Students and parents will see it.`
    : `Approve ${count} lesson notes? Students and parents will see them.`;

export const approveAllQuestion = (count: number) =>
  `Approve the ${count} lesson notes shown? Students and parents will see them.`;

export const EMPTY_LIST_TEXT: Readonly<Record<ReviewMode, string>> = {
  'To Approve': 'No lesson notes waiting for approval.',
  'Open Flags': 'No open flags.',
  Browse: 'No lesson notes match the current filters.',
};

/** "JSS 1 A": the class name and the section letter. */
export const sectionName = (note: LessonNote) =>
  [note.classSection?.class?.name, note.classSection?.section].filter(Boolean).join(' ');
