import { useState } from 'react';
import { errorText } from '@/core/data/errors';
import { KitButton, KitField, KitInput, KitModal, KitTextArea } from '@/core/ui/compact/kit';
import { ErrorNotice } from '@/core/ui/kit/ScreenStates';

/** One control of a quick-create form, keyed by the form field it edits. */
export type QuickField<F> =
  | {
      key: keyof F & string;
      label: string;
      kind?: 'text' | 'number' | 'area';
      placeholder?: string;
      /** The refusal shown under the field; while there is one, nothing is created. */
      check?: (value: string) => string | undefined;
    }
  | { key: keyof F & string; label: string; kind: 'check' };

/**
 * The quick way to add an asset: a small form whose record is written straight into the local
 * store as a queued change, even online, for the next push to send. A failed create is said inside
 * the dialog, which stays open with what was typed, so the person can mend it and try again.
 */
export function QuickCreateDialog<F extends { name: string }>({
  noun,
  empty,
  fields,
  logTag,
  create,
  onClose,
}: {
  /** What is made, capitalised as in the title ("New Equipment"). */
  noun: string;
  empty: F;
  fields: ReadonlyArray<QuickField<F>>;
  /** The screen the console line names when a create fails. */
  logTag: string;
  /** Writes the record; a throw is the failure shown. */
  create: (form: F) => Promise<void>;
  onClose: () => void;
}) {
  const [form, setForm] = useState<F>(empty);
  const [creating, setCreating] = useState(false);
  const [failure, setFailure] = useState('');
  const set = (key: keyof F, value: string | boolean) => setForm((f) => ({ ...f, [key]: value }));
  const refusals = fields.map((field) =>
    field.kind !== 'check' && field.check ? field.check(String(form[field.key])) : undefined,
  );

  const submit = async () => {
    setCreating(true);
    setFailure('');
    try {
      await create(form);
      onClose();
    } catch (error) {
      console.error(`[${logTag}] create failed:`, error);
      setFailure(`Failed to create ${noun.toLowerCase()}: ${errorText(error)}`);
    } finally {
      setCreating(false);
    }
  };

  return (
    <KitModal
      title={`New ${noun}`}
      dismissible
      onClose={() => !creating && onClose()}
      footer={
        <>
          <KitButton kind="ghost" disabled={creating} onClick={onClose}>
            Cancel
          </KitButton>
          <KitButton disabled={!form.name.trim() || creating || refusals.some(Boolean)} onClick={() => void submit()}>
            {creating ? 'Creating…' : `Create ${noun}`}
          </KitButton>
        </>
      }
    >
      {fields.map((field, index) => {
        const value = form[field.key];
        if (field.kind === 'check')
          return (
            <label key={field.key}>
              <input type="checkbox" checked={Boolean(value)} onChange={(e) => set(field.key, e.target.checked)} />{' '}
              {field.label}
            </label>
          );
        const common = {
          placeholder: field.placeholder,
          value: String(value),
          onChange: (e: { target: { value: string } }) => set(field.key, e.target.value),
        };
        return (
          <KitField key={field.key} label={field.label} hint={refusals[index]}>
            {field.kind === 'area' ? (
              <KitTextArea {...common} />
            ) : (
              <KitInput
                {...common}
                type={field.kind === 'number' ? 'number' : undefined}
                min={field.kind === 'number' ? 0 : undefined}
              />
            )}
          </KitField>
        );
      })}
      {failure && <ErrorNotice>{failure}</ErrorNotice>}
    </KitModal>
  );
}
