import { KitBadge, KitButton, KitTable, kitStyles, type KitColumn } from '@/core/ui/compact/kit';
import { eventTypeLabel, statusLabel, statusTone } from '../utils/labels';
import type { WhatsAppMessage } from '../utils/types';
import styles from './Messaging.module.css';

const WHEN = new Intl.DateTimeFormat(undefined, { day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' });

const when = (value: string) => {
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? '' : WHEN.format(date);
};

type Row = WhatsAppMessage & Record<string, unknown>;

const COLUMNS: ReadonlyArray<KitColumn<Row>> = [
  { head: 'When', cell: (m) => when(m.createdAt) },
  { head: 'Message', cell: (m) => eventTypeLabel(m.eventType) + (m.studentName ? ` · ${m.studentName}` : '') },
  { head: 'To', cell: (m) => `+${m.to}` },
  {
    head: 'Status',
    cell: (m) => (
      <>
        <KitBadge tone={statusTone(m.status)}>{statusLabel(m.status)}</KitBadge>
        {m.error && <div className={kitStyles.hint}>{m.error}</div>}
      </>
    ),
  },
];

/** The newest messages the server sent for the school, or only the failed ones. */
export function MessageLog({
  items,
  failedOnly,
  onFailedOnly,
  onRefresh,
}: {
  items: WhatsAppMessage[];
  failedOnly: boolean;
  onFailedOnly: (value: boolean) => void;
  onRefresh: () => void;
}) {
  if (items.length === 0 && !failedOnly) return null;
  return (
    <section className={styles.group} aria-label="Recent WhatsApp messages">
      <h4>Recent WhatsApp messages</h4>
      <div className={styles.row}>
        <label className={styles.choice}>
          <input type="checkbox" checked={failedOnly} onChange={(event) => onFailedOnly(event.target.checked)} />
          Failed only
        </label>
        <KitButton kind="ghost" onClick={onRefresh}>
          Refresh
        </KitButton>
      </div>
      <KitTable columns={COLUMNS} rows={items as Row[]} empty="No failed messages." />
    </section>
  );
}
