import { useId, useState } from 'react';
import { KitButton, KitField, KitInput, KitModal, KitSelect, KitTextArea, kitStyles } from '@/core/ui/compact/kit';
import {
  MAINTENANCE_ITEM_TYPES,
  MAINTENANCE_STATUSES,
  logDialogProblem,
  logDialogStart,
  type ItemEntry,
  type ItemType,
  type LogDialogValues,
  type MaintenanceLog,
} from '../utils/maintenanceRules';
import { ErrorNotice } from '@/core/ui/kit/ScreenStates';

export interface MaintenanceLogDialogProps {
  /** The log being edited; none for a new one. */
  log: MaintenanceLog | null;
  options: Record<ItemType, ItemEntry[]>;
  saving: boolean;
  onClose: () => void;
  /** Saves what the dialog holds; the page closes the dialog once the save went through. */
  onSave: (values: LogDialogValues, start: LogDialogValues) => void;
}

/** Logs a new maintenance issue, or edits one. */
export function MaintenanceLogDialog({ log, options, saving, onClose, onSave }: MaintenanceLogDialogProps) {
  const [start] = useState(() => logDialogStart(log, new Date()));
  const [values, setValues] = useState(start);
  const [problem, setProblem] = useState('');
  const title = log ? 'Edit maintenance log' : 'Log a maintenance issue';
  const set = <K extends keyof LogDialogValues>(field: K, value: LogDialogValues[K]) =>
    setValues((current) => ({ ...current, [field]: value }));

  const choices = options[values.type] ?? [];
  const missing = values.itemId && !choices.some((choice) => choice.id === values.itemId);
  const itemOptions = [
    ...(missing ? [[values.itemId, 'Removed item'] as const] : []),
    ...choices.map((choice) => [choice.id, choice.name] as const),
  ];

  const submit = () => {
    const found = logDialogProblem(values);
    setProblem(found ?? '');
    if (!found) onSave(values, start);
  };

  const formId = useId();
  const close = () => !saving && onClose();
  return (
    <KitModal
      title={title}
      outsideCloses
      onClose={close}
      footer={
        <>
          <KitButton kind="ghost" disabled={saving} onClick={onClose}>
            Cancel
          </KitButton>
          <button
            type="submit"
            form={formId}
            className={`${kitStyles.btn} ${kitStyles['btn-primary']}`}
            disabled={saving}
          >
            {saving ? 'Saving…' : log ? 'Save changes' : 'Log issue'}
          </button>
        </>
      }
    >
      <form
        id={formId}
        className={kitStyles.modalForm}
        onSubmit={(event) => {
          event.preventDefault();
          if (!saving) submit();
        }}
      >
        <KitField label="Type *">
          <KitSelect
            value={values.type}
            onChange={(event) =>
              setValues((current) => ({ ...current, type: event.target.value as ItemType, itemId: '' }))
            }
            options={MAINTENANCE_ITEM_TYPES}
          />
        </KitField>
        <KitField label="Item *">
          <KitSelect
            value={values.itemId}
            onChange={(event) => set('itemId', event.target.value)}
            placeholder={choices.length === 0 ? 'None added yet' : 'Choose…'}
            options={itemOptions}
          />
        </KitField>
        <KitField label="Issue *">
          <KitInput
            value={values.issue}
            onChange={(event) => set('issue', event.target.value)}
            placeholder="What is wrong?"
            autoFocus
          />
        </KitField>
        <KitField label="Status">
          <KitSelect
            value={values.status}
            onChange={(event) => set('status', event.target.value as LogDialogValues['status'])}
            options={MAINTENANCE_STATUSES}
          />
        </KitField>
        <KitField label="Date reported">
          <KitInput type="date" value={values.date} onChange={(event) => set('date', event.target.value)} />
        </KitField>
        <KitField label="Resolution note">
          <KitTextArea
            value={values.note}
            onChange={(event) => set('note', event.target.value)}
            placeholder="What was done to fix it"
          />
        </KitField>
        {!log && values.status !== 'RESOLVED' && (
          <p className={kitStyles.hint}>
            An open issue on a facility or equipment unit marks it as under maintenance. Set it back to available on its
            own page once it is fixed.
          </p>
        )}
        {problem && <ErrorNotice>{problem}</ErrorNotice>}
      </form>
    </KitModal>
  );
}
