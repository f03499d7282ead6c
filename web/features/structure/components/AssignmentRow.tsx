import { Icon } from '@mdi/react';
import { mdiClose, mdiPencil } from '@mdi/js';
import { useState } from 'react';
import type { EducationCategory } from '../utils/educationSystem';
import { classesText } from '../utils/subjects';
import { ClassSelector } from './ClassSelector';
import styles from './Subjects.module.css';

export interface AssignmentRowProps {
  /** The teacher's name on the subject page, the subject's on the teacher's page. */
  title: string;
  classes: readonly number[];
  levels: readonly string[];
  categories: readonly EducationCategory[];
  busy: boolean;
  onSaveClasses: (classes: number[]) => Promise<unknown>;
  onRemove: () => void;
}

/** One assignment: who or what, its classes, and in-place editing of the classes. */
export function AssignmentRow({
  title,
  classes,
  levels,
  categories,
  busy,
  onSaveClasses,
  onRemove,
}: AssignmentRowProps) {
  const [editing, setEditing] = useState<number[] | null>(null);
  return (
    <li className={styles.assignment} data-testid="assignment-row">
      <div className={styles.assignmentMain}>
        <strong>{title}</strong>
        {editing ? (
          <div className={styles.classEditor}>
            <ClassSelector classes={levels} categories={categories} selected={editing} onChange={setEditing} />
            <div className={styles.row}>
              <button
                type="button"
                className={styles.button}
                disabled={busy}
                onClick={() => {
                  void onSaveClasses(editing).then((saved) => saved && setEditing(null));
                }}
              >
                Save
              </button>
              <button type="button" className={styles.ghost} onClick={() => setEditing(null)}>
                Cancel
              </button>
            </div>
          </div>
        ) : (
          <span className={styles.muted}>Classes: {classesText(classes, levels)}</span>
        )}
      </div>
      {!editing && (
        <div className={styles.rowActions}>
          <button
            type="button"
            title="Edit classes"
            aria-label="Edit classes"
            disabled={busy}
            onClick={() => setEditing([...classes])}
          >
            <Icon path={mdiPencil} size={0.7} aria-hidden="true" />
          </button>
          <button type="button" title="Remove" aria-label="Remove" disabled={busy} onClick={onRemove}>
            <Icon path={mdiClose} size={0.7} aria-hidden="true" />
          </button>
        </div>
      )}
    </li>
  );
}
