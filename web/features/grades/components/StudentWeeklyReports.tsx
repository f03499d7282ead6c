import { KitDialog } from '@/core/ui/compact/kit';
import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useState } from 'react';
import { useParams } from 'react-router-dom';
import { errorText } from '@/core/data/errors';
import { titleCase } from '@/core/format/textCase';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useNotify } from '@/core/ui/kit/useNotify';
import { GenericHeader } from '@/features/exams';
import { GET_WEEKLY_REPORTS, type StudentWeeklyReport } from '../api/weeklyReports';
import { calendarDate, cardSubjects, formatNumber, homeworkText, shortCaps } from '../utils/readOnlyReports';
import { performanceColour } from './ReportStatusChip';
import styles from './StudentReportTabs.module.css';

const PAGE = 12;
const STATUS_LABELS = {
  AUTO_GENERATED: { label: 'Auto Generated' },
  DRAFT: { label: 'Draft' },
  SUBMITTED: { label: 'Submitted' },
  REVIEWED: { label: 'Reviewed' },
  ACKNOWLEDGED: { label: 'Acknowledged' },
};

type Progress = NonNullable<StudentWeeklyReport['academicProgress']>[number];
const subjectName = (entry: Progress) => shortCaps(entry.subjectName || entry.subject?.name) || '—';
const fullName = (report: StudentWeeklyReport) =>
  titleCase([report.student?.firstName, report.student?.lastName].filter(Boolean).join(' '));

function PerformanceBadge({ value }: { value?: string | null }) {
  if (!value) return <span>N/A</span>;
  const colour = performanceColour(value);
  return (
    <span className={styles.badge} style={{ color: colour, borderColor: colour }}>
      {value}
    </span>
  );
}

/** The administrator's student page: the student's weekly reports from the server, twelve at a time. */
export function StudentWeeklyReports() {
  const { id = '' } = useParams();
  const client = useApolloClient();
  const notify = useNotify();
  const [status, setStatus] = useState('');
  const [offset, setOffset] = useState(0);
  const [answer, setAnswer] = useState<{ items: StudentWeeklyReport[]; total: number }>({ items: [], total: 0 });
  const [loading, setLoading] = useState(false);
  const [open, setOpen] = useState<StudentWeeklyReport | null>(null);

  const load = useCallback(
    async (isCurrent: () => boolean = () => true) => {
      setLoading(true);
      try {
        const { data } = await client.query({
          query: GET_WEEKLY_REPORTS,
          variables: { input: { student: id, status: status || null, limit: PAGE, page: offset / PAGE + 1 } },
          fetchPolicy: 'network-only',
        });
        if (isCurrent()) setAnswer({ items: data?.weeklyReports?.items ?? [], total: data?.weeklyReports?.total ?? 0 });
      } catch (error) {
        if (isCurrent()) notify('error', errorText(error, 'Something went wrong'));
      } finally {
        if (isCurrent()) setLoading(false);
      }
    },
    [client, id, notify, offset, status],
  );

  useEffect(() => {
    let current = true;
    void load(() => current);
    return () => {
      current = false;
    };
  }, [load]);

  const { items, total } = answer;
  return (
    <div className={styles.page}>
      <GenericHeader
        title="Weekly Reports"
        entity="report"
        desc="Manage and review student weekly performance reports"
        topbarBtns={[{ text: 'Refresh', onClick: () => void load(), disabled: loading }]}
        LABEL_META={STATUS_LABELS}
        useFilter
        showFilterOnly
        filtered={items}
        filterStatus={status}
        setFilterStatus={(next) => {
          setStatus(next);
          setOffset(0);
        }}
      />
      {loading && <Spinner />}
      {!loading && items.length === 0 ? (
        <p className={styles.muted}>No reports found. Try adjusting your filters.</p>
      ) : (
        <>
          <ul className={styles.cards} aria-label="Weekly reports">
            {items.map((report) => {
              const { shown, more } = cardSubjects(report.academicProgress);
              return (
                <li key={report.id}>
                  <button type="button" className={styles.card} onClick={() => setOpen(report)}>
                    <span className={styles.cardHead}>
                      <strong>{fullName(report)}</strong>
                      <span className={styles.badge}>{report.status}</span>
                    </span>
                    <span className={styles.muted}>ID: {report.student?.studentId ?? ''}</span>
                    <span>
                      Attendance <strong>{report.attendancePercentage ?? 0}%</strong>
                    </span>
                    <span>
                      Performance <PerformanceBadge value={report.overallPerformance} />
                    </span>
                    {shown.map((entry, i) => (
                      <span key={i} className={styles.subject}>
                        <span>{subjectName(entry)}</span>
                        <span>{formatNumber(entry.averageGrade)}%</span>
                      </span>
                    ))}
                    {more && <span className={styles.muted}>{more}</span>}
                  </button>
                </li>
              );
            })}
          </ul>
          {items.length > 0 && (
            <nav className={styles.paging} aria-label="Pages">
              <button type="button" disabled={offset === 0} onClick={() => setOffset(Math.max(0, offset - PAGE))}>
                Previous
              </button>
              <span>{`Showing ${offset + 1} - ${Math.min(offset + PAGE, total)} of ${total}`}</span>
              <button type="button" disabled={offset + PAGE >= total} onClick={() => setOffset(offset + PAGE)}>
                Next
              </button>
            </nav>
          )}
        </>
      )}
      {open && <WeeklyReportDialog report={open} onClose={() => setOpen(null)} />}
    </div>
  );
}

function WeeklyReportDialog({ report, onClose }: { report: StudentWeeklyReport; onClose: () => void }) {
  const attendance = report.behavioralNotes?.attendance;
  const weekEnd = calendarDate(report.weekEnd);
  const value = (n: unknown) => (n === null || n === undefined ? 'N/A' : String(n));
  return (
    <KitDialog
      className={styles.dialog}
      backdropClassName={styles.backdrop}
      label="Weekly Report Details"
      onClose={onClose}
      outsideCloses
    >
      <div className={styles.cardHead}>
        <h2>Weekly Report Details</h2>
        <button type="button" aria-label="Close" onClick={onClose}>
          ×
        </button>
      </div>
      <dl className={styles.facts}>
        <dt>Student</dt>
        <dd>{fullName(report)}</dd>
        <dt>Week Ending</dt>
        <dd>{weekEnd ? weekEnd.toLocaleDateString() : 'N/A'}</dd>
        <dt>Overall Performance</dt>
        <dd>{value(report.overallPerformance)}</dd>
        <dt>Attendance Rate</dt>
        <dd>{`${report.attendancePercentage ?? 0}%`}</dd>
      </dl>
      <h3>Academic Progress</h3>
      {(report.academicProgress ?? []).map((entry, i) => (
        <div key={i} className={styles.progress}>
          <span className={styles.subject}>
            <strong>{subjectName(entry)}</strong>
            <span>{formatNumber(entry.averageGrade)}%</span>
          </span>
          {entry.autoGeneratedComment && <p>Auto-generated: {entry.autoGeneratedComment}</p>}
          {entry.homework && <p>{homeworkText(entry.homework)}</p>}
        </div>
      ))}
      <h3>Attendance &amp; Behavior</h3>
      <dl className={styles.facts}>
        <dt>Days Present</dt>
        <dd>{value(attendance?.daysPresent)}</dd>
        <dt>Days Absent</dt>
        <dd>{value(attendance?.daysAbsent)}</dd>
        <dt>Tardiness</dt>
        <dd>{value(attendance?.tardiness)}</dd>
        <dt>Conduct</dt>
        <dd>{value(report.behavioralNotes?.conduct)}</dd>
      </dl>
    </KitDialog>
  );
}
