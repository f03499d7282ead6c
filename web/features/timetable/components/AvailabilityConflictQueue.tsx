import { useState } from 'react';
import { useAvailabilityConflicts } from '../hooks/useAvailabilityConflicts';
import { conflictsOfTimetable } from '../utils/timetableReview';
import { ConflictGroups } from './ConflictGroups';
import styles from './TimetableReview.module.css';

/** The clashes one timetable takes part in, inside its review card. */
export function AvailabilityConflictQueue({
  timetableId,
  onResolved,
}: {
  timetableId: string;
  onResolved?: () => void;
}) {
  const { queue, loading, resolve, resolvingKey } = useAvailabilityConflicts();
  const [message, setMessage] = useState<string | null>(null);
  const shown = conflictsOfTimetable(queue, timetableId);
  if (loading && shown.length === 0) return <p className={styles.meta}>Loading the clashes…</p>;
  if (shown.length === 0) return null;
  return (
    <div className={styles.list}>
      {message && (
        <p className={styles.error} role="alert">
          {message}
        </p>
      )}
      <ConflictGroups
        shown={shown}
        queue={queue}
        resolvingKey={resolvingKey}
        headingSuffix=" is booked twice"
        onPick={(input) =>
          void resolve(input).then((outcome) => {
            setMessage(outcome.ok ? null : outcome.message);
            if (outcome.ok) onResolved?.();
          })
        }
      />
    </div>
  );
}
