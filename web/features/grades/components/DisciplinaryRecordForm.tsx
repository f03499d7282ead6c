import { useEffect, useState, type ReactNode } from 'react';
import {
  DISCIPLINARY_CATEGORIES,
  DISCIPLINARY_LIMITS,
  DISCIPLINARY_SEVERITIES,
  DISCIPLINARY_STATUSES,
  type DisciplinaryCategory,
  type DisciplinarySeverity,
  type DisciplinaryStatus,
} from '@qen/contract';
import { titleCase } from '@/core/format/textCase';
import { KitButton, KitDialog, KitField, KitInput, KitSelect, kitStyles, KitTextArea } from '@/core/ui/compact/kit';
import { pickedStudentText, StudentSearchPicker } from '@/features/people';
import { SessionTermFilter, useSessionTermOptions, type SessionTermOptions } from '@/features/structure';
import {
  canSubmitRecord,
  recordValues,
  utcDay,
  witnessList,
  type DisciplinaryRecord,
  type RecordFormState,
  type RecordStudent,
  type RecordValues,
} from '../utils/discipline';
import { Tick } from './DisciplineParts';
import styles from './Discipline.module.css';

/** The three value lists of a record: field, label and values in their order. */
const LIST_FIELDS = [
  ['category', 'Category', DISCIPLINARY_CATEGORIES],
  ['severity', 'Severity', DISCIPLINARY_SEVERITIES],
  ['status', 'Status', DISCIPLINARY_STATUSES],
] as const;

/** The longer texts of a record: field, label and rows. */
const TEXT_FIELDS = [
  ['description', 'Description', 3],
  ['actionTaken', 'Action taken', 2],
  ['resolution', 'Resolution', 2],
] as const;

const titled = (values: readonly string[]) => values.map((value) => [value, titleCase(value)] as const);

export interface DisciplinaryRecordFormProps {
  record: DisciplinaryRecord | null;
  sessionTerms?: SessionTermOptions;
  onClose: () => void;
  onSave: (values: RecordValues) => void;
  saving: boolean;
  lockedStudent?: RecordStudent | null;
  defaultTermId?: string;
  extraFields?: ((form: { severity: DisciplinarySeverity }) => ReactNode) | null;
  submitLabel?: string;
}

/** The record form in its modal box: a new record, or the changes of one. */
export function DisciplinaryRecordForm({ sessionTerms, ...props }: DisciplinaryRecordFormProps) {
  return sessionTerms ? <Form {...props} sessionTerms={sessionTerms} /> : <OwnTerms {...props} />;
}

function OwnTerms(props: Omit<DisciplinaryRecordFormProps, 'sessionTerms'>) {
  return <Form {...props} sessionTerms={useSessionTermOptions()} />;
}

function initialState(
  record: DisciplinaryRecord | null,
  locked: RecordStudent | null,
  termId: string,
): RecordFormState {
  return {
    student: record?.student ?? locked,
    termId: record?.term?.id ?? termId,
    date: utcDay(record?.date),
    title: record?.title ?? '',
    category: (record?.category as DisciplinaryCategory) ?? 'CONDUCT',
    severity: (record?.severity as DisciplinarySeverity) ?? 'MINOR',
    status: (record?.status as DisciplinaryStatus) ?? 'OPEN',
    description: record?.description ?? '',
    actionTaken: record?.actionTaken ?? '',
    resolution: record?.resolution ?? '',
    witnesses: witnessList(record?.witnesses).join(', '),
    parentNotified: Boolean(record?.parentNotified),
  };
}

function Form({
  record,
  sessionTerms,
  onClose,
  onSave,
  saving,
  lockedStudent = null,
  defaultTermId = '',
  extraFields = null,
  submitLabel = 'Create record',
}: Omit<DisciplinaryRecordFormProps, 'sessionTerms'> & { sessionTerms: SessionTermOptions }) {
  const [form, setForm] = useState(() => initialState(record, lockedStudent, defaultTermId));
  const [sessionId, setSessionId] = useState('');
  const set = <K extends keyof RecordFormState>(key: K, value: RecordFormState[K]) =>
    setForm((current) => ({ ...current, [key]: value }));

  // The session follows the starting term, else the current one, once the sessions are here.
  useEffect(() => {
    if (sessionId) return;
    const start = sessionTerms.sessionOfTerm(form.termId)?.id ?? sessionTerms.currentSessionId;
    if (start) setSessionId(start);
  }, [sessionTerms, sessionId, form.termId]);

  const title = record ? 'Edit disciplinary record' : 'New disciplinary record';
  const fixed = record?.student ?? lockedStudent;
  const submit = saving ? 'Saving…' : record ? 'Save changes' : submitLabel;
  return (
    <KitDialog className={`${kitStyles.modal} ${styles.modal}`} label={title} onClose={onClose} outsideCloses>
      <button type="button" className={styles.close} aria-label="Close" onClick={onClose}>
        ×
      </button>
      <h2 className={kitStyles.modalTitle}>{title}</h2>
      <div className={kitStyles.modalBody}>
        {fixed ? (
          <KitField label="Student">
            <KitInput value={pickedStudentText(fixed)} disabled readOnly />
          </KitField>
        ) : (
          <StudentSearchPicker label="Student *" value={form.student} onChange={(student) => set('student', student)} />
        )}
        <div className={styles.pair}>
          <SessionTermFilter
            data={sessionTerms}
            required
            sessionId={sessionId}
            termId={form.termId}
            selectClassName={kitStyles.input}
            onChange={(choice) => {
              setSessionId(choice.sessionId);
              set('termId', choice.termId);
            }}
            wrap={(label, select) => (
              <div className={kitStyles.field}>
                <span className={kitStyles.fieldLabel}>{label}</span>
                {select}
              </div>
            )}
          />
        </div>
        <KitField label="Date *">
          <KitInput type="date" value={form.date} onChange={(event) => set('date', event.target.value)} />
        </KitField>
        <KitField label="Title *">
          <KitInput
            value={form.title}
            maxLength={DISCIPLINARY_LIMITS.title}
            placeholder="Short summary of the incident"
            onChange={(event) => set('title', event.target.value)}
          />
        </KitField>
        {LIST_FIELDS.map(([field, label, values]) => (
          <KitField key={field} label={label}>
            <KitSelect
              value={form[field]}
              options={titled(values)}
              onChange={(event) => setForm((current) => ({ ...current, [field]: event.target.value }))}
            />
          </KitField>
        ))}
        {TEXT_FIELDS.map(([field, label, rows]) => (
          <KitField key={field} label={label}>
            <KitTextArea
              rows={rows}
              value={form[field]}
              maxLength={DISCIPLINARY_LIMITS[field]}
              onChange={(event) => set(field, event.target.value)}
            />
          </KitField>
        ))}
        <KitField label="Witnesses (comma-separated)">
          <KitInput value={form.witnesses} onChange={(event) => set('witnesses', event.target.value)} />
        </KitField>
        <Tick checked={form.parentNotified} onChange={(on) => set('parentNotified', on)}>
          Parent has been notified
        </Tick>
        {extraFields?.({ severity: form.severity })}
      </div>
      <div className={kitStyles.modalFoot}>
        <KitButton kind="ghost" onClick={onClose}>
          Cancel
        </KitButton>
        <KitButton disabled={!canSubmitRecord(form, saving)} onClick={() => onSave(recordValues(form, record?.id))}>
          {submit}
        </KitButton>
      </div>
    </KitDialog>
  );
}
