import type { ReactNode } from 'react';
import { titleCase } from '@/core/format/textCase';
import type { BucketCount } from '../utils/analyticsRules';
import { AnalyticsChart, type AnalyticsChartProps } from './AnalyticsChart';
import styles from './ExamAnalytics.module.css';

export interface ChartPanelProps extends Omit<AnalyticsChartProps, 'axisTitle'> {
  title: string;
  /** Shown beside the title (a trend badge). */
  badge?: ReactNode;
  /** Shown instead of the chart when it has no labels. */
  emptyText?: string;
}

/** A titled panel holding one chart, or its empty text; the axis is titled like the data set. */
export function ChartPanel({ title, badge, emptyText, ...chart }: ChartPanelProps) {
  return (
    <section className={styles.panel} aria-label={title}>
      <h2>
        {title} {badge}
      </h2>
      {emptyText && chart.labels.length === 0 ? (
        <p className={styles.muted}>{emptyText}</p>
      ) : (
        <AnalyticsChart {...chart} axisTitle={chart.dataset} />
      )}
    </section>
  );
}

/** Graded scores counted per bucket; the axis follows the counts. */
export function ScoreDistributionPanel({ buckets }: { buckets: readonly BucketCount[] }) {
  return (
    <ChartPanel
      title="Score Distribution"
      kind="bar"
      labels={buckets.map((b) => b.bucket)}
      dataset="Students"
      values={buckets.map((b) => b.count)}
      max={null}
    />
  );
}

/** Each subject's average score. */
export function SubjectAveragePanel({
  subjects,
}: {
  subjects: readonly { subjectName: string | null; avgScore: number | null }[];
}) {
  return (
    <ChartPanel
      title="Average Score by Subject"
      emptyText="No graded subjects yet."
      kind="bar"
      labels={subjects.map((s) => titleCase(s.subjectName ?? ''))}
      dataset="Average score (%)"
      values={subjects.map((s) => s.avgScore ?? 0)}
    />
  );
}
