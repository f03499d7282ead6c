/** Exam analytics across a school's session or term: the overview, the term trends, subjects and the exam list. */
import { compareWithPrevious, TREND_ORDER, trendOf, type Trend } from './analyticsRules';
import {
  analyticsQueries,
  GRADED,
  live,
  num,
  numOrNull,
  orNull,
  passRate,
  pct,
  scoreColumns,
  SESSION_FILTER,
  submitted,
  TERM_FILTER,
  textOrNull,
  twice,
} from './examAnalyticsSql';
import {
  EMPTY_OVERVIEW,
  type AnalyticsDatabase,
  type AnalyticsScope,
  type ExamListRow,
  type ExamOverview,
  type SubjectRow,
  type SubjectTrend,
  type TermPoint,
} from './examAnalyticsTypes';

/** The school-wide analytics over one database service. */
export function createSchoolExamAnalytics(db: AnalyticsDatabase) {
  const { guarded, select } = analyticsQueries(db);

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

  return { getExamOverview, getTermTrend, getSubjectBreakdown, getSubjectTrends, getExamList };
}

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
