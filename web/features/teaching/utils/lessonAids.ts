/** The rules of the key-point, summary and self-quiz screens. */

export type AidSource = 'MANUAL' | 'AI';

export interface KeyPointCard {
  front: string;
  back: string;
  order: number;
}

/** Key points as the server answers them (`LessonKeyPointsFields`) and the local store keeps them. */
export interface LessonKeyPoints {
  id: string;
  weekNumber: number;
  source?: string | null;
  createdAt?: string | null;
  updatedAt?: string | null;
  /** A list from the server; the local store may give it back as JSON text. */
  keyPoints?: KeyPointCard[] | string | null;
  classSection?: { id: string; section?: string | null; class?: { id?: string | null; name?: string | null } | null };
  classSectionId?: string | null;
  subjectId?: string | null;
  termId?: string | null;
}

/** A summary as the server answers it (`LessonSummaryFields`) and the local store keeps it. */
export interface LessonSummary {
  id: string;
  weekNumber: number;
  content?: string | null;
  source?: string | null;
  createdAt?: string | null;
  updatedAt?: string | null;
  classSection?: { id: string; section?: string | null; class?: { id?: string | null; name?: string | null } | null };
  classSectionId?: string | null;
  subjectId?: string | null;
  termId?: string | null;
}

export const NO_COMPLETE_CARD = 'Add at least one flashcard with both a front and a back.';
export const AI_FAILED = 'AI generation failed.';
export const KEY_POINTS_NEED_NOTE = "Write this week's lesson note first — AI generates key points from it.";
export const SUMMARY_NEEDS_NOTE = "Write this week's lesson note first — AI generates a summary from it.";

/** The cards of a record, whatever form the store gave them in. */
export function cardsOf(record: Pick<LessonKeyPoints, 'keyPoints'> | null | undefined): KeyPointCard[] {
  let cards = record?.keyPoints;
  if (typeof cards === 'string') {
    try {
      cards = JSON.parse(cards) as KeyPointCard[];
    } catch {
      cards = [];
    }
  }
  return Array.isArray(cards) ? [...cards].sort((a, b) => (a.order ?? 0) - (b.order ?? 0)) : [];
}

/** A rich-text value with nothing in it but empty paragraphs counts as empty. */
const blank = (html: string) =>
  !html
    .replace(/<[^>]*>/g, '')
    .replace(/&nbsp;/g, ' ')
    .trim();

/**
 * The cards to save: each keeps its position in the editor as `order`, front and back trimmed, and
 * cards without both a front and a back are left out. An empty list means nothing may be saved.
 */
export function cardsToSave(cards: ReadonlyArray<{ front: string; back: string }>): KeyPointCard[] {
  return cards
    .map((card, order) => ({ front: card.front.trim(), back: card.back.trim(), order }))
    .filter((card) => card.front && !blank(card.back));
}

/** The weeks the page shows: 1 to the largest week among its records and the notes, at least 1. */
export function weekRange(
  records: ReadonlyArray<{ weekNumber?: number | null }>,
  notes: ReadonlyArray<{ weekNumber?: number | null }>,
): number[] {
  const largest = Math.max(1, ...[...records, ...notes].map((r) => Number(r.weekNumber) || 0));
  return Array.from({ length: largest }, (_, i) => i + 1);
}

/** The content of the lesson note of a week: the whole-term note never counts. */
export function weekNoteContent(
  notes: ReadonlyArray<{ weekNumber?: number | null; content?: string | null }>,
  week: number,
): string {
  return notes.find((note) => note.weekNumber === week)?.content ?? '';
}

/** Whether a note's content has any text to generate from. */
export const hasText = (html: string | null | undefined) => Boolean(html && !blank(html));

/** A self-quiz score as a whole percentage; 0 when there were no questions. */
export function quizPercent(score: number | null | undefined, total: number | null | undefined): number {
  const questions = Number(total) || 0;
  return questions > 0 ? Math.round(((Number(score) || 0) / questions) * 100) : 0;
}

export interface AttemptSelection {
  classSection: string;
  subject: string;
  term: string;
  weekNumber: number | null;
}

/** The variables of the self-quiz query: the week only when one is chosen; null while incomplete. */
export function attemptsVariables(selection: AttemptSelection) {
  const { classSection, subject, term, weekNumber } = selection;
  if (!classSection || !subject || !term) return null;
  return { classSection, subject, term, ...(weekNumber ? { weekNumber } : {}) };
}

/** When an attempt was completed, as "05 Mar, 14:30", or "—". */
export function completedLabel(value: string | null | undefined): string {
  const ms = value ? Date.parse(value) : NaN;
  if (!Number.isFinite(ms)) return '—';
  return new Date(ms).toLocaleString('en-GB', {
    day: '2-digit',
    month: 'short',
    hour: '2-digit',
    minute: '2-digit',
  });
}
