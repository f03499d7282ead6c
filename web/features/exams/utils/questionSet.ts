/**
 * The question set as every question-bank screen reads and writes it: its sections, questions and
 * rubrics, the check of one question, the totals the server is sent, and the rule that refuses a
 * status change before anything is sent.
 */
import { titleCase } from '@/core/format/textCase';

export const QUESTION_TYPES = ['MCQ', 'TRUE_FALSE', 'SHORT_ANSWER', 'ESSAY'] as const;
export type QuestionType = (typeof QUESTION_TYPES)[number];
export type SectionType = QuestionType | 'ANY';

export const RUBRIC_LEVELS = ['excellent', 'good', 'fair', 'poor'] as const;
export type RubricLevel = (typeof RUBRIC_LEVELS)[number];
export type Rubric = Record<RubricLevel, { criteria: string; points: number }>;

const RUBRIC_DEFAULT_POINTS: Readonly<Record<RubricLevel, number>> = { excellent: 4, good: 3, fair: 2, poor: 1 };

export interface QuestionFlag {
  id?: string;
  context?: string;
  comment?: string;
  flaggedAt?: string;
  resolved?: boolean;
}

export interface QuestionItem {
  id: string;
  section?: string;
  questionType: QuestionType | string;
  question: string;
  options?: string[];
  answer?: string;
  points?: number | string | null;
  compulsory?: boolean | null;
  topic?: string;
  difficulty?: string;
  explanation?: string;
  rubric?: Partial<Rubric> | null;
  image?: string | null;
  video?: string | null;
  hasOpenFlag?: boolean;
  flags?: QuestionFlag[];
}

export interface QuestionSection {
  id: string;
  name?: string;
  type?: SectionType | string;
  instructions?: string;
  passage?: string;
  passageImage?: string | null;
  electiveAnswerCount?: number | null;
  questions?: QuestionItem[];
}

export interface QuestionComment {
  id?: string;
  comment: string;
  date: string;
}

export type QuestionStatus = 'DRAFT' | 'SUBMITTED' | 'PENDING' | 'APPROVED' | 'DISAPPROVED';

/** A row of `questions_with_details` (and the fields of `questions` the screens use). */
export interface QuestionSetRow {
  id: string;
  status?: string | null;
  paper?: string | null;
  classNum?: number | null;
  class?: number | null;
  totalPoints?: number | null;
  totalQuestions?: number | null;
  sections?: QuestionSection[] | null;
  comments?: QuestionComment[] | null;
  noOfGrades?: number | null;
  grades?: unknown[] | null;
  subject?: { id?: string; name?: string | null } | null;
  teacher?: { id?: string; title?: string | null; firstName?: string | null; lastName?: string | null } | null;
  exam?: { id?: string; name?: string | null } | null;
  examType?: { id?: string; type?: string | null } | null;
  isDirty?: boolean | number;
}

export interface StatusLabel {
  label: string;
  cls: string;
  color?: string;
  exclude?: boolean;
}

export const QUESTION_STATUS_LABELS: Readonly<Record<QuestionStatus, StatusLabel>> = {
  DRAFT: { label: 'Draft', cls: 'badge--finalized', color: 'light', exclude: true },
  SUBMITTED: { label: 'Submitted', cls: 'badge--finalized', color: 'white', exclude: true },
  PENDING: { label: 'Pending', cls: 'badge--finalized', color: 'amber' },
  APPROVED: { label: 'Approved', cls: 'badge--open', color: 'green' },
  DISAPPROVED: { label: 'Disapproved', cls: 'badge--danger', color: 'red' },
};

const isKnownStatus = (status: unknown): status is QuestionStatus =>
  typeof status === 'string' && Object.prototype.hasOwnProperty.call(QUESTION_STATUS_LABELS, status);

/** The administrator's badge: an unknown status reads as its own title-cased text. */
export function adminStatusBadge(status: string | null | undefined): StatusLabel {
  if (isKnownStatus(status)) return QUESTION_STATUS_LABELS[status];
  return { label: titleCase(status ?? ''), cls: 'badge--finalized' };
}

/** The teacher's badge: an unknown status reads as "Pending". */
export function teacherStatusBadge(status: string | null | undefined): StatusLabel {
  return isKnownStatus(status) ? QUESTION_STATUS_LABELS[status] : QUESTION_STATUS_LABELS.PENDING;
}

/** Rich text with every tag, from "<" to the next ">", deleted; spaces stay. */
export function stripMarkup(text: unknown): string {
  return typeof text === 'string' ? text.replace(/<[^>]*>/g, '') : '';
}

const MIN_QUESTION_LENGTH = 3;

/** An option as a student reads it: no markup, no surrounding or non-breaking blanks. */
export function optionText(option: unknown): string {
  return stripMarkup(option)
    .replace(/&nbsp;|\u00a0/g, ' ')
    .trim();
}

/** Whether the rubric has criteria on at least one level once markup is removed. */
export function hasRubric(rubric: Partial<Rubric> | null | undefined): boolean {
  if (!rubric || typeof rubric !== 'object') return false;
  return RUBRIC_LEVELS.some((level) => stripMarkup(rubric[level]?.criteria).trim() !== '');
}

/** The four levels in order, each with its criteria (or "") and its points (or the level's default). */
export function normaliseRubric(
  rubric: Partial<Record<string, { criteria?: unknown; points?: unknown }>> | null | undefined,
): Rubric {
  const out = {} as Rubric;
  for (const level of RUBRIC_LEVELS) {
    const given = rubric && typeof rubric === 'object' ? rubric[level] : undefined;
    const raw = given?.points;
    const points = raw === null || raw === undefined || raw === '' ? NaN : Number(raw);
    out[level] = {
      criteria: typeof given?.criteria === 'string' ? given.criteria : '',
      points: Number.isFinite(points) ? points : RUBRIC_DEFAULT_POINTS[level],
    };
  }
  return out;
}

export interface QuestionCheckInput {
  question: unknown;
  questionType: unknown;
  points: unknown;
  options?: unknown;
  answer?: unknown;
  rubric?: Partial<Rubric> | null;
}

/** The problems of one question in the order the form lists them; valid when there are none. */
export function validateQuestion({ question, questionType, points, options, answer, rubric }: QuestionCheckInput): {
  valid: boolean;
  errors: string[];
} {
  const errors: string[] = [];
  if (stripMarkup(question).length < MIN_QUESTION_LENGTH) errors.push('Question must be at least 3 characters');
  const value = typeof points === 'number' ? points : Number(points);
  // NaN and blanks fail too: a comparison with NaN is never "at least 1".
  if (points === '' || points === null || points === undefined || !(value >= 1))
    errors.push('Points must be at least 1');
  const list = Array.isArray(options) ? options.map((o) => (typeof o === 'string' ? o : '')) : [];
  switch (questionType) {
    case 'MCQ': {
      // Options compare as a student reads them: "<p>4</p>" and "4" are the same option, and
      // an empty paragraph is no option at all.
      const filled = list.map(optionText).filter((o) => o !== '');
      if (filled.length < 4) errors.push('All 4 options must be provided');
      else if (list.length !== new Set(filled).size) errors.push('Question should not have duplicate options');
      else if (!list.includes(typeof answer === 'string' ? answer : String(answer ?? '')))
        errors.push('Options must include the correct answer');
      break;
    }
    case 'TRUE_FALSE': {
      const lower = String(answer ?? '').toLowerCase();
      if (lower !== 'true' && lower !== 'false') errors.push('Correct answer must be either True or False');
      break;
    }
    case 'SHORT_ANSWER':
      if (stripMarkup(answer).trim() === '' && !hasRubric(rubric)) errors.push('Give an answer or a grading rubric');
      break;
    case 'ESSAY':
      if (!hasRubric(rubric)) errors.push('Rubric must be provided');
      break;
    default:
      errors.push('Invalid question. Ensure all fields are provided');
  }
  return { valid: errors.length === 0, errors };
}

// The page and the stand-in share one computation of the totals.
export { questionSetTotals } from '@qen/contract';

/** "short answer", "Short-Answer" and " SHORT_ANSWER " all give "SHORT_ANSWER"; nothing gives "". */
export function normaliseEnumText(value: unknown): string {
  if (value === null || value === undefined) return '';
  return String(value)
    .trim()
    .toLowerCase()
    .replace(/[\s-]+/g, '_')
    .toUpperCase();
}

/** Why a set may not move to the target status (nothing is sent then), or null. */
export function questionStatusBlock(
  set: Pick<QuestionSetRow, 'status' | 'noOfGrades'>,
  target: QuestionStatus,
): string | null {
  if (target === 'DISAPPROVED' && Number(set.noOfGrades ?? 0) > 0) return 'has responses';
  if (set.status === target) return `already ${titleCase(target)}`;
  return null;
}

/** The set's comments with a disapproval's reason appended; unchanged for any other status. */
export function commentsAfter(
  set: Pick<QuestionSetRow, 'comments'>,
  status: QuestionStatus,
  reason: string | null | undefined,
  now: Date = new Date(),
): QuestionComment[] {
  const comments = Array.isArray(set.comments) ? set.comments : [];
  if (status !== 'DISAPPROVED' || !reason?.trim()) return comments;
  return [...comments, { comment: reason.trim(), date: now.toISOString() }];
}

/** "1 question", "2 questions". */
export const countOf = (n: number, noun: string) => `${n} ${noun}${n === 1 ? '' : 's'}`;
