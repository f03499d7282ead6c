import { useState } from 'react';
import { titleCase } from '@/core/format/textCase';
import { periodRange } from '../utils/clockTime';
import {
  clickDay,
  clickPeriod,
  partlyPeriods,
  rangeText,
  timetableName,
  type AvailabilityWords,
  type EditorTimetable,
} from '../utils/availabilityEditor';
import { addWindow, subtractWindow, windowStatus, type AvailabilityWindow } from '../utils/windows';
import { periodLabel, type TimetablePeriod } from '../utils/week';
import { WindowSummary } from './WindowSummary';
import styles from './Availability.module.css';

export interface WeekEditorProps {
  constraints: readonly EditorTimetable[];
  windows: readonly AvailabilityWindow[];
  onChange: (windows: AvailabilityWindow[]) => void;
  disabled?: boolean;
  words: AvailabilityWords;
}

/**
 * The week editor of teachers and facilities alike: one window list shown against each timetable in
 * turn, periods clicked in or out whole, and the periods the windows only cut listed to settle.
 */
export function FacilityAvailabilityEditor({
  constraints,
  windows,
  onChange,
  disabled = false,
  words,
}: WeekEditorProps) {
  const [chosen, setChosen] = useState<string | null>(null);
  if (constraints.length === 0) return null;
  const selected = constraints.find((c) => c.id === chosen) ?? constraints[0];
  const partly = partlyPeriods(constraints, windows);
  const wordOf = { OPEN: words.open, PARTLY: words.partly, CLOSED: words.closed };
  const several = constraints.length > 1;

  return (
    <div className={styles.stack}>
      {several && (
        <div className={styles.tabs} role="group" aria-label="Timetables">
          {constraints.map((timetable) => {
            const count = partly.filter((p) => p.timetable.id === timetable.id).length;
            return (
              <button
                key={timetable.id}
                type="button"
                className={styles.tab}
                aria-pressed={timetable.id === selected.id}
                onClick={() => setChosen(timetable.id)}
              >
                {timetableName(timetable)}
                {count > 0 && <span className={styles.badge}>{count}</span>}
              </button>
            );
          })}
        </div>
      )}
      <p className={styles.note}>
        Click a period to include or leave it out.
        {several &&
          ` The ${words.times} are shared by every timetable: each tab shows how the same times fall on that timetable's periods.`}
      </p>
      <div className={styles.week}>
        {selected.days.map((day) => (
          <div key={day.day} className={styles.day} role="group" aria-label={titleCase(day.day)}>
            <button
              type="button"
              className={styles.dayHeading}
              title="Include or leave out the whole day"
              disabled={disabled}
              onClick={() => onChange(clickDay(windows, day))}
            >
              {titleCase(day.day)}
            </button>
            {(day.periods ?? []).map((period, index) => {
              const range = periodRange(period);
              const status = windowStatus(windows, day.day, range);
              const label = periodLabel(period as TimetablePeriod, index);
              return (
                <button
                  key={index}
                  type="button"
                  className={`${styles.period} ${styles[status]}`}
                  data-status={status}
                  disabled={disabled || !range}
                  title={range ? undefined : 'This period has no start and end time'}
                  aria-label={`${titleCase(day.day)} ${label}: ${wordOf[status]}`}
                  onClick={() => onChange(clickPeriod(windows, day.day, range))}
                >
                  <span>{label}</span>
                  <span>{rangeText(range)}</span>
                  <span>{wordOf[status]}</span>
                </button>
              );
            })}
          </div>
        ))}
      </div>
      {partly.length > 0 && (
        <section className={styles.warning} aria-label="Partly covered periods">
          <strong>
            {partly.length} {partly.length === 1 ? 'period' : 'periods'} only partly inside the {words.times}
          </strong>
          <p className={styles.note}>{words.partlyNote}</p>
          <ul className={styles.list}>
            {partly.map((p) => (
              <li key={p.key}>
                <strong>{timetableName(p.timetable)}</strong> · {titleCase(p.day)} · {p.label} ({rangeText(p.range)})
                <button
                  type="button"
                  className={styles.link}
                  disabled={disabled}
                  onClick={() => onChange(addWindow(windows, p.day, p.range))}
                >
                  {words.include}
                </button>
                <button
                  type="button"
                  className={styles.link}
                  disabled={disabled}
                  onClick={() => onChange(subtractWindow(windows, p.day, p.range))}
                >
                  {words.leaveOut}
                </button>
              </li>
            ))}
          </ul>
        </section>
      )}
      <WindowSummary windows={windows} title={words.timesTitle} emptyNote={words.emptyNote} />
    </div>
  );
}
