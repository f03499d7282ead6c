import { useMemo, useState } from 'react';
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
import { performanceColour } from './ReportStatusChip';
import { isDeletable, isLocked, StudentReportCard, type ReportActions } from './StudentReportCard';
import { WeeklyReportForm } from './WeeklyReportForm';
import { downloadWeeklyReportsPdf, PDF_FAILED_NOTICE } from './WeeklyReportPdf';
import { ClassReportStats, ClassReportTable, DeleteReportPrompt, StudentSearch } from './ClassReportParts';
import styles from './WeeklyReports.module.css';
import { studentsMatching } from '../utils/classReports';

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

  const shown = useMemo(() => studentsMatching(students, search), [search, students]);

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
      const saved = await page.onSave(open.report, values, open.student);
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
        <StudentSearch
          search={search}
          onSearch={setSearch}
          shown={shown.length}
          total={students.length}
          waiting={waiting}
        />
      </div>
      <ClassReportStats students={students.length} reports={page.reports} waiting={waiting} />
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
        <ClassReportTable<WeeklyReport>
          students={shown}
          reportOf={(student) => page.reportByStudent.get(studentKey(student)) ?? null}
          keyOf={studentKey}
          attendancePercent={reportAttendancePercent}
          column="Performance"
          cell={(report) => (
            <td style={{ color: performanceColour(report?.overallPerformance) }}>
              {report?.overallPerformance || '—'}
            </td>
          )}
          actions={(student, report) => <ListActions student={student} report={report} actions={actions} />}
        />
      )}
      {confirming && (
        <DeleteReportPrompt
          deleting={page.deletingId !== null}
          onCancel={() => setConfirming(null)}
          onDelete={() => void page.onDelete(confirming).finally(() => setConfirming(null))}
        >
          Delete the report for{' '}
          <b>
            {String(confirmingStudent?.firstName ?? '')} {String(confirmingStudent?.lastName ?? '')}
          </b>
          ? This cannot be undone.
        </DeleteReportPrompt>
      )}
    </div>
  );
}

/** A student's buttons in the list view: "⚡ Gen" unless locked; with a report "✏ Edit" unless locked, "↓ PDF" and delete. */
function ListActions({
  student,
  report,
  actions,
}: {
  student: Rec;
  report: WeeklyReport | null;
  actions: ReportActions;
}) {
  const locked = isLocked(report, actions.canChangeAcknowledged);
  return (
    <>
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
    </>
  );
}
