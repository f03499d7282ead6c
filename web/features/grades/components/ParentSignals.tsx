import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useState } from 'react';
import { errorText } from '@/core/data/errors';
import { KitBadge, KitButton, KitModal } from '@/core/ui/compact/kit';
import { useRunMutation } from '@/core/ui/compact/kitHelpers';
import { useNotify } from '@/core/ui/kit/useNotify';
import {
  PARENT_SIGNALS,
  SEND_PARENT_FOLLOW_UP,
  type ParentItemKind,
  type ParentSignalsDetail,
} from '../api/parentSignals';
import {
  channelLine,
  filterParentRows,
  FOLLOW_UP_AUDIENCES,
  FOLLOW_UP_MAX,
  followUpReady,
  parentBadge,
  PARENT_ROW_FILTERS,
  type FollowUpAudience,
  type ParentRowFilter,
} from '../utils/parentSignals';
import styles from './ReportAdmin.module.css';

/** "Who has seen it": what the parents did with one item the school sent them, and follow-ups to them. */
export function ParentSignals({ kind, id, onClose }: { kind: ParentItemKind; id: string; onClose: () => void }) {
  const client = useApolloClient();
  const run = useRunMutation();
  const notify = useNotify();
  const [detail, setDetail] = useState<ParentSignalsDetail | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [filter, setFilter] = useState<ParentRowFilter>('ALL');
  const [audience, setAudience] = useState<FollowUpAudience>('NOT_OPENED');
  const [message, setMessage] = useState('');
  const [sending, setSending] = useState(false);

  const load = useCallback(async () => {
    try {
      const answer = await client.query({ query: PARENT_SIGNALS, variables: { kind, id }, fetchPolicy: 'no-cache' });
      if (answer.errors?.length) throw new Error(answer.errors[0].message);
      setDetail(answer.data.parentSignals);
      setError(null);
    } catch (failure) {
      setError(errorText(failure, 'Could not load who has seen it.'));
    }
  }, [client, kind, id]);
  useEffect(() => void load(), [load]);

  const send = async () => {
    setSending(true);
    try {
      const data = await run(
        client.mutate({
          mutation: SEND_PARENT_FOLLOW_UP,
          variables: { kind, id, audience, message: message.trim() },
        }),
      );
      if (data && 'sendParentFollowUp' in data && data.sendParentFollowUp) {
        notify('success', 'Follow-up sent');
        setMessage('');
        await load();
      }
    } finally {
      setSending(false);
    }
  };

  const rows = detail ? filterParentRows(detail.rows, filter) : [];
  return (
    <KitModal title={detail ? `Who has seen: ${detail.title}` : 'Who has seen it'} onClose={onClose}>
      {error ? (
        <p>{error}</p>
      ) : !detail ? (
        <p>Loading…</p>
      ) : (
        <>
          {detail.note && <p className={styles.muted}>{detail.note}</p>}
          <div className={styles.tiles}>
            {(
              [
                ['Parents', detail.parents],
                ['Reached', detail.reached],
                ['Opened', detail.opened],
                ['Acknowledged', detail.acknowledged],
                ['App inbox only', detail.noRoute],
              ] as const
            ).map(([label, n]) => (
              <div key={label} className={styles.tile}>
                <strong>{n}</strong>
                {label}
              </div>
            ))}
          </div>
          {detail.emailNote && <p className={styles.muted}>{detail.emailNote}</p>}
          {detail.byClass.length > 1 && (
            <table className={styles.table} aria-label="By class">
              <thead>
                <tr>
                  <th>Class</th>
                  <th>Parents</th>
                  <th>Reached</th>
                  <th>Opened</th>
                  <th>Acknowledged</th>
                </tr>
              </thead>
              <tbody>
                {detail.byClass.map((c) => (
                  <tr key={c.label}>
                    <td>{c.label}</td>
                    <td>{c.parents}</td>
                    <td>{c.reached}</td>
                    <td>{c.opened}</td>
                    <td>{c.acknowledged}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
          <select
            aria-label="Show"
            value={filter}
            onChange={(event) => setFilter(event.target.value as ParentRowFilter)}
          >
            {PARENT_ROW_FILTERS.map(([value, label]) => (
              <option key={value} value={value}>
                {label}
              </option>
            ))}
          </select>
          {rows.length === 0 ? (
            <p>No parent here.</p>
          ) : (
            <ul className={styles.parents} aria-label="Parents">
              {rows.map((row) => {
                const badge = parentBadge(row);
                return (
                  <li key={row.parentId}>
                    <strong>{row.parentName}</strong> <KitBadge tone={badge.tone}>{badge.text}</KitBadge>
                    <div>{row.children.join(', ')}</div>
                    <div className={styles.muted}>{channelLine(row)}</div>
                  </li>
                );
              })}
            </ul>
          )}
          {detail.canFollowUp && (
            <section aria-label="Send a follow-up" className={styles.field}>
              <strong>Send a follow-up</strong>
              <select
                aria-label="Send to"
                value={audience}
                onChange={(event) => setAudience(event.target.value as FollowUpAudience)}
              >
                {FOLLOW_UP_AUDIENCES.map(([value, label]) => (
                  <option key={value} value={value}>
                    {label}
                  </option>
                ))}
              </select>
              <textarea
                aria-label="Follow-up message"
                maxLength={FOLLOW_UP_MAX}
                rows={3}
                placeholder="e.g. Please read the note about Friday's early closing and confirm in the app."
                value={message}
                onChange={(event) => setMessage(event.target.value)}
              />
              <KitButton disabled={sending || !followUpReady(message)} onClick={() => void send()}>
                {sending ? 'Sending…' : 'Send follow-up'}
              </KitButton>
              <p className={styles.muted}>At most two follow-ups a day can be sent about one item.</p>
            </section>
          )}
        </>
      )}
    </KitModal>
  );
}
