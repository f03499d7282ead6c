import { useState } from 'react';
import { formatPersonName } from '@/core/format/personName';
import { Avatar } from '@/core/ui/lists/Avatar';
import type { ReportFormValues } from '../hooks/useWeeklyReports';
import {
  CONDUCT_LEVELS,
  HOMEWORK_QUALITY_LEVELS,
  listOf,
  PERFORMANCE_LEVELS,
  type WeeklyReport,
} from '../utils/weeklyReport';
import { FormField as Field, FormSection as Section, ReportFormFooter } from './ReportFormParts';
import { TagListField as TagList } from './TagListField';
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

/** One student's report of the week as a form; the values stay while a save is tried and fails. */
export function WeeklyReportForm({ student, report, weekLabel, saving, onCancel, onSave }: WeeklyReportFormProps) {
  const [values, setValues] = useState<ReportFormValues>(() => initialFormValues(report));
  const notes = values.behavioralNotes;
  const attendance = (notes.attendance ?? {}) as Rec;
  const set = (patch: Partial<ReportFormValues>) => setValues((v) => ({ ...v, ...patch }));
  const setNotes = (patch: Rec) => set({ behavioralNotes: { ...notes, ...patch } });
  const setEntry = (index: number, patch: Rec) =>
    set({ academicProgress: values.academicProgress.map((e, i) => (i === index ? { ...e, ...patch } : e)) });
  const setHomework = (index: number, patch: Rec) =>
    setEntry(index, { homework: { ...((values.academicProgress[index].homework as Rec | null) ?? {}), ...patch } });
  const name = formatPersonName(student);

  return (
    <form
      className={styles.form}
      aria-label={`Weekly report of ${name}`}
      // The fields keep their own bounds as they are typed; a stored average with decimals must not block the save.
      noValidate
      onSubmit={(e) => {
        e.preventDefault();
        onSave(values);
      }}
    >
      <header className={styles.formHead}>
        <Avatar firstName={String(student.firstName ?? '')} lastName={String(student.lastName ?? '')} />
        <div>
          <div className={styles.name}>{name}</div>
          <div className={styles.muted}>{weekLabel}</div>
        </div>
        <button type="button" onClick={onCancel} disabled={saving}>
          ← Back to reports
        </button>
      </header>

      <Section title="Academic Progress">
        {values.academicProgress.length === 0 ? (
          <p className={styles.muted}>No subjects recorded. Auto-generate to populate from grades.</p>
        ) : (
          values.academicProgress.map((entry, i) => {
            const homework = (entry.homework ?? {}) as Rec;
            const subject = String(entry.subjectName ?? (entry.subject as Rec | null)?.name ?? '');
            return (
              <div key={String(entry.id ?? i)} className={styles.entry} aria-label={subject}>
                <strong>{subject}</strong>
                <select
                  aria-label="Performance"
                  value={String(entry.performance ?? '')}
                  onChange={(e) => setEntry(i, { performance: e.target.value })}
                >
                  <option value="">Performance…</option>
                  {PERFORMANCE_LEVELS.map((level) => (
                    <option key={level}>{level}</option>
                  ))}
                </select>
                <Field label="Avg Grade (%)">
                  <input
                    type="number"
                    min={0}
                    max={100}
                    value={
                      entry.averageGrade === null || entry.averageGrade === undefined ? '' : String(entry.averageGrade)
                    }
                    onChange={(e) =>
                      setEntry(i, {
                        averageGrade: e.target.value === '' ? null : Math.max(0, Math.min(100, Number(e.target.value))),
                      })
                    }
                  />
                </Field>
                <Field label="HW Assigned">
                  <input
                    type="number"
                    min={0}
                    value={String(homework.totalAssigned ?? 0)}
                    onChange={(e) => setHomework(i, { totalAssigned: whole(e.target.value) })}
                  />
                </Field>
                <Field label="HW Submitted">
                  <input
                    type="number"
                    min={0}
                    value={String(homework.totalSubmitted ?? 0)}
                    onChange={(e) => setHomework(i, { totalSubmitted: whole(e.target.value) })}
                  />
                </Field>
                <Field label="HW Quality">
                  <select
                    value={String(homework.quality ?? '')}
                    onChange={(e) => setHomework(i, { quality: e.target.value })}
                  >
                    <option value="">—</option>
                    {HOMEWORK_QUALITY_LEVELS.map((level) => (
                      <option key={level}>{level}</option>
                    ))}
                  </select>
                </Field>
                <Field label="Teacher Comment (optional override)">
                  <textarea
                    rows={2}
                    maxLength={1000}
                    placeholder={String(entry.autoGeneratedComment || 'Enter comment…')}
                    value={String(entry.manualComment ?? '')}
                    onChange={(e) => setEntry(i, { manualComment: e.target.value })}
                  />
                </Field>
              </div>
            );
          })
        )}
      </Section>

      <Section title="Attendance">
        <div className={styles.fieldRow}>
          {(
            [
              ['Days Present', 'daysPresent'],
              ['Days Absent', 'daysAbsent'],
              ['Days Excused', 'daysExcused'],
              ['Tardiness', 'tardiness'],
              ['Total School Days', 'totalSchoolDays'],
            ] as const
          ).map(([label, key]) => (
            <Field key={key} label={label}>
              <input
                type="number"
                min={0}
                value={String(attendance[key] ?? 0)}
                onChange={(e) => setNotes({ attendance: { ...attendance, [key]: whole(e.target.value) } })}
              />
            </Field>
          ))}
        </div>
      </Section>

      <Section title="Behaviour & Performance">
        <div className={styles.fieldRow}>
          <Field label="Conduct">
            <select
              value={String(notes.conduct ?? 'SATISFACTORY')}
              onChange={(e) => setNotes({ conduct: e.target.value })}
            >
              {CONDUCT_LEVELS.map((level) => (
                <option key={level}>{level}</option>
              ))}
            </select>
          </Field>
          <Field label="Behavioral Points">
            <input
              type="number"
              min={0}
              max={100}
              value={String(notes.behavioralPoints ?? 100)}
              onChange={(e) => setNotes({ behavioralPoints: Math.min(100, whole(e.target.value)) })}
            />
          </Field>
        </div>
        <Field label="Behavioral Notes">
          <textarea
            rows={3}
            maxLength={2000}
            placeholder="Additional behavioral observations…"
            value={String(notes.notes ?? '')}
            onChange={(e) => setNotes({ notes: e.target.value })}
          />
        </Field>
      </Section>

      <Section title="Strengths">
        <TagList items={values.strengths} placeholder="Add a strength…" onChange={(strengths) => set({ strengths })} />
      </Section>
      <Section title="Areas for Improvement">
        <TagList
          items={values.areasForImprovement}
          placeholder="Add an area…"
          onChange={(areasForImprovement) => set({ areasForImprovement })}
        />
      </Section>

      <Section title="Teacher Comments">
        <textarea
          rows={4}
          maxLength={2000}
          aria-label="Teacher Comments"
          placeholder="Overall comments for this student's week…"
          value={values.teacherComments}
          onChange={(e) => set({ teacherComments: e.target.value })}
        />
        <div className={styles.muted}>{values.teacherComments.length}/2000</div>
      </Section>

      <ReportFormFooter
        status={values.status}
        saving={saving}
        onStatus={(status) => set({ status })}
        onCancel={onCancel}
      />
    </form>
  );
}
