import { useMutation } from '@apollo/client';
import { useState } from 'react';
import { KitButton, KitField, KitInput, KitTextArea } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { REQUEST_MOVEMENT_PERMISSION } from '../api/movements';
import {
  MOVEMENT_REASON_MAX,
  askToLeaveInput,
  askToLeaveProblem,
  canSendAskToLeave,
  movementErrorText,
} from '../utils/movements';

/** The form that asks for leave to go out during the day. */
export function AskToLeaveForm({ onDone }: { onDone: (sent: boolean) => void }) {
  const notify = useNotify();
  const [form, setForm] = useState({ leaveAt: '', returnBy: '', reason: '' });
  const [sending, setSending] = useState(false);
  const [send] = useMutation(REQUEST_MOVEMENT_PERMISSION, { errorPolicy: 'all' });
  const problem = askToLeaveProblem(form.leaveAt, form.returnBy);

  const submit = async () => {
    setSending(true);
    try {
      const result = await send({ variables: { input: askToLeaveInput(form) } });
      if (result.errors?.length) {
        notify('error', movementErrorText(result, "Couldn't send the request."));
        return;
      }
      notify('success', "Request sent. You'll be notified when the admin answers.");
      onDone(true);
    } catch (error) {
      notify('error', movementErrorText(error, "Couldn't send the request."));
    } finally {
      setSending(false);
    }
  };

  return (
    <div role="group" aria-label="Ask to leave the school">
      <h2>Ask to leave the school</h2>
      <p>The admin approves or declines it. An exit your phone records in this time is linked to it.</p>
      <KitField label="Leaving at">
        <KitInput
          type="datetime-local"
          required
          value={form.leaveAt}
          onChange={(e) => setForm({ ...form, leaveAt: e.target.value })}
        />
      </KitField>
      <KitField label="Back by (optional)">
        <KitInput
          type="datetime-local"
          value={form.returnBy}
          onChange={(e) => setForm({ ...form, returnBy: e.target.value })}
        />
      </KitField>
      <KitField label="Reason">
        <KitTextArea
          rows={3}
          maxLength={MOVEMENT_REASON_MAX}
          required
          placeholder="e.g. Hospital appointment"
          value={form.reason}
          onChange={(e) => setForm({ ...form, reason: e.target.value })}
        />
      </KitField>
      {problem && <p role="alert">{problem}</p>}
      <KitButton kind="ghost" onClick={() => onDone(false)}>
        Cancel
      </KitButton>
      <KitButton disabled={!canSendAskToLeave(form, sending)} onClick={submit}>
        {sending ? 'Sending…' : 'Send request'}
      </KitButton>
    </div>
  );
}
