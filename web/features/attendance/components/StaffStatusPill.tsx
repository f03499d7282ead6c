import { STAFF_ATTENDANCE_STATUS, staffStatusOf } from '../utils/staffAttendance';
import styles from './MyAttendance.module.css';

/** A staff attendance status as a coloured label. */
export function StaffStatusPill({ status, small }: { status: unknown; small?: boolean }) {
  const key = staffStatusOf(status);
  const { label, tone } = STAFF_ATTENDANCE_STATUS[key];
  return (
    <span className={[styles.pill, styles[`tone-${tone}`], small && styles.small].filter(Boolean).join(' ')}>
      {label}
    </span>
  );
}
