import {
  ATTENDANCE_FIELDS,
  countFromField,
  midTermEditorStart,
  MIDTERM_HOMEWORK_QUALITY,
  type MidTermEditorValues,
  type MidTermReport,
} from '../utils/midTermReport';
import { localDayOf } from '../utils/weeklyReport';
import { HomeworkFields, ManualCommentField, PerformanceSelect, ReportForm, type ReportFormKind } from './ReportForm';
import styles from './WeeklyReports.module.css';

type Rec = Record<string, unknown>;

const DAY = new Intl.DateTimeFormat('en-GB', { day: '2-digit', month: 'short', year: 'numeric' });
const dayText = (value: unknown) => {
  const day = localDayOf(value);
  return day ? DAY.format(day) : '';
};

export interface MidTermReportEditorProps {
  student: Rec;
  report: MidTermReport | null;
  termName: string;
  saving: boolean;
  onCancel: () => void;
  onSave: (values: MidTermEditorValues) => void;
}

const MID_TERM_FORM: ReportFormKind = {
  label: 'Mid-term report of',
  noSubjects: "No subjects recorded. Generate the report to fill this from the student's grades.",
  attendanceFields: ATTENDANCE_FIELDS,
  count: countFromField,
  points: (text) => countFromField(text, 100),
  behaviourTitle: 'Behaviour',
  notesPlaceholder: 'Behaviour this half of the term…',
  commentsPlaceholder: "Overall comments for this student's first half of term…",
  warnAreas: true,
};

/** One subject's entry: its figures as a heading, the band, homework and the teacher's own comment. */
function SubjectEntry({ entry, onChange }: { entry: Rec; onChange: (patch: Rec) => void }) {
  const homework = (entry.homework ?? {}) as Rec;
  const comparison = (entry.classComparison ?? {}) as Rec;
  const average = typeof entry.cumulativeAverage === 'number' ? ` · ${Math.round(entry.cumulativeAverage)}%` : '';
  const rank = comparison.rank ? ` · ${String(comparison.rank)} of ${String(comparison.classSize ?? '')}` : '';
  const subject = String(entry.subjectName ?? '');
  return (
    <div className={styles.entry} aria-label={subject}>
      <strong>
        {subject}
        {average}
        {rank}
      </strong>
      <PerformanceSelect value={entry.performance} blank={null} onChange={(performance) => onChange({ performance })} />
      <HomeworkFields
        homework={homework}
        qualities={MIDTERM_HOMEWORK_QUALITY}
        blank={null}
        count={countFromField}
        onChange={(patch) => onChange({ homework: { ...homework, ...patch } })}
      />
      <ManualCommentField entry={entry} onChange={(manualComment) => onChange({ manualComment })} />
    </div>
  );
}

/** A student's mid-term report as a form; its values stay while a save is tried and fails. */
export function MidTermReportEditor({ student, report, termName, saving, onCancel, onSave }: MidTermReportEditorProps) {
  const window =
    report?.midtermPeriodStart && report.midtermPeriodEnd
      ? ` · ${dayText(report.midtermPeriodStart)} – ${dayText(report.midtermPeriodEnd)}`
      : '';
  return (
    <ReportForm
      kind={MID_TERM_FORM}
      student={student}
      image={typeof student.image === 'string' && student.image ? student.image : null}
      subtitle={
        <>
          {termName}
          {window}
        </>
      }
      initial={() => midTermEditorStart(report)}
      saving={saving}
      onCancel={onCancel}
      onSave={onSave}
      renderEntry={(entry, onChange) => <SubjectEntry entry={entry} onChange={onChange} />}
    />
  );
}
