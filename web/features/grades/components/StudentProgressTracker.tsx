/** How one student's results move over time, by week, term or session, from this computer's records. */
import { mdiTrendingDown, mdiTrendingNeutral, mdiTrendingUp } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useMemo, useState } from 'react';
import { useParams } from 'react-router-dom';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { KitPage, KitTabs } from '@/core/ui/compact/kit';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useStudentGradeRecords } from '../hooks/useStudentGradeRecords';
import {
  gradeNote,
  gradeProgressSeries,
  progressFigures,
  reportProgressSeries,
  trendChipText,
  type ProgressPeriod,
  type ProgressPoint,
  type SubjectProgress,
} from '../utils/progressSeries';
import styles from './StudentProgress.module.css';

type Rec = Record<string, unknown>;

const PERIODS: ReadonlyArray<readonly [ProgressPeriod, string]> = [
  ['weeks', 'Weeks'],
  ['terms', 'Terms'],
  ['sessions', 'Sessions'],
];

/** The lowest bar still shows, so a column of 0 % is seen as a value. */
const MIN_BAR = 3;

/** One column per point, as high as its value, with the short label below. */
export function TrendChart({ points }: { points: readonly ProgressPoint[] }) {
  if (points.length === 0) return <p className={styles.note}>Not enough data yet to show a trend</p>;
  return (
    <div className={styles.chart} role="list" aria-label="Trend">
      {points.map((point, i) => {
        const tooltip = `${point.label}: ${point.value === null ? '—' : point.value}%`;
        const height = Math.max(MIN_BAR, Math.min(100, point.value ?? 0));
        return (
          <div
            key={`${point.label}-${i}`}
            className={styles.column}
            role="listitem"
            title={tooltip}
            aria-label={tooltip}
          >
            <div className={styles.barArea}>
              <div className={styles.bar} style={{ height: `${height}%` }} />
            </div>
            <span className={styles.barLabel}>{point.shortLabel}</span>
          </div>
        );
      })}
    </div>
  );
}

const TREND_LOOK: Record<string, { icon: string; tone?: string }> = {
  IMPROVING: { icon: mdiTrendingUp, tone: styles.up },
  DECLINING: { icon: mdiTrendingDown, tone: styles.down },
};

export function SubjectCard({ subject }: { subject: SubjectProgress }) {
  const chip = trendChipText(subject.trend);
  const look = TREND_LOOK[subject.trend ?? ''] ?? { icon: mdiTrendingNeutral };
  return (
    <div className={styles.subject}>
      <span>{subject.subjectName}</span>
      <span className={styles.subjectValue}>{subject.value === null ? '—' : `${subject.value}%`}</span>
      {chip && (
        <span className={`${styles.chip} ${look.tone ?? ''}`}>
          <Icon path={look.icon} size={0.6} />
          {chip}
        </span>
      )}
    </div>
  );
}

export function StudentProgressTracker() {
  const { id = '' } = useParams();
  if (!id) return <p className={styles.note}>No student selected.</p>;
  return <ProgressTracker studentId={id} />;
}

/** The teacher's view of the same tracker, for a student of their class. */
export function TeacherStudentProgress() {
  return <StudentProgressTracker />;
}

function ProgressTracker({ studentId }: { studentId: string }) {
  const [period, setPeriod] = useState<ProgressPeriod>('weeks');
  const { grades, gradesPending, termsById, sessionsById } = useStudentGradeRecords(studentId);
  const filters = useMemo(() => ({ studentId }), [studentId]);
  const weekly = useLoadFromDB<Rec>({
    store: 'weekly_reports_with_details',
    filters,
    pageSize: 500,
    enabled: period === 'weeks',
  });
  const midTerm = useLoadFromDB<Rec>({
    store: 'mid_term_reports_with_details',
    filters,
    pageSize: 200,
    enabled: period === 'terms',
  });
  const terminal = useLoadFromDB<Rec>({ store: 'terminal_reports_with_details', filters, pageSize: 200 });

  const fromGrades = useMemo(
    () => gradeProgressSeries(grades, period, termsById, sessionsById),
    [grades, period, termsById, sessionsById],
  );
  const usesGrades = fromGrades.points.length > 0;
  const series = useMemo(
    () =>
      usesGrades
        ? fromGrades
        : reportProgressSeries(period, { weekly: weekly.items, midTerm: midTerm.items, terminal: terminal.items }),
    [usesGrades, fromGrades, period, weekly.items, midTerm.items, terminal.items],
  );
  const reportsLoading =
    (period === 'weeks' && weekly.loading) ||
    (period === 'terms' && (midTerm.loading || terminal.loading)) ||
    (period === 'sessions' && terminal.loading);
  const loading = gradesPending || (!usesGrades && reportsLoading && series.points.length === 0);
  const figures = progressFigures(series.points);
  const noun = period === 'weeks' ? 'weeks' : period === 'terms' ? 'terms' : 'sessions';
  const changeTone = figures.changeTone === 'up' ? styles.up : figures.changeTone === 'down' ? styles.down : '';

  return (
    <KitPage title="Academic progress">
      <KitTabs tabs={PERIODS} value={period} onChange={setPeriod} />
      <div className={styles.figures}>
        <div className={styles.figure}>
          <span className={styles.figureValue}>{figures.current}</span>
          <span className={styles.figureName}>Current average</span>
        </div>
        <div className={styles.figure}>
          <span className={`${styles.figureValue} ${changeTone}`} data-tone={figures.changeTone}>
            {figures.change}
          </span>
          <span className={styles.figureName}>{`Change over these ${noun}`}</span>
        </div>
        <div className={styles.figure}>
          <span className={styles.figureValue}>{figures.dataPoints}</span>
          <span className={styles.figureName}>Data points</span>
        </div>
      </div>
      <h2 className={styles.heading}>Trend</h2>
      <p className={styles.note}>
        {usesGrades ? gradeNote(series.gradeCount) : 'Based on generated reports — no grades recorded yet'}
      </p>
      {loading ? <Spinner message="Loading progress…" /> : <TrendChart points={series.points} />}
      <h2 className={styles.heading}>Latest subject breakdown</h2>
      {series.subjects.length === 0 ? (
        <p className={styles.note}>No subject data for this period yet</p>
      ) : (
        <div className={styles.subjects}>
          {series.subjects.map((subject) => (
            <SubjectCard key={subject.subjectName} subject={subject} />
          ))}
        </div>
      )}
    </KitPage>
  );
}
