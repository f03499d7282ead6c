import { useState } from 'react';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { KitField, KitInput, kitStyles } from '@/core/ui/compact/kit';
import type { PickedStudent } from '../types';
import { pickedStudentText } from '../utils/financeScreen';

const SEARCHED_FIELDS = ['firstName', 'lastName', 'studentId'] as const;
const RESULTS = 10;

export interface FinanceStudentPickerProps {
  value: PickedStudent | null;
  onChange: (student: PickedStudent | null) => void;
}

/** The "Student" field of the finance windows: a student of this computer's store, by name or ID. */
export function FinanceStudentPicker({ value, onChange }: FinanceStudentPickerProps) {
  const [typed, setTyped] = useState('');
  const query = typed.trim();
  const searching = !value && query.length >= 2;
  const found = useLoadFromDB<PickedStudent>({
    store: 'students',
    search: query,
    searchFields: SEARCHED_FIELDS,
    pageSize: RESULTS,
    enabled: searching,
    live: false,
  });
  return (
    <div>
      <KitField label="Student">
        <KitInput
          value={value ? pickedStudentText(value) : typed}
          placeholder="Search by name or student ID…"
          onChange={(event) => {
            if (value) onChange(null);
            setTyped(event.target.value);
          }}
        />
      </KitField>
      {searching && (
        <div className={kitStyles.results} role="listbox" aria-label="Students found">
          {found.loading ? (
            <p className={kitStyles.hint}>Searching…</p>
          ) : found.items.length === 0 ? (
            <p className={kitStyles.empty}>No matches.</p>
          ) : (
            found.items.slice(0, RESULTS).map((student) => (
              <button
                key={student.id}
                type="button"
                role="option"
                aria-selected={false}
                className={kitStyles.result}
                onClick={() => {
                  onChange(student);
                  setTyped('');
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
