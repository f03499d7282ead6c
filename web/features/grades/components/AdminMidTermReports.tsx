import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { OptionalScreen } from '@/core/app/routes/RegisteredScreen';
import { Spinner } from '@/core/ui/kit/Spinner';
import { KitButton } from '@/core/ui/compact/kit';
import {
  ACKNOWLEDGE_MID_TERM_REPORT,
  ADD_PARENT_COMMENTS_MID_TERM,
  REVIEW_MID_TERM_REPORT,
  SUBMIT_MID_TERM_REPORT,
} from '../api/midTermReports';
import { useReportAdminList, type AdminReport } from '../hooks/useReportAdminList';
import {
  classAverageLine,
  midTermCounts,
  previousTermLine,
  subjectFigures,
  trendNeedsData,
} from '../utils/reportAdministration';
import { GenerateReportsDialog } from './GenerateReportsDialog';
import {
  classAndTerm,
  rec,
  ReportCard,
  ReportCounts,
  ReportFilters,
  StatusActions,
  useReportStep,
} from './ReportAdminParts';
import styles from './ReportAdmin.module.css';

type Rec = Record<string, unknown>;
const list = (value: unknown): Rec[] => (Array.isArray(value) ? (value as Rec[]) : []);
const shortDate = (value: unknown) => (value ? new Date(String(value)).toLocaleDateString() : '');

/** The school's mid-term reports: counts, filters, generation and each report's steps. */
export function AdminMidTermReports() {
  const reports = useReportAdminList('mid_term_reports_with_details');
  const [generating, setGenerating] = useState(false);
  const counts = midTermCounts(reports.items);
  return (
    <div className={styles.page}>
      <header className={styles.head}>
        <div>
          <h1 className={styles.title}>Midterm reports</h1>
          <p className={styles.muted}>Half-term academic progress, attendance, and CASS</p>
        </div>
        <KitButton onClick={() => setGenerating(true)}>Generate</KitButton>
      </header>
      <ReportCounts
        counts={[
          ['Total', counts.total],
          ['Not yet submitted', counts.notSubmitted],
          ['Submitted', counts.submitted],
          ['Reviewed', counts.reviewed],
          ['Acknowledged', counts.acknowledged],
        ]}
      />
      <ReportFilters list={reports} />
      {reports.loading && reports.items.length === 0 ? (
        <Spinner message="Loading midterm reports…" />
      ) : reports.items.length === 0 ? (
        <p>No midterm reports yet — generate some above.</p>
      ) : (
        reports.items.map((report) => <MidTermCard key={report.id} report={report} reload={reports.reload} />)
      )}
      {generating && (
        <GenerateReportsDialog
          kind="midterm"
          classChoices={reports.classChoices}
          onClose={() => setGenerating(false)}
          onGenerated={() => void reports.fetchFromServer()}
        />
      )}
    </div>
  );
}

function MidTermCard({ report, reload }: { report: AdminReport; reload: () => unknown }) {
  const client = useApolloClient();
  const step = useReportStep('mid_term_reports', reload);
  const [comment, setComment] = useState(String(report.parentComments ?? ''));
  const start = report.midtermPeriodStart ?? rec(report.midTermPeriod).startDate;
  const end = report.midtermPeriodEnd ?? rec(report.midTermPeriod).endDate;
  const window = start && end ? ` · ${shortDate(start)}–${shortDate(end)}` : '';
  const subjects = list(report.academicProgress);
  const attendance = rec(rec(report.behavioralNotes).attendance);
  const id = report.id;
  return (
    <ReportCard report={report} subtitle={`${classAndTerm(report)}${window}`}>
      {subjects.length === 0 ? (
        <p className={styles.muted}>No subject progress recorded yet</p>
      ) : (
        subjects.map((subject, i) => <MidTermSubject key={String(subject.subjectName ?? i)} subject={subject} />)
      )}
      {Object.keys(attendance).length > 0 && (
        <p>
          Attendance: {String(attendance.totalDaysPresent ?? 0)}/{String(attendance.totalSchoolDays ?? 0)} days
          {attendance.attendanceRate !== null && attendance.attendanceRate !== undefined
            ? ` (${String(attendance.attendanceRate)}%)`
            : ''}
        </p>
      )}
      <textarea
        rows={2}
        aria-label="Parent comment"
        placeholder="Parent comment…"
        value={comment}
        onChange={(event) => setComment(event.target.value)}
      />
      <StatusActions
        status={report.status}
        onSubmit={() =>
          void step(() => client.mutate({ mutation: SUBMIT_MID_TERM_REPORT, variables: { id } }), 'Report submitted')
        }
        onReview={() =>
          void step(() => client.mutate({ mutation: REVIEW_MID_TERM_REPORT, variables: { id } }), 'Report reviewed')
        }
        onAcknowledge={() =>
          void step(
            () => client.mutate({ mutation: ACKNOWLEDGE_MID_TERM_REPORT, variables: { id } }),
            'Report acknowledged',
          )
        }
      >
        <KitButton
          kind="ghost"
          onClick={() =>
            void step(
              () => client.mutate({ mutation: ADD_PARENT_COMMENTS_MID_TERM, variables: { id, comments: comment } }),
              'Comment saved',
            )
          }
        >
          Save comment
        </KitButton>
        <OptionalScreen name="HistoryButton" props={{ model: 'MidTermReport', id, title: 'History of this report' }} />
      </StatusActions>
    </ReportCard>
  );
}

/** One subject of a mid-term card: its figures, the comparisons, the CASS tags and the homework. */
export function MidTermSubject({ subject }: { subject: Rec }) {
  const previous = previousTermLine(subject);
  const classLine = classAverageLine(subject);
  const homework = rec(subject.homework);
  const assigned = Number(homework.totalAssigned ?? 0);
  return (
    <div className={styles.subject}>
      <div className={styles.subjectName}>{String(subject.subjectName ?? '')}</div>
      <div>{subjectFigures(subject)}</div>
      {trendNeedsData(subject) && <div className={styles.muted}>Not enough weekly reports yet to show a trend</div>}
      {previous && (
        <div
          className={
            previous.direction === 'IMPROVED'
              ? styles.improved
              : previous.direction === 'DECLINED'
                ? styles.declined
                : ''
          }
        >
          {previous.text}
        </div>
      )}
      {classLine && <div className={styles.muted}>{classLine}</div>}
      <div className={styles.tags}>
        {list(subject.cass).map((c, i) => (
          <span key={i} className={styles.tag}>
            {String(c.name || 'CASS')}: {String(c.score ?? 0)}%{c.weight ? ` / ${String(c.weight)}%` : ''}
          </span>
        ))}
      </div>
      {assigned > 0 && (
        <div className={styles.muted}>
          Homework: {String(homework.totalSubmitted ?? 0)}/{assigned} submitted
          {homework.completionRate !== null && homework.completionRate !== undefined
            ? ` (${String(homework.completionRate)}%)`
            : ''}
        </div>
      )}
    </div>
  );
}
