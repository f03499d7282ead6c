import { useState } from 'react';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { titleCase } from '@/core/format/textCase';
import { Button } from '@/core/ui/kit/Button';
import { Input } from '@/core/ui/kit/Input';
import { updateStudent } from '../api/studentMutations';
import { useStudentFormLists } from '../hooks/useStudentFormLists';
import {
  ADDRESS_RULES,
  EMPTY_CONVERSION,
  NO_SECTION,
  NO_SUBJECT,
  conversionComplete,
  conversionInput,
  type AddressField,
  type ConversionValues,
} from '../utils/candidateConversion';
import { SubjectPicker } from './SubjectPicker';
import styles from './StudentProfile.module.css';

export interface ConvertCandidateFormProps {
  student: { id: string; firstName?: unknown; lastName?: unknown };
  onClose: () => void;
  onConverted: () => void;
}

const ADDRESS_LABELS: ReadonlyArray<[AddressField, string]> = [
  ['street', 'Street'],
  ['city', 'City'],
  ['state', 'State'],
];

/** Gives an exam-only candidate a section, subjects and a home address; works offline too. */
export function ConvertCandidateForm({ student, onClose, onConverted }: ConvertCandidateFormProps) {
  // Offline-first like the other student saves: the dialog shows what this computer holds and
  // asks the server for nothing but the save itself.
  const lists = useStudentFormLists({ fetchWhenEmpty: false });
  const { save } = useOfflineSave({ store: 'students' });
  const [values, setValues] = useState<ConversionValues>(EMPTY_CONVERSION);
  const [tried, setTried] = useState(false);
  const [picking, setPicking] = useState(false);
  const [saving, setSaving] = useState(false);
  const chosenClass = lists.classes.find((c) => c.id === values.classId);
  const subjectNames = lists.subjects.filter((s) => values.subjects.includes(s.id)).map((s) => titleCase(s.name ?? ''));
  const set = (change: Partial<ConversionValues>) => setValues((v) => ({ ...v, ...change }));

  const convert = async () => {
    setTried(true);
    if (!conversionComplete(values)) return;
    const input = conversionInput(values, student.id);
    setSaving(true);
    const saved = await save<{ updateStudent?: Record<string, unknown> | null }>({
      mutate: () => updateStudent(input),
      pickRecord: () => input,
      localRecord: input,
      successMessage: 'Student converted — now fully enrolled',
    });
    setSaving(false);
    if (saved !== false) onConverted();
  };

  if (picking) {
    return (
      <SubjectPicker
        subjects={lists.subjects}
        chosen={values.subjects}
        setChosen={(subjects) => set({ subjects })}
        onClose={() => setPicking(false)}
      />
    );
  }

  return (
    <form
      className={styles.form}
      aria-label="Convert to Enrolled Student"
      onSubmit={(event) => {
        event.preventDefault();
        void convert();
      }}
    >
      <h2>Convert to Enrolled Student</h2>
      <p>{`Assign ${titleCase(String(student.firstName ?? ''))} ${titleCase(
        String(student.lastName ?? ''),
      )} a class and subjects to enroll them as a full student.`}</p>
      <h3>Academic info</h3>
      <div className={styles.row}>
        <label>
          <span>Class</span>
          <select value={values.classId} onChange={(e) => set({ classId: e.target.value, sectionId: '' })}>
            <option value="">Select</option>
            {lists.classes.map((c) => (
              <option key={c.id} value={c.id}>
                {titleCase(c.name)}
              </option>
            ))}
          </select>
        </label>
        <label>
          <span>Section</span>
          <select value={values.sectionId} onChange={(e) => set({ sectionId: e.target.value })}>
            <option value="">Select</option>
            {(chosenClass?.sections ?? []).map((s) => (
              <option key={s.id} value={s.id}>{`Section ${s.section}`}</option>
            ))}
          </select>
        </label>
      </div>
      {tried && !values.sectionId && <p className={styles.note}>{NO_SECTION}</p>}
      <div>
        <strong>Selected subjects</strong>
        <p className={styles.muted}>{subjectNames.join(', ') || 'None'}</p>
        <Button onClick={() => setPicking(true)}>{values.subjects.length ? 'Edit subjects' : 'Add subjects'}</Button>
      </div>
      {tried && values.subjects.length === 0 && <p className={styles.note}>{NO_SUBJECT}</p>}
      <h3>Contact info</h3>
      {ADDRESS_LABELS.map(([field, label]) => (
        <Input
          key={field}
          value={values[field]}
          setValue={(value) => set({ [field]: String(value) })}
          type="text"
          min={ADDRESS_RULES[field].min}
          len={100}
          useValue
          placeholderIfValid={label}
          placeholderIfInvalid={ADDRESS_RULES[field].invalid}
          IsTouched={tried}
        />
      ))}
      <div className={styles.buttons}>
        <Button disabled={saving} onClick={onClose}>
          Cancel
        </Button>
        <Button type="submit" disabled={saving}>
          {saving ? 'Converting…' : 'Convert student'}
        </Button>
      </div>
    </form>
  );
}
