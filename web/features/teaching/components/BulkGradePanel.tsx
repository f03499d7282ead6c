import { useState } from 'react';
import { KitButton, KitInput } from '@/core/ui/compact/kit';
import type { NewGradeEntry } from '../hooks/useAssignmentDetail';
import type { AssignmentGradeEntry, RosterStudent } from '../types';
import { SmallSpinner, StudentAvatar } from './AssignmentBadges';
import styles from './Assignments.module.css';

export interface BulkGradePanelProps {
  students: RosterStudent[];
  gradeMap: Map<string, AssignmentGradeEntry>;
  maxScore: number;
  saving: boolean;
  onBulkSave: (entries: NewGradeEntry[]) => void;
  allowEdit: boolean;
}

type Row = { score: string; feedback: string };

/** The whole roster's marks at once; the inputs start from the marks as they are when the tab opens. */
export function BulkGradePanel({ students, gradeMap, maxScore, saving, onBulkSave, allowEdit }: BulkGradePanelProps) {
  const startOf = (id: string): Row => {
    const entry = gradeMap.get(id);
    return { score: entry?.score == null ? '' : String(entry.score), feedback: entry?.feedback ?? '' };
  };
  const [rows, setRows] = useState<Record<string, Row>>(() =>
    Object.fromEntries(students.map((s) => [s.id, startOf(s.id)])),
  );
  // A student the roster brings after the tab opened starts from their mark too, not from blank.
  const rowOf = (id: string): Row => rows[id] ?? startOf(id);
  const set = (id: string, change: Partial<Row>) => setRows((r) => ({ ...r, [id]: { ...rowOf(id), ...change } }));

  const saveAll = () => {
    const entries = students.flatMap((s) => {
      const row = rowOf(s.id);
      if (row.score === '') return [];
      const feedback = row.feedback.trim();
      return [{ studentId: s.id, score: Number(row.score), maxScore, ...(feedback ? { feedback } : {}) }];
    });
    if (entries.length) onBulkSave(entries);
  };

  return (
    <section aria-label="Grade all students">
      <div className={styles.header}>
        <strong>Grade all students — {students.length} total</strong>
        {allowEdit && (
          <KitButton onClick={saveAll} disabled={saving}>
            {saving && <SmallSpinner />}
            {saving ? 'Saving all…' : 'Save all grades'}
          </KitButton>
        )}
      </div>
      <table className={styles.gradeTable}>
        <thead>
          <tr>
            <th>Student</th>
            <th>Score /{maxScore}</th>
            <th>Feedback</th>
          </tr>
        </thead>
        <tbody>
          {students.map((s) => {
            const name = `${s.firstName ?? ''} ${s.lastName ?? ''}`.trim();
            const row = rowOf(s.id);
            return (
              <tr key={s.id} className={gradeMap.has(s.id) ? styles.gradedRow : undefined}>
                <td>
                  <div className={styles.formRow}>
                    <StudentAvatar firstName={s.firstName} lastName={s.lastName} image={s.image} size={26} />
                    <span>
                      {name}
                      <br />
                      <span className={styles.muted}>{s.studentId}</span>
                    </span>
                  </div>
                </td>
                <td>
                  <KitInput
                    type="number"
                    min={0}
                    max={maxScore}
                    placeholder="—"
                    aria-label={`Score of ${name}`}
                    disabled={!allowEdit}
                    value={row.score}
                    onChange={(event) => set(s.id, { score: event.target.value })}
                  />
                </td>
                <td>
                  <KitInput
                    placeholder="Feedback"
                    aria-label={`Feedback for ${name}`}
                    disabled={!allowEdit}
                    value={row.feedback}
                    onChange={(event) => set(s.id, { feedback: event.target.value })}
                  />
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </section>
  );
}
