import { useCallback, useMemo, useState } from 'react';
import { useParams } from 'react-router-dom';
import { useAppSelector } from '@/core/app/store/hooks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { titleCase } from '@/core/format/textCase';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { Spinner } from '@/core/ui/kit/Spinner';
import type { PdfDocument } from '@/core/ui/pdf/usePdfDownload';
import { typeSubjectKey, useExamTypeAnalytics, type ExamTypeAnalyticsData } from '../hooks/useExamTypeAnalytics';
import { useSchoolLogo } from '../hooks/useSchoolLogo';
import { addressLine, difficultyLabel, percentText, ratioText, sessionYears } from '../utils/analyticsRules';
import { examTypeAnalyticsReport, reportSchoolName, typeTotalTiles, typeTotals } from '../utils/analyticsReports';
import type { ExamTypeRow } from '../utils/examAnalytics';
import { ChartPanel, ScoreDistributionPanel, SubjectAveragePanel } from './ChartPanel';
import { AnalyticsDownloadButton } from './AnalyticsDownloadButton';
import { AnalyticsReportPdf } from './AnalyticsReportPdf';
import styles from './ExamAnalytics.module.css';
import monitor from './ExamMonitor.module.css';
import { ExamTypeCandidates } from './ExamTypeCandidates';
import { MonitorStatCard } from './MonitorStatCard';
import { StudentExtremesLine, StudentHighlights } from './StudentHighlights';
import { PassBadge, ToneBadge } from './ToneBadge';

interface ExamRow {
  id: string;
  name?: string | null;
  examCategory?: string | null;
  session?: { year?: number | null } | null;
  term?: { name?: string | null } | null;
}

interface SchoolFacts {
  name?: unknown;
  address?: unknown;
  branding?: { logo?: unknown } | null;
}

/** One exam's analytics by paper and subject, with its PDF. */
export function ExamTypeAnalytics() {
  const { examId = '' } = useParams();
  const school = useAppSelector((state) => state.school.school) as SchoolFacts | null;
  const read = useLoadFromDB<ExamRow>({ store: 'exams_with_event', id: examId });
  const exam = read.items[0] ?? null;
  const [reloadKey, setReloadKey] = useState(0);
  const reload = useCallback(() => setReloadKey((k) => k + 1), []);
  useSyncReload('grade_records', reload);
  useSyncReload('student_exam_sessions', reload);
  const { data, loading } = useExamTypeAnalytics(examId, reloadKey);
  const logo = useSchoolLogo(school);
  const entrance = exam?.examCategory === 'ENTRANCE';
  const name = exam?.name ? titleCase(exam.name) : '';
  const session = sessionYears(exam?.session?.year);
  const term = exam?.term?.name ?? '';
  const totals = useMemo(() => typeTotals(data?.types ?? []), [data]);

  const document = useMemo<PdfDocument | null>(() => {
    if (!data || !exam) return null;
    const report = examTypeAnalyticsReport(
      { schoolName: reportSchoolName(school?.name), schoolLogo: logo, schoolAddress: addressLine(school?.address) },
      { name: exam.name ?? '', session, term },
      totals,
      data.extremes,
      data.types,
      data.subjects,
    );
    return (pdf) => <AnalyticsReportPdf pdf={pdf} {...report} />;
  }, [data, exam, logo, school?.address, school?.name, session, term, totals]);

  return (
    <div className={styles.page}>
      <header className={styles.head}>
        <div>
          <h1>Exam Type Analytics {entrance && <ToneBadge tone="blue">Entrance Exam</ToneBadge>}</h1>
          <p className={styles.lead}>
            {name || 'Loading exam…'} — how each paper type performed
            {entrance &&
              ' · results here are for admissions review only and are not counted in this school’s internal reports'}
          </p>
        </div>
        <AnalyticsDownloadButton
          document={document}
          fileName={`${name || 'exam'}-type-analytics.pdf`}
          disabled={loading || !exam}
        />
      </header>
      <dl className={styles.strip}>
        <div>
          <dt>Session</dt>
          <dd>{session || '—'}</dd>
        </div>
        <div>
          <dt>Term</dt>
          <dd>{term ? titleCase(term) : '—'}</dd>
        </div>
        <div>
          <dt>Types</dt>
          <dd>{data?.types.length ?? 0}</dd>
        </div>
      </dl>
      {loading && !data && <Spinner message="Loading analytics…" />}
      {data && (
        <>
          <div className={monitor.tiles}>
            {typeTotalTiles(totals).map((tile) => (
              <MonitorStatCard key={tile.label} label={tile.label} value={tile.value} />
            ))}
          </div>
          <StudentHighlights extremes={data.extremes} />
          <ExamCharts data={data} />
          <section className={styles.panel} aria-label="Per-type breakdown">
            <h2>Per-type breakdown</h2>
            {data.types.length === 0 ? (
              <p className={styles.muted}>This exam has no types yet.</p>
            ) : (
              <ul className={styles.rows}>
                {data.types.map((type) => (
                  <TypeRow key={type.id} type={type} data={data} />
                ))}
              </ul>
            )}
          </section>
        </>
      )}
    </div>
  );
}

function ExamCharts({ data }: { data: ExamTypeAnalyticsData }) {
  return (
    <div className={styles.charts}>
      <ChartPanel
        title="Average Score by Type"
        emptyText="No exam types yet."
        kind="bar"
        labels={data.types.map((t) => titleCase(t.name))}
        dataset="Average score (%)"
        values={data.types.map((t) => t.avgScore ?? 0)}
      />
      <ScoreDistributionPanel buckets={data.distribution} />
      {data.difficulty.length > 0 && (
        <ChartPanel
          title="Performance by Difficulty"
          kind="bar"
          labels={data.difficulty.map((d) => difficultyLabel(d.difficulty))}
          dataset="Average % of points earned"
          values={data.difficulty.map((d) => d.avgScorePercent ?? 0)}
        />
      )}
      <SubjectAveragePanel subjects={data.subjects} />
    </div>
  );
}

function TypeRow({ type, data }: { type: ExamTypeRow; data: ExamTypeAnalyticsData }) {
  const subjects = data.subjectsOfType[type.id] ?? [];
  return (
    <li className={styles.row} data-testid="type-analytics-row">
      <div className={styles.line}>
        <strong>{titleCase(type.name)}</strong>
        <span>{`${type.sessionsSubmitted}/${type.sessionsRegistered} taken`}</span>
        <span>{`Avg ${percentText(type.avgScore)}`}</span>
        <PassBadge rate={type.passRate} />
        <span>{`Time used ${ratioText(type.avgTimeUsedRatio)}`}</span>
        <span>{`${type.avgViolations ?? 0} avg. violations`}</span>
      </div>
      <StudentExtremesLine extremes={data.extremesOfType[type.id]} />
      <ExamTypeCandidates examTypeId={type.id} />
      {subjects.length > 1 && (
        <ul className={styles.rows}>
          {subjects.map((s) => (
            <li
              key={s.subjectId}
              className={styles.row}
              data-mark={s.avgScore !== null && s.avgScore < 40 ? 'declining' : undefined}
            >
              <div className={styles.line}>
                <strong>{titleCase(s.subjectName ?? '')}</strong>
                <span>{`${s.sample} graded`}</span>
                <span>{percentText(s.avgScore)}</span>
                <PassBadge rate={s.passRate} />
                <span>{`High ${percentText(s.highest)} / Low ${percentText(s.lowest)}`}</span>
              </div>
              <StudentExtremesLine extremes={data.extremesOfTypeSubject[typeSubjectKey(type.id, s.subjectId)]} />
            </li>
          ))}
        </ul>
      )}
    </li>
  );
}
