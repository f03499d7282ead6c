import { useMemo, useState } from 'react';
import { HeldConfirm } from '@/core/ui/confirm/HeldConfirm';
import { formatPersonName } from '@/core/format/personName';
import { Avatar } from '@/core/ui/lists/Avatar';
import { Header, type ListView } from '@/core/ui/lists/Header';
import { useAdminClassContext, useTeacherClass } from '@/features/structure';
import { reportStudentOf, useMidTermReports } from '../hooks/useMidTermReports';
import { useTeacherTerms } from '../hooks/useTeacherTerms';
import { midTermAttendancePercent, refIdOf, type MidTermReport as Report } from '../utils/midTermReport';
import { printReport } from '../utils/reportPrint';
import { MidTermActionButtons, MidTermStudentCard, type MidTermCardActions } from './MidTermStudentCard';
import { MidTermReportEditor } from './MidTermReportEditor';
import { ReportStatusChip } from './ReportStatusChip';
import styles from './WeeklyReports.module.css';

type Rec = Record<string, unknown>;

/** The "Mid-term Reports" tab of a class: each student with the chosen term's report, and the editor. */
export function MidTermReport() {
  const context = useTeacherClass();
  const canChangeAcknowledged = useAdminClassContext() !== null;
  const { classSection, school, teacher, students } = context;
  // The class not read yet has no students to count: say so rather than "0 of 0".
  const waiting = context.loading && students.length === 0;
  const { terms, currentTerm } = useTeacherTerms(context.term);
  // Follows the class's term until the user picks one; from then on the user's choice stays.
  const [picked, setPicked] = useState<string | null>(null);
  const termId = picked ?? refIdOf(context.term) ?? refIdOf(currentTerm);
  const term = terms.find((t) => t.id === termId) ?? null;
  const [view, setView] = useState<ListView>('grid');
  const [search, setSearch] = useState('');
  const [open, setOpen] = useState<{ student: Rec; report: Report | null } | null>(null);
  const [confirming, setConfirming] = useState<Report | null>(null);
  const page = useMidTermReports({
    schoolId: refIdOf(school),
    sectionId: refIdOf(classSection),
    termId,
    teacherId: refIdOf(teacher),
    students,
    isOnline: context.isOnline,
  });

  const shown = useMemo(() => {
    const needle = search.trim().toLowerCase();
    if (!needle) return students;
    return students.filter((s) =>
      [s.firstName, s.lastName, s.studentId].some((v) =>
        String(v ?? '')
          .toLowerCase()
          .includes(needle),
      ),
    );
  }, [search, students]);

  const studentOf = (report: Report) =>
    (students.find((s) => refIdOf(s) === reportStudentOf(report)) ?? report.student) as Rec | null;
  const actions: MidTermCardActions = {
    canChangeAcknowledged,
    generatingId: page.generatingId,
    savingId: page.savingId,
    deletingId: page.deletingId,
    onGenerate: (student) => void page.onGenerate(student),
    onEdit: (student, report) => setOpen({ student, report }),
    onWrite: (student) => page.ready() && setOpen({ student, report: null }),
    onPrint: (report) =>
      void printReport(
        {
          ...report,
          student: studentOf(report),
          term: typeof report.term === 'object' && report.term ? report.term : term,
          midTermPeriod: { startDate: report.midtermPeriodStart ?? null, endDate: report.midtermPeriodEnd ?? null },
        },
        school,
        'midterm',
      ),
    onDelete: (report) => setConfirming(report),
  };

  if (open) {
    return (
      <MidTermReportEditor
        student={open.student}
        report={open.report}
        termName={String(term?.name ?? '')}
        saving={page.savingId !== null}
        onCancel={() => setOpen(null)}
        onSave={(values) => void page.onSave(open.report, values, open.student).then((saved) => saved && setOpen(null))}
      />
    );
  }

  const submitted = page.reports.filter((r) => r.status === 'SUBMITTED').length;
  const confirmingStudent = confirming ? studentOf(confirming) : null;
  return (
    <div className={styles.page}>
      <Header
        title="Mid-term Reports"
        clxName={String(classSection?.class?.name ?? '')}
        classSection={String(classSection?.section ?? '')}
        term={{ name: term?.name ? String(term.name) : '—' }}
        isOnline={context.isOnline}
        view={view}
        setView={setView}
        onClick={() => void page.onGenerateAll()}
        buttonText={page.generatingAll ? 'Generating…' : 'Auto-Generate All'}
        disabled={page.generatingAll}
      />
      <div className={styles.toolbar}>
        <label>
          Term{' '}
          <select
            aria-label="Term"
            value={termId ?? ''}
            onChange={(e) => {
              setPicked(e.target.value || null);
              setOpen(null);
            }}
          >
            {terms.map((t) => (
              <option key={t.id} value={t.id}>
                {String(t.name ?? '')}
              </option>
            ))}
          </select>
        </label>
        <button
          type="button"
          title={context.isOnline ? "Fetch this term's reports from the server" : 'Offline'}
          disabled={page.fetching || !context.isOnline}
          onClick={() => void page.refresh()}
        >
          {page.fetching ? 'Fetching…' : 'Refresh'}
        </button>
        <input
          type="search"
          aria-label="Search students"
          placeholder="Search students…"
          value={search}
          onChange={(e) => setSearch(e.target.value)}
        />
        {search && (
          <button type="button" onClick={() => setSearch('')}>
            Clear
          </button>
        )}
        <span className={styles.muted}>
          {waiting ? 'Loading…' : `${shown.length} of ${students.length} student${students.length === 1 ? '' : 's'}`}
        </span>
      </div>
      <dl className={styles.stats}>
        {(
          [
            ['Students', students.length],
            ['Reports', page.reports.length],
            ['Missing', Math.max(0, students.length - page.reports.length)],
            ['Submitted', submitted],
          ] as const
        ).map(([label, value]) => (
          <div key={label}>
            <dt>{label}</dt>
            <dd>{waiting ? '…' : value}</dd>
          </div>
        ))}
      </dl>
      {view === 'grid' ? (
        <div className={styles.grid}>
          {shown.map((student) => (
            <MidTermStudentCard
              key={String(student.id)}
              student={student}
              report={page.reportByStudent.get(String(student.id)) ?? null}
              actions={actions}
            />
          ))}
        </div>
      ) : (
        <MidTermTable students={shown} byStudent={page.reportByStudent} actions={actions} />
      )}
      {confirming && (
        <HeldConfirm
          title="Delete Report?"
          text={
            <>
              Delete the mid-term report for {String(confirmingStudent?.firstName ?? '')}{' '}
              {String(confirmingStudent?.lastName ?? '')}? This cannot be undone.
            </>
          }
          confirmLabel="Delete"
          busy={page.deletingId !== null}
          onCancel={() => setConfirming(null)}
          onConfirm={() => void page.onDelete(confirming).finally(() => setConfirming(null))}
        />
      )}
    </div>
  );
}

function MidTermTable({
  students,
  byStudent,
  actions,
}: {
  students: Rec[];
  byStudent: Map<string, Report>;
  actions: MidTermCardActions;
}) {
  return (
    <table className={styles.table}>
      <thead>
        <tr>
          <th>Student</th>
          <th>Status</th>
          <th>Attendance</th>
          <th>Subjects</th>
          <th>Actions</th>
        </tr>
      </thead>
      <tbody>
        {students.map((student) => {
          const report = byStudent.get(String(student.id)) ?? null;
          return (
            <tr key={String(student.id)}>
              <td>
                <Avatar
                  firstName={String(student.firstName ?? '')}
                  lastName={String(student.lastName ?? '')}
                  size={32}
                />{' '}
                {formatPersonName(student)} <span className={styles.muted}>{String(student.studentId ?? '')}</span>
              </td>
              <td>{report ? <ReportStatusChip status={report.status} /> : 'No report'}</td>
              <td>{report ? `${midTermAttendancePercent(report)}%` : '—'}</td>
              <td>{report ? (report.academicProgress?.length ?? 0) : '—'}</td>
              <td>
                <MidTermActionButtons student={student} report={report} actions={actions} compact />
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
