import { formatPersonName } from '@/core/format/personName';
import { Avatar } from '@/core/ui/lists/Avatar';
import { refIdOf } from '../utils/midTermReport';
import { reportAttendancePercent, type WeeklyReport } from '../utils/weeklyReport';
import { AttendanceRing } from './AttendanceRing';
import { performanceColour, ReportStatusChip } from './ReportStatusChip';
import styles from './WeeklyReports.module.css';

type Rec = Record<string, unknown>;

export interface ReportActions {
  canChangeAcknowledged: boolean;
  generatingId: string | null;
  savingId: string | null;
  deletingId: string | null;
  onGenerate: (student: Rec) => void;
  onEdit: (student: Rec, report: WeeklyReport | null) => void;
  onPrint: (report: WeeklyReport) => void;
  onDelete: (report: WeeklyReport) => void;
}

/** An acknowledged report is the administrator's to change. */
export const isLocked = (report: WeeklyReport | null | undefined, canChangeAcknowledged: boolean) =>
  report?.status === 'ACKNOWLEDGED' && !canChangeAcknowledged;

export const isDeletable = (report: WeeklyReport | null | undefined) =>
  report?.status === 'AUTO_GENERATED' || report?.status === 'DRAFT';

const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));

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
  const comments = text(report?.teacherComments);
  const name = formatPersonName(student);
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
      {report ? (
        <div className={styles.cardBody}>
          <div className={styles.ringRow}>
            <AttendanceRing percent={reportAttendancePercent(report)} size={52} label="Attendance" />
            <div>
              <div>Attendance</div>
              <div className={styles.muted}>
                {Number(attendance?.daysPresent ?? 0)} /{Number(attendance?.totalSchoolDays ?? 5)} days
              </div>
            </div>
          </div>
          {report.overallPerformance && (
            <div>
              <div style={{ color: performanceColour(report.overallPerformance) }}>{report.overallPerformance}</div>
              <div className={styles.muted}>Overall Performance</div>
            </div>
          )}
          {comments && <q className={styles.quote}>{comments.length > 80 ? `${comments.slice(0, 80)}…` : comments}</q>}
        </div>
      ) : (
        <div className={styles.muted}>No report this week</div>
      )}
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
    </article>
  );
}
