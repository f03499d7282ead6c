import { isContinuityKind, type ContinuityKind } from '@qen/contract';
import { useEffect, useState } from 'react';
import { Link, useNavigate, useSearchParams } from 'react-router-dom';
import { KitBadge, KitButton, KitPage, KitTable } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import { useContinuity } from '../hooks/useContinuity';
import type { Incident } from '../types';
import { STATUS_TONE, recoveryLeft, statusWords } from '../utils/incidentText';
import { StartIncidentDialog } from './StartIncidentDialog';
import styles from './Continuity.module.css';

export interface ContinuityProps {
  local?: boolean;
  base: string;
}

const LOCAL_HINT =
  'For power cuts, no internet, staff shortages and broken devices. Works without a connection: changes are kept on this computer and sent when it is back online.';
const SERVER_HINT = 'For power cuts, no internet, staff shortages and broken devices.';

/** The incidents going on now as cards, and the closed ones as a table. */
export function Continuity({ local = false, base }: ContinuityProps) {
  const continuity = useContinuity({ local });
  const navigate = useNavigate();
  const [params, setParams] = useSearchParams();
  const [starting, setStarting] = useState<{ kind: ContinuityKind | null } | null>(null);
  const open = (id: string) => navigate(`${base}/${encodeURIComponent(id)}`);

  const startParam = params.get('start');
  useEffect(() => {
    if (startParam === null || !continuity.canManage) return;
    setStarting({ kind: isContinuityKind(startParam) ? startParam : null });
    const next = new URLSearchParams(params);
    next.delete('start');
    setParams(next, { replace: true });
  }, [startParam, continuity.canManage, params, setParams]);

  const going = continuity.incidents.filter((i) => i.status !== 'CLOSED');
  const closed = continuity.incidents.filter((i) => i.status === 'CLOSED');

  return (
    <KitPage
      title="School Continuity"
      hint={local ? LOCAL_HINT : SERVER_HINT}
      actions={
        continuity.canManage && <KitButton onClick={() => setStarting({ kind: null })}>Start an incident</KitButton>
      }
    >
      <section className={styles.section} aria-labelledby="continuity-now">
        <h2 id="continuity-now" className={styles.sectionTitle}>
          Going on now
        </h2>
        {going.length === 0 ? (
          <p className={styles.muted}>{continuity.loading ? 'Loading…' : 'Nothing is going on.'}</p>
        ) : (
          <div className={styles.cards}>
            {going.map((incident) => (
              <IncidentCard key={incident.id} incident={incident} onOpen={() => open(incident.id)} />
            ))}
          </div>
        )}
      </section>
      <section className={styles.section} aria-labelledby="continuity-history">
        <h2 id="continuity-history" className={styles.sectionTitle}>
          History
        </h2>
        <KitTable<Incident & Record<string, unknown>>
          rows={closed as Array<Incident & Record<string, unknown>>}
          state={{ loading: continuity.loading, error: continuity.error ? { message: continuity.error } : null }}
          empty="No closed incidents yet."
          columns={[
            {
              head: 'Incident',
              cell: (row) => <Link to={`${base}/${encodeURIComponent(row.id)}`}>{row.title}</Link>,
            },
            { head: 'Kind', cell: (row) => row.kindLabels.join(', ') },
            { head: 'Started', cell: (row) => formatDate(row.startedAt, true) },
            { head: 'Closed', cell: (row) => formatDate(row.closedAt, true) },
            { head: 'Closed by', cell: (row) => row.closedByName ?? '' },
          ]}
        />
      </section>
      {starting && (
        <StartIncidentDialog
          initialKind={starting.kind}
          onClose={() => setStarting(null)}
          onStart={async (input) => {
            const incident = await continuity.actions.start(input);
            if (!incident) return;
            setStarting(null);
            if (incident.id) open(incident.id);
          }}
        />
      )}
    </KitPage>
  );
}

function IncidentCard({ incident, onOpen }: { incident: Incident; onOpen: () => void }) {
  return (
    <button type="button" className={styles.card} onClick={onOpen}>
      <span>
        <KitBadge tone={STATUS_TONE[incident.status]}>{statusWords(incident.status)}</KitBadge>
      </span>
      <strong>{incident.title}</strong>
      <span className={styles.muted}>Started {formatDate(incident.startedAt, true)}</span>
      {incident.status === 'RECOVERING' && (
        <span className={styles.muted}>{recoveryLeft(incident.openRecoveryItems ?? 0)}</span>
      )}
    </button>
  );
}
