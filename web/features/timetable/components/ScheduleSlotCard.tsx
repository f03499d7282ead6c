import { KitButton } from '@/core/ui/compact/kit';
import { slotTitle, type ScheduledSlot } from '../utils/teacherSchedule';
import styles from './TeacherSchedule.module.css';

export interface ScheduleSlotCardProps {
  slot: ScheduledSlot;
  showCheckIn?: boolean;
  checkedIn?: boolean;
  onCheckIn?: (slot: ScheduledSlot) => void;
  checkingIn?: boolean;
  disabled?: boolean;
}

/** One lesson of the week; today's lessons carry their check-in. */
export function ScheduleSlotCard({
  slot,
  showCheckIn,
  checkedIn,
  onCheckIn,
  checkingIn,
  disabled,
}: ScheduleSlotCardProps) {
  const times = [slot.timeStart, slot.timeEnd ? ` – ${slot.timeEnd}` : ''].join('');
  return (
    <div className={styles.card} data-period={slot.period}>
      <div>
        <div className={styles.cardMeta}>
          Period {slot.period}
          {times ? ` · ${times}` : ''}
        </div>
        <div className={styles.cardTitle}>{slotTitle(slot)}</div>
        <div className={styles.cardMeta}>
          {slot.className}
          {slot.facility?.name ? ` · ${slot.facility.name}` : ''}
        </div>
      </div>
      {showCheckIn &&
        (checkedIn ? (
          <span className={styles.checked}>✓ Checked in</span>
        ) : (
          <KitButton onClick={() => onCheckIn?.(slot)} disabled={disabled || checkingIn}>
            {checkingIn ? 'Checking in…' : 'Check in'}
          </KitButton>
        ))}
    </div>
  );
}
