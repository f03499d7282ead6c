/**
 * The pieces the exam analytics' SQL is written from (live rows, the pass mark, percentages held
 * to the scale, the session and term filters), the readers of its result cells, and the guard
 * every analytics function runs its query under.
 */
import type { SqlValue } from '@/core/data/sqlBridge';
import type { AnalyticsDatabase } from './examAnalyticsTypes';

export const live = (alias: string) => `(${alias}._deleted IS NULL OR ${alias}._deleted = 0)`;

/**
 * The exam's pass mark: read only from settings that are JSON and only when it is a number, so
 * one malformed settings text cannot fail the whole query; 50 otherwise.
 */
export const passMark = (exam: string) =>
  `(CASE WHEN json_valid(${exam}.settings) THEN (CASE WHEN json_type(${exam}.settings, '$.grading.passMark') ` +
  `IN ('integer', 'real') THEN json_extract(${exam}.settings, '$.grading.passMark') ELSE 50 END) ELSE 50 END)`;

/** A grade's percentage held to 0..100, so a stray value cannot push an average off the scale. */
export const pct = (grade = 'gr') => `MAX(0.0, MIN(100.0, ${grade}.percentage))`;
const passes = (grade = 'gr', exam = 'e') => `(CASE WHEN ${pct(grade)} >= ${passMark(exam)} THEN 1 ELSE 0 END)`;
export const passRate = (grade = 'gr', exam = 'e') => `ROUND(SUM(${passes(grade, exam)}) * 100.0 / COUNT(*), 1)`;
export const scoreColumns = (grade = 'gr') =>
  `ROUND(AVG(${pct(grade)}), 1) AS avgScore, ROUND(MAX(${pct(grade)}), 1) AS highest, ROUND(MIN(${pct(grade)}), 1) AS lowest`;
export const submitted = (sitting = 's') => `(CASE WHEN UPPER(${sitting}.status) = 'SUBMITTED' THEN 1 ELSE 0 END)`;

/** Grade records with a percentage, through their question set to a live exam. */
export const GRADED = `FROM grade_records gr
  JOIN questions q ON gr.question_id = q.id
  JOIN exams e ON q.exam_id = e.id
  WHERE ${live('gr')} AND ${live('q')} AND ${live('e')} AND gr.percentage IS NOT NULL`;

export const SESSION_FILTER = '(? IS NULL OR e.session_id = ?)';
export const TERM_FILTER = '(? IS NULL OR e.term_id = ?)';

export const orNull = (value: string | null | undefined) => (value ? value : null);
export const twice = (value: string | null | undefined): SqlValue[] => [orNull(value), orNull(value)];
export const num = (value: unknown) => (value === null || value === undefined ? 0 : Number(value) || 0);
export const numOrNull = (value: unknown) =>
  value === null || value === undefined || !Number.isFinite(Number(value)) ? null : Number(value);
export const textOrNull = (value: unknown) => (value === null || value === undefined ? null : String(value));

/** A number as SQLite's CAST(… AS REAL) reads it: text by its leading number (0 without one). */
export function asReal(value: unknown): number | null {
  if (value === null || value === undefined) return null;
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (typeof value === 'boolean') return value ? 1 : 0;
  if (typeof value === 'string') {
    const match = /^\s*[+-]?(\d+\.?\d*|\.\d+)(e[+-]?\d+)?/i.exec(value);
    return match ? Number(match[0]) : 0;
  }
  return null;
}

/** How the analytics functions query one database service. */
export function analyticsQueries(db: AnalyticsDatabase) {
  /** Runs `work` when a database is open, else gives `empty`; a failure is logged and gives `empty`. */
  async function guarded<T>(name: string, empty: T, work: () => Promise<T>): Promise<T> {
    if (!db.isOpen()) return empty;
    try {
      return await work();
    } catch (error) {
      console.error(`[examAnalytics] ${name} failed:`, error);
      return empty;
    }
  }
  const select = <T>(query: string, values: readonly SqlValue[]) => db.readOnly.select<T>(query, values);
  return { guarded, select };
}
