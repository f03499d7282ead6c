import { formatPersonName } from '@/core/format/personName';
import type { ResolveConflictInput } from '../api/timetableReview';
import { conflictKey, recommendConflictWinner, type AvailabilityConflict } from '../utils/timetableReview';
import { ConflictSlotCard } from './ConflictSlotCard';
import styles from './TimetableReview.module.css';

/**
 * Per teacher, the slot cards of the clashes shown; suggestions weigh the whole queue, since a
 * facility taken in another teacher's clash at the same time counts against a side.
 */
export function ConflictGroups({
  shown,
  queue,
  resolvingKey,
  onPick,
  headingSuffix = '',
}: {
  shown: readonly AvailabilityConflict[];
  queue: readonly AvailabilityConflict[];
  resolvingKey: string | null;
  onPick: (input: ResolveConflictInput) => void;
  headingSuffix?: string;
}) {
  return (
    <>
      {shown.map((conflict) => (
        <section key={conflict.id} className={styles.group}>
          <h4 className={styles.groupTitle}>{`${formatPersonName(conflict.teacher)}${headingSuffix}`}</h4>
          {conflict.conflictSlots.map((slot) => {
            const key = conflictKey(conflict.teacher.id, slot.day, slot.period);
            return (
              <ConflictSlotCard
                key={key}
                slot={slot}
                suggestion={recommendConflictWinner(slot, { queue })}
                resolving={resolvingKey === key}
                onPick={(winningTimetableId) =>
                  onPick({ teacherId: conflict.teacher.id, day: slot.day, period: slot.period, winningTimetableId })
                }
              />
            );
          })}
        </section>
      ))}
    </>
  );
}
