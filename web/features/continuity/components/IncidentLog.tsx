import { CONTINUITY_LOG_TEXT_MAX, continuityWrittenOffline, type ContinuityLogKind } from '@qen/contract';
import { useState } from 'react';
import { KitButton, KitSelect, KitTextArea } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import type { LogEntry } from '../types';
import { logKindWords } from '../utils/incidentText';
import styles from './Continuity.module.css';

export interface IncidentLogProps {
  log: LogEntry[];
  open: boolean;
  canManage: boolean;
  local: boolean;
  onAdd: (text: string, kind: ContinuityLogKind) => Promise<unknown>;
}

const KINDS: Array<[ContinuityLogKind, string]> = [
  ['NOTE', 'Note'],
  ['DECISION', 'Decision'],
  ['CHECK', 'Check'],
];

/** The incident's log, newest first, with the box that adds to it while the incident is open. */
export function IncidentLog({ log, open, canManage, local, onAdd }: IncidentLogProps) {
  const [text, setText] = useState('');
  const [kind, setKind] = useState<ContinuityLogKind>('NOTE');
  const [busy, setBusy] = useState(false);
  const add = async () => {
    setBusy(true);
    try {
      const saved = await onAdd(text.trim(), kind);
      if (saved) {
        setText('');
        setKind('NOTE');
      }
    } finally {
      setBusy(false);
    }
  };
  const entries = [...log].sort((a, b) => b.deviceAt.localeCompare(a.deviceAt));
  return (
    <section className={styles.panel} aria-label="Log">
      <h3 className={styles.sectionTitle}>Log</h3>
      {open && (
        <div>
          <KitTextArea
            value={text}
            maxLength={CONTINUITY_LOG_TEXT_MAX}
            placeholder="What happened, what was decided, what was checked"
            onChange={(e) => setText(e.target.value)}
          />
          {canManage && (
            <KitSelect
              aria-label="Kind of log entry"
              value={kind}
              options={KINDS}
              onChange={(e) => setKind(e.target.value as ContinuityLogKind)}
            />
          )}
          <KitButton onClick={() => void add()} disabled={busy || !text.trim()}>
            Add to log
          </KitButton>
        </div>
      )}
      <ul className={styles.items}>
        {entries.map((entry) => (
          <li key={entry.id} className={styles.logEntry}>
            <span className={styles.muted}>
              {formatDate(entry.deviceAt, true)} · {logKindWords(entry.kind)}
              {entry.byName ? ` · ${entry.byName}` : ''}
            </span>
            {continuityWrittenOffline(entry) && (
              <span className={styles.tag} title="The time shown is the device's own.">
                written offline
              </span>
            )}
            {local && !entry.receivedAt && <span className={styles.tag}>not sent yet</span>}
            <div>{entry.text}</div>
          </li>
        ))}
      </ul>
    </section>
  );
}
