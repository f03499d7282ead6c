import { useState } from 'react';
import { useApolloClient } from '@apollo/client';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { titleCase } from '@/core/format/textCase';
import { humanizeEnum } from '@/core/ui/compact/kitHelpers';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';
import { UPDATE_WEEKLY_REPORT } from '../api/weeklyReports';
import { stripTypenames } from '../utils/reportPreferences';
import { CONDUCT_LEVELS, PERFORMANCE_LEVELS, type WeeklyReport } from '../utils/weeklyReport';
import {
  editorProblem,
  editorSave,
  editorSubjectName,
  editorValues,
  type EditorEntry,
  type EditorValues,
} from '../utils/weeklyReportAdmin';
import { Overlay } from './AdminWeeklyReportParts';
import styles from './AdminWeeklyReports.module.css';

/** A value list's options, humanised. */
function LevelOptions({ levels }: { levels: readonly string[] }) {
  return levels.map((level) => (
    <option key={level} value={level}>
      {humanizeEnum(level)}
    </option>
  ));
}

/** The administrator's correction of a report's subjects, strengths, areas, comment and behaviour, online or offline. */
export function WeeklyReportEditModal({
  report,
  onClose,
  onSaved,
}: {
  report: WeeklyReport;
  onClose: () => void;
  onSaved: () => void;
}) {
  const client = useApolloClient();
  const { save } = useOfflineSave({ store: 'weekly_reports', reload: onSaved });
  const [values, setValues] = useState<EditorValues>(() => editorValues(report));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState('');
  const set = (patch: Partial<EditorValues>) => setValues((v) => ({ ...v, ...patch }));
  const setEntry = (index: number, patch: Partial<EditorEntry>) =>
    setValues((v) => ({ ...v, entries: v.entries.map((e, i) => (i === index ? { ...e, ...patch } : e)) }));
  const student = (report.student && typeof report.student === 'object' ? report.student : {}) as Record<
    string,
    unknown
  >;
  const entries = report.academicProgress ?? [];

  const onSave = async () => {
    setError('');
    const problem = editorProblem(report, values);
    if (problem) {
      setError(problem);
      return;
    }
    const { input, localRecord } = editorSave(report, values);
    setSaving(true);
    try {
      const saved = await save({
        mutate: () => client.mutate({ mutation: UPDATE_WEEKLY_REPORT, variables: { input } }),
        pickRecord: (data) => (data?.updateWeeklyReport ? stripTypenames(data.updateWeeklyReport) : null),
        localRecord,
        successMessage: 'Weekly report saved',
      });
      if (saved) onClose();
    } finally {
      setSaving(false);
    }
  };

  return (
    <Overlay label="Edit report" onClose={onClose} locked={saving}>
      <div className={styles.dialogHead}>
        <h2 className={styles.dialogTitle}>
          Edit report · {titleCase(`${String(student.firstName ?? '')} ${String(student.lastName ?? '')}`)}
        </h2>
        <button type="button" className={styles.iconButton} onClick={onClose} aria-label="Close">
          ✕
        </button>
      </div>
      <section className={styles.drawerSection} aria-label="Academic progress">
        <h3>Academic progress</h3>
        {entries.length === 0 && <p className={styles.muted}>This report has no subjects.</p>}
        {entries.map((entry, i) => (
          <fieldset key={String(entry.id ?? i)} className={styles.subjectCard}>
            <legend>{editorSubjectName(entry)}</legend>
            <label className={styles.field}>
              <span>Grade (%)</span>
              <input
                type="number"
                min={0}
                max={100}
                value={values.entries[i]?.averageGrade ?? ''}
                onChange={(event) => setEntry(i, { averageGrade: event.target.value })}
              />
            </label>
            <label className={styles.field}>
              <span>Performance</span>
              <select
                value={values.entries[i]?.performance ?? ''}
                onChange={(event) => setEntry(i, { performance: event.target.value })}
              >
                <option value="">—</option>
                <LevelOptions levels={PERFORMANCE_LEVELS} />
              </select>
            </label>
            <label className={styles.field}>
              <span>Comment</span>
              <textarea
                rows={2}
                maxLength={1000}
                value={values.entries[i]?.manualComment ?? ''}
                onChange={(event) => setEntry(i, { manualComment: event.target.value })}
              />
            </label>
          </fieldset>
        ))}
      </section>
      <section className={styles.drawerSection} aria-label="Overall">
        <h3>Overall</h3>
        <label className={styles.field}>
          <span>Strengths (one per line)</span>
          <textarea rows={3} value={values.strengths} onChange={(event) => set({ strengths: event.target.value })} />
        </label>
        <label className={styles.field}>
          <span>Areas for improvement (one per line)</span>
          <textarea
            rows={3}
            value={values.areasForImprovement}
            onChange={(event) => set({ areasForImprovement: event.target.value })}
          />
        </label>
        <div className={styles.field}>
          <span>Teacher&apos;s comment</span>
          <RichTextEditor
            state={values.teacherComments}
            onChange={(html: string) => set({ teacherComments: html })}
            label="Teacher's comment"
          />
        </div>
      </section>
      <section className={styles.drawerSection} aria-label="Behaviour">
        <h3>Behaviour</h3>
        <label className={styles.field}>
          <span>Conduct</span>
          <select value={values.conduct} onChange={(event) => set({ conduct: event.target.value })}>
            <LevelOptions levels={CONDUCT_LEVELS} />
          </select>
        </label>
        <label className={styles.field}>
          <span>Behaviour points</span>
          <input
            type="number"
            value={values.behavioralPoints}
            onChange={(event) => set({ behavioralPoints: event.target.value })}
          />
        </label>
        <label className={styles.field}>
          <span>Behaviour notes</span>
          <textarea rows={3} value={values.notes} onChange={(event) => set({ notes: event.target.value })} />
        </label>
      </section>
      {error && (
        <p className={styles.error} role="alert">
          {error}
        </p>
      )}
      <div className={styles.dialogFoot}>
        <button type="button" className={styles.ghostButton} onClick={onClose} disabled={saving}>
          Cancel
        </button>
        <button type="button" className={styles.primaryButton} onClick={() => void onSave()} disabled={saving}>
          {saving ? 'Saving…' : 'Save'}
        </button>
      </div>
    </Overlay>
  );
}
