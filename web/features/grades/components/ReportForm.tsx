import { Fragment, useState, type ReactNode } from 'react';
import { formatPersonName } from '@/core/format/personName';
import { Avatar } from '@/core/ui/lists/Avatar';
import { CONDUCT_LEVELS, PERFORMANCE_LEVELS, type ReportFormValues } from '../utils/weeklyReport';
import { FormField, FormSection, ReportFormFooter } from './ReportFormParts';
import { TagListField } from './TagListField';
import styles from './WeeklyReports.module.css';

type Rec = Record<string, unknown>;

/** What every class report form edits: the weekly form's values, and recommendations where the kind has them. */
export type ReportFormValuesBase = ReportFormValues & { recommendations?: string[] };

/** The lists of short texts, each shown where the kind's values have it. */
const TAG_LISTS = [
  ['Strengths', 'strengths', 'Add a strength…'],
  ['Areas for Improvement', 'areasForImprovement', 'Add an area…'],
  ['Recommendations', 'recommendations', 'Add a recommendation…'],
] as const;

/** One kind of class report as its form differs: its words, its attendance counts and how numbers are read. */
export interface ReportFormKind {
  /** The form's name before the student's: "Weekly report of". */
  label: string;
  noSubjects: ReactNode;
  attendanceFields: ReadonlyArray<readonly [label: string, key: string]>;
  /** A count typed in a field. */
  count: (text: string) => number;
  /** The behavioural points typed in their field (at most 100). */
  points: (text: string) => number;
  behaviourTitle: string;
  notesPlaceholder: string;
  commentsPlaceholder: string;
  /** Areas for improvement shown as warnings. */
  warnAreas?: boolean;
}

export interface ReportFormProps<V extends ReportFormValuesBase> {
  kind: ReportFormKind;
  student: Rec;
  /** The student's photo, where the kind shows it. */
  image?: string | null;
  subtitle: ReactNode;
  initial: () => V;
  saving: boolean;
  onCancel: () => void;
  onSave: (values: V) => void;
  /** One subject's entry of the academic progress. */
  renderEntry: (entry: Rec, onChange: (patch: Rec) => void) => ReactNode;
}

/** A student's class report as a form; its values stay while a save is tried and fails. */
export function ReportForm<V extends ReportFormValuesBase>(props: ReportFormProps<V>) {
  const { kind, student, saving, onCancel, onSave } = props;
  const [values, setValues] = useState<V>(props.initial);
  const notes = values.behavioralNotes;
  const attendance = (notes.attendance ?? {}) as Rec;
  const set = (patch: Partial<V>) => setValues((v) => ({ ...v, ...patch }));
  const setNotes = (patch: Rec) => set({ behavioralNotes: { ...notes, ...patch } } as Partial<V>);
  const setEntry = (index: number, patch: Rec) =>
    set({
      academicProgress: values.academicProgress.map((e, i) => (i === index ? { ...e, ...patch } : e)),
    } as Partial<V>);
  const name = formatPersonName(student);

  return (
    <form
      className={styles.form}
      aria-label={`${kind.label} ${name}`}
      // The fields keep their own bounds as they are typed; a stored average with decimals must not block the save.
      noValidate
      onSubmit={(e) => {
        e.preventDefault();
        onSave(values);
      }}
    >
      <header className={styles.formHead}>
        <Avatar
          firstName={String(student.firstName ?? '')}
          lastName={String(student.lastName ?? '')}
          {...(props.image === undefined ? {} : { image: props.image })}
        />
        <div>
          <div className={styles.name}>{name}</div>
          <div className={styles.muted}>{props.subtitle}</div>
        </div>
        <button type="button" onClick={onCancel} disabled={saving}>
          ← Back to reports
        </button>
      </header>

      <FormSection title="Academic Progress">
        {values.academicProgress.length === 0 ? (
          <p className={styles.muted}>{kind.noSubjects}</p>
        ) : (
          values.academicProgress.map((entry, i) => (
            <Fragment key={String(entry.id ?? i)}>{props.renderEntry(entry, (patch) => setEntry(i, patch))}</Fragment>
          ))
        )}
      </FormSection>

      <FormSection title="Attendance">
        <div className={styles.fieldRow}>
          {kind.attendanceFields.map(([label, key]) => (
            <FormField key={key} label={label}>
              <input
                type="number"
                min={0}
                value={String(attendance[key] ?? 0)}
                onChange={(e) => setNotes({ attendance: { ...attendance, [key]: kind.count(e.target.value) } })}
              />
            </FormField>
          ))}
        </div>
      </FormSection>

      <FormSection title={kind.behaviourTitle}>
        <div className={styles.fieldRow}>
          <FormField label="Conduct">
            <select
              value={String(notes.conduct ?? 'SATISFACTORY')}
              onChange={(e) => setNotes({ conduct: e.target.value })}
            >
              {CONDUCT_LEVELS.map((level) => (
                <option key={level}>{level}</option>
              ))}
            </select>
          </FormField>
          <FormField label="Behavioral Points">
            <input
              type="number"
              min={0}
              max={100}
              value={String(notes.behavioralPoints ?? 100)}
              onChange={(e) => setNotes({ behavioralPoints: kind.points(e.target.value) })}
            />
          </FormField>
        </div>
        <FormField label="Behavioral Notes">
          <textarea
            rows={3}
            maxLength={2000}
            placeholder={kind.notesPlaceholder}
            value={String(notes.notes ?? '')}
            onChange={(e) => setNotes({ notes: e.target.value })}
          />
        </FormField>
      </FormSection>

      {TAG_LISTS.map(([title, key, placeholder]) => {
        const items = values[key];
        return (
          items && (
            <FormSection key={key} title={title}>
              <TagListField
                warn={key === 'areasForImprovement' && kind.warnAreas}
                items={items}
                placeholder={placeholder}
                onChange={(list) => set({ [key]: list } as Partial<V>)}
              />
            </FormSection>
          )
        );
      })}

      <FormSection title="Teacher Comments">
        <textarea
          rows={4}
          maxLength={2000}
          aria-label="Teacher Comments"
          placeholder={kind.commentsPlaceholder}
          value={values.teacherComments}
          onChange={(e) => set({ teacherComments: e.target.value } as Partial<V>)}
        />
        <div className={styles.muted}>{values.teacherComments.length}/2000</div>
      </FormSection>

      <ReportFormFooter
        status={values.status}
        saving={saving}
        onStatus={(status) => set({ status } as Partial<V>)}
        onCancel={onCancel}
      />
    </form>
  );
}

/** A subject's performance band; `blank` is what "Performance…" stores. */
export function PerformanceSelect({
  value,
  blank,
  onChange,
}: {
  value: unknown;
  blank: '' | null;
  onChange: (performance: string | null) => void;
}) {
  return (
    <select aria-label="Performance" value={String(value ?? '')} onChange={(e) => onChange(e.target.value || blank)}>
      <option value="">Performance…</option>
      {PERFORMANCE_LEVELS.map((level) => (
        <option key={level}>{level}</option>
      ))}
    </select>
  );
}

/** A subject's homework counts and quality; `blank` is what "—" stores. */
export function HomeworkFields({
  homework,
  qualities,
  blank,
  count,
  onChange,
}: {
  homework: Rec;
  qualities: readonly string[];
  blank: '' | null;
  count: (text: string) => number;
  onChange: (patch: Rec) => void;
}) {
  return (
    <>
      {(
        [
          ['HW Assigned', 'totalAssigned'],
          ['HW Submitted', 'totalSubmitted'],
        ] as const
      ).map(([label, key]) => (
        <FormField key={key} label={label}>
          <input
            type="number"
            min={0}
            value={String(homework[key] ?? 0)}
            onChange={(e) => onChange({ [key]: count(e.target.value) })}
          />
        </FormField>
      ))}
      <FormField label="HW Quality">
        <select value={String(homework.quality ?? '')} onChange={(e) => onChange({ quality: e.target.value || blank })}>
          <option value="">—</option>
          {qualities.map((level) => (
            <option key={level}>{level}</option>
          ))}
        </select>
      </FormField>
    </>
  );
}

/** The teacher's own comment on a subject, over the generated one shown as placeholder. */
export function ManualCommentField({ entry, onChange }: { entry: Rec; onChange: (comment: string) => void }) {
  return (
    <FormField label="Teacher Comment (optional override)">
      <textarea
        rows={2}
        maxLength={1000}
        placeholder={String(entry.autoGeneratedComment || 'Enter comment…')}
        value={String(entry.manualComment ?? '')}
        onChange={(e) => onChange(e.target.value)}
      />
    </FormField>
  );
}
