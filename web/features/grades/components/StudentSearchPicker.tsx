import { useState } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { KitField, KitInput, kitStyles } from '@/core/ui/compact/kit';
import { pickedStudentText, searchesStudents, type RecordStudent } from '../utils/discipline';

const STUDENT_SEARCH_FIELDS = ['firstName', 'lastName', 'studentId'] as const;
const MAX_RESULTS = 10;

export interface StudentSearchPickerProps {
  value: RecordStudent | null;
  onChange: (student: RecordStudent | null) => void;
}

/** A student of the local store found by name or admission number; typing drops the choice. */
export function StudentSearchPicker({ value, onChange }: StudentSearchPickerProps) {
  const [text, setText] = useState('');
  const searching = !value && searchesStudents(text);
  const found = useLoadFromDB<RecordStudent>({
    store: 'students',
    search: text.trim(),
    searchFields: STUDENT_SEARCH_FIELDS,
    pageSize: MAX_RESULTS,
    enabled: searching,
  });
  return (
    <div>
      <KitField label="Student *">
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
            <p className={kitStyles.empty}>No matches.</p>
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
                {`${student.firstName ?? ''} ${student.lastName ?? ''} — ${student.studentId ?? ''}`}
              </button>
            ))
          )}
        </div>
      )}
    </div>
  );
}
