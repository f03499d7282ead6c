import { useQuery, type QueryResult } from '@apollo/client';
import { useState } from 'react';
import { KitBadge, KitButton, KitTable } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import { GET_RESULT_PINS, SET_RESULT_PIN_BATCH_ACTIVE, type ResultPin, type ResultPinBatch } from '../api/resultPins';
import { useWebsiteMutation } from '../hooks/useWebsiteMutation';
import styles from './WebsiteResultPins.module.css';

/** A batch's cards: how often each was used, for whom and when. */
function BatchCards({ batch }: { batch: string }) {
  const query = useQuery(GET_RESULT_PINS, { variables: { batch }, fetchPolicy: 'network-only' });
  const rows = query.data?.resultPins as Array<ResultPin & Record<string, unknown>> | undefined;
  if (query.loading && !rows) return <p>Loading…</p>;
  return (
    <KitTable
      rows={rows}
      rowKey="serial"
      state={{ error: rows ? null : query.error }}
      columns={[
        { head: 'Serial', cell: (p) => p.serial },
        { head: 'Used', cell: (p) => `${p.usesCount} / ${p.maxUses}` },
        {
          head: 'Student',
          cell: (p) => (p.studentName ? `${p.studentName} (${(p.studentId ?? '').toUpperCase()})` : 'Not used yet'),
        },
        { head: 'Last used', cell: (p) => formatDate(p.lastUsedAt, true) },
      ]}
    />
  );
}

/** The school's batches, each opening its cards and switching off or on as a whole. */
export function PinBatches({ query }: { query: QueryResult<{ resultPinBatches: ResultPinBatch[] }> }) {
  const mutate = useWebsiteMutation();
  const [open, setOpen] = useState<string | null>(null);
  const [busy, setBusy] = useState<string | null>(null);
  const batches = query.data?.resultPinBatches as Array<ResultPinBatch & Record<string, unknown>> | undefined;

  const switchBatch = async (b: ResultPinBatch) => {
    setBusy(b.batch);
    try {
      if (await mutate(SET_RESULT_PIN_BATCH_ACTIVE, { batch: b.batch, isActive: !b.isActive })) {
        await query.refetch().catch(() => undefined);
      }
    } finally {
      setBusy(null);
    }
  };

  return (
    <section className={`${styles.card} ${styles.noPrint}`} aria-label="Batches">
      <h2 className={styles.cardTitle}>Batches</h2>
      <KitTable
        rows={batches}
        rowKey="batch"
        state={{ loading: query.loading, error: batches ? null : query.error }}
        empty="No cards generated yet."
        columns={[
          {
            head: 'Batch',
            cell: (b) => (
              <span className={styles.line}>
                <button
                  type="button"
                  className={styles.link}
                  aria-expanded={open === b.batch}
                  onClick={() => setOpen((current) => (current === b.batch ? null : b.batch))}
                >
                  {b.label || b.batch}
                </button>
                {!b.isActive && <KitBadge>Disabled</KitBadge>}
              </span>
            ),
          },
          { head: 'Cards', cell: (b) => b.count },
          { head: 'Used', cell: (b) => b.used },
          { head: 'Term', cell: (b) => b.termName || 'Any' },
          { head: 'Expires', cell: (b) => (b.expiresAt ? formatDate(b.expiresAt) : '—') },
          {
            head: 'Actions',
            cell: (b) => (
              <KitButton
                kind={b.isActive ? 'danger' : 'ghost'}
                disabled={busy === b.batch}
                onClick={() => void switchBatch(b)}
              >
                {b.isActive ? 'Disable' : 'Enable'}
              </KitButton>
            ),
          },
        ]}
      />
      {open && (
        <section aria-label={`Cards of ${batches?.find((b) => b.batch === open)?.label || open}`}>
          <BatchCards batch={open} />
        </section>
      )}
    </section>
  );
}
