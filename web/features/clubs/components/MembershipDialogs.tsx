import { useState } from 'react';
import { KitModal } from '@/core/ui/compact/kit';
import type { NamedPerson } from '../types';
import { ACTIVITY_TYPES, PAYMENT_METHODS, personName } from '../utils/clubs';
import { styles } from './clubsStyles';

export interface AddMemberDialogProps {
  candidates: (search: string) => NamedPerson[];
  busy: boolean;
  onAdd: (student: NamedPerson) => void;
  onClose: () => void;
}

/** Picks a student to add to the club directly. */
export function AddMemberDialog({ candidates, busy, onAdd, onClose }: AddMemberDialogProps) {
  const [search, setSearch] = useState('');
  const matches = candidates(search);
  return (
    <KitModal title="Add Member" onClose={onClose}>
      <input
        className={styles.input}
        placeholder="Search students…"
        aria-label="Search students…"
        value={search}
        onChange={(event) => setSearch(event.target.value)}
      />
      {matches.length === 0 ? (
        <p className={styles.muted}>No matches.</p>
      ) : (
        <ul className={styles.assignments} aria-label="Students">
          {matches.map((student) => (
            <li key={student.id}>
              <button type="button" className={styles.secondary} disabled={busy} onClick={() => onAdd(student)}>
                {personName(student)}
                {busy ? ' Adding…' : ''}
              </button>
            </li>
          ))}
        </ul>
      )}
    </KitModal>
  );
}

export interface DuesDialogProps {
  mode: 'pay' | 'waive';
  memberName: string;
  defaultAmount: number | null;
  busy: boolean;
  onSave: (values: { amountPaid?: number; method?: string; notes: string | null }) => void;
  onClose: () => void;
}

/** Records a payment toward, or waives, a member's dues of the current term. */
export function DuesDialog({ mode, memberName, defaultAmount, busy, onSave, onClose }: DuesDialogProps) {
  const [amount, setAmount] = useState(defaultAmount == null ? '' : String(defaultAmount));
  const [method, setMethod] = useState('CASH');
  const [notes, setNotes] = useState('');
  const paying = mode === 'pay';
  const value = Number(amount);
  const canSave = paying ? amount.trim() !== '' && Number.isFinite(value) && value > 0 : true;
  const trimmedNotes = notes.trim() || null;
  return (
    <KitModal
      title={`${paying ? 'Record Dues Payment' : 'Waive Dues'} — ${memberName}`}
      onClose={onClose}
      onSave={() => onSave(paying ? { amountPaid: value, method, notes: trimmedNotes } : { notes: trimmedNotes })}
      saving={busy}
      saveLabel={paying ? 'Record Payment' : 'Waive Dues'}
      canSave={canSave}
    >
      {paying && (
        <>
          <label className={styles.field}>
            Amount paid *
            <input
              className={styles.input}
              type="number"
              min={0}
              value={amount}
              onChange={(event) => setAmount(event.target.value)}
            />
          </label>
          <label className={styles.field}>
            Method
            <select className={styles.input} value={method} onChange={(event) => setMethod(event.target.value)}>
              {PAYMENT_METHODS.map(([key, label]) => (
                <option key={key} value={key}>
                  {label}
                </option>
              ))}
            </select>
          </label>
        </>
      )}
      <label className={styles.field}>
        Notes
        <textarea className={styles.input} value={notes} onChange={(event) => setNotes(event.target.value)} />
      </label>
    </KitModal>
  );
}

export interface ActivityValues {
  title: string;
  description: string;
  date: string;
  type: string;
}

export interface ActivityDialogProps {
  busy: boolean;
  onSave: (values: ActivityValues) => void;
  onClose: () => void;
}

/** Logs a club activity: a one-day event on the school calendar. */
export function ActivityDialog({ busy, onSave, onClose }: ActivityDialogProps) {
  const [values, setValues] = useState<ActivityValues>({ title: '', description: '', date: '', type: 'MEETING' });
  const set = (key: keyof ActivityValues, value: string) => setValues((current) => ({ ...current, [key]: value }));
  const canSave = !!values.title.trim() && !!values.description.trim() && !!values.date;
  return (
    <KitModal
      title="Log Activity"
      onClose={onClose}
      onSave={() => onSave({ ...values, title: values.title.trim(), description: values.description.trim() })}
      saving={busy}
      saveLabel="Log Activity"
      canSave={canSave}
    >
      <label className={styles.field}>
        Title *
        <input
          className={styles.input}
          placeholder="e.g. Weekly Meeting"
          value={values.title}
          onChange={(event) => set('title', event.target.value)}
        />
      </label>
      <label className={styles.field}>
        Description *
        <textarea
          className={styles.input}
          value={values.description}
          onChange={(event) => set('description', event.target.value)}
        />
      </label>
      <label className={styles.field}>
        Date *
        <input
          className={styles.input}
          type="date"
          value={values.date}
          onChange={(event) => set('date', event.target.value)}
        />
      </label>
      <label className={styles.field}>
        Type
        <select className={styles.input} value={values.type} onChange={(event) => set('type', event.target.value)}>
          {ACTIVITY_TYPES.map(([key, label]) => (
            <option key={key} value={key}>
              {label}
            </option>
          ))}
        </select>
      </label>
    </KitModal>
  );
}
