import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import { errorText } from '@/core/data/errors';
import { KitBadge, KitButton, kitStyles } from '@/core/ui/compact/kit';
import { SEND_STAFF_VERIFICATION_EMAIL, STAFF_EMAIL_STATUS } from '../api/teachers';
import { emailBlockView, sentLine, type StaffEmailStatus } from '../utils/staffEmailStatus';

/**
 * Whether a staff member has confirmed their account's e-mail address, with the button that has the
 * server send the link. Shows nothing while the state cannot be read (offline, say).
 */
export function StaffEmailConfirmation({ staffId }: { staffId: string | null | undefined }) {
  const client = useApolloClient();
  const status = useQuery<{ staffEmailStatus?: StaffEmailStatus | null }>(STAFF_EMAIL_STATUS, {
    variables: { staffId },
    skip: !staffId,
    fetchPolicy: 'network-only',
    errorPolicy: 'ignore',
  });
  const [sending, setSending] = useState(false);
  const [result, setResult] = useState<{ text: string; error: boolean } | null>(null);
  const view = emailBlockView(status.error ? null : status.data?.staffEmailStatus);
  if (view.kind === 'hidden') return null;

  const send = async () => {
    setResult(null);
    setSending(true);
    try {
      const answer = await client.mutate<{ sendStaffVerificationEmail?: StaffEmailStatus | null }>({
        mutation: SEND_STAFF_VERIFICATION_EMAIL,
        variables: { staffId },
        errorPolicy: 'all',
      });
      if (answer.errors?.length) throw answer.errors[0];
      setResult({ text: sentLine(answer.data?.sendStaffVerificationEmail), error: false });
      void status.refetch();
    } catch (error) {
      setResult({ text: errorText(error, "Couldn't send it."), error: true });
    } finally {
      setSending(false);
    }
  };

  if (view.kind === 'confirmed') {
    return (
      <div className={kitStyles.row} data-testid="staff-email-confirmation">
        <KitBadge tone="ok">{view.badge}</KitBadge>
        {view.since && <span className={kitStyles.hint}>{view.since}</span>}
      </div>
    );
  }
  return (
    <div data-testid="staff-email-confirmation">
      <div className={kitStyles.row}>
        <KitBadge tone="warn">{view.badge}</KitBadge>
        <span className={kitStyles.hint}>{view.note}</span>
      </div>
      <KitButton kind="ghost" onClick={() => void send()} disabled={sending}>
        {sending ? 'Sending…' : view.button}
      </KitButton>
      {result && (
        <p className={result.error ? kitStyles.error : kitStyles.hint} role={result.error ? 'alert' : 'status'}>
          {result.text}
        </p>
      )}
    </div>
  );
}
