import { formatPersonName } from '@/core/format/personName';
import { Avatar } from '@/core/ui/lists/Avatar';
import { midTermAttendancePercent, midTermReportActions, type MidTermReport } from '../utils/midTermReport';
import { AttendanceRing } from './AttendanceRing';
import { performanceColour, ReportStatusChip } from './ReportStatusChip';
import styles from './WeeklyReports.module.css';

type Rec = Record<string, unknown>;

export interface MidTermCardActions {
  canChangeAcknowledged: boolean;
  generatingId: string | null;
  savingId: string | null;
  deletingId: string | null;
  onGenerate: (student: Rec) => void;
  onEdit: (student: Rec, report: MidTermReport | null) => void;
  onWrite: (student: Rec) => void;
  onPrint: (report: MidTermReport) => void;
  onDelete: (report: MidTermReport) => void;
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
  const name = formatPersonName(student);
  const attendance = (report?.behavioralNotes?.attendance ?? {}) as Rec;
  const comments = text(report?.teacherComments);
  const subjects = Array.isArray(report?.academicProgress) ? report.academicProgress.length : 0;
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
            <AttendanceRing percent={midTermAttendancePercent(report)} size={52} label="Attendance" />
            <div>
              <div>Attendance</div>
              <div className={styles.muted}>
                {Number(attendance.totalDaysPresent ?? 0)} / {Number(attendance.totalSchoolDays ?? 0)} days
              </div>
            </div>
          </div>
          {report.overallPerformance && (
            <div style={{ color: performanceColour(report.overallPerformance) }}>{report.overallPerformance}</div>
          )}
          <div className={styles.muted}>{subjects} subject(s)</div>
          {comments && <q className={styles.quote}>{comments.length > 80 ? `${comments.slice(0, 80)}…` : comments}</q>}
        </div>
      ) : (
        <div className={styles.muted}>No report this term</div>
      )}
      <MidTermActionButtons student={student} report={report} actions={actions} />
    </article>
  );
}
