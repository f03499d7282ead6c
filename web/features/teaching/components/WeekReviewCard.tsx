import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import type { ReviewWeek } from '../utils/schemeReview';
import styles from './CurriculumReview.module.css';

/** One week of the open scheme, with the request to send it back. */
export function WeekReviewCard({ week, onRequestRevision }: { week: ReviewWeek; onRequestRevision: () => void }) {
  const resources = week.resources ?? [];
  return (
    <article className={styles.weekCard} aria-label={`Week ${week.weekNumber}`}>
      <div className={styles.rowHead}>
        Week {week.weekNumber}
        {week.topic?.status === 'PENDING_REVIEW' && <KitBadge tone="warn">New Entry</KitBadge>}
      </div>
      <span className={styles.label}>Topic</span>
      <span>{week.topic?.title || '—'}</span>
      {week.objective && (
        <>
          <span className={styles.label}>Objective</span>
          <span>{week.objective}</span>
        </>
      )}
      {week.activities && (
        <>
          <span className={styles.label}>Activities</span>
          <span>{week.activities}</span>
        </>
      )}
      {resources.length > 0 && (
        <>
          <span className={styles.label}>Resources</span>
          <span>{resources.join(' · ')}</span>
        </>
      )}
      <div>
        <KitButton kind="ghost" onClick={onRequestRevision}>
          Request Revision
        </KitButton>
      </div>
    </article>
  );
}
