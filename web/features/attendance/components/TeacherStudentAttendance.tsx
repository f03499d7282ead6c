import { useMemo } from 'react';
import { useParams } from 'react-router-dom';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { toClockHHMM } from '@/core/format/utcDay';
import {
  formatPercent,
  formatReportDate,
  ReadOnlySection,
  ReadOnlyStat,
  ReportStatusBadge,
  useReportTermPicker,
} from '@/features/grades';
import { noRecordsText, shownStatus, studentCounts } from '../utils/figures';
import styles from './TeacherStudentAttendance.module.css';

type Rec = Record<string, unknown>;

/** One student's records of a term, for reading only. */
export function TeacherStudentAttendanceList({ studentId, termId }: { studentId: string; termId: string | null }) {
  const filters = useMemo(() => (termId ? { studentId, termId } : { studentId }), [studentId, termId]);
  const { items, loading } = useLoadFromDB({
    store: 'attendance_with_details',
    filters,
    pageSize: 500,
    orderBy: 'date DESC',
    enabled: !!studentId,
  });
  const records = items as Rec[];
  const counts = studentCounts(records);
  if (!loading && records.length === 0) return <p>{noRecordsText(!!termId)}</p>;
  return (
    <>
      <div className={styles.tiles}>
        <ReadOnlyStat name="Attendance rate" value={formatPercent(counts.rate)} />
        <ReadOnlyStat name="Present" value={counts.present} />
        <ReadOnlyStat name="Late" value={counts.late} />
        <ReadOnlyStat name="Absent" value={counts.absent} />
        <ReadOnlyStat name="Excused" value={counts.excused} />
      </div>
      <table className={styles.table}>
        <thead>
          <tr>
            <th>Date</th>
            <th>Status</th>
            <th>Time in</th>
            <th>Time out</th>
            <th>Reason</th>
          </tr>
        </thead>
        <tbody>
          {records.map((record) => (
            <tr key={String(record.id)}>
              <td>{formatReportDate(record.date)}</td>
              <td>
                <ReportStatusBadge value={shownStatus(record)} />
              </td>
              <td>{toClockHHMM(record.timein as string) || '—'}</td>
              <td>{toClockHHMM(record.timeout as string) || '—'}</td>
              <td>{(record.reason as string) || '—'}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </>
  );
}

/** The teacher's page of one student's attendance, with the term choice. */
export function TeacherStudentAttendance() {
  const { id = '' } = useParams();
  const { termId, picker } = useReportTermPicker();
  return (
    <ReadOnlySection title="Attendance" toolbar={picker}>
      <TeacherStudentAttendanceList studentId={id} termId={termId} />
    </ReadOnlySection>
  );
}
