import { useState } from 'react';
import { KitPage } from '@/core/ui/compact/kit';
import { useAvailabilityConflicts } from '../hooks/useAvailabilityConflicts';
import { ConflictGroups } from './ConflictGroups';
import styles from './TimetableReview.module.css';

/** Every teacher booked by two classes at once, and the choice of which class keeps the slot. */
export function TimetableConflicts() {
  const { queue, totalConflicts, loading, error, resolve, resolvingKey } = useAvailabilityConflicts();
  // A refused resolution says why above the groups, as the review card does.
  const [message, setMessage] = useState<string | null>(null);
  const title = (
    <>
      Timetable Conflicts {totalConflicts > 0 && <span className={styles.pill}>{`${totalConflicts} unresolved`}</span>}
    </>
  );
  let body;
  if (error && queue.length === 0) {
    body = (
      <p className={styles.error} role="alert">
        Couldn&apos;t load conflicts. Please try again.
      </p>
    );
  } else if (loading && queue.length === 0) {
    body = <p className={styles.meta}>Loading conflicts…</p>;
  } else if (queue.length === 0) {
    body = <p className={styles.meta}>No availability conflicts — every teacher&apos;s schedule is consistent.</p>;
  } else {
    body = (
      <div className={styles.list}>
        {message && (
          <p className={styles.error} role="alert">
            {message}
          </p>
        )}
        <ConflictGroups
          shown={queue}
          queue={queue}
          resolvingKey={resolvingKey}
          onPick={(input) => void resolve(input).then((outcome) => setMessage(outcome.ok ? null : outcome.message))}
        />
      </div>
    );
  }
  return <KitPage title={title}>{body}</KitPage>;
}
