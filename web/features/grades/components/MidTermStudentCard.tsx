import { midTermAttendancePercent, midTermReportActions, type MidTermReport } from '../utils/midTermReport';
import { ClassReportCard } from './ClassReportParts';
import type { ClassReportActions } from './ClassReportPage';
import { performanceColour } from './ReportStatusChip';
import styles from './WeeklyReports.module.css';

type Rec = Record<string, unknown>;

/** A mid-term report can also be written by hand. */
export interface MidTermCardActions extends ClassReportActions<MidTermReport> {
  onWrite: (student: Rec) => void;
}

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));
const LOCKED_TITLE = "Reviewed and acknowledged reports can't be regenerated here";

/** A student's report actions, as buttons; `compact` gives the list view's short labels. */
export function MidTermActionButtons({
  student,
  report,
  actions,
  compact = false,
}: {
  student: Rec;
  report: MidTermReport | null;
  actions: MidTermCardActions;
  compact?: boolean;
}) {
  const id = text(student.id);
  const allowed = midTermReportActions(report, actions.canChangeAcknowledged);
  return (
    <div className={styles.actions}>
      <button
        type="button"
        title={allowed.generate ? 'Generate this report from grades and attendance' : LOCKED_TITLE}
        disabled={actions.generatingId === id || !allowed.generate}
        onClick={() => actions.onGenerate(student)}
      >
        {compact ? 'Gen' : 'Generate'}
      </button>
      {report && allowed.edit && (
        <button type="button" disabled={actions.savingId === report.id} onClick={() => actions.onEdit(student, report)}>
          Edit
        </button>
      )}
      {report && (
        <button type="button" onClick={() => actions.onPrint(report)}>
          PDF
        </button>
      )}
      {report && allowed.delete && (
        <button
          type="button"
          title="Delete report"
          aria-label="Delete report"
          disabled={actions.deletingId === report.id}
          onClick={() => actions.onDelete(report)}
        >
          🗑
        </button>
      )}
      {allowed.write && (
        <button type="button" title="Write the report by hand" onClick={() => actions.onWrite(student)}>
          Write
        </button>
      )}
    </div>
  );
}

/** One student's card of the term: the report's attendance, band, subjects and comments, or that there is none. */
export function MidTermStudentCard({
  student,
  report,
  actions,
}: {
  student: Rec;
  report: MidTermReport | null;
  actions: MidTermCardActions;
}) {
  const attendance = (report?.behavioralNotes?.attendance ?? {}) as Rec;
  const subjects = Array.isArray(report?.academicProgress) ? report.academicProgress.length : 0;
  return (
    <ClassReportCard
      student={student}
      report={report}
      attendance={
        report && {
          percent: midTermAttendancePercent(report),
          days: `${Number(attendance.totalDaysPresent ?? 0)} / ${Number(attendance.totalSchoolDays ?? 0)} days`,
        }
      }
      figures={
        <>
          {report?.overallPerformance && (
            <div style={{ color: performanceColour(report.overallPerformance) }}>{report.overallPerformance}</div>
          )}
          <div className={styles.muted}>{subjects} subject(s)</div>
        </>
      }
      empty="No report this term"
    >
      <MidTermActionButtons student={student} report={report} actions={actions} />
    </ClassReportCard>
  );
}
