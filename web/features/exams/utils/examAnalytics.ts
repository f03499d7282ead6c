/**
 * Exam analytics worked out on this computer from the local database, without the server: read-only
 * SQL over exams, their types, sittings, question sets and grade records. Every function gives its
 * empty result (zeros, nulls or []) when no database is open, when its key argument is missing or
 * when its query fails; failures are logged, never thrown to the page.
 */
import { DB, type ReadOnlyView, type RecordsView } from '@/core/data/DB';
import type { SqlValue } from '@/core/data/sqlBridge';
import {
  NO_EXTREMES,
  TREND_ORDER,
  compareWithPrevious,
  extremesOf,
  fillBuckets,
  trendOf,
  type BucketCount,
  type Comparison,
  type ExamStatus,
  type StudentAverage,
  type StudentExtremes,
  type Trend,
} from './analyticsRules';

/** What the analytics read of the database service. */
export interface AnalyticsDatabase {
  isOpen(): boolean;
  readonly readOnly: ReadOnlyView;
  readonly records: Pick<RecordsView, 'getMany'>;
}

export interface AnalyticsScope {
  schoolId?: string | null;
  sessionId?: string | null;
  termId?: string | null;
}

export interface ExamOverview {
  totalExams: number;
  finalizedCount: number;
  openCount: number;
  closedCount: number;
  totalSessionsRegistered: number;
  totalSessionsSubmitted: number;
  totalViolations: number;
  overallAvgScore: number | null;
  overallPassRate: number | null;
}

export interface TermPoint {
  termId: string;
  termName: string | null;
  /** The year its session starts in: terms of one name recur each session. */
  sessionYear: number | null;
  termStart: string | null;
  avgScore: number | null;
  sample: number;
}

export interface SubjectRow {
  subjectId: string;
  subjectName: string | null;
  sample: number;
  examsCovered: number;
  avgScore: number | null;
  highest: number | null;
  lowest: number | null;
  passRate: number | null;
}

export interface SubjectTrend {
  subjectId: string;
  subjectName: string | null;
  points: TermPoint[];
  trend: Trend;
  latestAvg: number | null;
  comparison: Comparison;
}

export interface ExamTypeRow {
  id: string;
  name: string;
  isActive: boolean;
  timeAllowedMins: number | null;
  sessionsRegistered: number;
  sessionsSubmitted: number;
  avgViolations: number | null;
  avgTimeUsedRatio: number | null;
  avgScore: number | null;
  passRate: number | null;
  aiGradedCount: number;
  reviewPendingCount: number;
}

export interface ExamSubjectRow {
  subjectId: string;
  subjectName: string | null;
  sample: number;
  avgScore: number | null;
  highest: number | null;
  lowest: number | null;
  passRate: number | null;
}

export interface DifficultyRow {
  difficulty: string | null;
  totalAnswered: number;
  avgScorePercent: number | null;
}

export interface ExamListRow {
  id: string;
  name: string;
  /** The year its session starts in: exams of one name recur each session. */
  sessionYear: number | null;
  status: ExamStatus;
  totalTypes: number;
  sessionsRegistered: number;
  sessionsSubmitted: number;
  avgViolations: number | null;
  avgScore: number | null;
  passRate: number | null;
}

export interface CandidateRow {
  studentId: string;
  firstName: string | null;
  lastName: string | null;
  isExternalCandidate: boolean;
  avgScore: number | null;
  sample: number;
  passed: boolean;
}

export interface ExtremesScope extends AnalyticsScope {
  examId?: string | null;
  examTypeId?: string | null;
  subjectId?: string | null;
}

export const EMPTY_OVERVIEW: ExamOverview = {
  totalExams: 0,
  finalizedCount: 0,
  openCount: 0,
  closedCount: 0,
  totalSessionsRegistered: 0,
  totalSessionsSubmitted: 0,
  totalViolations: 0,
  overallAvgScore: null,
  overallPassRate: null,
};

// ---- SQL pieces -------------------------------------------------------------------------------

const live = (alias: string) => `(${alias}._deleted IS NULL OR ${alias}._deleted = 0)`;

/**
 * The exam's pass mark: read only from settings that are JSON and only when it is a number, so
 * one malformed settings text cannot fail the whole query; 50 otherwise.
 */
const passMark = (exam: string) =>
  `(CASE WHEN json_valid(${exam}.settings) THEN (CASE WHEN json_type(${exam}.settings, '$.grading.passMark') ` +
  `IN ('integer', 'real') THEN json_extract(${exam}.settings, '$.grading.passMark') ELSE 50 END) ELSE 50 END)`;

/** A grade's percentage held to 0..100, so a stray value cannot push an average off the scale. */
const pct = (grade = 'gr') => `MAX(0.0, MIN(100.0, ${grade}.percentage))`;
const passes = (grade = 'gr', exam = 'e') => `(CASE WHEN ${pct(grade)} >= ${passMark(exam)} THEN 1 ELSE 0 END)`;
const passRate = (grade = 'gr', exam = 'e') => `ROUND(SUM(${passes(grade, exam)}) * 100.0 / COUNT(*), 1)`;
const scoreColumns = (grade = 'gr') =>
  `ROUND(AVG(${pct(grade)}), 1) AS avgScore, ROUND(MAX(${pct(grade)}), 1) AS highest, ROUND(MIN(${pct(grade)}), 1) AS lowest`;
const submitted = (sitting = 's') => `(CASE WHEN UPPER(${sitting}.status) = 'SUBMITTED' THEN 1 ELSE 0 END)`;

/** Grade records with a percentage, through their question set to a live exam. */
const GRADED = `FROM grade_records gr
  JOIN questions q ON gr.question_id = q.id
  JOIN exams e ON q.exam_id = e.id
  WHERE ${live('gr')} AND ${live('q')} AND ${live('e')} AND gr.percentage IS NOT NULL`;

const SESSION_FILTER = '(? IS NULL OR e.session_id = ?)';
const TERM_FILTER = '(? IS NULL OR e.term_id = ?)';

const orNull = (value: string | null | undefined) => (value ? value : null);
const twice = (value: string | null | undefined): SqlValue[] => [orNull(value), orNull(value)];
const num = (value: unknown) => (value === null || value === undefined ? 0 : Number(value) || 0);
const numOrNull = (value: unknown) =>
  value === null || value === undefined || !Number.isFinite(Number(value)) ? null : Number(value);
const textOrNull = (value: unknown) => (value === null || value === undefined ? null : String(value));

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

const DIFFICULTY_ORDER: Record<string, number> = { EASY: 0, MEDIUM: 1, HARD: 2 };

// ---- The functions ----------------------------------------------------------------------------

/** The analytics functions over one database service. */
export function createExamAnalytics(db: AnalyticsDatabase) {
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

  async function getExamOverview({ schoolId, sessionId = null, termId = null }: AnalyticsScope): Promise<ExamOverview> {
    if (!schoolId) return { ...EMPTY_OVERVIEW };
    return guarded('getExamOverview', { ...EMPTY_OVERVIEW }, async () => {
      const filters = [...twice(sessionId), ...twice(termId)];
      const [exams, grades, sittings] = await Promise.all([
        select<Record<string, unknown>>(
          `SELECT COUNT(*) AS total,
             SUM(CASE WHEN e.is_finalized = 1 THEN 1 ELSE 0 END) AS finalized,
             SUM(CASE WHEN COALESCE(e.is_finalized, 0) = 0 AND e.accept_responses = 1 THEN 1 ELSE 0 END) AS open,
             SUM(CASE WHEN COALESCE(e.is_finalized, 0) = 0 AND COALESCE(e.accept_responses, 0) = 0 THEN 1 ELSE 0 END) AS closed
           FROM exams e WHERE e.school_id = ? AND ${live('e')} AND ${SESSION_FILTER} AND ${TERM_FILTER}`,
          [schoolId, ...filters],
        ),
        select<Record<string, unknown>>(
          `SELECT ROUND(AVG(${pct()}), 1) AS avgScore, ${passRate()} AS passRate
           ${GRADED} AND e.school_id = ? AND ${SESSION_FILTER} AND ${TERM_FILTER}`,
          [schoolId, ...filters],
        ),
        select<Record<string, unknown>>(
          `SELECT COUNT(*) AS registered, SUM(${submitted()}) AS submitted, ROUND(SUM(s.violations), 0) AS violations
           FROM student_exam_sessions s JOIN exams e ON s.exam_id = e.id
           WHERE e.school_id = ? AND ${live('s')} AND ${live('e')} AND ${SESSION_FILTER} AND ${TERM_FILTER}`,
          [schoolId, ...filters],
        ),
      ]);
      const [x = {}] = exams;
      const [g = {}] = grades;
      const [s = {}] = sittings;
      return {
        totalExams: num(x.total),
        finalizedCount: num(x.finalized),
        openCount: num(x.open),
        closedCount: num(x.closed),
        totalSessionsRegistered: num(s.registered),
        totalSessionsSubmitted: num(s.submitted),
        totalViolations: num(s.violations),
        overallAvgScore: numOrNull(g.avgScore),
        overallPassRate: numOrNull(g.passRate),
      };
    });
  }

  async function termPointsOf(schoolId: string, sessionId: string | null): Promise<TermPoint[]> {
    const rows = await select<Record<string, unknown>>(
      `SELECT t.id AS termId, t.name AS termName, t.start AS termStart,
         (SELECT se.year FROM sessions se WHERE se.id = t.session_id) AS sessionYear,
         ROUND(AVG(${pct()}), 1) AS avgScore, COUNT(*) AS sample
       ${GRADED.replace('WHERE', 'JOIN terms t ON e.term_id = t.id\n  WHERE')}
         AND e.school_id = ? AND ${SESSION_FILTER}
       GROUP BY t.id ORDER BY t.start ASC`,
      [schoolId, ...twice(sessionId)],
    );
    return rows.map(toTermPoint);
  }

  async function getTermTrend({
    schoolId,
    sessionId = null,
  }: AnalyticsScope): Promise<{ points: TermPoint[]; trend: Trend }> {
    const empty = { points: [], trend: 'INSUFFICIENT_DATA' as Trend };
    if (!schoolId) return empty;
    return guarded('getTermTrend', empty, async () => {
      const points = await termPointsOf(schoolId, orNull(sessionId));
      return { points, trend: trendOf(points) };
    });
  }

  async function getSubjectBreakdown({ schoolId, sessionId = null, termId = null }: AnalyticsScope) {
    if (!schoolId) return [];
    return guarded('getSubjectBreakdown', [] as SubjectRow[], async () => {
      const rows = await select<Record<string, unknown>>(
        `SELECT sub.id AS subjectId, sub.name AS subjectName, COUNT(*) AS sample,
           COUNT(DISTINCT e.id) AS examsCovered, ${scoreColumns()}, ${passRate()} AS passRate
         ${GRADED.replace('WHERE', 'JOIN subjects sub ON sub.id = gr.subject_id\n  WHERE')}
           AND e.school_id = ? AND ${SESSION_FILTER} AND ${TERM_FILTER}
         GROUP BY sub.id ORDER BY avgScore ASC`,
        [schoolId, ...twice(sessionId), ...twice(termId)],
      );
      return rows.map((r): SubjectRow => ({
        subjectId: String(r.subjectId),
        subjectName: textOrNull(r.subjectName),
        sample: num(r.sample),
        examsCovered: num(r.examsCovered),
        avgScore: numOrNull(r.avgScore),
        highest: numOrNull(r.highest),
        lowest: numOrNull(r.lowest),
        passRate: numOrNull(r.passRate),
      }));
    });
  }

  async function getSubjectTrends({ schoolId, sessionId = null }: AnalyticsScope): Promise<SubjectTrend[]> {
    if (!schoolId) return [];
    return guarded('getSubjectTrends', [] as SubjectTrend[], async () => {
      const rows = await select<Record<string, unknown>>(
        `SELECT sub.id AS subjectId, sub.name AS subjectName, t.id AS termId, t.name AS termName,
           t.start AS termStart, ROUND(AVG(${pct()}), 1) AS avgScore, COUNT(*) AS sample
         ${GRADED.replace('WHERE', 'JOIN subjects sub ON sub.id = gr.subject_id\n  JOIN terms t ON e.term_id = t.id\n  WHERE')}
           AND e.school_id = ? AND ${SESSION_FILTER}
         GROUP BY sub.id, t.id ORDER BY sub.name, t.start`,
        [schoolId, ...twice(sessionId)],
      );
      const bySubject = new Map<string, { subjectName: string | null; points: TermPoint[] }>();
      for (const r of rows) {
        const id = String(r.subjectId);
        const entry = bySubject.get(id) ?? { subjectName: textOrNull(r.subjectName), points: [] };
        entry.points.push(toTermPoint(r));
        bySubject.set(id, entry);
      }
      const subjects = [...bySubject].map(([subjectId, { subjectName, points }]): SubjectTrend => {
        const last = points.at(-1)?.avgScore ?? null;
        const before = points.length > 1 ? (points.at(-2)?.avgScore ?? null) : null;
        return {
          subjectId,
          subjectName,
          points,
          trend: trendOf(points),
          latestAvg: last,
          comparison: compareWithPrevious(last, before),
        };
      });
      return subjects.sort(
        (a, b) =>
          TREND_ORDER[a.trend] - TREND_ORDER[b.trend] ||
          (a.comparison.difference ?? 0) - (b.comparison.difference ?? 0),
      );
    });
  }

  async function getExamTypeBreakdown({ examId }: { examId?: string | null }): Promise<ExamTypeRow[]> {
    if (!examId) return [];
    return guarded('getExamTypeBreakdown', [] as ExamTypeRow[], async () => {
      const rows = await select<Record<string, unknown>>(
        `SELECT et.id, et.type AS name, et.is_active AS isActive, et.time_allowed AS timeAllowed,
           ss.registered, ss.submitted, ss.avgViolations, ss.avgTimeUsedRatio,
           gg.avgScore, gg.passRate, gg.aiGraded, gg.reviewPending
         FROM exam_types et
         LEFT JOIN (
           SELECT s.exam_type_id AS typeId, COUNT(*) AS registered, SUM(${submitted()}) AS submitted,
             ROUND(AVG(s.violations), 2) AS avgViolations,
             ROUND(AVG(CASE WHEN UPPER(s.status) = 'SUBMITTED' AND s.time_allowed_secs > 0
               THEN CAST(s.time_used_secs AS REAL) / s.time_allowed_secs END), 2) AS avgTimeUsedRatio
           FROM student_exam_sessions s
           WHERE ${live('s')} AND s.exam_type_id IN (SELECT id FROM exam_types WHERE exam_id = ?)
           GROUP BY s.exam_type_id
         ) ss ON ss.typeId = et.id
         LEFT JOIN (
           SELECT q.exam_type_id AS typeId, ROUND(AVG(${pct()}), 1) AS avgScore, ${passRate()} AS passRate,
             SUM(CASE WHEN gr.ai_used = 1 THEN 1 ELSE 0 END) AS aiGraded,
             SUM(CASE WHEN gr.review_status = 'PENDING' THEN 1 ELSE 0 END) AS reviewPending
           ${GRADED} AND e.id = ?
           GROUP BY q.exam_type_id
         ) gg ON gg.typeId = et.id
         WHERE et.exam_id = ? AND ${live('et')}
         ORDER BY et.type ASC`,
        [examId, examId, examId],
      );
      return rows.map((r): ExamTypeRow => ({
        id: String(r.id),
        name: String(r.name ?? ''),
        isActive: num(r.isActive) === 1,
        timeAllowedMins: numOrNull(r.timeAllowed),
        sessionsRegistered: num(r.registered),
        sessionsSubmitted: num(r.submitted),
        avgViolations: numOrNull(r.avgViolations),
        avgTimeUsedRatio: numOrNull(r.avgTimeUsedRatio),
        avgScore: numOrNull(r.avgScore),
        passRate: numOrNull(r.passRate),
        aiGradedCount: num(r.aiGraded),
        reviewPendingCount: num(r.reviewPending),
      }));
    });
  }

  /** The scope of one exam type, else of one exam, as a WHERE fragment and its values. */
  const examScope = (examId?: string | null, examTypeId?: string | null): [string, SqlValue[]] | null => {
    if (examTypeId) return ['q.exam_type_id = ?', [examTypeId]];
    if (examId) return ['e.id = ?', [examId]];
    return null;
  };

  async function getExamSubjectBreakdown({
    examId,
    examTypeId,
  }: {
    examId?: string | null;
    examTypeId?: string | null;
  }): Promise<ExamSubjectRow[]> {
    const scope = examScope(examId, examTypeId);
    if (!scope) return [];
    return guarded('getExamSubjectBreakdown', [] as ExamSubjectRow[], async () => {
      const rows = await select<Record<string, unknown>>(
        `SELECT sub.id AS subjectId, sub.name AS subjectName, COUNT(*) AS sample, ${scoreColumns()},
           ${passRate()} AS passRate
         ${GRADED.replace('WHERE', 'JOIN subjects sub ON sub.id = gr.subject_id\n  WHERE')} AND ${scope[0]}
         GROUP BY sub.id ORDER BY avgScore ASC`,
        scope[1],
      );
      return rows.map((r): ExamSubjectRow => ({
        subjectId: String(r.subjectId),
        subjectName: textOrNull(r.subjectName),
        sample: num(r.sample),
        avgScore: numOrNull(r.avgScore),
        highest: numOrNull(r.highest),
        lowest: numOrNull(r.lowest),
        passRate: numOrNull(r.passRate),
      }));
    });
  }

  /** One exam type, else one exam, else every exam of the school under the session and term filters. */
  const wideScope = ({ examId, examTypeId, schoolId, sessionId = null, termId = null }: ExtremesScope) =>
    examScope(examId, examTypeId) ??
    (schoolId
      ? ([
          `e.school_id = ? AND ${SESSION_FILTER} AND ${TERM_FILTER}`,
          [schoolId, ...twice(sessionId), ...twice(termId)],
        ] as [string, SqlValue[]])
      : null);

  /**
   * The ten buckets of the grades of one exam type, else one exam, else of the school's exams under
   * the filters: the same counts as the exams' distributions summed, in one statement.
   */
  async function getScoreDistribution(args: ExtremesScope): Promise<BucketCount[]> {
    const scope = wideScope(args);
    if (!scope) return fillBuckets([]);
    return guarded('getScoreDistribution', fillBuckets([]), async () => {
      const p = pct();
      const rows = await select<BucketCount>(
        `SELECT CASE WHEN ${p} >= 90 THEN '90-100' WHEN ${p} >= 80 THEN '80-89' WHEN ${p} >= 70 THEN '70-79'
             WHEN ${p} >= 60 THEN '60-69' WHEN ${p} >= 50 THEN '50-59' WHEN ${p} >= 40 THEN '40-49'
             WHEN ${p} >= 30 THEN '30-39' WHEN ${p} >= 20 THEN '20-29' WHEN ${p} >= 10 THEN '10-19' ELSE '0-9' END
             AS bucket, COUNT(*) AS count
         ${GRADED} AND ${scope[0]}
         GROUP BY bucket`,
        scope[1],
      );
      return fillBuckets(rows);
    });
  }

  /**
   * Per question difficulty, from the answers inside the exam's grade records. Those answers are
   * sealed in the administrator's database, where the stored column is blank, so the records are
   * read whole (opened with the record key); the question sets' sections are read as stored.
   */
  async function getDifficultyBreakdown({ examId }: { examId?: string | null }): Promise<DifficultyRow[]> {
    if (!examId) return [];
    return guarded('getDifficultyBreakdown', [] as DifficultyRow[], async () => {
      const sets = await select<{ id: string; sections: unknown }>(
        `SELECT q.id, q.sections FROM questions q WHERE q.exam_id = ? AND ${live('q')}`,
        [examId],
      );
      const questions = questionIndex(sets);
      if (questions.size === 0) return [];
      const ids = await select<{ id: string }>(
        `SELECT gr.id FROM grade_records gr
         WHERE ${live('gr')} AND gr.question_id IN (SELECT q.id FROM questions q WHERE q.exam_id = ? AND ${live('q')})`,
        [examId],
      );
      const records = await db.records.getMany(
        'grade_records',
        ids.map((r) => r.id),
      );
      return difficultyRows(questions, records);
    });
  }

  async function getStudentExtremes({
    examId,
    examTypeId,
    subjectId,
    schoolId,
    sessionId = null,
    termId = null,
  }: ExtremesScope): Promise<StudentExtremes> {
    const scope = wideScope({ examId, examTypeId, schoolId, sessionId, termId });
    if (!scope) return NO_EXTREMES;
    const [where, values] = scope;
    return guarded('getStudentExtremes', NO_EXTREMES, async () => {
      const rows = await select<Record<string, unknown>>(
        `SELECT st.id AS studentId, st.first_name AS firstName, st.last_name AS lastName,
           ROUND(AVG(${pct()}), 1) AS avgScore, COUNT(*) AS sample
         ${GRADED.replace('WHERE', 'JOIN students st ON st.id = gr.student_id\n  WHERE')} AND ${where}
           ${subjectId ? 'AND gr.subject_id = ?' : ''}
         GROUP BY st.id ORDER BY avgScore DESC`,
        subjectId ? [...values, subjectId] : values,
      );
      return extremesOf(rows.map(toStudentAverage));
    });
  }

  async function getExamList({ schoolId, sessionId = null, termId = null }: AnalyticsScope): Promise<ExamListRow[]> {
    if (!schoolId) return [];
    return guarded('getExamList', [] as ExamListRow[], async () => {
      const rows = await select<Record<string, unknown>>(
        `SELECT e.id, e.name, e.is_finalized AS finalized, e.accept_responses AS accepting,
           (SELECT se.year FROM sessions se WHERE se.id = e.session_id) AS sessionYear,
           (SELECT COUNT(*) FROM exam_types et WHERE et.exam_id = e.id AND ${live('et')}) AS totalTypes,
           ss.registered, ss.submitted, ss.avgViolations, gg.avgScore, gg.passRate
         FROM exams e
         LEFT JOIN (
           SELECT s.exam_id AS examId, COUNT(*) AS registered, SUM(${submitted()}) AS submitted,
             ROUND(AVG(s.violations), 2) AS avgViolations
           FROM student_exam_sessions s WHERE ${live('s')}
           GROUP BY s.exam_id
         ) ss ON ss.examId = e.id
         LEFT JOIN (
           SELECT e.id AS examId, ROUND(AVG(${pct()}), 1) AS avgScore, ${passRate()} AS passRate
           ${GRADED} AND e.school_id = ?
           GROUP BY e.id
         ) gg ON gg.examId = e.id
         WHERE e.school_id = ? AND ${live('e')} AND ${SESSION_FILTER} AND ${TERM_FILTER}
         ORDER BY e.name ASC`,
        [schoolId, schoolId, ...twice(sessionId), ...twice(termId)],
      );
      return rows.map((r): ExamListRow => ({
        id: String(r.id),
        name: String(r.name ?? ''),
        sessionYear: numOrNull(r.sessionYear),
        status: num(r.finalized) === 1 ? 'finalized' : num(r.accepting) === 1 ? 'open' : 'closed',
        totalTypes: num(r.totalTypes),
        sessionsRegistered: num(r.registered),
        sessionsSubmitted: num(r.submitted),
        avgViolations: numOrNull(r.avgViolations),
        avgScore: numOrNull(r.avgScore),
        passRate: numOrNull(r.passRate),
      }));
    });
  }

  async function getExamTypeCandidates({ examTypeId }: { examTypeId?: string | null }): Promise<CandidateRow[]> {
    if (!examTypeId) return [];
    return guarded('getExamTypeCandidates', [] as CandidateRow[], async () => {
      const rows = await select<Record<string, unknown>>(
        `SELECT st.id AS studentId, st.first_name AS firstName, st.last_name AS lastName,
           COALESCE(st.is_external_candidate, 0) AS external, ROUND(AVG(${pct()}), 1) AS avgScore,
           COUNT(*) AS sample, MAX(${passMark('e')}) AS passMark
         ${GRADED.replace('WHERE', 'JOIN students st ON st.id = gr.student_id\n  WHERE')} AND q.exam_type_id = ?
         GROUP BY st.id ORDER BY avgScore DESC`,
        [examTypeId],
      );
      return rows.map((r): CandidateRow => {
        const avgScore = numOrNull(r.avgScore);
        const mark = numOrNull(r.passMark) ?? 50;
        return {
          ...toStudentAverage(r),
          isExternalCandidate: num(r.external) === 1,
          avgScore,
          passed: avgScore !== null && avgScore >= mark,
        };
      });
    });
  }

  return {
    getExamOverview,
    getTermTrend,
    getSubjectBreakdown,
    getSubjectTrends,
    getExamTypeBreakdown,
    getExamSubjectBreakdown,
    getScoreDistribution,
    getDifficultyBreakdown,
    getStudentExtremes,
    getExamList,
    getExamTypeCandidates,
  };
}

export type ExamAnalyticsApi = ReturnType<typeof createExamAnalytics>;

/** The analytics over the signed-in user's database. */
export const examAnalytics: ExamAnalyticsApi = createExamAnalytics(DB);

function toTermPoint(r: Record<string, unknown>): TermPoint {
  return {
    termId: String(r.termId),
    termName: textOrNull(r.termName),
    sessionYear: numOrNull(r.sessionYear),
    termStart: textOrNull(r.termStart),
    avgScore: numOrNull(r.avgScore),
    sample: num(r.sample),
  };
}

function toStudentAverage(r: Record<string, unknown>): StudentAverage {
  return {
    studentId: String(r.studentId),
    firstName: textOrNull(r.firstName),
    lastName: textOrNull(r.lastName),
    avgScore: numOrNull(r.avgScore),
    sample: num(r.sample),
  };
}

interface IndexedQuestion {
  difficulty: string | null;
  points: number | null;
}

const parsed = (value: unknown): unknown => {
  if (typeof value !== 'string') return value;
  try {
    return JSON.parse(value);
  } catch {
    return null;
  }
};
const asList = (value: unknown): unknown[] => {
  const list = parsed(value);
  return Array.isArray(list) ? list : [];
};
/** A reference as its id: the text itself, or an embedded record's id. */
const refId = (value: unknown): string => {
  if (typeof value === 'string' || typeof value === 'number') return String(value);
  const object = asObject(value);
  return object ? String(object.id ?? object._id ?? '') : '';
};
const asObject = (value: unknown): Record<string, unknown> | null =>
  value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : null;

/** Every question of the sets, keyed by set and question id; sections that are not a list hold none. */
export function questionIndex(sets: readonly { id: string; sections: unknown }[]): Map<string, IndexedQuestion> {
  const index = new Map<string, IndexedQuestion>();
  for (const set of sets) {
    for (const section of asList(set.sections)) {
      for (const item of asList(asObject(section)?.questions)) {
        const question = asObject(item);
        if (!question || question.id === undefined || question.id === null) continue;
        const difficulty =
          question.difficulty === undefined || question.difficulty === null ? null : String(question.difficulty);
        index.set(`${set.id}\u0000${String(question.id)}`, { difficulty, points: asReal(question.points) });
      }
    }
  }
  return index;
}

/**
 * Answers grouped by their question's difficulty: every answer to a known question counts in
 * totalAnswered; only questions worth points count in the average, as score × 100 / points.
 * Answers naming no question of their set are left out.
 */
export function difficultyRows(
  questions: ReadonlyMap<string, IndexedQuestion>,
  records: readonly Record<string, unknown>[],
): DifficultyRow[] {
  const groups = new Map<string | null, { answered: number; sum: number; scored: number }>();
  for (const record of records) {
    const setId = refId(record.question ?? record.questionId);
    for (const item of asList(record.submittedAnswers)) {
      const answer = asObject(item);
      if (!answer) continue;
      const question = questions.get(`${setId}\u0000${String(answer.id)}`);
      if (!question) continue;
      const group = groups.get(question.difficulty) ?? { answered: 0, sum: 0, scored: 0 };
      group.answered += 1;
      const score = asReal(answer.score);
      if (question.points !== null && question.points > 0 && score !== null) {
        group.sum += (score * 100) / question.points;
        group.scored += 1;
      }
      groups.set(question.difficulty, group);
    }
  }
  return [...groups]
    .map(([difficulty, g]) => ({
      difficulty,
      totalAnswered: g.answered,
      avgScorePercent: g.scored === 0 ? null : Math.round((g.sum / g.scored) * 10) / 10,
    }))
    .sort(
      (a, b) =>
        (DIFFICULTY_ORDER[a.difficulty ?? ''] ?? 3) - (DIFFICULTY_ORDER[b.difficulty ?? ''] ?? 3) ||
        String(a.difficulty ?? '').localeCompare(String(b.difficulty ?? '')),
    );
}
