import { eventColor, type SchoolEvent } from '@/features/events';
import { dayLabel, dayNumber, isWeekend, WEEKDAYS } from '../utils/calendarDays';
import { barTime } from '../utils/barTime';
import { layoutWeek } from '../utils/weekLanes';
import styles from './Calendar.module.css';

export interface MonthGridProps {
  weeks: string[][];
  /** The shown month's first and last day keys. */
  first: string;
  last: string;
  today: string;
  /** The filtered events: the bars. */
  events: readonly SchoolEvent[];
  /** Days a holiday or break covers, whatever the filters. */
  offDays: ReadonlySet<string>;
  onDay: (day: string) => void;
  onOpen: (event: SchoolEvent) => void;
  onHover: (event: SchoolEvent, bar: HTMLElement) => void;
  onLeave: () => void;
}

/** The month as week rows: day buttons underneath, event bars over them, "+n more" on busy days. */
export function MonthGrid({
  weeks,
  first,
  last,
  today,
  events,
  offDays,
  onDay,
  onOpen,
  onHover,
  onLeave,
}: MonthGridProps) {
  return (
    <div className={styles.grid} role="grid" aria-label="Month">
      <div className={styles.weekdays} role="row">
        {WEEKDAYS.map((name, i) => (
          <span key={name} role="columnheader" className={i >= 5 ? styles.weekendHead : undefined}>
            {name}
          </span>
        ))}
      </div>
      {weeks.map((week) => (
        <WeekRow
          key={week[0]}
          week={week}
          first={first}
          last={last}
          today={today}
          events={events}
          offDays={offDays}
          onDay={onDay}
          onOpen={onOpen}
          onHover={onHover}
          onLeave={onLeave}
        />
      ))}
    </div>
  );
}

type WeekRowProps = Omit<MonthGridProps, 'weeks'> & { week: string[] };

function WeekRow({ week, first, last, today, events, offDays, onDay, onOpen, onHover, onLeave }: WeekRowProps) {
  const { bars, hidden } = layoutWeek(events, week, barTime);
  return (
    <div className={styles.week} role="row">
      {week.map((day, column) => {
        const marks = [
          styles.day,
          (day < first || day > last) && styles.outside,
          isWeekend(day) && styles.weekend,
          offDays.has(day) && styles.off,
          day === today && styles.today,
        ];
        return (
          <button
            key={day}
            type="button"
            role="gridcell"
            className={marks.filter(Boolean).join(' ')}
            style={{ gridColumn: column + 1 }}
            aria-label={dayLabel(day)}
            data-day={day}
            data-off={offDays.has(day) || undefined}
            onClick={() => onDay(day)}
          >
            <span className={styles.dayNumber}>{dayNumber(day)}</span>
          </button>
        );
      })}
      {bars.map((bar) => (
        <button
          key={bar.event.id}
          type="button"
          data-testid="calendar-bar"
          className={[styles.bar, bar.continuing && styles.continuing, bar.goingOn && styles.goingOn]
            .filter(Boolean)
            .join(' ')}
          style={{
            gridColumn: `${bar.firstColumn + 1} / ${bar.lastColumn + 2}`,
            gridRow: bar.lane + 2,
            background: eventColor(bar.event),
          }}
          data-continuing={bar.continuing || undefined}
          data-going-on={bar.goingOn || undefined}
          onMouseEnter={(e) => onHover(bar.event, e.currentTarget)}
          onFocus={(e) => onHover(bar.event, e.currentTarget)}
          onMouseLeave={onLeave}
          onBlur={onLeave}
          onClick={() => onOpen(bar.event)}
        >
          {bar.time && <span className={styles.barTime}>{bar.time}</span>}
          {bar.event.title}
        </button>
      ))}
      {hidden.map((count, column) =>
        count > 0 ? (
          <button
            key={week[column]}
            type="button"
            className={styles.more}
            style={{ gridColumn: column + 1 }}
            onClick={() => onDay(week[column])}
          >
            +{count} more
          </button>
        ) : null,
      )}
    </div>
  );
}
