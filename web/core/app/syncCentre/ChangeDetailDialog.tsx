import { KitDialog } from '@/core/ui/compact/kit';
import { useId, useState } from 'react';
import { DB } from '@/core/data/DB';
import type { ChangeRecord } from '@/core/data/changeLog';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import styles from '@/core/app/syncStatus/Sync.module.css';
import { timeAgo } from '@/core/app/syncStatus/timeAgo';
import type { SyncEngine } from '@/core/sync/engine/SyncEngine';
import { storeLabel } from '@/core/sync/storeLabels';
import {
  changeTitle,
  dialogStateOf,
  differingFields,
  fieldLabel,
  formatFieldValue,
  localDateTime,
  visibleFields,
  type DialogState,
} from './changeText';
import { errorText } from '@/core/data/errors';

export type FieldChoice = 'mine' | 'theirs';

const EXPLANATION: Readonly<Record<DialogState, (change: ChangeRecord) => string>> = {
  CONFLICT: () =>
    'Someone else changed this record before your change arrived, so yours was not applied. Choose what to keep for each field that differs.',
  REJECTED: (change) => `The server refused this change: ${change.lastError ?? ''}`,
  DELETED: () =>
    'This record was deleted on another computer. Your change is kept here. You can restore it as a new record.',
  FAILING: (change) => `This change keeps failing to send: ${change.lastError ?? ''}`,
  WAITING: () => 'Saved on this computer and waiting to be sent. Nothing for you to do.',
};

export const DISCARD_QUESTION =
  "Discard this change? It is removed from this computer's queue and the server's version is kept. This can't be undone.";

/** The payload to send again: every field chosen "theirs" takes the server copy's value. */
export function mergedPayload(
  payload: DataRecord,
  serverCopy: DataRecord | null,
  choices: Readonly<Record<string, FieldChoice>>,
): DataRecord {
  const merged: DataRecord = { ...payload };
  for (const [field, choice] of Object.entries(choices)) {
    if (choice === 'theirs') merged[field] = serverCopy?.[field] ?? null;
  }
  return merged;
}

async function syncStoreWhenOnline(engine: SyncEngine | null, store: string): Promise<void> {
  if (!engine?.isOnline()) return;
  try {
    await engine.syncOne(store);
  } catch {
    // The change is queued either way; the next run sends it.
  }
}

export interface ChangeDetailDialogProps {
  change: ChangeRecord;
  engine: SyncEngine | null;
  onClose: () => void;
  /** Receives the action's success text, or nothing when the user cancelled. */
  onDone: (message?: string) => void;
}

export function ChangeDetailDialog({ change, engine, onClose, onDone }: ChangeDetailDialogProps) {
  const titleId = useId();
  const state = dialogStateOf(change);
  const isDelete = change.operation === 'delete';
  const serverCopy = change.serverCopy;
  const differing = state === 'CONFLICT' && serverCopy ? differingFields(change.payload, serverCopy) : [];
  const [choices, setChoices] = useState<Record<string, FieldChoice>>(() =>
    Object.fromEntries(differing.map((field) => [field, 'mine'])),
  );
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const run = async (action: () => Promise<string | undefined>) => {
    setBusy(true);
    setError(null);
    try {
      const message = await action();
      onDone(message);
    } catch (failure) {
      setError(errorText(failure));
      setBusy(false);
    }
  };

  const discard = () =>
    run(async () => {
      const confirmed = await confirmDialog(DISCARD_QUESTION, { confirmLabel: 'Discard change' });
      if (!confirmed) return undefined;
      await DB.discardFailedChange(change.changeId);
      // Forgetting the pull mark makes the next pull a full one, which brings the server's version back.
      await DB.setMeta(`lastSync_${change.storeName}`, null);
      await syncStoreWhenOnline(engine, change.storeName);
      return "Change discarded. The server's version is kept.";
    });

  const tryAgain = () =>
    run(async () => {
      await DB.requeueChange(change.changeId);
      await syncStoreWhenOnline(engine, change.storeName);
      return 'Trying again now.';
    });

  const restoreAsNew = () =>
    run(async () => {
      await DB.requeueAsNewRecord(change.changeId);
      await syncStoreWhenOnline(engine, change.storeName);
      return 'Restored as a new record.';
    });

  const allMine = differing.every((field) => choices[field] !== 'theirs');
  const allTheirs = differing.length > 0 && differing.every((field) => choices[field] === 'theirs');

  const sendAgain = () =>
    run(async () => {
      const base = {
        baseVersion: typeof serverCopy?.version === 'number' ? serverCopy.version : null,
        baseUpdatedAt: typeof serverCopy?.updatedAt === 'string' ? serverCopy.updatedAt : null,
      };
      const payload = allMine || !change.payload ? undefined : mergedPayload(change.payload, serverCopy, choices);
      await DB.requeueChange(change.changeId, payload ? { ...base, payload } : base);
      await syncStoreWhenOnline(engine, change.storeName);
      return engine?.isOnline() ? 'Sent again.' : 'Queued. It is sent when you are back online.';
    });

  const copyDetails = async () => {
    setError(null);
    const details = {
      what: storeLabel(change.storeName),
      record: change.recordId,
      reason: change.lastError,
      change: change.payload ?? {},
    };
    try {
      await navigator.clipboard.writeText(JSON.stringify(details, null, 2));
    } catch {
      setError("Couldn't copy to the clipboard.");
    }
  };

  const title = changeTitle(change) || 'this record';
  const shownFields = visibleFields(change.payload);

  return (
    <KitDialog
      className={styles.dialog}
      backdropClassName={styles.backdrop}
      labelledBy={titleId}
      onClose={() => !busy && onClose()}
      outsideCloses
      // The dialog itself takes focus first, so its title is read before any of its choices.
      focusBox
    >
      <h2 className={styles.dialogTitle} id={titleId}>
        {storeLabel(change.storeName)}: {title}
      </h2>
      <div className={styles.rowMeta}>
        Saved on this computer {timeAgo(change.createdAt)} ({localDateTime(change.createdAt)})
        {change.retryCount > 0 ? ` · tried ${change.retryCount}×` : ''}
      </div>
      <p className={styles.note}>{EXPLANATION[state](change)}</p>

      {isDelete ? (
        <p className={styles.note}>This change deletes the record.</p>
      ) : state === 'CONFLICT' && serverCopy ? (
        differing.length === 0 ? (
          <p className={styles.note}>Your change and the server's copy now match. Sending it again is safe.</p>
        ) : (
          <ConflictTable
            differing={differing}
            payload={change.payload ?? {}}
            serverCopy={serverCopy}
            choices={choices}
            onChoose={(field, choice) => setChoices((now) => ({ ...now, [field]: choice }))}
          />
        )
      ) : shownFields.length > 0 ? (
        <div className={styles.tableWrap}>
          <table className={styles.table}>
            <thead>
              <tr>
                <th>Field</th>
                <th>Your value</th>
              </tr>
            </thead>
            <tbody>
              {shownFields.map((field) => (
                <tr key={field}>
                  <td>{fieldLabel(field)}</td>
                  <td>{formatFieldValue(change.payload?.[field])}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      ) : null}

      {error && <p className={`${styles.note} ${styles.noteBad}`}>{error}</p>}

      <div className={styles.dialogFoot}>
        <button type="button" className={styles.btn} disabled={busy} onClick={onClose}>
          Close
        </button>
        {state !== 'WAITING' && !(state === 'CONFLICT' && allTheirs) && (
          <button type="button" className={`${styles.btn} ${styles.btnDanger}`} disabled={busy} onClick={discard}>
            {state === 'CONFLICT' ? "Keep the server's version" : 'Discard my change'}
          </button>
        )}
        {state === 'REJECTED' && (
          <>
            <button type="button" className={styles.btn} disabled={busy} onClick={copyDetails}>
              Copy details
            </button>
            <button type="button" className={styles.btn} disabled={busy} onClick={tryAgain}>
              Try again
            </button>
          </>
        )}
        {state === 'DELETED' && !isDelete && (
          <button type="button" className={`${styles.btn} ${styles.btnPrimary}`} disabled={busy} onClick={restoreAsNew}>
            Restore as a new record
          </button>
        )}
        {state === 'FAILING' && (
          <button type="button" className={`${styles.btn} ${styles.btnPrimary}`} disabled={busy} onClick={tryAgain}>
            Retry now
          </button>
        )}
        {state === 'CONFLICT' &&
          (allTheirs ? (
            <button type="button" className={`${styles.btn} ${styles.btnPrimary}`} disabled={busy} onClick={discard}>
              Keep the server's version
            </button>
          ) : (
            <button type="button" className={`${styles.btn} ${styles.btnPrimary}`} disabled={busy} onClick={sendAgain}>
              {allMine ? 'Keep mine' : 'Keep my choices'}
            </button>
          ))}
      </div>
    </KitDialog>
  );
}

interface ConflictTableProps {
  differing: readonly string[];
  payload: DataRecord;
  serverCopy: DataRecord;
  choices: Readonly<Record<string, FieldChoice>>;
  onChoose: (field: string, choice: FieldChoice) => void;
}

function ConflictTable({ differing, payload, serverCopy, choices, onChoose }: ConflictTableProps) {
  return (
    <div className={styles.tableWrap}>
      <table className={styles.table}>
        <thead>
          <tr>
            <th>Field</th>
            <th>Yours</th>
            <th>On the server</th>
            <th>Keep</th>
          </tr>
        </thead>
        <tbody>
          {differing.map((field) => {
            const label = fieldLabel(field);
            const choice = choices[field] ?? 'mine';
            return (
              <tr key={field}>
                <td>{label}</td>
                <td>{formatFieldValue(payload[field])}</td>
                <td>{formatFieldValue(serverCopy[field])}</td>
                <td>
                  <div role="group" aria-label={`Keep for ${label}`}>
                    {(['mine', 'theirs'] as const).map((option) => (
                      <button
                        key={option}
                        type="button"
                        className={`${styles.choice} ${choice === option ? styles.chosen : ''}`}
                        aria-pressed={choice === option}
                        onClick={() => onChoose(field, option)}
                      >
                        {option === 'mine' ? 'Yours' : "Server's"}
                      </button>
                    ))}
                  </div>
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
