import { Icon } from '@mdi/react';
import { mdiChevronLeft, mdiChevronRight } from '@mdi/js';
import { useMemo, useState } from 'react';
import { toUtcDayKey } from '@/core/format/utcDay';
import {
  isLate,
  monthGrid,
  shiftMonth,
  STAFF_ATTENDANCE_STATUS,
  staffStatusOf,
  type StaffRecord,
} from '../utils/staffAttendance';
import { timeText } from '../utils/staffTimes';
import styles from './MyAttendance.module.css';

const MONTH = new Intl.DateTimeFormat('en-GB', { month: 'long', year: 'numeric', timeZone: 'UTC' });
const WEEKDAYS = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];

/** A month of one's attendance, a day's status coloured, late arrivals marked. */
export function MyAttendanceCalendar({ items }: { items: StaffRecord[] }) {
  const [month, setMonth] = useState(() => {
    const now = new Date();
    return { year: now.getUTCFullYear(), month: now.getUTCMonth() };
  });
  const byDay = useMemo(() => new Map(items.map((r) => [toUtcDayKey(r.date), r])), [items]);
  const todayKey = toUtcDayKey(new Date());
  return (
    <section className={styles.card} aria-label="Calendar">
      <div className={styles.monthHead}>
        <button type="button" aria-label="Previous month" onClick={() => setMonth((m) => shiftMonth(m, -1))}>
          <Icon path={mdiChevronLeft} size={0.8} />
        </button>
        <h2>{MONTH.format(Date.UTC(month.year, month.month, 1))}</h2>
        <button type="button" aria-label="Next month" onClick={() => setMonth((m) => shiftMonth(m, 1))}>
          <Icon path={mdiChevronRight} size={0.8} />
        </button>
      </div>
      <div className={styles.grid}>
        {WEEKDAYS.map((d) => (
          <span key={d} className={styles.weekday}>
            {d}
          </span>
        ))}
        {monthGrid(month.year, month.month).map((cell, i) => {
          if (!cell) return <span key={`blank-${i}`} />;
          const record = byDay.get(cell.key);
          const status = record ? STAFF_ATTENDANCE_STATUS[staffStatusOf(record.status)] : null;
          const tooltip = record
            ? [
                status!.label,
                record.signInTime ? ` · In: ${timeText(record.signInTime)}` : '',
                record.signOutTime ? ` · Out: ${timeText(record.signOutTime)}` : '',
              ].join('')
            : undefined;
          return (
            <span
              key={cell.key}
              title={tooltip}
              className={[styles.day, status && styles[`tone-${status.tone}`], cell.key === todayKey && styles.today]
                .filter(Boolean)
                .join(' ')}
            >
              {cell.day}
              {status && <Icon path={status.icon} size={0.55} />}
              {record && isLate(record) && <span className={styles.pip} />}
            </span>
          );
        })}
      </div>
      <div className={styles.legend}>
        {Object.entries(STAFF_ATTENDANCE_STATUS)
          .filter(([key]) => key !== 'NOT_MARKED')
          .map(([key, { label, tone }]) => (
            <span key={key} className={styles.legendItem}>
              <span className={`${styles.swatch} ${styles[`tone-${tone}`]}`} />
              {label}
            </span>
          ))}
      </div>
    </section>
  );
}
