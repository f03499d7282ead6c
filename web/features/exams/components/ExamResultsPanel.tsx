import { useMutation, useQuery } from '@apollo/client';
import { useState } from 'react';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import { confirmDialog } from '@/core/ui/confirm/confirmDialog';
import { EXAM_RESULTS_STATUS, HOLD_EXAM_RESULTS, RELEASE_EXAM_RESULTS } from '../api/examDetailOperations';
import { graphQLErrorMessage } from '../utils/examRecords';
import {
  holdNote,
  holdUntilValue,
  releaseConfirmText,
  resultsExplanation,
  resultsStatusLabel,
} from '../utils/examResultsText';
import styles from './ExamDetail.module.css';

type Note = { kind: 'ok' | 'error'; text: string } | null;

/** When students and parents see this exam's scores: release now, or hold until a time or for now. */
export function ExamResultsPanel({ examId }: { examId: string }) {
  const online = useOnlineStatus();
  const { data, loading, error, refetch } = useQuery(EXAM_RESULTS_STATUS, {
    variables: { exam: examId },
    fetchPolicy: 'cache-and-network',
    skip: !online,
  });
  const [release, releasing] = useMutation(RELEASE_EXAM_RESULTS);
  const [hold, holding] = useMutation(HOLD_EXAM_RESULTS);
  const [note, setNote] = useState<Note>(null);
  const [formOpen, setFormOpen] = useState(false);
  const [until, setUntil] = useState('');
  const busy = releasing.loading || holding.loading;

  if (!online) {
    return (
      <section className={styles.panel} aria-label="Results">
        <h2 className={styles.panelTitle}>Results</h2>
        <p className={styles.muted}>Needs a connection.</p>
      </section>
    );
  }
  const status = data?.examResultsStatus;
  if (!status) {
    return (
      <section className={styles.panel} aria-label="Results">
        <p className={styles.muted}>
          {loading ? 'Loading…' : (error && graphQLErrorMessage(error)) || 'Something went wrong.'}
        </p>
      </section>
    );
  }

  const run = async (action: () => Promise<unknown>, success: () => string) => {
    setNote(null);
    try {
      await action();
      setNote({ kind: 'ok', text: success() });
    } catch (failure) {
      setNote({ kind: 'error', text: graphQLErrorMessage(failure) || 'Something went wrong.' });
    } finally {
      await refetch().catch(() => undefined);
    }
  };

  const releaseNow = async () => {
    const confirmed = await confirmDialog(releaseConfirmText(status.submitted), { confirmLabel: 'Release results' });
    if (confirmed)
      await run(
        () => release({ variables: { exam: examId, notify: true } }),
        () => 'Results released.',
      );
  };

  const holdResults = async () => {
    const value = holdUntilValue(until);
    await run(
      async () => {
        await hold({ variables: { exam: examId, until: value } });
        setFormOpen(false);
        setUntil('');
      },
      () => holdNote(value),
    );
  };

  return (
    <section className={styles.panel} aria-label="Results">
      <div className={styles.panelHead}>
        <h2 className={styles.panelTitle}>Results</h2>
        <KitBadge tone={status.released ? 'ok' : 'warn'}>{resultsStatusLabel(status)}</KitBadge>
        {!status.released && (
          <KitButton disabled={busy} onClick={() => void releaseNow()}>
            {releasing.loading ? 'Releasing…' : 'Release results now'}
          </KitButton>
        )}
        <KitButton kind="ghost" disabled={busy} onClick={() => setFormOpen((open) => !open)}>
          {formOpen ? 'Cancel' : status.released ? 'Hold results' : 'Change hold'}
        </KitButton>
      </div>
      {formOpen && (
        <div className={styles.holdForm}>
          <label>
            Hold until (leave empty to hold until you release them)
            <input type="datetime-local" value={until} onChange={(event) => setUntil(event.target.value)} />
          </label>
          <KitButton disabled={busy} onClick={() => void holdResults()}>
            {holding.loading ? 'Saving…' : 'Hold results'}
          </KitButton>
        </div>
      )}
      {note && (
        <p
          className={note.kind === 'ok' ? styles.noteOk : styles.noteError}
          role={note.kind === 'ok' ? 'status' : 'alert'}
        >
          {note.text}
        </p>
      )}
      <p className={styles.muted}>{resultsExplanation(status)}</p>
    </section>
  );
}
