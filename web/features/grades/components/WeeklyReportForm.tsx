import type { ReportFormValues } from '../hooks/useWeeklyReports';
import { HOMEWORK_QUALITY_LEVELS, listOf, type WeeklyReport } from '../utils/weeklyReport';
import { HomeworkFields, ManualCommentField, PerformanceSelect, ReportForm, type ReportFormKind } from './ReportForm';
import { FormField as Field } from './ReportFormParts';
import styles from './WeeklyReports.module.css';

type Rec = Record<string, unknown>;

export interface WeeklyReportFormProps {
  student: Rec;
  report: WeeklyReport | null;
  weekLabel: string;
  saving: boolean;
  onCancel: () => void;
  onSave: (values: ReportFormValues) => void;
}

/** A whole number from 0 typed in a field; an emptied field is 0. */
const whole = (text: string) => Math.max(0, Math.floor(Number(text) || 0));

const WEEKLY_FORM: ReportFormKind = {
  label: 'Weekly report of',
  noSubjects: 'No subjects recorded. Auto-generate to populate from grades.',
  attendanceFields: [
    ['Days Present', 'daysPresent'],
    ['Days Absent', 'daysAbsent'],
    ['Days Excused', 'daysExcused'],
    ['Tardiness', 'tardiness'],
    ['Total School Days', 'totalSchoolDays'],
  ],
  count: whole,
  points: (text) => Math.min(100, whole(text)),
  behaviourTitle: 'Behaviour & Performance',
  notesPlaceholder: 'Additional behavioral observations…',
  commentsPlaceholder: "Overall comments for this student's week…",
};

/** The form's starting values: the report's, with the empty forms where it has none. */
export function initialFormValues(report: WeeklyReport | null): ReportFormValues {
  const notes = (report?.behavioralNotes ?? {}) as Rec;
  const attendance = (notes.attendance ?? {}) as Rec;
  return {
    status: report?.status ?? 'DRAFT',
    teacherComments: report?.teacherComments ?? '',
    strengths: [...listOf<string>(report?.strengths)],
    areasForImprovement: [...listOf<string>(report?.areasForImprovement)],
    academicProgress: listOf<Rec>(report?.academicProgress).map((entry) => ({ ...entry })),
    behavioralNotes: {
      conduct: notes.conduct ?? 'SATISFACTORY',
      notes: notes.notes ?? '',
      behavioralPoints: notes.behavioralPoints ?? 100,
      attendance: {
        daysPresent: attendance.daysPresent ?? 0,
        daysAbsent: attendance.daysAbsent ?? 0,
        daysExcused: attendance.daysExcused ?? 0,
        tardiness: attendance.tardiness ?? 0,
        totalSchoolDays: attendance.totalSchoolDays ?? 5,
      },
    },
  };
}

/** One subject's entry of the week: the band, the average grade, homework and the teacher's own comment. */
function WeeklySubjectEntry({ entry, onChange }: { entry: Rec; onChange: (patch: Rec) => void }) {
  const homework = (entry.homework ?? {}) as Rec;
  const subject = String(entry.subjectName ?? (entry.subject as Rec | null)?.name ?? '');
  return (
    <div className={styles.entry} aria-label={subject}>
      <strong>{subject}</strong>
      <PerformanceSelect value={entry.performance} blank="" onChange={(performance) => onChange({ performance })} />
      <Field label="Avg Grade (%)">
        <input
          type="number"
          min={0}
          max={100}
          value={entry.averageGrade === null || entry.averageGrade === undefined ? '' : String(entry.averageGrade)}
          onChange={(e) =>
            onChange({
              averageGrade: e.target.value === '' ? null : Math.max(0, Math.min(100, Number(e.target.value))),
            })
          }
        />
      </Field>
      <HomeworkFields
        homework={homework}
        qualities={HOMEWORK_QUALITY_LEVELS}
        blank=""
        count={whole}
        onChange={(patch) => onChange({ homework: { ...homework, ...patch } })}
      />
      <ManualCommentField entry={entry} onChange={(manualComment) => onChange({ manualComment })} />
    </div>
  );
}

/** One student's report of the week as a form; the values stay while a save is tried and fails. */
export function WeeklyReportForm({ student, report, weekLabel, saving, onCancel, onSave }: WeeklyReportFormProps) {
  return (
    <ReportForm
      kind={WEEKLY_FORM}
      student={student}
      subtitle={weekLabel}
      initial={() => initialFormValues(report)}
      saving={saving}
      onCancel={onCancel}
      onSave={onSave}
      renderEntry={(entry, onChange) => <WeeklySubjectEntry entry={entry} onChange={onChange} />}
    />
  );
}
