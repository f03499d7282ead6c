import type { WeeklyReport } from '../utils/weeklyReport';
import { initialsOf, PerformancePill, StatusBadge, weekLabel } from './AdminWeeklyReportParts';
import styles from './AdminWeeklyReports.module.css';
import table from './AdminWeeklyReportTable.module.css';

type Rec = Record<string, unknown>;
type Step = 'approve' | 'acknowledge' | 'send';

const attendanceColour = (percent: number) => (percent >= 80 ? '#10B981' : percent >= 60 ? '#F59E0B' : '#EF4444');
const studentOf = (report: WeeklyReport) =>
  (report.student && typeof report.student === 'object' ? report.student : {}) as Rec;
const dirty = (report: WeeklyReport) => report.isDirty === true || report.isDirty === 1;

/** The administrator's table of weekly reports: ticks for the selection, each report's figures and its next step. */
export function AdminWeeklyReportTable({
  reports,
  selected,
  setSelected,
  busyId,
  onOpen,
  onStep,
}: {
  reports: readonly WeeklyReport[];
  selected: ReadonlySet<string>;
  setSelected: (change: (before: ReadonlySet<string>) => ReadonlySet<string>) => void;
  busyId: string | null;
  onOpen: (report: WeeklyReport) => void;
  onStep: (step: Step, report: WeeklyReport) => void;
}) {
  const allTicked = reports.length > 0 && reports.every((r) => selected.has(r.id));
  const someTicked = !allTicked && reports.some((r) => selected.has(r.id));
  const toggle = (id: string) =>
    setSelected((before) => {
      const next = new Set(before);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });
  const toggleAll = () =>
    setSelected((before) => {
      const next = new Set(before);
      for (const r of reports) {
        if (allTicked) next.delete(r.id);
        else next.add(r.id);
      }
      return next;
    });
  return (
    <table className={table.table}>
      <thead>
        <tr>
          <th>
            <input
              type="checkbox"
              aria-label="Select all"
              checked={allTicked}
              ref={(box) => {
                if (box) box.indeterminate = someTicked;
              }}
              onChange={toggleAll}
            />
          </th>
          <th>Student</th>
          <th>Week</th>
          <th>Status</th>
          <th>Performance</th>
          <th>Attendance</th>
          <th>Sent</th>
          <th>Actions</th>
        </tr>
      </thead>
      <tbody>
        {reports.map((report) => {
          const student = studentOf(report);
          const name = `${String(student.firstName ?? '')} ${String(student.lastName ?? '')}`.trim();
          const percent = Number(report.attendancePercentage ?? 0) || 0;
          const status = String(report.status ?? '');
          const isSent = report.isSent === true || report.isSent === 1;
          const busy = busyId === report.id;
          return (
            <tr
              key={report.id}
              className={dirty(report) ? table.pendingRow : undefined}
              aria-label={name}
              onClick={() => onOpen(report)}
            >
              <td onClick={(e) => e.stopPropagation()}>
                <input
                  type="checkbox"
                  aria-label={`Select ${name}`}
                  checked={selected.has(report.id)}
                  onChange={() => toggle(report.id)}
                />
              </td>
              <td>
                <div className={styles.studentHead}>
                  {student.image ? (
                    <img className={styles.avatar} src={String(student.image)} alt="" />
                  ) : (
                    <span className={styles.avatar}>{initialsOf(student)}</span>
                  )}
                  <div>
                    <div>{name}</div>
                    <small className={styles.muted}>{String(student.studentId ?? '')}</small>
                    {dirty(report) && <span className={table.pendingDot} title="Pending sync" />}
                  </div>
                </div>
              </td>
              <td>{weekLabel(report)}</td>
              <td>
                <StatusBadge status={status} />
              </td>
              <td>
                <PerformancePill value={report.overallPerformance} />
              </td>
              <td>
                <div className={styles.attendance}>
                  <span style={{ width: `${Math.min(percent, 100)}%`, background: attendanceColour(percent) }} />
                </div>
                {percent}%
              </td>
              <td>{isSent ? '✓ Sent' : 'Pending'}</td>
              <td onClick={(e) => e.stopPropagation()}>
                {busy && <span className={styles.spin} aria-hidden="true" />}
                {status === 'SUBMITTED' && (
                  <button type="button" title="Approve" disabled={busy} onClick={() => onStep('approve', report)}>
                    ✓
                  </button>
                )}
                {status === 'REVIEWED' && (
                  <button
                    type="button"
                    title="Acknowledge"
                    disabled={busy}
                    onClick={() => onStep('acknowledge', report)}
                  >
                    ☑
                  </button>
                )}
                {(status === 'REVIEWED' || status === 'ACKNOWLEDGED') && !isSent && (
                  <button type="button" title="Send to parents" disabled={busy} onClick={() => onStep('send', report)}>
                    ✉
                  </button>
                )}
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
