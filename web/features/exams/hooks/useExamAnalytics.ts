import { useEffect, useState } from 'react';
import { NO_EXTREMES, fillBuckets, type BucketCount, type StudentExtremes, type Trend } from '../utils/analyticsRules';
import {
  examAnalytics,
  type ExamAnalyticsApi,
  type ExamListRow,
  type ExamOverview,
  type SubjectRow,
  type SubjectTrend,
  type TermPoint,
} from '../utils/examAnalytics';

export interface ExamAnalyticsData {
  exams: ExamListRow[];
  overview: ExamOverview;
  termTrend: { points: TermPoint[]; trend: Trend };
  distribution: BucketCount[];
  subjects: SubjectRow[];
  subjectTrends: SubjectTrend[];
  extremes: StudentExtremes;
  /** The best and most challenged student of each subject of the breakdown. */
  subjectExtremes: Record<string, StudentExtremes>;
}

/**
 * The school-wide figures: the exam list first, then the rest together, then each subject's
 * students. The trends follow the session only.
 */
export async function loadExamAnalytics(
  api: ExamAnalyticsApi,
  ctx: { schoolId: string; sessionId: string | null; termId: string | null },
): Promise<ExamAnalyticsData> {
  const { schoolId } = ctx;
  const exams = await api.getExamList(ctx);
  const [overview, termTrend, distribution, subjects, subjectTrends, extremes] = await Promise.all([
    api.getExamOverview(ctx),
    api.getTermTrend({ schoolId, sessionId: ctx.sessionId }),
    // Every listed exam's buckets summed: one statement over the same exams.
    exams.length ? api.getScoreDistribution(ctx) : Promise.resolve(fillBuckets([])),
    api.getSubjectBreakdown(ctx),
    api.getSubjectTrends({ schoolId, sessionId: ctx.sessionId }),
    api.getStudentExtremes(ctx),
  ]);
  const perSubject = await Promise.all(subjects.map((s) => api.getStudentExtremes({ ...ctx, subjectId: s.subjectId })));
  return {
    exams,
    overview,
    termTrend,
    distribution,
    subjects,
    subjectTrends,
    extremes: extremes ?? NO_EXTREMES,
    subjectExtremes: Object.fromEntries(subjects.map((s, i) => [s.subjectId, perSubject[i]])),
  };
}

/**
 * Loads the school-wide figures whenever the school, a filter or `reloadKey` changes: the exam list
 * first, then the rest together, then each subject's students. The trends follow the session only.
 * A failure is logged and keeps the figures shown before.
 */
export function useExamAnalytics(
  schoolId: string,
  sessionId: string,
  termId: string,
  reloadKey: number,
  api: ExamAnalyticsApi = examAnalytics,
) {
  const [data, setData] = useState<ExamAnalyticsData | null>(null);
  const [loading, setLoading] = useState(false);
  useEffect(() => {
    if (!schoolId) return undefined;
    let live = true;
    const ctx = { schoolId, sessionId: sessionId || null, termId: termId || null };
    setLoading(true);
    void (async () => {
      try {
        const loaded = await loadExamAnalytics(api, ctx);
        if (live) setData(loaded);
      } catch (error) {
        console.error('[ExamAnalytics] load failed:', error);
      } finally {
        if (live) setLoading(false);
      }
    })();
    return () => {
      live = false;
    };
  }, [api, schoolId, sessionId, termId, reloadKey]);
  return { data, loading };
}
