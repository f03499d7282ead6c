import { refIdOf } from '../utils/midTermReport';
import { reportAttendancePercent, type WeeklyReport } from '../utils/weeklyReport';
import { ClassReportCard } from './ClassReportParts';
import type { ClassReportActions } from './ClassReportPage';
import { performanceColour } from './ReportStatusChip';
import styles from './WeeklyReports.module.css';

type Rec = Record<string, unknown>;

export type ReportActions = ClassReportActions<WeeklyReport>;

/** An acknowledged report is the administrator's to change. */
export const isLocked = (report: WeeklyReport | null | undefined, canChangeAcknowledged: boolean) =>
  report?.status === 'ACKNOWLEDGED' && !canChangeAcknowledged;

export const isDeletable = (report: WeeklyReport | null | undefined) =>
  report?.status === 'AUTO_GENERATED' || report?.status === 'DRAFT';

/** One student's card of the week: the report's figures, or that there is none, and its actions. */
export function StudentReportCard({
  student,
  report,
  actions,
}: {
  student: Rec;
  report: WeeklyReport | null;
  actions: ReportActions;
}) {
  const id = refIdOf(student) ?? '';
  const locked = isLocked(report, actions.canChangeAcknowledged);
  const attendance = report?.behavioralNotes?.attendance;
  return (
    <ClassReportCard
      student={student}
      report={report}
      attendance={
        report && {
          percent: reportAttendancePercent(report),
          days: `${Number(attendance?.daysPresent ?? 0)} /${Number(attendance?.totalSchoolDays ?? 5)} days`,
        }
      }
      figures={
        report?.overallPerformance && (
          <div>
            <div style={{ color: performanceColour(report.overallPerformance) }}>{report.overallPerformance}</div>
            <div className={styles.muted}>Overall Performance</div>
          </div>
        )
      }
      empty="No report this week"
    >
      <div className={styles.actions}>
        {!locked && (
          <button
            type="button"
            title="Auto-generate report"
            onClick={() => actions.onGenerate(student)}
            disabled={actions.generatingId === id}
          >
            {actions.generatingId === id ? <span className={styles.spinner} aria-label="Generating" /> : 'Generate'}
          </button>
        )}
        {report && !locked && (
          <button type="button" title="Edit report" onClick={() => actions.onEdit(student, report)}>
            {actions.savingId === report.id ? 'Saving…' : 'Edit'}
          </button>
        )}
        {report && locked && (
          <span className={styles.muted} title="Only the school admin can change an acknowledged report.">
            Acknowledged · admin only
          </span>
        )}
        {report && (
          <button type="button" title="Download report" onClick={() => actions.onPrint(report)}>
            PDF
          </button>
        )}
        {report && isDeletable(report) && (
          <button
            type="button"
            title="Delete report"
            aria-label="Delete report"
            onClick={() => actions.onDelete(report)}
            disabled={actions.deletingId === report.id}
          >
            {actions.deletingId === report.id ? <span className={styles.spinner} /> : '🗑'}
          </button>
        )}
      </div>
    </ClassReportCard>
  );
}
