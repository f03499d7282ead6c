import { useMemo, useState } from 'react';
import { HeldConfirm } from '@/core/ui/confirm/HeldConfirm';
import { formatPersonName } from '@/core/format/personName';
import { Avatar } from '@/core/ui/lists/Avatar';
import { Header, type ListView } from '@/core/ui/lists/Header';
import { useAdminClassContext, useTeacherClass } from '@/features/structure';
import { useWeeklyReports, type ReportFormValues } from '../hooks/useWeeklyReports';
import { refIdOf } from '../utils/midTermReport';
import { useNotify } from '@/core/ui/kit/useNotify';
import {
  addDays,
  reportAttendancePercent,
  reportStudentId,
  schoolWeekOf,
  type WeeklyReport,
} from '../utils/weeklyReport';
import { performanceColour, ReportStatusChip } from './ReportStatusChip';
import { isDeletable, isLocked, StudentReportCard, type ReportActions } from './StudentReportCard';
import { WeeklyReportForm } from './WeeklyReportForm';
import { downloadWeeklyReportsPdf, PDF_FAILED_NOTICE } from './WeeklyReportPdf';
import styles from './WeeklyReports.module.css';

type Rec = Record<string, unknown>;

const DAY = new Intl.DateTimeFormat('en-GB', { day: '2-digit', month: 'short', year: 'numeric' });
const idOf = (value: unknown): string | null => {
  if (typeof value === 'string') return value || null;
  const v = value as { id?: unknown; _id?: unknown } | null | undefined;
  const id = v?.id ?? v?._id;
  return typeof id === 'string' && id ? id : null;
};
/** A student's key in the lists and the week's reports: the `id`, else the `_id`. */
const studentKey = (student: Rec) => refIdOf(student) ?? '';

/** The "Weekly Reports" tab of a class: each student with this week's report, and the report form. */
export function WeeklyReports() {
  const context = useTeacherClass();
  const canChangeAcknowledged = useAdminClassContext() !== null;
  const [monday, setMonday] = useState(() => schoolWeekOf().weekStart);
  const [view, setView] = useState<ListView>('grid');
  const [search, setSearch] = useState('');
  const [open, setOpen] = useState<{ student: Rec; report: WeeklyReport | null } | null>(null);
  const [confirming, setConfirming] = useState<WeeklyReport | null>(null);
  const { classSection, term, school, teacher, students } = context;
  // The class not read yet has no students to count: say so rather than "0 of 0".
  const waiting = context.loading && students.length === 0;
  const notify = useNotify();
  const page = useWeeklyReports(
    {
      schoolId: idOf(school),
      sectionId: idOf(classSection),
      termId: idOf(term),
      teacherId: idOf(teacher),
      students,
      isOnline: context.isOnline,
    },
    monday,
  );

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

  const weekLabel = `Week of ${DAY.format(monday)} – ${DAY.format(addDays(monday, 4))}`;
  const studentOf = (report: WeeklyReport) =>
    students.find((s) => studentKey(s) === reportStudentId(report)) ?? report.student;
  const classLabel = `${String(classSection?.class?.name ?? '')} ${String(classSection?.section ?? '')}`.trim();
  // The same file the administrator's list saves, through the download centre.
  const downloadPdf = async (report: WeeklyReport) => {
    try {
      await downloadWeeklyReportsPdf({ reports: [report], school, classLabelOf: () => classLabel });
    } catch (error) {
      console.error('[WeeklyReport] download failed:', error);
      notify('error', PDF_FAILED_NOTICE);
    }
  };
  const actions: ReportActions = {
    canChangeAcknowledged,
    generatingId: page.generatingId,
    savingId: page.savingId,
    deletingId: page.deletingId,
    onGenerate: (student) => void page.onGenerate(student),
    onEdit: (student, report) => setOpen({ student, report }),
    onPrint: (report) => void downloadPdf({ ...report, student: studentOf(report) as Rec }),
    onDelete: (report) => setConfirming(report),
  };

  if (open) {
    const save = async (values: ReportFormValues) => {
      const saved = await page.onSave(open.report?.id ?? null, values, open.student);
      if (saved) setOpen(null);
    };
    return (
      <WeeklyReportForm
        student={open.student}
        report={open.report}
        weekLabel={weekLabel}
        saving={page.savingId !== null}
        onCancel={() => setOpen(null)}
        onSave={(values) => void save(values)}
      />
    );
  }

  const submitted = page.reports.filter((r) => r.status === 'SUBMITTED').length;
  const confirmingStudent = confirming ? (studentOf(confirming) as Rec | null) : null;
  return (
    <div className={styles.page}>
      <Header
        title="Weekly Reports"
        clxName={String(classSection?.class?.name ?? '')}
        classSection={String(classSection?.section ?? '')}
        term={term}
        isOnline={context.isOnline}
        view={view}
        setView={setView}
        onClick={() => void page.onGenerateAll()}
        buttonText={page.generatingAll ? 'Generating…' : 'Auto-Generate All'}
        disabled={page.generatingAll}
      />
      <div className={styles.toolbar}>
        <button type="button" aria-label="Previous week" onClick={() => setMonday((m) => addDays(m, -7))}>
          ‹
        </button>
        <span className={styles.week}>{weekLabel}</span>
        <button type="button" aria-label="Next week" onClick={() => setMonday((m) => addDays(m, 7))}>
          ›
        </button>
        <button
          type="button"
          title={context.isOnline ? "Fetch this week's reports from server" : 'Offline'}
          disabled={page.fetching || !context.isOnline}
          onClick={() => void page.refresh()}
        >
          {page.fetching ? (
            <>
              <span className={styles.spinner} aria-hidden="true" /> Fetching…
            </>
          ) : (
            'Refresh'
          )}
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
      {page.loading && <p className={styles.muted}>Loading reports…</p>}
      {view === 'grid' ? (
        <div className={styles.grid}>
          {shown.map((student) => (
            <StudentReportCard
              key={studentKey(student)}
              student={student}
              report={page.reportByStudent.get(studentKey(student)) ?? null}
              actions={actions}
            />
          ))}
        </div>
      ) : (
        <ReportTable students={shown} byStudent={page.reportByStudent} actions={actions} />
      )}
      {confirming && (
        <HeldConfirm
          title="Delete Report?"
          text={
            <>
              Delete the report for{' '}
              <b>
                {String(confirmingStudent?.firstName ?? '')} {String(confirmingStudent?.lastName ?? '')}
              </b>
              ? This cannot be undone.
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

function ReportTable({
  students,
  byStudent,
  actions,
}: {
  students: Rec[];
  byStudent: Map<string, WeeklyReport>;
  actions: ReportActions;
}) {
  return (
    <table className={styles.table}>
      <thead>
        <tr>
          <th>Student</th>
          <th>Status</th>
          <th>Attendance</th>
          <th>Performance</th>
          <th>Actions</th>
        </tr>
      </thead>
      <tbody>
        {students.map((student) => {
          const report = byStudent.get(studentKey(student)) ?? null;
          const locked = isLocked(report, actions.canChangeAcknowledged);
          return (
            <tr key={studentKey(student)}>
              <td>
                <Avatar
                  firstName={String(student.firstName ?? '')}
                  lastName={String(student.lastName ?? '')}
                  size={32}
                />{' '}
                {formatPersonName(student)} <span className={styles.muted}>{String(student.studentId ?? '')}</span>
              </td>
              <td>{report ? <ReportStatusChip status={report.status} /> : 'No report'}</td>
              <td>{report ? `${reportAttendancePercent(report)}%` : '—'}</td>
              <td style={{ color: performanceColour(report?.overallPerformance) }}>
                {report?.overallPerformance || '—'}
              </td>
              <td>
                {!locked && (
                  <button type="button" onClick={() => actions.onGenerate(student)}>
                    ⚡ Gen
                  </button>
                )}
                {report && !locked && (
                  <button type="button" onClick={() => actions.onEdit(student, report)}>
                    ✏ Edit
                  </button>
                )}
                {report && (
                  <button type="button" onClick={() => actions.onPrint(report)}>
                    ↓ PDF
                  </button>
                )}
                {report && isDeletable(report) && (
                  <button type="button" aria-label="Delete report" onClick={() => actions.onDelete(report)}>
                    🗑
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
