import { useApolloClient, useQuery } from '@apollo/client';
import { useEffect, useRef, useState } from 'react';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitButton, kitStyles } from '@/core/ui/compact/kit';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import { MY_SCHOOL_JOIN_CODE, NEW_SCHOOL_JOIN_CODE } from '../api/joinCode';
import styles from './StaffDesk.module.css';

/** How long "Copied" stays on the button. */
export const COPIED_MS = 1500;

const RENEW_QUESTION =
  'Make a new join code? The current one stops working at once; people who have already signed up are not affected.';

/** The school's join code: shown, copied and replaced. Nothing of it shows while offline. */
export function JoinCodeCard({ who = 'staff and parents' }: { who?: string }) {
  const online = useOnlineStatus();
  if (!online) return null;
  return <OnlineJoinCode who={who} />;
}

function OnlineJoinCode({ who }: { who: string }) {
  const client = useApolloClient();
  const query = useQuery<{ mySchoolJoinCode: string | null }>(MY_SCHOOL_JOIN_CODE, { fetchPolicy: 'network-only' });
  const [copied, setCopied] = useState(false);
  const [making, setMaking] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>();
  useEffect(() => () => clearTimeout(timer.current), []);
  const code = query.data?.mySchoolJoinCode ?? null;

  const copy = async () => {
    if (!code) return;
    try {
      await navigator.clipboard.writeText(code);
    } catch {
      // A refused clipboard leaves the code on screen to copy by hand.
      return;
    }
    setCopied(true);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setCopied(false), COPIED_MS);
  };

  const renew = async () => {
    if (!(await confirmDialog(RENEW_QUESTION, { confirmLabel: 'Make a new code' }))) return;
    setMaking(true);
    try {
      // Whatever the answer, the code asked for again shows whether a new one was made.
      await client.mutate({ mutation: NEW_SCHOOL_JOIN_CODE, errorPolicy: 'all' }).catch(() => undefined);
      await query.refetch().catch(() => undefined);
    } finally {
      setMaking(false);
    }
  };

  return (
    <div className={`${kitStyles.card} ${styles.joinCard}`}>
      <strong>School join code</strong>
      <span className={kitStyles.hint}>
        {`Give this to ${who} so they can sign themselves up (Sign up on the app or desktop login). You approve them here before they can sign in.`}
      </span>
      {query.error && (
        <span className={kitStyles.error} role="alert">
          {query.error.message}
        </span>
      )}
      <div className={styles.codeRow}>
        <code className={styles.code} data-testid="join-code">
          {query.loading ? '…' : code || '—'}
        </code>
        <KitButton kind="ghost" disabled={!code} onClick={() => void copy()}>
          {copied ? 'Copied' : 'Copy'}
        </KitButton>
        <KitButton kind="ghost" disabled={!code || making} onClick={() => void renew()}>
          {making ? 'Making…' : 'New code'}
        </KitButton>
      </div>
    </div>
  );
}
