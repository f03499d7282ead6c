import { useCallback, useMemo, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { titleCase } from '@/core/format/textCase';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { Spinner } from '@/core/ui/kit/Spinner';
import type { PdfDocument } from '@/core/ui/pdf/usePdfDownload';
import {
  SessionTermFilter,
  nameWithSession,
  useSessionTermOptions,
  type SessionTermOptions,
} from '@/features/structure';
import { useExamAnalytics, type ExamAnalyticsData } from '../hooks/useExamAnalytics';
import { useSchoolLogo } from '../hooks/useSchoolLogo';
import {
  EXAM_STATUS_DISPLAY,
  addressLine,
  comparisonText,
  countText,
  filterLabel,
  percentText,
} from '../utils/analyticsRules';
import {
  examAnalyticsReport,
  overviewTiles,
  reportSchoolName,
  subjectRowsWithTrends,
  type SubjectCardRow,
} from '../utils/analyticsReports';
import { ChartPanel, ScoreDistributionPanel, SubjectAveragePanel } from './ChartPanel';
import { AnalyticsDownloadButton } from './AnalyticsDownloadButton';
import styles from './ExamAnalytics.module.css';
import { AnalyticsReportPdf } from './AnalyticsReportPdf';
import monitor from './ExamMonitor.module.css';
import { MonitorStatCard } from './MonitorStatCard';
import { StudentExtremesLine, StudentHighlights } from './StudentHighlights';
import { PassBadge, ToneBadge, TrendBadge } from './ToneBadge';

interface SchoolFacts {
  id?: unknown;
  name?: unknown;
  address?: unknown;
  branding?: { logo?: unknown } | null;
}

/** The filter's words for the report: "All sessions", or the session and the term. */
function chosenFilterLabel(options: SessionTermOptions, sessionId: string, termId: string) {
  const session = options.sessions.find((s) => s.id === sessionId);
  const term = session?.terms.find((t) => t.id === termId);
  return filterLabel(session?.year ?? null, term?.name ?? null);
}

/** The school-wide analytics of every exam, filtered by session and term, with its PDF. */
export function ExamAnalytics() {
  const school = useAppSelector((state) => state.school.school) as SchoolFacts | null;
  const schoolId = String(school?.id ?? '');
  const options = useSessionTermOptions();
  const [filter, setFilter] = useState({ sessionId: '', termId: '' });
  const [reloadKey, setReloadKey] = useState(0);
  const reload = useCallback(() => setReloadKey((k) => k + 1), []);
  useSyncReload('grade_records', reload);
  useSyncReload('exams', reload);
  useSyncReload('student_exam_sessions', reload);
  const { data, loading } = useExamAnalytics(schoolId, filter.sessionId, filter.termId, reloadKey);
  const logo = useSchoolLogo(school);
  const label = chosenFilterLabel(options, filter.sessionId, filter.termId);
  const subjects = useMemo(() => (data ? subjectRowsWithTrends(data.subjects, data.subjectTrends) : []), [data]);

  const document = useMemo<PdfDocument | null>(() => {
    if (!data) return null;
    const report = examAnalyticsReport(
      { schoolName: reportSchoolName(school?.name), schoolLogo: logo, schoolAddress: addressLine(school?.address) },
      label,
      data.overview,
      data.extremes,
      subjects,
      data.exams,
    );
    return (pdf) => <AnalyticsReportPdf pdf={pdf} {...report} />;
  }, [data, label, logo, school?.address, school?.name, subjects]);

  return (
    <div className={styles.page}>
      <header className={styles.head}>
        <div>
          <h1>Exam Analytics</h1>
          <p className={styles.lead}>Performance across every exam — scores, pass rates, completion, violations</p>
        </div>
        <AnalyticsDownloadButton document={document} fileName="exam-analytics.pdf" disabled={loading || !data} />
      </header>
      <div className={styles.filters}>
        <SessionTermFilter
          allowAll
          data={options}
          sessionId={filter.sessionId}
          termId={filter.termId}
          onChange={(choice) =>
            setFilter((f) => (choice.sessionId !== f.sessionId ? { sessionId: choice.sessionId, termId: '' } : choice))
          }
        />
      </div>
      {!data ? (
        loading ? (
          <Spinner message="Loading analytics…" />
        ) : null
      ) : (
        <AnalyticsBody data={data} subjects={subjects} />
      )}
    </div>
  );
}

function AnalyticsBody({ data, subjects }: { data: ExamAnalyticsData; subjects: SubjectCardRow[] }) {
  const { termTrend } = data;
  return (
    <>
      <div className={monitor.tiles}>
        {overviewTiles(data.overview).map((tile) => (
          <MonitorStatCard key={tile.label} label={tile.label} value={tile.value} />
        ))}
      </div>
      <StudentHighlights extremes={data.extremes} />
      <div className={styles.charts}>
        <ScoreDistributionPanel buckets={data.distribution} />
        <ChartPanel
          title="Score Trend"
          badge={<TrendBadge trend={termTrend.trend} />}
          emptyText="Not enough graded exams yet to chart a trend."
          kind="line"
          labels={termTrend.points.map((p) => nameWithSession(titleCase(p.termName ?? ''), { year: p.sessionYear }))}
          dataset="Average score (%)"
          values={termTrend.points.map((p) => p.avgScore ?? 0)}
        />
        <SubjectAveragePanel subjects={data.subjects} />
      </div>
      <section className={styles.panel} aria-label="Subject Breakdown">
        <h2>Subject Breakdown</h2>
        {subjects.length === 0 ? (
          <p className={styles.muted}>No graded subjects match these filters yet.</p>
        ) : (
          <div className={styles.cards}>
            {subjects.map((s) => (
              <SubjectCard key={s.subjectId} row={s} data={data} />
            ))}
          </div>
        )}
      </section>
      <section className={styles.panel} aria-label="Per-exam breakdown">
        <h2>Per-exam breakdown</h2>
        {data.exams.length === 0 ? (
          <p className={styles.muted}>No exams match these filters yet.</p>
        ) : (
          <ul className={styles.rows}>
            {data.exams.map((exam) => {
              const status = EXAM_STATUS_DISPLAY[exam.status];
              return (
                <li key={exam.id} className={`${styles.row} ${styles.line}`} data-testid="exam-analytics-row">
                  <ToneBadge tone={status.tone}>{status.text}</ToneBadge>
                  <strong>{nameWithSession(titleCase(exam.name), { year: exam.sessionYear })}</strong>
                  <span>{`${exam.sessionsSubmitted}/${exam.sessionsRegistered} taken`}</span>
                  <span>{`Avg ${percentText(exam.avgScore)}`}</span>
                  <PassBadge rate={exam.passRate} />
                  <span>{countText(exam.totalTypes, ' type', ' types')}</span>
                </li>
              );
            })}
          </ul>
        )}
      </section>
    </>
  );
}

function SubjectCard({ row, data }: { row: SubjectCardRow; data: ExamAnalyticsData }) {
  const mark = row.trend === 'DECLINING' ? 'declining' : row.trend === 'IMPROVING' ? 'improving' : undefined;
  return (
    <article className={styles.card} data-mark={mark} data-testid="subject-card">
      <div className={styles.cardHead}>
        <span>{titleCase(row.subjectName ?? '')}</span>
        <TrendBadge trend={row.trend} />
        <span>{percentText(row.avgScore)}</span>
      </div>
      <div className={styles.line}>
        <span>{`${row.sample} graded`}</span>
        <PassBadge rate={row.passRate} />
        <span>{`High ${percentText(row.highest)} / Low ${percentText(row.lowest)}`}</span>
        <span>{countText(row.examsCovered, ' exam', ' exams')}</span>
      </div>
      <div className={styles.muted}>{comparisonText(row.comparison)}</div>
      <StudentExtremesLine extremes={data.subjectExtremes[row.subjectId]} />
    </article>
  );
}
