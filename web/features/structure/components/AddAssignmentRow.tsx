import { Icon } from '@mdi/react';
import { mdiClose } from '@mdi/js';
import type { EducationCategory } from '../utils/educationSystem';
import { ClassSelector } from './ClassSelector';
import styles from './Subjects.module.css';

export interface AddAssignmentRowProps {
  /** The select's first option and name: "Select a teacher…" or "Select a subject…". */
  placeholder: string;
  options: ReadonlyArray<{ id: string; name: string }>;
  value: string;
  onChange: (id: string) => void;
  levels: readonly string[];
  categories: readonly EducationCategory[];
  classes: readonly number[];
  onClasses: (classes: number[]) => void;
  busy: boolean;
  onAdd: () => void;
  onClose: () => void;
}

/** A new assignment: who (or what) is assigned, to which class levels. */
export function AddAssignmentRow({
  placeholder,
  options,
  value,
  onChange,
  levels,
  categories,
  classes,
  onClasses,
  busy,
  onAdd,
  onClose,
}: AddAssignmentRowProps) {
  return (
    <div className={styles.addRow}>
      <select
        className={styles.input}
        aria-label={placeholder}
        value={value}
        onChange={(event) => onChange(event.target.value)}
      >
        <option value="">{placeholder}</option>
        {options.map((option) => (
          <option key={option.id} value={option.id}>
            {option.name}
          </option>
        ))}
      </select>
      <ClassSelector classes={levels} categories={categories} selected={classes} onChange={onClasses} />
      <div className={styles.row}>
        <button type="button" className={styles.button} disabled={busy || !value} onClick={onAdd}>
          Add
        </button>
        <button type="button" className={styles.ghost} title="Close" aria-label="Close" onClick={onClose}>
          <Icon path={mdiClose} size={0.7} aria-hidden="true" />
        </button>
      </div>
    </div>
  );
}
