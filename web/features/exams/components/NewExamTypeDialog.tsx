import { KitDialog } from '@/core/ui/compact/kit';
import { useState } from 'react';
import { DEFAULT_EXAM_TYPE_SETTINGS } from '../utils/examSettings';
import { isTypeNameTaken, scheduleKind, TYPE_NAME_TAKEN_TEXT, type NewExamType } from '../utils/examTypeRules';
import styles from './Exam.module.css';

interface NewExamTypeDialogProps {
  onClose: () => void;
  onCreate: (draft: NewExamType) => void;
  isCreating: boolean;
  existingTypes: ReadonlyArray<{ type?: unknown }>;
}

const PARTIAL_TEXT =
  'Provide an exam date, start time, and end time together — or leave all three blank to schedule later.';

export function NewExamTypeDialog({ onClose, onCreate, isCreating, existingTypes }: NewExamTypeDialogProps) {
  const [type, setType] = useState('');
  const [minutes, setMinutes] = useState('');
  const [examDate, setExamDate] = useState('');
  const [startTime, setStartTime] = useState('');
  const [endTime, setEndTime] = useState('');
  const taken = isTypeNameTaken(type, existingTypes);
  const partial = scheduleKind(examDate, startTime, endTime) === 'partial';

  const submit = () => {
    const typed = minutes.trim() === '' ? null : Number(minutes);
    onCreate({
      type: type.trim(),
      timeAllowed: typed,
      settings: DEFAULT_EXAM_TYPE_SETTINGS,
      examDate: examDate || null,
      startTime: startTime || null,
      endTime: endTime || null,
    });
  };

  return (
    <KitDialog className={styles.dialog} backdropClassName={styles.backdrop} label="New Exam Type" onClose={onClose}>
      <div className={styles.dialogHead}>
        <h2 className={styles.title}>New Exam Type</h2>
        <button type="button" aria-label="Close" onClick={onClose}>
          ×
        </button>
      </div>
      <label className={styles.field}>
        Type Name *
        <input
          value={type}
          placeholder="e.g. Paper 1, Science, Arts"
          aria-invalid={taken}
          onChange={(event) => setType(event.target.value)}
        />
        {taken && <span className={styles.hint}>{TYPE_NAME_TAKEN_TEXT}</span>}
      </label>
      <label className={styles.field}>
        Time Allowed (min)
        <input
          type="number"
          min={1}
          value={minutes}
          placeholder="e.g. 90"
          onChange={(event) => setMinutes(event.target.value)}
        />
      </label>
      <label className={styles.field}>
        Exam Date (optional)
        <input type="date" value={examDate} onChange={(event) => setExamDate(event.target.value)} />
      </label>
      <label className={styles.field}>
        Start Time
        <input type="time" value={startTime} onChange={(event) => setStartTime(event.target.value)} />
      </label>
      <label className={styles.field}>
        End Time
        <input
          type="time"
          value={endTime}
          aria-invalid={partial && !endTime}
          onChange={(event) => setEndTime(event.target.value)}
        />
      </label>
      {partial && (
        <p className={styles.hint} role="alert">
          {PARTIAL_TEXT}
        </p>
      )}
      <div className={styles.dialogActions}>
        <button type="button" onClick={onClose}>
          Cancel
        </button>
        <button type="button" disabled={isCreating || !type.trim() || taken || partial} onClick={submit}>
          {isCreating ? 'Creating…' : 'Create Type'}
        </button>
      </div>
    </KitDialog>
  );
}
