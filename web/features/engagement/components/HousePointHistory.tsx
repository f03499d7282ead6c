import { useQuery } from '@apollo/client';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import { KitBadge, KitTable, type KitColumn } from '@/core/ui/compact/kit';
import { GET_HOUSE_POINT_ENTRIES, type HousePointEntry } from '../api/houses';
import { loadFailure } from '../hooks/useEngagementRun';
import { signedPoints } from '../utils/engagementFormat';
import styles from './Engagement.module.css';

const COLUMNS: ReadonlyArray<KitColumn<HousePointEntry>> = [
  { head: 'Date', cell: (row) => formatDate(row.createdAt) },
  {
    head: 'Reason',
    cell: (row) => (
      <>
        {row.reason}
        {row.source === 'DISCIPLINARY' && (
          <>
            {' '}
            <KitBadge tone="muted">automatic</KitBadge>
          </>
        )}
      </>
    ),
  },
  {
    head: 'Points',
    cell: (row) => (
      <span className={row.amount > 0 ? styles.positive : row.amount < 0 ? styles.negative : undefined}>
        {signedPoints(row.amount)}
      </span>
    ),
  },
];

/** The points a house was given or lost this term, newest first (the caller remounts it to read again). */
export function HousePointHistory({ schoolId, houseId }: { schoolId: string; houseId: string }) {
  const query = useQuery(GET_HOUSE_POINT_ENTRIES, { variables: { schoolId, houseId }, fetchPolicy: 'no-cache' });
  const error = query.error ? { message: loadFailure(query.error) } : null;
  return (
    <KitTable
      columns={COLUMNS}
      rows={query.data?.housePointEntries}
      state={{ loading: query.loading, error }}
      empty="No house points given this term."
    />
  );
}
