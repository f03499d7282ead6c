import { useState } from 'react';
import { useTeacherClass } from '@/features/structure';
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
import { ClassReportPage } from './ClassReportPage';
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
  const [monday, setMonday] = useState(() => schoolWeekOf().weekStart);
  const [open, setOpen] = useState<{ student: Rec; report: WeeklyReport | null } | null>(null);
  const { classSection, term, school, teacher, students } = context;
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
  const save = async (current: { student: Rec; report: WeeklyReport | null }, values: ReportFormValues) => {
    const saved = await page.onSave(current.report, values, current.student);
    if (saved) setOpen(null);
  };

  return (
    <ClassReportPage<WeeklyReport>
      context={context}
      page={page}
      editor={
        open && (
          <WeeklyReportForm
            student={open.student}
            report={open.report}
            weekLabel={weekLabel}
            saving={page.savingId !== null}
            onCancel={() => setOpen(null)}
            onSave={(values) => void save(open, values)}
          />
        )
      }
      variant={{
        title: 'Weekly Reports',
        headerTerm: term,
        period: (
          <>
            <button type="button" aria-label="Previous week" onClick={() => setMonday((m) => addDays(m, -7))}>
              ‹
            </button>
            <span className={styles.week}>{weekLabel}</span>
            <button type="button" aria-label="Next week" onClick={() => setMonday((m) => addDays(m, 7))}>
              ›
            </button>
          </>
        ),
        refreshTitle: "Fetch this week's reports from server",
        fetchingLabel: (
          <>
            <span className={styles.spinner} aria-hidden="true" /> Fetching…
          </>
        ),
        loading: page.loading,
        studentKey,
        onEdit: (student, report) => setOpen({ student, report }),
        onPrint: (report) => void downloadPdf({ ...report, student: studentOf(report) as Rec }),
        card: (student, report, actions) => <StudentReportCard student={student} report={report} actions={actions} />,
        attendancePercent: reportAttendancePercent,
        column: 'Performance',
        cell: (report) => (
          <td style={{ color: performanceColour(report?.overallPerformance) }}>{report?.overallPerformance || '—'}</td>
        ),
        rowActions: (student, report, actions) => <ListActions student={student} report={report} actions={actions} />,
        studentOf: (report) => studentOf(report) as Rec | null,
        deleteQuestion: (student) => (
          <>
            Delete the report for{' '}
            <b>
              {String(student?.firstName ?? '')} {String(student?.lastName ?? '')}
            </b>
            ? This cannot be undone.
          </>
        ),
      }}
    />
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
