import { useMemo } from 'react';
import { useNavigate } from 'react-router-dom';
import { teacherLinks } from '@/core/app/routes/roleLinks';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { KitButton } from '@/core/ui/compact/kit';
import { formatNumber, ordinal } from '../utils/readOnlyReports';
import { StatusChip, ViewNotice } from './ReadOnlyReports';
import styles from './ReadOnlyReports.module.css';

type Rec = Record<string, unknown>;
const rec = (value: unknown): Rec => (value && typeof value === 'object' ? (value as Rec) : {});

/** A student's terminal reports from this computer, each opening the read-only report card. */
export function TerminalReportsList({ studentId }: { studentId?: string | null }) {
  const navigate = useNavigate();
  const filters = useMemo(() => ({ studentId: studentId || null }), [studentId]);
  const { items, loading } = useLoadFromDB<Rec & { id: string }>({
    store: 'terminal_reports_with_details',
    filters,
    pageSize: 100,
    orderBy: 'updated_at DESC',
    enabled: !!studentId,
  });
  if (!studentId) return null;
  if (loading && items.length === 0) return <ViewNotice>Loading terminal reports…</ViewNotice>;
  if (items.length === 0) return <ViewNotice>No terminal reports yet.</ViewNotice>;
  return (
    <table className={styles.table} aria-label="Terminal reports">
      <thead>
        <tr>
          <th>Term</th>
          <th>Session</th>
          <th>Average</th>
          <th>Position</th>
          <th>Status</th>
          <th aria-label="Actions" />
        </tr>
      </thead>
      <tbody>
        {items.map((report) => (
          <tr key={report.id}>
            <td>{String(rec(report.term).name || '—')}</td>
            <td>{String(rec(report.session).year || report.year || '—')}</td>
            <td>{formatNumber(report.overallAverage)}</td>
            <td>{ordinal(report.position)}</td>
            <td>
              <StatusChip value={report.status as string} />
            </td>
            <td>
              <KitButton
                kind="ghost"
                onClick={() => navigate(teacherLinks.student(studentId, 'reports', 'terminal', report.id))}
              >
                View report
              </KitButton>
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
