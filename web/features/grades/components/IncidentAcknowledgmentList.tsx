import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useState } from 'react';
import { OptionalScreen } from '@/core/app/routes/RegisteredScreen';
import { KitButton } from '@/core/ui/compact/kit';
import { formatDate, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { ACKNOWLEDGE_INCIDENT, INCIDENT_ACKNOWLEDGMENTS, type IncidentAcknowledgment } from '../api/discipline';
import { ACKNOWLEDGER_ROLE_LABELS } from '../utils/discipline';
import styles from './Discipline.module.css';

export interface IncidentAcknowledgmentListProps {
  recordId: string;
  /** The viewer's acknowledger role; without one the list has no button. */
  role?: string;
}

/** Who has acknowledged an incident, asked of the server each time, and the viewer's own button. */
export function IncidentAcknowledgmentList({ recordId, role }: IncidentAcknowledgmentListProps) {
  const client = useApolloClient();
  const run = useRunMutation();
  // null: nothing to show (not loaded, failed, or no such record).
  const [list, setList] = useState<IncidentAcknowledgment[] | null>(null);
  const [saving, setSaving] = useState(false);

  const load = useCallback(async () => {
    try {
      const { data } = await client.query({
        query: INCIDENT_ACKNOWLEDGMENTS,
        variables: { id: recordId },
        fetchPolicy: 'network-only',
      });
      setList(data?.disciplinaryRecord ? (data.disciplinaryRecord.acknowledgments ?? []) : null);
    } catch {
      setList(null);
    }
  }, [client, recordId]);

  useEffect(() => {
    void load();
  }, [load]);

  if (!list) return null;
  const acknowledge = async () => {
    setSaving(true);
    const done = await run(
      client.mutate({ mutation: ACKNOWLEDGE_INCIDENT, variables: { id: recordId }, errorPolicy: 'all' }),
      'Acknowledged',
    );
    setSaving(false);
    if (done) await load();
  };
  const canAcknowledge = role && !(role === 'ADMIN' && list.some((entry) => entry.role === 'ADMIN'));
  return (
    <div>
      {list.length === 0 ? (
        <p className={styles.muted}>Nobody has acknowledged this incident yet.</p>
      ) : (
        <ul className={styles.acks}>
          {list.map((entry, i) => {
            const label = ACKNOWLEDGER_ROLE_LABELS[entry.role] ?? entry.role;
            return (
              <li key={`${entry.role}-${entry.at ?? i}`}>
                <strong>{label}</strong>
                {entry.name && entry.name !== label ? ` (${entry.name})` : ''}
                {` acknowledged on ${formatDate(entry.at, true)}`}
                {entry.note ? `: ${entry.note}` : ''}
              </li>
            );
          })}
        </ul>
      )}
      <div className={styles.buttons}>
        {canAcknowledge && (
          <KitButton kind="ghost" disabled={saving} onClick={() => void acknowledge()}>
            {saving ? 'Saving…' : 'Acknowledge'}
          </KitButton>
        )}
        <OptionalScreen
          name="HistoryButton"
          props={{ model: 'DisciplinaryRecord', id: recordId, title: 'History of this incident' }}
        />
      </div>
    </div>
  );
}
