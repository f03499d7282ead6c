import { KitDialog, kitStyles } from '@/core/ui/compact/kit';
import { useMemo, useState, type FormEvent, type ReactNode } from 'react';
import { Upload } from '@/core/ui/images/Upload';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { notify, setNotification } from '@/core/ui/notices/notificationSlice';
import { SessionTermFilter, useSessionTermOptions } from '@/features/structure';
import type { SchoolEvent } from '../types';
import { eventFormProblem, eventFormValues, type EventFormValues } from '../utils/eventInput';
import {
  EVENT_AUDIENCES,
  EVENT_CATEGORIES,
  EVENT_IMPORTANCE,
  EVENT_TYPES,
  FORM_CATEGORIES,
} from '../utils/eventLabels';
import styles from './Events.module.css';

export interface EventFormProps {
  /** The event to edit, {startDate, endDate} to prefill a new one, or null. */
  initial: Partial<SchoolEvent> | null;
  onClose: () => void;
  onSave: (values: EventFormValues) => Promise<unknown>;
  isSaving: boolean;
  /** The store's dispatch, for the form's toasts. */
  dispatch: (action: unknown) => unknown;
}

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className={styles.field}>
      <span className={styles.fieldLabel}>{label}</span>
      {children}
    </label>
  );
}

/** The event form, in a modal over the list or the calendar. */
export function EventForm({ initial, onClose, onSave, isSaving, dispatch }: EventFormProps) {
  const editing = Boolean(initial?.id);
  const isOnline = useOnlineStatus();
  const options = useSessionTermOptions();
  const [values, setValues] = useState<EventFormValues>(() => eventFormValues(initial));
  const [sessionId, setSessionId] = useState('');
  const set = <K extends keyof EventFormValues>(key: K, value: EventFormValues[K]) =>
    setValues((current) => ({ ...current, [key]: value }));

  // A pulled category the form does not offer (an exam's ASSESSMENT) stays choosable for this event.
  const categories = useMemo(
    () =>
      FORM_CATEGORIES.includes(values.category as never) ? [...FORM_CATEGORIES] : [...FORM_CATEGORIES, values.category],
    // Only the category the event came with is added, never one picked here.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [],
  );
  const shownSession = sessionId || options.sessionOfTerm(values.termId)?.id || options.currentSessionId;

  const changeStart = (startDate: string) =>
    setValues((current) => ({
      ...current,
      startDate,
      endDate: !current.endDate || current.endDate < startDate ? startDate : current.endDate,
    }));

  const toggleAudience = (key: string) =>
    set(
      'audience',
      values.audience.includes(key) ? values.audience.filter((a) => a !== key) : [...values.audience, key],
    );

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const problem = eventFormProblem(values);
    if (problem) {
      dispatch(setNotification(notify('error', problem)));
      return;
    }
    void onSave(values);
  };

  return (
    <KitDialog
      className={styles.modal}
      backdropClassName={styles.backdrop}
      label={editing ? 'Edit Event' : 'New Event'}
      onClose={onClose}
      outsideCloses
    >
      <form className={kitStyles.dialogForm} onSubmit={submit} noValidate>
        <div className={styles.modalHead}>
          <h2>{editing ? 'Edit Event' : 'New Event'}</h2>
          <button type="button" className={styles.iconButton} title="Close" aria-label="Close" onClick={onClose}>
            ×
          </button>
        </div>
        <div className={styles.formGrid}>
          <Field label="Title *">
            <input value={values.title} placeholder="Event title" onChange={(e) => set('title', e.target.value)} />
          </Field>
          <Field label="Description">
            <textarea
              rows={3}
              value={values.description}
              placeholder="What is this event about?"
              onChange={(e) => set('description', e.target.value)}
            />
          </Field>
          <Field label="Category *">
            <select value={values.category} onChange={(e) => set('category', e.target.value)}>
              {categories.map((key) => (
                <option key={key} value={key}>
                  {EVENT_CATEGORIES[key]?.label ?? key}
                </option>
              ))}
            </select>
          </Field>
          <Field label="Type *">
            <select value={values.type} onChange={(e) => set('type', e.target.value)}>
              {Object.entries(EVENT_TYPES).map(([key, { label }]) => (
                <option key={key} value={key}>
                  {label}
                </option>
              ))}
            </select>
          </Field>
          <Field label="Start Date *">
            <input type="date" value={values.startDate} onChange={(e) => changeStart(e.target.value)} />
          </Field>
          <Field label="End Date *">
            <input
              type="date"
              value={values.endDate}
              min={values.startDate || undefined}
              onChange={(e) => set('endDate', e.target.value)}
            />
          </Field>
          <Field label="Start Time">
            <input type="time" value={values.startTime} onChange={(e) => set('startTime', e.target.value)} />
          </Field>
          <Field label="End Time">
            <input type="time" value={values.endTime} onChange={(e) => set('endTime', e.target.value)} />
          </Field>
          <Field label="Importance">
            <select value={values.importance} onChange={(e) => set('importance', e.target.value)}>
              {Object.entries(EVENT_IMPORTANCE).map(([key, { label }]) => (
                <option key={key} value={key}>
                  {label}
                </option>
              ))}
            </select>
          </Field>
          <Field label="Location">
            <input
              value={values.location}
              placeholder="Room, building, or online"
              onChange={(e) => set('location', e.target.value)}
            />
          </Field>
          <Field label="Color">
            <span className={styles.colorRow}>
              <input type="color" value={values.color} onChange={(e) => set('color', e.target.value)} />
              <code>{values.color}</code>
            </span>
          </Field>
        </div>
        <div className={styles.fieldLabel}>Image (optional, needs a connection to upload)</div>
        <Upload
          image={values.image || null}
          folder="events"
          allowUrl
          isOnline={isOnline}
          addHandler={(image) => set('image', image)}
          cancelHandler={() => set('image', '')}
        />
        {options.sessions.length > 0 && (
          <div className={styles.formGrid}>
            <SessionTermFilter
              data={options}
              sessionId={shownSession}
              termId={values.termId}
              allowAll
              onChange={(choice) => {
                setSessionId(choice.sessionId);
                set('termId', choice.termId);
              }}
              wrap={(label, select) => <Field label={label === 'Term' ? 'Term (optional)' : label}>{select}</Field>}
            />
          </div>
        )}
        <label className={styles.switchRow}>
          <input type="checkbox" checked={values.isRecurring} onChange={(e) => set('isRecurring', e.target.checked)} />
          Recurring event
        </label>
        <div className={styles.fieldLabel}>Audience</div>
        <div className={styles.pills} role="group" aria-label="Audience">
          {Object.entries(EVENT_AUDIENCES).map(([key, label]) => (
            <button
              key={key}
              type="button"
              aria-pressed={values.audience.includes(key)}
              className={`${styles.pill} ${values.audience.includes(key) ? styles.pillOn : ''}`}
              onClick={() => toggleAudience(key)}
            >
              {label}
            </button>
          ))}
        </div>
        <div className={styles.modalFoot}>
          <button type="button" className={styles.ghost} onClick={onClose} disabled={isSaving}>
            Cancel
          </button>
          <button type="submit" className={styles.primary} disabled={isSaving}>
            {isSaving ? 'Saving…' : editing ? 'Save Changes' : 'Create Event'}
          </button>
        </div>
      </form>
    </KitDialog>
  );
}
