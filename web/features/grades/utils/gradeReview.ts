/**
 * The rules of grade records as the review panel, the grade list and the individual view read them:
 * question labels, blank answers, the lock, what a review sends, the scores shown, the list's
 * filter and sorts, the history lines and the graded script's file name.
 */
import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';

export interface AiCriterion {
  name?: string | null;
  score?: number | null;
  maxScore?: number | null;
  feedback?: string | null;
}

export interface AiAnswer {
  questionId: string;
  aiUsed?: boolean | null;
  aiCriteria?: AiCriterion[] | null;
  aiFeedback?: string | null;
  aiTotalScore?: number | null;
  aiMaxPossibleScore?: number | null;
  teacherAdjustedScore?: number | null;
  teacherFeedback?: string | null;
}

export interface SubmittedAnswer {
  id: string;
  answer?: string | null;
  feedback?: string | null;
  score?: number | null;
  sectionId?: string | null;
  subjectId?: string | null;
}

export interface HistoryEntry {
  id?: string;
  modifiedBy?: string | null;
  modifiedAt?: string | null;
  reason?: string | null;
  action?: string | null;
  previousPercentage?: number | null;
  newPercentage?: number | null;
}

export interface GradeStudent {
  id?: string;
  studentId?: string | null;
  firstName?: string | null;
  lastName?: string | null;
  image?: string | null;
  class?: { section?: string | null; class?: { class?: number | string | null } | null } | null;
  [field: string]: unknown;
}

export interface GradeRecord {
  id: string;
  student?: GradeStudent | null;
  subject?: { id?: string; name?: string | null } | null;
  cass?: { id?: string; name?: string | null } | null;
  type?: string | null;
  attempts?: number | null;
  percentage?: number | null;
  totalPoints?: number | null;
  totalQuestions?: number | null;
  aiUsed?: boolean | null;
  aiOverallFeedback?: string | null;
  aiTotalScore?: number | null;
  aiMaxPossibleScore?: number | null;
  reviewStatus?: string | null;
  reviewedAt?: string | null;
  teacherTotalScore?: number | null;
  teacherOverallFeedback?: string | null;
  submittedAnswers?: SubmittedAnswer[] | null;
  aiAnswers?: AiAnswer[] | null;
  modificationLock?: string | null;
  modificationRequestStatus?: string | null;
  modificationRequestReason?: string | null;
  modificationHistory?: HistoryEntry[] | null;
  deletionStatus?: string | null;
  deletionReason?: string | null;
  createdAt?: string | null;
  [field: string]: unknown;
}

export interface SetQuestion {
  id: string;
  question?: string | null;
  questionType?: string | null;
  options?: string[] | null;
  answer?: string | null;
  explanation?: string | null;
  instruction?: string | null;
  points?: number | null;
}

export interface SetSection {
  id?: string;
  name?: string | null;
  instructions?: string | null;
  passage?: string | null;
  passageImage?: string | null;
  questions?: SetQuestion[] | null;
}

export interface IndexedQuestion {
  question: SetQuestion;
  label: string;
  number: number;
}

/** The review texts every screen of grades shares. */
export const LOCKED_ALERT =
  'This grade has already been modified once. Request permission from your admin to edit it again.';
export const APPROVED_AS_IS = 'Approved as-is.';

export const OBJECTIVE_TYPES = new Set(['MCQ', 'TRUE_FALSE']);
export const isObjective = (question: SetQuestion | null | undefined) =>
  OBJECTIVE_TYPES.has(String(question?.questionType ?? ''));

/**
 * Every question of the set by id with its label: "Question n" within its section, prefixed by the
 * section's name ("<name> · Question n") only when the set has more than one section.
 */
export function questionIndex(sections: readonly SetSection[] | null | undefined): Map<string, IndexedQuestion> {
  const index = new Map<string, IndexedQuestion>();
  const list = sections ?? [];
  list.forEach((section) => {
    (section.questions ?? []).forEach((question, i) => {
      const label = list.length > 1 && section.name ? `${section.name} · Question ${i + 1}` : `Question ${i + 1}`;
      index.set(question.id, { question, label, number: i + 1 });
    });
  });
  return index;
}

/** The row label of an AI answer whose question the set no longer has. */
export const unknownQuestionLabel = (questionId: string) => `Question ${questionId.slice(-4)}`;

/** True when nothing is left once tags go and no-break spaces become spaces, and no picture or formula is in it. */
export function isBlankAnswer(answer: string | null | undefined): boolean {
  const html = answer ?? '';
  if (/<img\b/i.test(html) || /class\s*=\s*["'][^"']*\b(ql-formula|katex|math)/i.test(html) || /<math\b/i.test(html))
    return false;
  const text = html
    .replace(/<[^>]*>/g, '')
    .replace(/&nbsp;|\u00a0/g, ' ')
    .trim();
  return text === '';
}

/** The signed-in role's lock: the administrator is never locked. */
export const isLockedFor = (
  grade: Pick<GradeRecord, 'modificationLock'> | null | undefined,
  role: string | null | undefined,
) => role !== 'admin' && grade?.modificationLock === 'LOCKED';

export const requestPending = (grade: Pick<GradeRecord, 'modificationRequestStatus'> | null | undefined) =>
  grade?.modificationRequestStatus === 'PENDING';

/** A row's starting score and feedback: the reviewer's, else the AI's, else 0 and nothing. */
export function startingAdjustment(ai: AiAnswer): { score: number; feedback: string } {
  const score = ai.teacherAdjustedScore ?? ai.aiTotalScore ?? 0;
  return { score: Number.isFinite(score) ? score : 0, feedback: ai.teacherFeedback ?? '' };
}

/** The largest score a row takes: its AI maximum, else 999. */
export const maxScoreOf = (ai: AiAnswer) =>
  typeof ai.aiMaxPossibleScore === 'number' && ai.aiMaxPossibleScore > 0 ? ai.aiMaxPossibleScore : 999;

/** What the score box holds as a score: empty is 0, and the value is kept between 0 and the maximum. */
export function scoreFromField(text: string, max: number): number {
  const value = text.trim() === '' ? 0 : Number(text);
  if (!Number.isFinite(value)) return 0;
  return Math.min(Math.max(value, 0), max);
}

export interface RowAdjustment {
  questionId: string;
  teacherAdjustedScore: number;
  teacherFeedback: string;
}

export interface ReviewGradeInput {
  gradeId: string;
  adjustments?: Array<{ questionId: string; teacherAdjustedScore: number; teacherFeedback?: string }>;
  teacherOverallFeedback?: string;
}

/** The input of "Approve as-is": no adjustments, the feedback or "Approved as-is.". */
export function approveInput(gradeId: string, feedback: string): ReviewGradeInput {
  return { gradeId, teacherOverallFeedback: feedback.trim() || APPROVED_AS_IS };
}

/** The input of "Save Adjustments": every row that reported, the feedback left out when empty. */
export function adjustmentsInput(
  gradeId: string,
  rows: ReadonlyMap<string, RowAdjustment>,
  feedback: string,
): ReviewGradeInput {
  const input: ReviewGradeInput = {
    gradeId,
    adjustments: [...rows.values()].map((row) => ({
      questionId: row.questionId,
      teacherAdjustedScore: row.teacherAdjustedScore,
      ...(row.teacherFeedback.trim() ? { teacherFeedback: row.teacherFeedback.trim() } : {}),
    })),
  };
  if (feedback.trim()) input.teacherOverallFeedback = feedback.trim();
  return input;
}

const hasNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

/** The maximum shown beside a score: the AI's, else the record's points, else "?". */
export const maximumOf = (grade: GradeRecord): number | '?' =>
  hasNumber(grade.aiMaxPossibleScore)
    ? grade.aiMaxPossibleScore
    : hasNumber(grade.totalPoints)
      ? grade.totalPoints
      : '?';

/** The summary's score: the teacher's total of an edited record, the AI's of a marked one, else from the percentage. */
export function summaryScore(grade: GradeRecord): string {
  const max = maximumOf(grade);
  let score: number | string;
  if (grade.reviewStatus === 'EDITED' && hasNumber(grade.teacherTotalScore)) score = grade.teacherTotalScore;
  else if (grade.aiUsed && hasNumber(grade.aiTotalScore)) score = grade.aiTotalScore;
  else score = Math.round(((grade.percentage ?? 0) / 100) * (max === '?' ? 0 : max));
  return `${score} / ${max} pts`;
}

/** A question's mark on the script: the AI answer's score, else the submitted answer's. */
export function questionScore(ai: AiAnswer | undefined, submitted: SubmittedAnswer | undefined): number | null {
  if (hasNumber(ai?.aiTotalScore)) return ai.aiTotalScore;
  if (hasNumber(submitted?.score)) return submitted.score;
  return null;
}

export type ScoreTone = 'full' | 'fair' | 'wrong';

/** Full marks, at least half, or less. */
export function scoreTone(score: number | null, points: number | null | undefined): ScoreTone {
  const p = points ?? 0;
  if (score === null) return 'wrong';
  if (score === p) return 'full';
  return score >= p / 2 ? 'fair' : 'wrong';
}

const DAY: Intl.DateTimeFormatOptions = { day: 'numeric', month: 'short', year: 'numeric' };
const DAY_TIME: Intl.DateTimeFormatOptions = { ...DAY, hour: '2-digit', minute: '2-digit' };

export const reviewedDate = (iso: string) => new Date(iso).toLocaleDateString('en-GB', DAY);

/** One line of the modification history. */
export function historyLine(entry: HistoryEntry): string {
  const when = entry.modifiedAt ? new Date(entry.modifiedAt).toLocaleString('en-GB', DAY_TIME) : '';
  const what =
    entry.action === 'ADMIN_REGRADE'
      ? 'Admin regrade'
      : entry.action === 'REGRADE'
        ? 'Teacher regrade'
        : 'Teacher edit';
  const change =
    hasNumber(entry.previousPercentage) && hasNumber(entry.newPercentage)
      ? ` (${entry.previousPercentage}% → ${entry.newPercentage}%)`
      : '';
  const reason = entry.reason ? ` — "${entry.reason}"` : '';
  return `${when} — ${what}${change}${reason}`;
}

export type GradeSort = 'sn' | 'studentId' | 'name' | 'attempts' | 'total' | 'percentage';

export interface GradeListView {
  filterStatus?: string;
  search?: string;
  sort?: GradeSort | string;
  sortType?: 'asc' | 'desc' | string;
}

const SORT_KEYS: Record<GradeSort, (g: GradeRecord) => number | string> = {
  sn: (g) => String(g.createdAt ?? ''),
  studentId: (g) => String(g.student?.studentId ?? ''),
  name: (g) => formatPersonName(g.student ?? null),
  attempts: (g) => g.attempts ?? 0,
  total: (g) => ((g.percentage ?? 0) / 100) * (g.totalPoints ?? 0),
  percentage: (g) => g.percentage ?? 0,
};

/** The list as shown: by review status, then the search (name, student id, subject; any case), then sorted. */
export function gradeListView(records: readonly GradeRecord[], view: GradeListView): GradeRecord[] {
  const needle = (view.search ?? '').trim().toLowerCase();
  const kept = records.filter((g) => {
    if (view.filterStatus && g.reviewStatus !== view.filterStatus) return false;
    if (!needle) return true;
    const name = `${g.student?.firstName ?? ''} ${g.student?.lastName ?? ''}`;
    return [name, g.student?.studentId ?? '', g.subject?.name ?? ''].some((text) =>
      text.toLowerCase().includes(needle),
    );
  });
  const key = SORT_KEYS[(view.sort as GradeSort) in SORT_KEYS ? (view.sort as GradeSort) : 'sn'];
  const direction = view.sortType === 'desc' ? -1 : 1;
  return [...kept].sort((a, b) => {
    const [x, y] = [key(a), key(b)];
    const order = typeof x === 'number' && typeof y === 'number' ? x - y : String(x).localeCompare(String(y));
    return order * direction;
  });
}

export interface ScriptNaming {
  sessionYear?: string | number | null;
  subjectName?: string | null;
  examName?: string | null;
  student?: GradeStudent | null;
}

const underscored = (text: string) => text.trim().replace(/\s+/g, '_');

/** "<year>_<Subject>_<Exam>_Performance_<Student>.pdf", the year left out when there is none. */
export function gradedScriptFileName({ sessionYear, subjectName, examName, student }: ScriptNaming): string {
  const year = sessionYear ? `${sessionYear}_` : '';
  return `${year}${underscored(titleCase(subjectName ?? ''))}_${underscored(examName ?? '')}_Performance_${underscored(
    formatPersonName(student ?? null),
  )}.pdf`;
}

/** "<year> <exam> Performance Report". */
export const gradedScriptTitle = (
  sessionYear: string | number | null | undefined,
  examName: string | null | undefined,
) => `${sessionYear ? `${sessionYear} ` : ''}${examName ?? ''} Performance Report`;

/** A JSON column the local view may hand over as text. */
export function parsedObject<T>(value: unknown): T | null {
  if (value && typeof value === 'object') return value as T;
  if (typeof value !== 'string' || !value.startsWith('{')) return null;
  try {
    return JSON.parse(value) as T;
  } catch {
    return null;
  }
}
