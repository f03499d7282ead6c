import { useEffect, useState } from 'react';
import type { BucketCount, StudentExtremes } from '../utils/analyticsRules';
import {
  examAnalytics,
  type DifficultyRow,
  type ExamAnalyticsApi,
  type ExamSubjectRow,
  type ExamTypeRow,
} from '../utils/examAnalytics';

export interface ExamTypeAnalyticsData {
  types: ExamTypeRow[];
  distribution: BucketCount[];
  difficulty: DifficultyRow[];
  subjects: ExamSubjectRow[];
  extremes: StudentExtremes;
  subjectsOfType: Record<string, ExamSubjectRow[]>;
  extremesOfType: Record<string, StudentExtremes>;
  /** Keyed by type id, a NUL, and subject id. */
  extremesOfTypeSubject: Record<string, StudentExtremes>;
}

export const typeSubjectKey = (typeId: string, subjectId: string) => `${typeId}\u0000${subjectId}`;

/**
 * One exam's figures: the whole exam together, then each paper's subjects, each paper's students,
 * and each paper and subject's students, each step as one parallel batch.
 */
export async function loadExamTypeAnalytics(api: ExamAnalyticsApi, examId: string): Promise<ExamTypeAnalyticsData> {
  const [types, distribution, difficulty, subjects, extremes] = await Promise.all([
    api.getExamTypeBreakdown({ examId }),
    api.getScoreDistribution({ examId }),
    api.getDifficultyBreakdown({ examId }),
    api.getExamSubjectBreakdown({ examId }),
    api.getStudentExtremes({ examId }),
  ]);
  const typeSubjects = await Promise.all(types.map((t) => api.getExamSubjectBreakdown({ examTypeId: t.id })));
  const typeExtremes = await Promise.all(types.map((t) => api.getStudentExtremes({ examTypeId: t.id })));
  const pairs = types.flatMap((t, i) => typeSubjects[i].map((s) => [t.id, s.subjectId] as const));
  const pairExtremes = await Promise.all(
    pairs.map(([examTypeId, subjectId]) => api.getStudentExtremes({ examTypeId, subjectId })),
  );
  return {
    types,
    distribution,
    difficulty,
    subjects,
    extremes,
    subjectsOfType: Object.fromEntries(types.map((t, i) => [t.id, typeSubjects[i]])),
    extremesOfType: Object.fromEntries(types.map((t, i) => [t.id, typeExtremes[i]])),
    extremesOfTypeSubject: Object.fromEntries(pairs.map(([t, s], i) => [typeSubjectKey(t, s), pairExtremes[i]])),
  };
}

/**
 * Loads one exam's figures whenever the exam or `reloadKey` changes: the whole exam together, then
 * each paper's subjects, each paper's students, and each paper and subject's students, each step
 * as one parallel batch. A failure is logged and keeps the figures shown before.
 */
export function useExamTypeAnalytics(examId: string, reloadKey: number, api: ExamAnalyticsApi = examAnalytics) {
  const [data, setData] = useState<ExamTypeAnalyticsData | null>(null);
  const [loading, setLoading] = useState(false);
  useEffect(() => {
    if (!examId) return undefined;
    let live = true;
    setLoading(true);
    void (async () => {
      try {
        const loaded = await loadExamTypeAnalytics(api, examId);
        if (live) setData(loaded);
      } catch (error) {
        console.error('[ExamTypeAnalytics] load failed:', error);
      } finally {
        if (live) setLoading(false);
      }
    })();
    return () => {
      live = false;
    };
  }, [api, examId, reloadKey]);
  return { data, loading };
}
