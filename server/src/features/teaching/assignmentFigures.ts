/**
 * What the server works out of an assignment whatever a client says: its total points, the
 * counts, average and rate of its submissions and marks, whether it is overdue, and a submission's
 * automatic score from its multiple-choice and true/false answers.
 */
import type { Storage } from '../../storage/db.js';
import { refOf } from './teachingRecords.js';

type Data = Record<string, unknown>;

const listOf = (value: unknown): Data[] =>
  Array.isArray(value) ? (value.filter((v) => v && typeof v === 'object') as Data[]) : [];

const numberOf = (value: unknown): number | null => {
  if (value === null || value === undefined || value === '') return null;
  const n = Number(value);
  return Number.isFinite(n) ? n : null;
};

/** A date-time as ISO text or millisecond digits, in milliseconds; null when it does not read. */
export function timeOf(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (typeof value !== 'string' || !value.trim()) return null;
  if (/^\d+$/.test(value.trim())) return Number(value.trim());
  const ms = Date.parse(value);
  return Number.isNaN(ms) ? null : ms;
}

/** The sum of the questions' points (a missing or unreadable value counts 0), or null without questions. */
export function questionPoints(questions: unknown): number | null {
  const list = listOf(questions);
  if (list.length === 0) return null;
  return list.reduce((sum, q) => sum + (numberOf(q.points) ?? 0), 0);
}

/** The maximum score: the questions' points when there are questions, else the stored total, else 100. */
export function totalPointsOf(data: Data): number {
  return questionPoints(data.questions) ?? numberOf(data.totalPoints) ?? 100;
}

const same = (a: unknown, b: unknown) =>
  typeof a === 'string' &&
  typeof b === 'string' &&
  a.trim().toLowerCase() === b.trim().toLowerCase() &&
  a.trim() !== '';

/**
 * The automatic score of a set of answers: the points of each MCQ and TRUE_FALSE question answered
 * as its answer (letter case and surrounding blanks ignored); null when no question can be marked so.
 */
export function autoScoreOf(questions: unknown, answers: unknown): number | null {
  const marked = listOf(questions).filter((q) => q.questionType === 'MCQ' || q.questionType === 'TRUE_FALSE');
  if (marked.length === 0) return null;
  const given = answers && typeof answers === 'object' ? (answers as Data) : {};
  return marked.reduce(
    (sum, q) => sum + (same(given[String(q.id)], q.answer) ? Math.max(0, numberOf(q.points) ?? 1) : 0),
    0,
  );
}

/** The student a grade entry or submission is for. */
export const studentOf = (item: Data): string | null =>
  (typeof item.studentId === 'string' ? item.studentId : null) ?? refOf(item, 'student');

/** The students of a class section, for the submission rate. */
function rosterSize(storage: Storage, schoolId: string, sectionId: string | null): number {
  if (!sectionId) return 0;
  return storage
    .listLive({ collection: 'students', schoolId, where: [], offset: 0, limit: 10_000 })
    .items.filter((s) => refOf(s.data, 'class') === sectionId && s.data.status !== 'INACTIVE').length;
}

/**
 * The record with every computed field set again: total points, each submission's automatic
 * score, the submission and grade counts, the average percentage, the submission rate (percent of
 * the section's students) and the overdue flag as of `now`.
 */
export function withFigures(storage: Storage, schoolId: string, data: Data, now: number): Data {
  const submissions = listOf(data.submissions).map((s) => ({
    ...s,
    autoScore: autoScoreOf(data.questions, s.answers),
  }));
  const entries = listOf(data.gradeEntries);
  const percentages = entries.map((e) => numberOf(e.percentage)).filter((p): p is number => p !== null);
  const students = rosterSize(storage, schoolId, refOf(data, 'class'));
  const due = timeOf(data.dueDate);
  return {
    ...data,
    totalPoints: totalPointsOf(data),
    submissions,
    gradeEntries: entries,
    submissionCount: submissions.length,
    gradedCount: entries.length,
    averageScore: percentages.length ? percentages.reduce((a, b) => a + b, 0) / percentages.length : null,
    submissionRate: students ? Math.round((submissions.length / students) * 1000) / 10 : 0,
    isOverdue: data.status === 'PUBLISHED' && due !== null && now > due,
  };
}

/** The figures a client never sets. */
export const COMPUTED_FIELDS = [
  'submissionCount',
  'gradedCount',
  'averageScore',
  'submissionRate',
  'isOverdue',
] as const;
