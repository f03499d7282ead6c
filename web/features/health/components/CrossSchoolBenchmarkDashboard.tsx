import { useState } from 'react';
import { KitButton, KitPage, KitTable } from '@/core/ui/compact/kit';
import { useCrossSchoolBenchmark } from '../hooks/useCrossSchoolBenchmark';
import type { BenchmarkMetrics } from '../types';
import { currentMonth, isAfter, monthTitle, nextMonth, previousMonth, sameMonth } from '../utils/healthMonths';
import styles from './Health.module.css';

const ROWS: Array<[keyof BenchmarkMetrics, string]> = [
  ['attendanceRate', 'Attendance rate'],
  ['academicAverage', 'Academic average'],
  ['disciplinaryRatePer100Students', 'Disciplinary rate (per 100 students)'],
  ['riskHighPercentage', 'Students in high-risk band'],
  ['staffOnTimeRate', 'Staff on-time rate'],
];

const percent = (value: number | null | undefined) => (value === null || value === undefined ? '—' : `${value}%`);
/** "nigeria" → "Nigeria", "nigerian 6-3-3-4" → "Nigerian 6-3-3-4". */
export const capitalWords = (text: string | null | undefined) =>
  (text ?? '').replace(/(^|\s)(\S)/g, (_m, space: string, first: string) => space + first.toUpperCase());

type Row = { key: string; label: string; own: string; peer: string };

/** This school's month beside the anonymous average of its opted-in peers. */
export function CrossSchoolBenchmarkDashboard() {
  const now = currentMonth();
  const [month, setMonth] = useState(now);
  const { settings, benchmark, loadingBenchmark } = useCrossSchoolBenchmark(month);
  if (!settings.optedIn) {
    return (
      <KitPage title="Cross-School Benchmarking">
        <p>Opt in to cross-school benchmarking in Settings to see how your school compares to others.</p>
      </KitPage>
    );
  }
  const isCurrent = sameMonth(month, now);
  const rows: Row[] = ROWS.map(([key, label]) => ({
    key,
    label,
    own: percent(benchmark?.ownSchool?.[key]),
    peer: percent(benchmark?.peerAverage?.[key]),
  }));
  return (
    <KitPage title="Cross-School Benchmarking">
      <div className={styles.monthBar}>
        <strong>
          {monthTitle(month)}
          {isCurrent ? ' — so far, updates live' : ' — finalized snapshot'}
        </strong>
        <KitButton kind="ghost" onClick={() => setMonth(previousMonth(month))}>
          ← Previous
        </KitButton>
        <KitButton
          kind="ghost"
          disabled={isCurrent}
          onClick={() => {
            const next = nextMonth(month);
            if (!isAfter(next, now)) setMonth(next);
          }}
        >
          Next →
        </KitButton>
      </div>
      {loadingBenchmark && !benchmark ? (
        <p className={styles.muted}>Loading…</p>
      ) : !benchmark ? (
        <p>No data available for this month.</p>
      ) : (
        <>
          <p>
            Peer cohort: {capitalWords(benchmark.country)} · {capitalWords(benchmark.educationSystem)} ·{' '}
            {benchmark.cohortSize} opted-in school(s)
          </p>
          {benchmark.suppressed && (
            <p className={styles.banner}>
              Not enough peer schools in your country + education system yet to show an anonymized comparison. Your own
              numbers are shown below; the peer average will appear automatically once enough schools have opted in.
            </p>
          )}
          <KitTable<Row>
            rowKey="key"
            rows={rows}
            columns={[
              { head: 'Metric', cell: (r) => r.label },
              { head: 'Your school', cell: (r) => r.own },
              { head: 'Peer average', cell: (r) => r.peer },
            ]}
          />
        </>
      )}
    </KitPage>
  );
}
