import { useMutation } from '@apollo/client';
import { useState } from 'react';
import { KitButton, KitField, KitTextArea } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { SET_MOVEMENT_REASON } from '../api/movements';
import {
  MOVEMENT_REASON_MAX,
  REASON_FORM_HINTS,
  movementErrorText,
  reasonFormState,
  reasonSaveVariables,
} from '../utils/movements';
import type { Rec } from './movementListParts';

/** The form that gives or changes the reason of one movement. */
export function MovementReasonForm({ entry, onDone }: { entry: Rec; onDone: (saved: boolean) => void }) {
  const notify = useNotify();
  const state = reasonFormState(entry.approvalRequest);
  const [reason, setReason] = useState(String(entry.excuseReason ?? ''));
  const [ask, setAsk] = useState(false);
  const [saving, setSaving] = useState(false);
  const [save] = useMutation(SET_MOVEMENT_REASON, { errorPolicy: 'all' });

  const submit = async () => {
    setSaving(true);
    const variables = reasonSaveVariables(String(entry.id), reason, ask, state);
    try {
      const result = await save({ variables });
      if (result.errors?.length) {
        notify('error', movementErrorText(result, "Couldn't save the reason."));
        return;
      }
      notify(
        'success',
        variables.requestApproval ? 'Reason saved and sent to the admin for approval.' : 'Reason saved.',
      );
      onDone(true);
    } catch (error) {
      notify('error', movementErrorText(error, "Couldn't save the reason."));
    } finally {
      setSaving(false);
    }
  };

  return (
    <div>
      <KitField label="Reason">
        <KitTextArea
          rows={3}
          maxLength={MOVEMENT_REASON_MAX}
          required
          placeholder="e.g. Went to the bank for the school, back by 12:30"
          value={reason}
          onChange={(e) => setReason(e.target.value)}
        />
      </KitField>
      {state === 'ask' ? (
        <label>
          <input type="checkbox" checked={ask} onChange={(e) => setAsk(e.target.checked)} /> Ask the admin to approve it
        </label>
      ) : (
        <p>{REASON_FORM_HINTS[state]}</p>
      )}
      <KitButton kind="ghost" onClick={() => onDone(false)}>
        Cancel
      </KitButton>
      <KitButton disabled={saving || !reason.trim()} onClick={submit}>
        {saving ? 'Saving…' : ask && state === 'ask' ? 'Save and ask' : 'Save'}
      </KitButton>
    </div>
  );
}
