import { formatPersonName } from '@/core/format/personName';
import { isKnown, isUnverified, type SlotRef, type Warning } from '../utils/classTimetable';
import type { PeriodEvent, TimetableDay, TimetablePeriod } from '../utils/week';
import styles from './ClassTimetableBuilder.module.css';

type Check = (id: string | null | undefined, day: string, number: number) => Warning;

export interface ClassTimetableGridProps {
  grid: readonly TimetableDay[];
  activeCell: SlotRef | null;
  onOpenCell: (day: string, period: TimetablePeriod, number: number) => void;
  teacherWarning: Check;
  facilityWarning: Check;
  submitConflicts: readonly SlotRef[];
}

const refId = (value: PeriodEvent['subject']) =>
  value && typeof value === 'object' ? value.id : (value as string | null | undefined);

function eventTitle(event: PeriodEvent): string {
  const subject = event.subject && typeof event.subject === 'object' ? event.subject.name : null;
  return subject || event.event || 'Event';
}

function teacherText(teacher: PeriodEvent['teacher']): string | null {
  if (!teacher) return null;
  return typeof teacher === 'object' ? formatPersonName({ ...teacher }) : 'Teacher set';
}

/** The week as a grid of cell buttons, one column a day, with a dot where something is known or unchecked. */
export function ClassTimetableGrid({
  grid,
  activeCell,
  onOpenCell,
  teacherWarning,
  facilityWarning,
  submitConflicts,
}: ClassTimetableGridProps) {
  return (
    <div className={styles.grid}>
      {grid.map((day) => (
        <div key={day.day} className={styles.column}>
          <div className={styles.head}>{day.day}</div>
          {day.periods.map((period, index) => {
            const number = period.number ?? index;
            const events = period.events ?? [];
            const first = events[0];
            const tw = first ? teacherWarning(refId(first.teacher), day.day, number) : null;
            const fw = first ? facilityWarning(refId(first.facility), day.day, number) : null;
            const outlined = submitConflicts.some((c) => c.day === day.day && c.period === number);
            const unavailable = isKnown(tw) && 'unavailable' in tw.known;
            const active = activeCell?.day === day.day && activeCell.period === number;
            const teacher = first ? teacherText(first.teacher) : null;
            return (
              <button
                key={number}
                type="button"
                data-cell={`${day.day}-${number}`}
                data-conflict={outlined ? 'true' : undefined}
                className={[
                  styles.cell,
                  period.fixed ? styles.fixed : '',
                  outlined ? styles.conflict : '',
                  active ? styles.active : '',
                ].join(' ')}
                aria-pressed={active}
                onClick={() => onOpenCell(day.day, period, number)}
              >
                <span className={styles.cellHead}>
                  {`P${number}`}
                  {period.timeStart ? ` · ${period.timeStart}` : ''}
                </span>
                <span className={styles.cellBody}>{events.length > 0 ? events.map(eventTitle).join(' / ') : '—'}</span>
                {teacher && <span className={styles.cellTeacher}>{teacher}</span>}
                {isKnown(tw) || isKnown(fw) || outlined ? (
                  <span
                    className={styles.dot}
                    title={unavailable ? 'Teacher not available at this time' : 'Possible conflict'}
                  />
                ) : isUnverified(tw) || isUnverified(fw) ? (
                  <span className={styles.softDot} title="Unverified (offline)" />
                ) : null}
              </button>
            );
          })}
        </div>
      ))}
    </div>
  );
}
