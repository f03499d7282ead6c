/**
 * What the two analytics pages show and print, worked out once from the loaded figures: the tiles,
 * the subject rows with their trends, the totals over an exam's papers, and the PDF reports' parts.
 */
import { titleCase } from '@/core/format/textCase';
import type { AnalyticsReportProps, ReportRow, ReportSection } from '../components/AnalyticsReportPdf';
import {
  EXAM_STATUS_DISPLAY,
  TREND_PDF_TEXT,
  TREND_TONES,
  analyticsHighlights,
  meanOf,
  passRateTone,
  percentText,
  ratioText,
  type Comparison,
  type ExamStatus,
  type StudentExtremes,
  type Trend,
} from './analyticsRules';
import type { ExamListRow, ExamOverview, ExamSubjectRow, ExamTypeRow, SubjectRow, SubjectTrend } from './examAnalytics';

export interface Tile {
  label: string;
  value: string;
}

/** The school-wide page's eight tiles. */
export function overviewTiles(overview: ExamOverview): Tile[] {
  return [
    { label: 'Total Exams', value: String(overview.totalExams) },
    { label: 'Finalized', value: String(overview.finalizedCount) },
    { label: 'Open', value: String(overview.openCount) },
    { label: 'Closed', value: String(overview.closedCount) },
    {
      label: 'Sessions Taken',
      value: `${overview.totalSessionsSubmitted} / ${overview.totalSessionsRegistered}`,
    },
    { label: 'Average Score', value: percentText(overview.overallAvgScore) },
    { label: 'Pass Rate', value: percentText(overview.overallPassRate) },
    { label: 'Violations Flagged', value: String(overview.totalViolations) },
  ];
}

export interface SubjectCardRow extends SubjectRow {
  trend: Trend;
  comparison: Comparison | null;
}

/** The breakdown's rows in its order, each with its subject's trend and comparison. */
export function subjectRowsWithTrends(rows: readonly SubjectRow[], trends: readonly SubjectTrend[]): SubjectCardRow[] {
  const byId = new Map(trends.map((t) => [t.subjectId, t]));
  return rows.map((row) => {
    const trend = byId.get(row.subjectId);
    return { ...row, trend: trend?.trend ?? 'INSUFFICIENT_DATA', comparison: trend?.comparison ?? null };
  });
}

export interface TypeTotals {
  sessionsRegistered: number;
  sessionsSubmitted: number;
  violations: number;
  aiGradedCount: number;
  reviewPendingCount: number;
  avgScore: number | null;
  passRate: number | null;
}

/** Totals over an exam's papers; the average and pass rate are plain means of the papers that have one. */
export function typeTotals(types: readonly ExamTypeRow[]): TypeTotals {
  const sum = (pick: (t: ExamTypeRow) => number) => types.reduce((total, t) => total + pick(t), 0);
  return {
    sessionsRegistered: sum((t) => t.sessionsRegistered),
    sessionsSubmitted: sum((t) => t.sessionsSubmitted),
    violations: Math.round(sum((t) => (t.avgViolations ?? 0) * t.sessionsRegistered)),
    aiGradedCount: sum((t) => t.aiGradedCount),
    reviewPendingCount: sum((t) => t.reviewPendingCount),
    avgScore: meanOf(types.map((t) => t.avgScore)),
    passRate: meanOf(types.map((t) => t.passRate)),
  };
}

/** The one-exam page's six tiles. */
export function typeTotalTiles(totals: TypeTotals): Tile[] {
  return [
    { label: 'Sessions Taken', value: `${totals.sessionsSubmitted}/${totals.sessionsRegistered}` },
    { label: 'Average Score', value: percentText(totals.avgScore) },
    { label: 'Pass Rate', value: percentText(totals.passRate) },
    { label: 'Violations Flagged', value: String(totals.violations) },
    { label: 'AI Graded', value: String(totals.aiGradedCount) },
    { label: 'Pending Review', value: String(totals.reviewPendingCount) },
  ];
}

/** The school's name as a report heads it, else "School". */
export const reportSchoolName = (name: unknown) => titleCase(typeof name === 'string' ? name : '') || 'School';

const passTone = (row: ReportRow) => passRateTone((row.passRateValue as number | null) ?? null);

/** A subject's cells in both reports' tables; `passRateValue` tones the pass badge. */
function subjectCells(s: ExamSubjectRow): ReportRow {
  return {
    subject: titleCase(s.subjectName ?? ''),
    graded: s.sample,
    avg: percentText(s.avgScore),
    passRateValue: s.passRate,
    range: `${s.highest ?? '—'} / ${s.lowest ?? '—'}`,
  };
}

interface ReportBase {
  schoolName: string;
  schoolLogo: string | null;
  schoolAddress: string;
}

/** The school-wide report: the tiles, the highlights and two tables. */
export function examAnalyticsReport(
  base: ReportBase,
  filter: string,
  overview: ExamOverview,
  extremes: StudentExtremes,
  subjects: readonly SubjectCardRow[],
  exams: readonly ExamListRow[],
): AnalyticsReportProps {
  const subjectSection: ReportSection = {
    heading: 'Subject Breakdown',
    columns: [
      { key: 'subject', label: 'Subject', flex: 1.4 },
      { key: 'graded', label: 'Graded', flex: 0.8 },
      { key: 'avg', label: 'Avg', flex: 0.8 },
      { key: 'pass', label: 'Pass', flex: 0.9 },
      { key: 'range', label: 'High / Low', flex: 1.2 },
      { key: 'trend', label: 'Trend', flex: 1 },
    ],
    rows: subjects.map((s) => ({
      ...subjectCells(s),
      pass: percentText(s.passRate),
      trend: TREND_PDF_TEXT[s.trend],
      trendValue: s.trend,
    })),
    badgeKeys: ['pass', 'trend'],
    toneFor: (row, key) => (key === 'pass' ? passTone(row) : TREND_TONES[row.trendValue as Trend]),
  };
  const examSection: ReportSection = {
    heading: 'Per-Exam Breakdown',
    columns: [
      { key: 'exam', label: 'Exam', flex: 1.6 },
      { key: 'status', label: 'Status', flex: 1 },
      { key: 'taken', label: 'Taken', flex: 1 },
      { key: 'avg', label: 'Avg', flex: 1 },
      { key: 'passRate', label: 'Pass Rate', flex: 1 },
      { key: 'types', label: 'Types', flex: 0.8 },
    ],
    rows: exams.map((e) => ({
      exam: titleCase(e.name),
      status: EXAM_STATUS_DISPLAY[e.status].text,
      statusValue: e.status,
      taken: `${e.sessionsSubmitted}/${e.sessionsRegistered}`,
      avg: percentText(e.avgScore),
      passRate: percentText(e.passRate),
      types: e.totalTypes,
    })),
    badgeKey: 'status',
    toneFor: (row) => EXAM_STATUS_DISPLAY[row.statusValue as ExamStatus]?.tone,
  };
  return {
    ...base,
    title: 'Exam Analytics',
    subtitle: `Performance across every exam — ${filter}`,
    stats: overviewTiles(overview),
    highlights: analyticsHighlights(extremes, filter),
    sections: [subjectSection, examSection],
  };
}

/** The one-exam report: the six tiles, the highlights, the papers and the subjects of the whole exam. */
export function examTypeAnalyticsReport(
  base: ReportBase,
  exam: { name: string; session: string; term: string },
  totals: TypeTotals,
  extremes: StudentExtremes,
  types: readonly ExamTypeRow[],
  subjects: readonly ExamSubjectRow[],
): AnalyticsReportProps {
  const name = titleCase(exam.name) || 'Exam';
  return {
    ...base,
    title: 'Exam Type Analytics',
    subtitle: `${name} — Session ${exam.session || '—'} · Term ${exam.term || '—'}`,
    stats: typeTotalTiles(totals),
    highlights: analyticsHighlights(extremes, name),
    sections: [
      {
        heading: 'Per-Type Breakdown',
        columns: [
          { key: 'type', label: 'Type', flex: 1.6 },
          { key: 'taken', label: 'Taken' },
          { key: 'avg', label: 'Avg' },
          { key: 'passRate', label: 'Pass Rate' },
          { key: 'timeUsed', label: 'Time Used' },
          { key: 'violations', label: 'Avg Violations' },
        ],
        rows: types.map((t) => ({
          type: titleCase(t.name),
          taken: `${t.sessionsSubmitted}/${t.sessionsRegistered}`,
          avg: percentText(t.avgScore),
          passRate: percentText(t.passRate),
          passRateValue: t.passRate,
          timeUsed: ratioText(t.avgTimeUsedRatio),
          violations: t.avgViolations ?? 0,
        })),
        badgeKey: 'passRate',
        toneFor: passTone,
      },
      {
        heading: 'Subject Breakdown (whole exam)',
        columns: [
          { key: 'subject', label: 'Subject', flex: 1.6 },
          { key: 'graded', label: 'Graded' },
          { key: 'avg', label: 'Avg' },
          { key: 'passRate', label: 'Pass Rate' },
          { key: 'range', label: 'High / Low', flex: 1.4 },
        ],
        rows: subjects.map((s) => ({ ...subjectCells(s), passRate: percentText(s.passRate) })),
        badgeKey: 'passRate',
        toneFor: passTone,
      },
    ],
  };
}
