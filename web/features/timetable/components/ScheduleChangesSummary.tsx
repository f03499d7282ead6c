import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import type { ReviewItem } from '../api/timetableReview';
import styles from './TimetableReview.module.css';

const plural = (count: number, word: string) => `${count} ${word}${count === 1 ? '' : 's'} modified`;

/** What approving this timetable writes: bookings per facility and schedule entries per teacher. */
export function ScheduleChangesSummary({ timetable }: { timetable: ReviewItem }) {
  const facilities = timetable.facilityBookingChanges ?? [];
  const teachers = timetable.teacherScheduleChanges ?? [];
  if (facilities.length === 0 && teachers.length === 0) return null;
  return (
    <div className={styles.compare}>
      {facilities.length > 0 && (
        <div>
          <h5 className={styles.groupTitle}>Facility booking changes</h5>
          <ul className={styles.changes}>
            {facilities.map((change) => (
              <li key={change.id}>
                {`${change.facility?.name ? titleCase(change.facility.name) : 'Unknown facility'} — ${plural(change.fixedBookings.length, 'booking')}`}
              </li>
            ))}
          </ul>
        </div>
      )}
      {teachers.length > 0 && (
        <div>
          <h5 className={styles.groupTitle}>Teacher schedule changes</h5>
          <ul className={styles.changes}>
            {teachers.map((change) => (
              <li key={change.id}>
                {`${formatPersonName(change.teacher)} — ${plural(change.fixedSchedules.length, 'schedule')}`}
              </li>
            ))}
          </ul>
        </div>
      )}
    </div>
  );
}
