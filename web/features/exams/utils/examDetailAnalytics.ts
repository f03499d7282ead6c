/** Exam analytics of one exam or exam type: its types, subjects, score spread, question difficulty and candidates. */
import type { SqlValue } from '@/core/data/sqlBridge';
import {
  extremesOf,
  fillBuckets,
  NO_EXTREMES,
  type BucketCount,
  type StudentAverage,
  type StudentExtremes,
} from './analyticsRules';
import {
  analyticsQueries,
  GRADED,
  live,
  num,
  numOrNull,
  passMark,
  passRate,
  pct,
  scoreColumns,
  SESSION_FILTER,
  submitted,
  TERM_FILTER,
  textOrNull,
  twice,
} from './examAnalyticsSql';
import type {
  AnalyticsDatabase,
  CandidateRow,
  DifficultyRow,
  ExamSubjectRow,
  ExamTypeRow,
  ExtremesScope,
} from './examAnalyticsTypes';
import { difficultyRows, questionIndex } from './questionDifficulty';

/** The analytics of one exam or exam type over one database service. */
export function createExamDetailAnalytics(db: AnalyticsDatabase) {
  const { guarded, select } = analyticsQueries(db);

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
    getExamTypeBreakdown,
    getExamSubjectBreakdown,
    getScoreDistribution,
    getDifficultyBreakdown,
    getStudentExtremes,
    getExamTypeCandidates,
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
