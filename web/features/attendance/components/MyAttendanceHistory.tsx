import { toUtcDayKey } from '@/core/format/utcDay';
import { isLate, type StaffRecord } from '../utils/staffAttendance';
import { timeText } from '../utils/staffTimes';
import styles from './MyAttendance.module.css';
import { StaffStatusPill } from './StaffStatusPill';

const ROW_DATE = new Intl.DateTimeFormat('en-GB', {
  weekday: 'short',
  day: 'numeric',
  month: 'short',
  year: 'numeric',
  timeZone: 'UTC',
});

/** One's attendance records as a table, today's marked. */
export function MyAttendanceHistory({
  items,
  loading,
  filtered,
}: {
  items: StaffRecord[];
  loading: boolean;
  filtered: boolean;
}) {
  if (loading) {
    return (
      <div>
        {[0, 1, 2, 3, 4].map((n) => (
          <div key={n} className={`${styles.row} ${styles.shimmer}`} aria-hidden="true" />
        ))}
      </div>
    );
  }
  if (items.length === 0) {
    return <p>{filtered ? 'No attendance records for this period' : 'No attendance records yet'}</p>;
  }
  const todayKey = toUtcDayKey(new Date());
  return (
    <table className={styles.table}>
      <thead>
        <tr>
          <th>Date</th>
          <th>Status</th>
          <th>Sign In</th>
          <th>Sign Out</th>
          <th>Hours</th>
          <th>Note</th>
        </tr>
      </thead>
      <tbody>
        {items.map((record) => {
          const isToday = toUtcDayKey(record.date) === todayKey;
          return (
            <tr key={record.id} className={isToday ? styles.todayRow : undefined}>
              <td>
                {record.date ? ROW_DATE.format(new Date(record.date)) : '—'}
                {isToday && <span className={styles.todayTag}>Today</span>}
              </td>
              <td>
                <StaffStatusPill status={record.status} small />
                {isLate(record) && (
                  <span className={styles.lateDot} title="Late">
                    ●
                  </span>
                )}
              </td>
              <td>{timeText(record.signInTime)}</td>
              <td>{timeText(record.signOutTime)}</td>
              <td>{record.hoursWorked != null ? `${record.hoursWorked}h` : '—'}</td>
              <td>{record.reason || '—'}</td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
