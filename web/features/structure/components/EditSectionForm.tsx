import { useState } from 'react';
import { MAX_SECTION_LENGTH, sectionBadge, sectionTeacherId, type SectionRecord } from '../utils/classList';
import styles from './Classes.module.css';

export interface TeacherOption {
  id: string;
  name: string;
  /** The other section this teacher leads now ("JSS1 A"), if any. */
  leads: string | null;
}

export interface EditSectionFormProps {
  section: SectionRecord;
  candidates: readonly TeacherOption[];
  busy: boolean;
  isOnline: boolean;
  onSave: (entry: string, teacherId: string | null) => void;
  onCancel: () => void;
}

/** A section's name and class teacher, edited in place of its card. */
export function EditSectionForm({ section, candidates, busy, isOnline, onSave, onCancel }: EditSectionFormProps) {
  const [entry, setEntry] = useState(String(section.section ?? ''));
  const [teacher, setTeacher] = useState(sectionTeacherId(section) ?? '');
  const blocked = !entry.trim() || !isOnline || busy;
  return (
    <form
      className={styles.form}
      aria-label={`Edit section ${section.section ?? ''}`}
      onSubmit={(event) => {
        event.preventDefault();
        if (!blocked) onSave(entry, teacher || null);
      }}
    >
      <span className={styles.badge}>{sectionBadge(entry)}</span>
      <input
        className={styles.input}
        aria-label="Section"
        maxLength={MAX_SECTION_LENGTH}
        value={entry}
        autoFocus
        onChange={(event) => setEntry(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Escape') onCancel();
        }}
      />
      <label className={styles.field}>
        Class teacher
        <select className={styles.input} value={teacher} onChange={(event) => setTeacher(event.target.value)}>
          <option value="">No class teacher</option>
          {candidates.map((option) => (
            <option key={option.id} value={option.id}>
              {option.leads ? `${option.name} (now ${option.leads})` : option.name}
            </option>
          ))}
        </select>
      </label>
      <button type="submit" className={styles.button} disabled={blocked}>
        {busy ? 'Saving…' : 'Save'}
      </button>
      <button type="button" className={styles.ghost} onClick={onCancel}>
        Cancel
      </button>
    </form>
  );
}
