import { useState } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { KitField, KitInput, kitStyles } from '@/core/ui/compact/kit';
import { pickedStudentText, searchesStudents, studentResultText, type PickedStudent } from '../utils/studentPick';
import { EmptyState } from '@/core/ui/kit/ScreenStates';

// The store's full-text table covers these; the names serve the plain match where it is missing.
const SEARCHED_FIELDS = ['first_name', 'last_name', 'student_id'] as const;
const MAX_RESULTS = 10;

export interface StudentSearchPickerProps<T extends PickedStudent> {
  value: T | null;
  onChange: (student: T | null) => void;
  label?: string;
}

/**
 * A student of this computer's store, found by name or admission number; typing again drops the
 * choice. It works offline and shows the admission number, so two students of one name differ.
 */
export function StudentSearchPicker<T extends PickedStudent = PickedStudent>({
  value,
  onChange,
  label = 'Student',
}: StudentSearchPickerProps<T>) {
  const [text, setText] = useState('');
  const searching = !value && searchesStudents(text);
  const found = useLoadFromDB<T>({
    store: 'students',
    search: text.trim(),
    searchFields: SEARCHED_FIELDS,
    pageSize: MAX_RESULTS,
    enabled: searching,
  });
  return (
    <div>
      <KitField label={label}>
        <KitInput
          value={value ? pickedStudentText(value) : text}
          placeholder="Search by name or student ID…"
          onChange={(event) => {
            if (value) onChange(null);
            setText(event.target.value);
          }}
        />
      </KitField>
      {searching && (
        <div className={kitStyles.results} role="listbox" aria-label="Students found">
          {found.loading && found.items.length === 0 ? (
            <p className={kitStyles.hint}>Searching…</p>
          ) : found.items.length === 0 ? (
            <EmptyState>No matches.</EmptyState>
          ) : (
            found.items.slice(0, MAX_RESULTS).map((student) => (
              <button
                key={student.id}
                type="button"
                role="option"
                aria-selected={false}
                className={kitStyles.result}
                onClick={() => {
                  onChange(student);
                  setText('');
                }}
              >
                {studentResultText(student)}
              </button>
            ))
          )}
        </div>
      )}
    </div>
  );
}
