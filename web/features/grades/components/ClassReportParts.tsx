import type { ReactNode } from 'react';
import { formatPersonName } from '@/core/format/personName';
import { HeldConfirm } from '@/core/ui/confirm/HeldConfirm';
import { Avatar } from '@/core/ui/lists/Avatar';
import { AttendanceRing } from './AttendanceRing';
import { ReportStatusChip } from './ReportStatusChip';
import styles from './WeeklyReports.module.css';

type Rec = Record<string, unknown>;

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

/**
 * A student's card on a class report tab: the avatar, name, number and the report's status; with a
 * report its attendance ring, the kind's own figures and the start of the teacher's comments, else the
 * kind's empty line; then the kind's buttons.
 */
export function ClassReportCard({
  student,
  report,
  attendance,
  figures,
  empty,
  children,
}: {
  student: Rec;
  report: { status?: string | null; teacherComments?: unknown } | null;
  /** The report's attendance: the ring's percent and the days line beside it. */
  attendance: { percent: number; days: string } | null;
  figures: ReactNode;
  empty: string;
  children: ReactNode;
}) {
  const name = formatPersonName(student);
  const comments = text(report?.teacherComments);
  return (
    <article className={styles.card} aria-label={name}>
      <div className={styles.cardHead}>
        <Avatar
          firstName={text(student.firstName)}
          lastName={text(student.lastName)}
          image={text(student.image) || null}
        />
        <div>
          <div className={styles.name}>{name}</div>
          <div className={styles.muted}>{text(student.studentId)}</div>
        </div>
        {report && <ReportStatusChip status={report.status} />}
      </div>
      {report && attendance ? (
        <div className={styles.cardBody}>
          <div className={styles.ringRow}>
            <AttendanceRing percent={attendance.percent} size={52} label="Attendance" />
            <div>
              <div>Attendance</div>
              <div className={styles.muted}>{attendance.days}</div>
            </div>
          </div>
          {figures}
          {comments && <q className={styles.quote}>{comments.length > 80 ? `${comments.slice(0, 80)}…` : comments}</q>}
        </div>
      ) : (
        <div className={styles.muted}>{empty}</div>
      )}
      {children}
    </article>
  );
}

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
