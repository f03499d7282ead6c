import { storeLabel } from '@/core/sync/storeLabels';
import styles from '@/core/app/syncStatus/Sync.module.css';
import { timeAgo } from '@/core/app/syncStatus/timeAgo';
import { localDateTime } from './changeText';

export interface StoreRow {
  store: string;
  /** Null when the store cannot be counted. */
  count: number | null;
  lastSuccess: string | null;
}

export interface LocalStoresTableProps {
  stores: readonly StoreRow[];
  lastOnlineCheck: string | null;
}

/** The stores kept on this computer, with their counts and last syncs. */
export function LocalStoresTable({ stores, lastOnlineCheck }: LocalStoresTableProps) {
  const total = stores.reduce((sum, row) => (typeof row.count === 'number' ? sum + row.count : sum), 0);
  return (
    <div>
      <p className={styles.lead}>
        {total.toLocaleString()} records kept here, readable without a connection. Last confirmed with the server{' '}
        {timeAgo(lastOnlineCheck)}. You can sign in offline for 14 days after that.
      </p>
      <div className={styles.tableWrap}>
        <table className={styles.table}>
          <thead>
            <tr>
              <th>What</th>
              <th>Records here</th>
              <th>Last synced</th>
            </tr>
          </thead>
          <tbody>
            {stores.map((row) => (
              <tr key={row.store}>
                <td title={row.store}>{storeLabel(row.store)}</td>
                <td>{typeof row.count === 'number' ? row.count.toLocaleString() : '—'}</td>
                <td title={row.lastSuccess ? localDateTime(row.lastSuccess) : undefined}>
                  {row.lastSuccess ? timeAgo(row.lastSuccess) : 'Not yet'}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </div>
  );
}
