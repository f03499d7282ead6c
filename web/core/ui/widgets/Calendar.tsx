import { mdiChevronLeft, mdiChevronRight } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useEffect, useMemo, useRef, useState, type FocusEvent } from 'react';
import type { DateValue } from '@/core/format/dateValue';
import {
  calendarDayKey,
  calendarDayKeys,
  calendarDayOf,
  localMidnight,
  monthGrid,
  type CalendarDay,
} from './calendarDays';
import styles from './Calendar.module.css';

export interface CalendarProps {
  fadedDates?: readonly DateValue[];
  highlightedDates?: readonly DateValue[];
  invalidDates?: readonly DateValue[];
  /** True for a day that may not be picked. */
  disabledDates?: (date: Date) => boolean;
  hideWeekEnds?: boolean;
  activeDate?: DateValue;
  /** Open on the month of `activeDate`, and follow it when it changes. */
  useActiveDate?: boolean;
  /** Called with the picked day at local midnight. */
  onClick?: (date: Date) => void;
  /** Called when the focus leaves the calendar as a whole. */
  onBlur?: () => void;
}

type View = 'dates' | 'months' | 'years';

const WEEKDAYS = ['Su', 'Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa'];
const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
const YEARS_BEFORE = 100;
const YEARS_AFTER = 20;

interface Shown {
  year: number;
  month: number;
}

function todayDay(): CalendarDay {
  const now = new Date();
  return { year: now.getFullYear(), month: now.getMonth(), day: now.getDate() };
}

/** A month calendar for picking a day; dates stored as UTC midnight show on their own day in every zone. */
export function Calendar({
  fadedDates,
  highlightedDates,
  invalidDates,
  disabledDates,
  hideWeekEnds = false,
  activeDate,
  useActiveDate = false,
  onClick,
  onBlur,
}: CalendarProps) {
  const active = calendarDayOf(activeDate);
  const activeKey = active ? calendarDayKey(active) : '';
  const [shown, setShown] = useState<Shown>(() => {
    const start = useActiveDate && active ? active : todayDay();
    return { year: start.year, month: start.month };
  });
  const [view, setView] = useState<View>('dates');
  const box = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!useActiveDate || !activeKey) return;
    const [year, month] = activeKey.split('-').map(Number);
    setShown({ year, month: month - 1 });
  }, [useActiveDate, activeKey]);

  const highlighted = useMemo(() => calendarDayKeys(highlightedDates), [highlightedDates]);
  const invalid = useMemo(() => calendarDayKeys(invalidDates), [invalidDates]);
  const faded = useMemo(() => calendarDayKeys(fadedDates), [fadedDates]);
  const todayKey = calendarDayKey(todayDay());

  const moveMonths = (by: number) => {
    const first = new Date(shown.year, shown.month + by, 1);
    setShown({ year: first.getFullYear(), month: first.getMonth() });
  };
  // The chosen month or year button leaves the page with its view; the focus stays inside meanwhile.
  const keepFocusInside = () => box.current?.focus();
  const leave = (event: FocusEvent<HTMLDivElement>) => {
    if (!onBlur) return;
    if (event.relatedTarget instanceof Node && event.currentTarget.contains(event.relatedTarget)) return;
    onBlur();
  };

  // The years view opens scrolled to the shown year (its list is the buttons' offset parent).
  const showChosenYear = (button: HTMLButtonElement | null) => {
    const list = button?.parentElement;
    if (button && list) list.scrollTop = button.offsetTop - list.clientHeight / 2 + button.offsetHeight / 2;
  };

  const monthName = new Date(shown.year, shown.month, 1).toLocaleString(undefined, { month: 'long' });

  return (
    <div className={styles.calendar} ref={box} tabIndex={-1} onBlur={leave}>
      <div className={styles.head}>
        <HeadRow
          text={String(shown.year)}
          unit="year"
          onOpen={() => setView('years')}
          onMove={(by) => moveMonths(by * 12)}
        />
        <HeadRow text={monthName} unit="month" onOpen={() => setView('months')} onMove={moveMonths} />
      </div>

      {view === 'dates' && (
        <div className={styles.grid} role="group" aria-label={`${monthName} ${shown.year}`}>
          {WEEKDAYS.map((name) => (
            <span key={name} className={styles.weekday}>
              {name}
            </span>
          ))}
          {monthGrid(shown.year, shown.month).map((day) => {
            const key = calendarDayKey(day);
            const date = localMidnight(day);
            const weekEnd = date.getDay() === 0 || date.getDay() === 6;
            const blocked = (hideWeekEnds && weekEnd) || Boolean(disabledDates?.(date));
            const marks = {
              'data-other-month': day.month !== shown.month || undefined,
              'data-blocked': blocked || undefined,
              'data-today': key === todayKey || undefined,
              'data-highlighted': highlighted.has(key) || undefined,
              'data-invalid': invalid.has(key) || undefined,
              'data-faded': faded.has(key) || undefined,
              'data-active': key === activeKey || undefined,
            };
            return (
              <button
                key={key}
                type="button"
                data-day={key}
                {...marks}
                aria-label={date.toLocaleDateString(undefined, { dateStyle: 'full' })}
                aria-pressed={key === activeKey}
                aria-disabled={blocked || undefined}
                className={[
                  styles.day,
                  day.month !== shown.month ? styles.otherMonth : '',
                  blocked ? styles.weekEnd : '',
                  key === todayKey ? styles.today : '',
                  highlighted.has(key) ? styles.highlighted : '',
                  invalid.has(key) ? styles.invalid : '',
                  faded.has(key) ? styles.faded : '',
                  key === activeKey ? styles.active : '',
                ].join(' ')}
                onClick={() => {
                  if (!blocked) onClick?.(date);
                }}
              >
                {day.day}
              </button>
            );
          })}
        </div>
      )}

      {view === 'months' && (
        <div className={styles.months}>
          {MONTHS.map((name, month) => (
            <button
              key={name}
              type="button"
              aria-pressed={month === shown.month}
              className={month === shown.month ? styles.chosen : ''}
              onClick={() => {
                keepFocusInside();
                setShown({ year: shown.year, month });
                setView('dates');
              }}
            >
              {name}
            </button>
          ))}
        </div>
      )}

      {view === 'years' && (
        <div className={styles.years}>
          {Array.from({ length: YEARS_BEFORE + YEARS_AFTER + 1 }, (_, i) => shown.year - YEARS_BEFORE + i).map(
            (year) => (
              <button
                key={year}
                ref={year === shown.year ? showChosenYear : undefined}
                type="button"
                aria-pressed={year === shown.year}
                className={year === shown.year ? styles.chosen : ''}
                onClick={() => {
                  keepFocusInside();
                  setShown({ year, month: shown.month });
                  setView('months');
                }}
              >
                {year}
              </button>
            ),
          )}
        </div>
      )}
    </div>
  );
}

interface HeadRowProps {
  text: string;
  unit: 'year' | 'month';
  onOpen: () => void;
  onMove: (by: number) => void;
}

function HeadRow({ text, unit, onOpen, onMove }: HeadRowProps) {
  return (
    <div className={styles.headRow}>
      <button
        type="button"
        className={styles.arrow}
        title="Previous"
        aria-label={`Previous ${unit}`}
        onClick={() => onMove(-1)}
      >
        <Icon path={mdiChevronLeft} size={0.8} />
      </button>
      <button type="button" className={styles.title} aria-label={`${text}, choose a ${unit}`} onClick={onOpen}>
        {text}
      </button>
      <button type="button" className={styles.arrow} title="Next" aria-label={`Next ${unit}`} onClick={() => onMove(1)}>
        <Icon path={mdiChevronRight} size={0.8} />
      </button>
    </div>
  );
}
