import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import type { ConstraintChange } from '../api/classTimetable';
import { periodMarks } from '../utils/timetableReview';
import { SCHOOL_DAYS } from '../utils/clockTime';
import { type PeriodRef, type TimetableDay, type TimetablePeriod } from '../utils/week';
import styles from './TimetableReview.module.css';

const refName = (ref: PeriodRef | null | undefined) => (ref && typeof ref === 'object' ? ref.name : null);

function eventText(period: TimetablePeriod): string | null {
  const first = period.events?.[0];
  if (!first) return null;
  const text = first.event || refName(first.subject);
  return text ? titleCase(text) : null;
}

function teacherText(period: TimetablePeriod): string | null {
  const teacher = period.events?.[0]?.teacher;
  return teacher && typeof teacher === 'object' && (teacher.firstName || teacher.lastName)
    ? formatPersonName(teacher)
    : null;
}

/**
 * One week of periods with the periods a change touches marked: "new" for a period the school added,
 * "changed" for any other change. The school's week ("next") and the timetable's own ("previous")
 * number a changed period differently, so each side reads its own number off the change.
 */
export function PeriodDiffGrid({
  constraints,
  changes,
  side,
}: {
  constraints: readonly TimetableDay[] | null | undefined;
  changes?: readonly ConstraintChange[] | null;
  side: 'previous' | 'next';
}) {
  const marks = periodMarks(changes, side);
  const days = SCHOOL_DAYS.flatMap((name) => (constraints ?? []).filter((day) => day.day === name));
  return (
    <div className={styles.grid}>
      {days.map((day) => (
        <div key={day.day} className={styles.day}>
          <h5 className={styles.dayName}>{titleCase(day.day)}</h5>
          {(day.periods ?? []).map((period, index) => {
            const number = period.number ?? index;
            const mark = marks.get(`${day.day}-${number}`);
            const look =
              mark === 'new' ? styles.added : mark === 'changed' ? styles.changed : period.fixed ? styles.fixed : '';
            const event = eventText(period);
            const teacher = teacherText(period);
            return (
              <div key={number} className={`${styles.period} ${look}`} data-period={`${day.day}-${number}`}>
                <strong>{period.name ? titleCase(period.name) : `Period ${number + 1}`}</strong>
                <span>{`${(period.timeStart ?? '').toLowerCase()} – ${(period.timeEnd ?? '').toLowerCase()}`}</span>
                {event && <span>{event}</span>}
                {teacher && <span>{teacher}</span>}
                {mark && <span className={styles.pill}>{mark === 'new' ? 'New' : 'Changed'}</span>}
              </div>
            );
          })}
        </div>
      ))}
    </div>
  );
}
