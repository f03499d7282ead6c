import { useState } from 'react';
import { titleCase } from '@/core/format/textCase';
import styles from './Exam.module.css';

export interface TeacherRef {
  id: string;
  firstName?: string | null;
  lastName?: string | null;
}

/** An invigilator as a paper stores it: the teacher's id, or the teacher the server expanded it to. */
export type Invigilator = string | TeacherRef;

export interface InvigilatorPickerProps {
  selected: readonly Invigilator[];
  onChange: (selected: Invigilator[]) => void;
  teachers: readonly TeacherRef[];
}

const idOf = (entry: Invigilator) => (typeof entry === 'string' ? entry : entry.id);
const fullName = (teacher: TeacherRef) => `${teacher.firstName ?? ''} ${teacher.lastName ?? ''}`.trim();

/** The teachers who watch over a paper: chips of those chosen, and a search that adds or removes one. */
export function InvigilatorPicker({ selected, onChange, teachers }: InvigilatorPickerProps) {
  const [search, setSearch] = useState('');
  const chosen = new Set(selected.map(idOf));
  const nameOf = (entry: Invigilator) => {
    const teacher = typeof entry === 'string' ? teachers.find((t) => t.id === entry) : entry;
    const name = teacher ? fullName(teacher) : '';
    return name ? titleCase(name) : `Teacher ${idOf(entry)}`;
  };
  const wanted = search.trim().toLowerCase();
  const matches = teachers.filter((t) => fullName(t).toLowerCase().includes(wanted));

  const toggle = (id: string) =>
    onChange(
      chosen.has(id)
        ? selected.filter((entry) => idOf(entry) !== id)
        : [...selected, teachers.find((t) => t.id === id) ?? id],
    );

  return (
    <div className={styles.picker}>
      {selected.length > 0 && (
        <ul className={styles.chips} aria-label="Invigilators">
          {selected.map((entry) => (
            <li key={idOf(entry)} className={styles.chip}>
              {nameOf(entry)}
              <button type="button" aria-label={`Remove ${nameOf(entry)}`} onClick={() => toggle(idOf(entry))}>
                ×
              </button>
            </li>
          ))}
        </ul>
      )}
      <input
        type="search"
        className={styles.search}
        placeholder="Search teachers…"
        aria-label="Search teachers"
        value={search}
        onChange={(e) => setSearch(e.target.value)}
      />
      {wanted && (
        <ul className={styles.dropdown} role="listbox" aria-label="Teachers" aria-multiselectable="true">
          {matches.length === 0 ? (
            <li className={styles.hint}>No teachers found</li>
          ) : (
            matches.map((teacher) => (
              <li
                key={teacher.id}
                role="option"
                aria-selected={chosen.has(teacher.id)}
                tabIndex={0}
                onClick={() => toggle(teacher.id)}
                onKeyDown={(e) => {
                  if (e.key === 'Enter' || e.key === ' ') {
                    e.preventDefault();
                    toggle(teacher.id);
                  }
                }}
              >
                {fullName(teacher) ? titleCase(fullName(teacher)) : `Teacher ${teacher.id}`}
                {chosen.has(teacher.id) && <span aria-hidden="true"> ✓</span>}
              </li>
            ))
          )}
        </ul>
      )}
    </div>
  );
}
