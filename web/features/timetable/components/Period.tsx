import { useState } from 'react';
import { titleCase } from '@/core/format/textCase';
import { useNotify } from '@/core/ui/kit/useNotify';
import {
  canOpenTime,
  deletePeriod,
  eventLabel,
  PREVIOUS_END_MISSING,
  periodTitle,
  setPeriodTime,
} from '../utils/fixedWeek';
import type { PeriodEvent, TimetableDay, TimetablePeriod } from '../utils/week';
import { EventForm, type NamedOption } from './EventForm';
import { TimePickerContainer } from './TimePickerContainer';
import styles from './AdminTimetables.module.css';

export interface PeriodProps {
  period: TimetablePeriod;
  dayIndex: number;
  periodIndex: number;
  /** Replaces the editor week and records it in the working list and the draft. */
  updateTimetables: (week: TimetableDay[]) => void;
  timeTable: TimetableDay[];
  teachers: NamedOption[];
  facilities: NamedOption[];
  subjects: NamedOption[];
}

/** One period of one day: its name, its time and its event, each with its menu. */
export function Period({
  period,
  dayIndex,
  periodIndex,
  updateTimetables,
  timeTable,
  teachers,
  facilities,
  subjects,
}: PeriodProps) {
  const notify = useNotify();
  const [editingName, setEditingName] = useState(false);
  const [showPicker, setShowPicker] = useState(false);
  const [showEventForm, setShowEventForm] = useState(false);
  const label = eventLabel(period);
  const day = timeTable[dayIndex];
  const where = `${titleCase(day?.day ?? '')} period ${periodIndex}`;

  const changePeriod = (change: (p: TimetablePeriod) => TimetablePeriod) => {
    const week = structuredClone(timeTable);
    week[dayIndex].periods[periodIndex] = change(week[dayIndex].periods[periodIndex]);
    updateTimetables(week);
  };

  const openTime = () => {
    if (!canOpenTime(day, periodIndex)) {
      notify('error', PREVIOUS_END_MISSING);
      return;
    }
    setShowPicker(true);
  };

  const handleTimeChange = (d: number, p: number, timeStart: string, timeEnd: string) => {
    const { week, error } = setPeriodTime(timeTable, d, p, timeStart, timeEnd);
    updateTimetables(week);
    if (error) notify('error', error);
  };

  const remove = () => {
    const { week, error } = deletePeriod(timeTable, dayIndex, periodIndex);
    if (error) notify('error', error);
    else updateTimetables(week);
  };

  const addToEvent = (event: PeriodEvent) =>
    changePeriod((p) => ({ ...p, events: [event, ...(p.events ?? []).slice(1)] }));

  return (
    <div className={styles.period} data-testid={`period-${dayIndex}-${periodIndex}`}>
      <div className={styles.cell}>
        {editingName ? (
          <input
            aria-label={`Name of ${where}`}
            autoFocus
            value={period.name ?? ''}
            onChange={(e) => changePeriod((p) => ({ ...p, name: e.target.value.toLowerCase() }))}
            onBlur={() => setEditingName(false)}
            onKeyDown={(e) => {
              if (e.key === 'Enter') setEditingName(false);
            }}
          />
        ) : (
          <span className={styles.periodName}>{periodTitle(period, periodIndex)}</span>
        )}
        <div className={styles.menu}>
          <button type="button" aria-label={`Edit name of ${where}`} onClick={() => setEditingName(true)}>
            Edit name
          </button>
          <button type="button" aria-label={`Delete ${where}`} onClick={remove}>
            Delete period
          </button>
        </div>
      </div>
      <div className={styles.cell}>
        <button type="button" className={styles.time} aria-label={`Time of ${where}`} onClick={openTime}>
          {`${(period.timeStart ?? '').toLowerCase()} - ${(period.timeEnd ?? '').toLowerCase()}`}
        </button>
        {showPicker && (
          <TimePickerContainer
            closeTimePicker={() => setShowPicker(false)}
            dayIndex={dayIndex}
            periodIndex={periodIndex}
            timeStart={period.timeStart ?? ''}
            timeEnd={period.timeEnd ?? ''}
            handleTimeChange={handleTimeChange}
            period={period}
          />
        )}
      </div>
      <div className={`${styles.cell} ${label ? styles.eventPeriod : styles.freePeriod}`}>
        <span>{label}</span>
        <div className={styles.menu}>
          <button
            type="button"
            aria-label={`${label ? 'Edit' : 'Add'} event of ${where}`}
            onClick={() => setShowEventForm(true)}
          >
            {label ? 'Edit event' : 'Add event'}
          </button>
        </div>
        {showEventForm && (
          <EventForm
            setShowEventForm={setShowEventForm}
            subjects={subjects}
            teachers={teachers}
            facilities={facilities}
            formattedEvent={period.events?.[0]}
            addToEvent={addToEvent}
            events={period.events ?? []}
          />
        )}
      </div>
    </div>
  );
}
