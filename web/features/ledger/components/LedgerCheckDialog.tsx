import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useState } from 'react';
import { errorText } from '@/core/data/errors';
import { KitButton, KitField, KitInput, KitModal, kitStyles } from '@/core/ui/compact/kit';
import { formatDate, useNotify, useRunMutation } from '@/core/ui/compact/kitHelpers';
import {
  CHECK_LEDGER_ENTRY,
  LEDGER_CHECKPOINTS,
  SEND_LEDGER_CHECKPOINT,
  SET_LEDGER_CHECKPOINT_EMAILS,
  VERIFY_LEDGER,
  type LedgerCheckpoints,
  type LedgerVerification,
} from '../api/ledgerOperations';
import { CHECKPOINT_RESULTS, ledgerProblemText } from '../utils/ledgerText';
import styles from './Ledger.module.css';

const count = (n: number) => n.toLocaleString();
const numbers = (list: readonly number[]) => list.map((n) => `#${n}`).join(', ');

function VerificationResult({ result }: { result: LedgerVerification }) {
  return (
    <>
      {result.ok ? (
        <p>
          <strong>No problem found.</strong> All {count(result.checked)} entries are in order, none is missing, and none
          has been changed since it was written.
          {result.checkpointsChecked > 0 && ` All ${count(result.checkpointsChecked)} earlier checkpoints still match.`}
        </p>
      ) : (
        <p className={styles.problem} role="alert">
          <strong>A problem was found at entry #{result.firstBrokenSeq}:</strong> {ledgerProblemText(result.problem)}.
          {result.missing.length > 0 && ` Missing: ${numbers(result.missing)}.`}
          {result.checkpointMismatches.length > 0 &&
            ` Checkpoints that no longer match: ${numbers(result.checkpointMismatches)}.`}{' '}
          Contact QEN support before relying on the entries from that point on.
        </p>
      )}
      {result.otherKey > 0 && (
        <p className={kitStyles.hint}>
          {count(result.otherKey)} older entries were signed with an earlier key. Their order was checked; their content
          could not be rechecked.
        </p>
      )}
      {!result.keyed && (
        <p className={kitStyles.hint}>
          This server has no signing key set, so the check can find a missing or reordered entry, and an edit made by
          someone who did not also recompute the chain.
        </p>
      )}
    </>
  );
}

function CompareCode() {
  const client = useApolloClient();
  const [seq, setSeq] = useState('');
  const [code, setCode] = useState('');
  const [checking, setChecking] = useState(false);
  const [answer, setAnswer] = useState<{ error?: string; result?: string } | null>(null);
  const number = Number(seq);
  const canCompare = seq.trim() !== '' && Number.isFinite(number) && number !== 0 && code.trim() !== '' && !checking;
  const compare = async () => {
    setChecking(true);
    setAnswer(null);
    try {
      const { data } = await client.query({
        query: CHECK_LEDGER_ENTRY,
        variables: { seq: number, hash: code.trim() },
        fetchPolicy: 'network-only',
      });
      setAnswer({ result: data?.checkLedgerEntry.result });
    } catch (error) {
      setAnswer({ error: errorText(error, 'The code could not be checked.') });
    } finally {
      setChecking(false);
    }
  };
  const outcome = answer?.result ? CHECKPOINT_RESULTS[answer.result] : undefined;
  return (
    <section className={styles.section}>
      <h3>Check a code from an email</h3>
      <KitField label="Entry number">
        <KitInput type="number" min={1} value={seq} onChange={(e) => setSeq(e.target.value)} />
      </KitField>
      <KitField label="Its code">
        <KitInput value={code} onChange={(e) => setCode(e.target.value)} />
      </KitField>
      <KitButton kind="ghost" disabled={!canCompare} onClick={() => void compare()}>
        {checking ? 'Checking…' : 'Compare'}
      </KitButton>
      {answer?.error && <p className={kitStyles.error}>{answer.error}</p>}
      {outcome && (
        <p className={outcome.tone === 'ok' ? undefined : styles.problem} role="status">
          {outcome.text}
        </p>
      )}
    </section>
  );
}

function Checkpoints({ checkpoints, reload }: { checkpoints: LedgerCheckpoints; reload: () => Promise<void> }) {
  const client = useApolloClient();
  const run = useRunMutation();
  const notify = useNotify();
  const [sending, setSending] = useState(false);
  const [switching, setSwitching] = useState(false);
  const send = async () => {
    setSending(true);
    const data = await run(client.mutate({ mutation: SEND_LEDGER_CHECKPOINT, errorPolicy: 'all' }));
    setSending(false);
    if (!data) return;
    const sent = 'sendLedgerCheckpoint' in data ? data.sendLedgerCheckpoint : null;
    if (!sent) notify('error', 'The ledger has no entries yet');
    else if (sent.emailedAt) notify('success', `Checkpoint emailed to ${sent.emailedTo}`);
    else notify('error', 'Checkpoint saved, but the email could not be sent');
    await reload();
  };
  const toggle = async () => {
    setSwitching(true);
    const enabled = !checkpoints.emailEnabled;
    const done = await run(
      client.mutate({ mutation: SET_LEDGER_CHECKPOINT_EMAILS, variables: { enabled }, errorPolicy: 'all' }),
      enabled ? 'Weekly checkpoint email switched on' : 'Weekly checkpoint email switched off',
    );
    setSwitching(false);
    if (done) await reload();
  };
  return (
    <section className={styles.section}>
      <h3>Checkpoints</h3>
      <p>
        Each week that the ledger has new entries, the number and code of its last entry are emailed to{' '}
        {checkpoints.email || "the school's email address"}. Keep those emails: they are a record held outside QEN.
      </p>
      <div className={styles.foot}>
        <KitButton kind="ghost" disabled={sending} onClick={() => void send()}>
          {sending ? 'Sending…' : 'Email a checkpoint now'}
        </KitButton>
        <KitButton kind="ghost" disabled={switching} onClick={() => void toggle()}>
          {checkpoints.emailEnabled ? 'Switch weekly email off' : 'Switch weekly email on'}
        </KitButton>
      </div>
      <ul>
        {checkpoints.items.slice(0, 6).map((item) => (
          <li key={item.id}>
            Entry #{item.seq} on {formatDate(item.at)}
            {item.emailedAt ? `, emailed to ${item.emailedTo}` : ', not emailed'}
          </li>
        ))}
      </ul>
    </section>
  );
}

/** The integrity check of the whole ledger, its checkpoint e-mails, and comparing a code from one. */
export function LedgerCheckDialog({ onClose }: { onClose: () => void }) {
  const client = useApolloClient();
  const [result, setResult] = useState<LedgerVerification | null>(null);
  const [checkError, setCheckError] = useState<string | null>(null);
  const [checkpoints, setCheckpoints] = useState<LedgerCheckpoints | null>(null);
  const [checkpointError, setCheckpointError] = useState<string | null>(null);

  const loadCheckpoints = useCallback(async () => {
    try {
      const { data } = await client.query({ query: LEDGER_CHECKPOINTS, fetchPolicy: 'network-only' });
      setCheckpoints(data?.ledgerCheckpoints ?? null);
      setCheckpointError(null);
    } catch (error) {
      setCheckpointError(errorText(error, 'The checkpoints could not be loaded.'));
    }
  }, [client]);

  useEffect(() => {
    let current = true;
    client.query({ query: VERIFY_LEDGER, fetchPolicy: 'network-only' }).then(
      (answer) => {
        if (current) setResult(answer.data?.verifyLedger ?? null);
      },
      (error: unknown) => {
        if (current) setCheckError(errorText(error, 'The ledger could not be checked.'));
      },
    );
    void loadCheckpoints();
    return () => {
      current = false;
    };
  }, [client, loadCheckpoints]);

  return (
    <KitModal title="Check the ledger" onClose={onClose}>
      {checkError ? (
        <p className={kitStyles.error}>{checkError}</p>
      ) : result ? (
        <VerificationResult result={result} />
      ) : (
        <p className={kitStyles.hint}>Checking every entry…</p>
      )}
      <p className={kitStyles.hint}>
        What a pass means: the ledger is as QEN wrote it. By itself it cannot rule out someone with direct access to the
        database and the signing key rebuilding all of it. The checkpoint emails below are your own copy to compare
        against.
      </p>
      {checkpointError && <p className={kitStyles.error}>{checkpointError}</p>}
      {checkpoints && (
        <>
          <Checkpoints checkpoints={checkpoints} reload={loadCheckpoints} />
          <CompareCode />
        </>
      )}
    </KitModal>
  );
}
