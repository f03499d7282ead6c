import { useQuery } from '@apollo/client';
import { useEffect, useMemo, useState, type KeyboardEvent } from 'react';
import { useSchoolIdForRole } from '@/core/app/session/useSchoolIdForRole';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { KitPage, kitStyles } from '@/core/ui/compact/kit';
import { GET_ENGAGEMENT_OVERVIEW } from '@/features/engagement';
import { useRiskWeights } from '../hooks/useRiskWeights';
import { useStudentEngagementCache } from '../hooks/useStudentEngagementCache';
import { weightsFrom, type Weights } from '../utils/riskWeights';
import { RiskBadge } from './RiskBadge';
import { RiskBreakdown, type RiskRow } from './RiskBreakdown';
import styles from './Risk.module.css';

export interface RiskSummaryItem extends RiskRow {
  studentExternalId?: string | null;
  firstName?: string | null;
  lastName?: string | null;
  className?: string | null;
  totalRiskScore?: number | null;
  riskBand?: string | null;
}

interface Disengaged {
  studentId: string;
  lastActiveDay: string | null;
  daysInactive: number | null;
}

const PAGE_SIZE = 200;
const isFlagged = (item: RiskSummaryItem | undefined) => item?.riskBand === 'HIGH' || item?.riskBand === 'MEDIUM';

/** The students the risk score flags, highest first, each opening its breakdown. Reads only local views. */
export function AtRiskDashboard() {
  const schoolId = useSchoolIdForRole('admin');
  const risk = useRiskWeights(schoolId);
  const weights = useMemo(() => weightsFrom(risk.weights), [risk.weights]);
  const cache = useStudentEngagementCache(schoolId, weights.engagementWeight > 0);

  const list = useLoadFromDB<RiskSummaryItem>({
    store: 'student_risk_summary',
    filters: { schoolId },
    orderBy: 'total_risk_score DESC',
    pageSize: PAGE_SIZE,
    enabled: !!schoolId,
  });
  const { items, hasMore, loading, loadMore, reload } = list;

  // New weights or activity in the local database change every score: read the list again.
  useEffect(() => {
    if (risk.cacheWriteCount > 0 || cache.writeCount > 0) void reload();
  }, [risk.cacheWriteCount, cache.writeCount, reload]);

  // The list is in score order, so while the last student read is still flagged the next page may
  // hold more of them: the header's count must not stop at the first page.
  useEffect(() => {
    if (!loading && hasMore && isFlagged(items.at(-1))) void loadMore();
  }, [items, hasMore, loading, loadMore]);

  const overview = useQuery(GET_ENGAGEMENT_OVERVIEW, {
    variables: { schoolId: schoolId ?? '', classSectionId: null },
    skip: !schoolId,
    fetchPolicy: 'no-cache',
    errorPolicy: 'ignore',
  });
  const disengaged = useMemo(() => {
    const byId = new Map<string, Disengaged>();
    for (const entry of overview.data?.engagementOverview?.disengaged ?? []) byId.set(entry.studentId, entry);
    return byId;
  }, [overview.data]);

  const flagged = items.filter(isFlagged);
  return (
    <KitPage
      title={
        <span className={styles.header}>
          At-Risk Students
          {flagged.length > 0 && <span className={styles.count}>{flagged.length} flagged</span>}
        </span>
      }
    >
      {loading && items.length === 0 ? (
        <p className={kitStyles.hint}>Loading…</p>
      ) : flagged.length === 0 ? (
        <p className={kitStyles.hint}>No students currently flagged as at-risk.</p>
      ) : (
        <div className={styles.list}>
          {flagged.map((item) => (
            <StudentCard
              key={item.studentId}
              item={item}
              weights={weights}
              disengaged={disengaged.get(item.studentId)}
            />
          ))}
        </div>
      )}
    </KitPage>
  );
}

function StudentCard({
  item,
  weights,
  disengaged,
}: {
  item: RiskSummaryItem;
  weights: Weights;
  disengaged: Disengaged | undefined;
}) {
  const [open, setOpen] = useState(false);
  const name = [item.firstName, item.lastName].filter(Boolean).join(' ');
  const toggle = () => setOpen((value) => !value);
  const onKey = (event: KeyboardEvent) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault();
    toggle();
  };
  return (
    <article className={styles.card} aria-label={name}>
      <div className={styles.row} role="button" tabIndex={0} aria-expanded={open} onClick={toggle} onKeyDown={onKey}>
        <div>
          <div className={styles.name}>{name}</div>
          <div className={styles.meta}>
            {item.studentExternalId ?? ''}
            {item.className ? ` · ${item.className}` : ''}
          </div>
          {disengaged && (
            <div className={styles.inactive}>
              {disengaged.lastActiveDay
                ? `Hasn't used the student app in ${disengaged.daysInactive ?? 0} days`
                : 'Has never used the student app'}
            </div>
          )}
        </div>
        <div className={styles.score}>
          <span className={styles.total}>{item.totalRiskScore ?? 0}</span>
          <span className={styles.meta}>/100</span>
          <RiskBadge band={item.riskBand} />
          <span aria-hidden="true">{open ? '▾' : '▸'}</span>
        </div>
      </div>
      {open && <RiskBreakdown row={item} weights={weights} />}
    </article>
  );
}
