import type { ReactNode } from 'react';
import { formatPersonName } from '@/core/format/personName';
import { HeldConfirm } from '@/core/ui/confirm/HeldConfirm';
import { Avatar } from '@/core/ui/lists/Avatar';
import { ReportStatusChip } from './ReportStatusChip';
import styles from './WeeklyReports.module.css';

type Rec = Record<string, unknown>;

/** The search box over the class's students, its clear button and how many it shows of how many. */
export function StudentSearch({
  search,
  onSearch,
  shown,
  total,
  waiting,
}: {
  search: string;
  onSearch: (search: string) => void;
  shown: number;
  total: number;
  /** The class is not read yet: "Loading…" rather than "0 of 0". */
  waiting: boolean;
}) {
  return (
    <>
      <input
        type="search"
        aria-label="Search students"
        placeholder="Search students…"
        value={search}
        onChange={(e) => onSearch(e.target.value)}
      />
      {search && (
        <button type="button" onClick={() => onSearch('')}>
          Clear
        </button>
      )}
      <span className={styles.muted}>
        {waiting ? 'Loading…' : `${shown} of ${total} student${total === 1 ? '' : 's'}`}
      </span>
    </>
  );
}

/** The four counts over a class's reports: students, reports, missing ones and submitted ones. */
export function ClassReportStats({
  students,
  reports,
  waiting,
}: {
  students: number;
  reports: ReadonlyArray<{ status?: unknown }>;
  waiting: boolean;
}) {
  const submitted = reports.filter((r) => r.status === 'SUBMITTED').length;
  return (
    <dl className={styles.stats}>
      {(
        [
          ['Students', students],
          ['Reports', reports.length],
          ['Missing', Math.max(0, students - reports.length)],
          ['Submitted', submitted],
        ] as const
      ).map(([label, value]) => (
        <div key={label}>
          <dt>{label}</dt>
          <dd>{waiting ? '…' : value}</dd>
        </div>
      ))}
    </dl>
  );
}

/** "Delete Report?": the question, "Cancel" and "Delete", held open while the deletion runs. */
export function DeleteReportPrompt({
  deleting,
  onCancel,
  onDelete,
  children,
}: {
  deleting: boolean;
  onCancel: () => void;
  onDelete: () => void;
  children: ReactNode;
}) {
  return (
    <HeldConfirm
      title="Delete Report?"
      text={children}
      confirmLabel="Delete"
      busy={deleting}
      onCancel={onCancel}
      onConfirm={onDelete}
    />
  );
}

/** A student's cell of a class report table: the small avatar, the name and the student number. */
export function StudentCell({ student }: { student: Rec }) {
  return (
    <td>
      <Avatar firstName={String(student.firstName ?? '')} lastName={String(student.lastName ?? '')} size={32} />{' '}
      {formatPersonName(student)} <span className={styles.muted}>{String(student.studentId ?? '')}</span>
    </td>
  );
}

/** The list view of a class's reports: a row a student with the status, attendance, the kind's own column and actions. */
export function ClassReportTable<Report extends { status?: string | null }>({
  students,
  reportOf,
  keyOf,
  attendancePercent,
  column,
  cell,
  actions,
}: {
  students: Rec[];
  reportOf: (student: Rec) => Report | null;
  keyOf: (student: Rec) => string;
  attendancePercent: (report: Report) => number;
  /** The kind's own column: its head and its cell (a whole `td`). */
  column: string;
  cell: (report: Report | null) => ReactNode;
  actions: (student: Rec, report: Report | null) => ReactNode;
}) {
  return (
    <table className={styles.table}>
      <thead>
        <tr>
          <th>Student</th>
          <th>Status</th>
          <th>Attendance</th>
          <th>{column}</th>
          <th>Actions</th>
        </tr>
      </thead>
      <tbody>
        {students.map((student) => {
          const report = reportOf(student);
          return (
            <tr key={keyOf(student)}>
              <StudentCell student={student} />
              <td>{report ? <ReportStatusChip status={report.status} /> : 'No report'}</td>
              <td>{report ? `${attendancePercent(report)}%` : '—'}</td>
              {cell(report)}
              <td>{actions(student, report)}</td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
