/** What the exam analytics read and answer. */
import type { ReadOnlyView, RecordsView } from '@/core/data/DB';
import type { Comparison, ExamStatus, Trend } from './analyticsRules';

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
