import { useMemo, useState } from 'react';
import { useAppDispatch } from '@/core/app/store/hooks';
import { toUtcDayKey } from '@/core/format/utcDay';
import { Prompt } from '@/core/ui/kit/Prompt';
import { Spinner } from '@/core/ui/kit/Spinner';
import {
  EVENT_CATEGORIES,
  EventDetail,
  EventFilterBar,
  EventForm,
  FORM_CATEGORIES,
  filtersOn,
  matchesFilters,
  NO_FILTERS,
  useEvents,
  type EventFilters,
  type SchoolEvent,
} from '@/features/events';
import {
  addMonths,
  currentMonth,
  monthBounds,
  monthGrid,
  monthTitle,
  monthValue,
  offDays,
  overlapping,
  parseMonthValue,
} from '../utils/calendarDays';
import { hoverCardPlace, type CardPlace } from '../utils/hoverCard';
import { CalendarExportDialog } from './CalendarExportDialog';
import styles from './Calendar.module.css';
import { DayView } from './DayView';
import { HoverCard } from './HoverCard';
import { MonthGrid } from './MonthGrid';

const dayStart = (day: string) => `${day}T00:00:00.000Z`;
const countText = (n: number) => `${n} ${n === 1 ? 'event' : 'events'} this month`;

/** The school's events as a month grid, with the day view, the event form and the exports. */
export function EventCalendar() {
  const dispatch = useAppDispatch();
  const { events, loading, terms, termName, saveEvent, isSaving, removeEvent, deletingId, school } = useEvents();
  const [shown, setShown] = useState(currentMonth);
  const [filters, setFilters] = useState<EventFilters>(NO_FILTERS);
  const [hover, setHover] = useState<{ event: SchoolEvent; place: CardPlace } | null>(null);
  const [selected, setSelected] = useState<SchoolEvent | null>(null);
  const [day, setDay] = useState<string | null>(null);
  const [formInitial, setFormInitial] = useState<Partial<SchoolEvent> | null | undefined>(undefined);
  const [toDelete, setToDelete] = useState<SchoolEvent | null>(null);
  const [exporting, setExporting] = useState(false);

  const today = toUtcDayKey(new Date());
  const filtered = useMemo(() => events.filter((e) => matchesFilters(e, filters)), [events, filters]);
  const weeks = useMemo(() => monthGrid(shown.year, shown.month), [shown]);
  const { first, last } = monthBounds(shown.year, shown.month);
  const gridFrom = weeks[0][0];
  const gridTo = weeks[weeks.length - 1][6];
  const shaded = useMemo(() => offDays(events, gridFrom, gridTo), [events, gridFrom, gridTo]);
  const monthCount = useMemo(() => overlapping(filtered, first, last).length, [filtered, first, last]);
  // Kept fresh from the list, so the detail shows an edit as soon as it is saved.
  const detail = selected ? (events.find((e) => e.id === selected.id) ?? null) : null;

  const openForm = (on: string) => setFormInitial({ startDate: dayStart(on), endDate: dayStart(on) });
  const openDay = (key: string) => {
    setHover(null);
    if (overlapping(filtered, key, key).length > 0) setDay(key);
    else openForm(key);
  };
  const openEvent = (event: SchoolEvent) => {
    setHover(null);
    setDay(null);
    setSelected(event);
  };
  const confirmDelete = async () => {
    const event = toDelete;
    setToDelete(null);
    if (event && (await removeEvent(event))) setSelected(null);
  };

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <div>
          <h1>Calendar</h1>
          <p className={styles.muted}>
            The school&apos;s calendar. Hover over an event for details, click it to open it, or click a day to add one.
          </p>
        </div>
        <div className={styles.actions}>
          <button type="button" className={styles.ghost} onClick={() => setExporting(true)}>
            ⤓ Download
          </button>
          <button type="button" className={styles.primary} onClick={() => openForm(today)}>
            + New Event
          </button>
        </div>
      </header>
      <div className={styles.toolbar}>
        <button
          type="button"
          className={styles.ghost}
          aria-label="Previous month"
          onClick={() => setShown((m) => addMonths(m, -1))}
        >
          ‹
        </button>
        <button
          type="button"
          className={styles.ghost}
          aria-label="Next month"
          onClick={() => setShown((m) => addMonths(m, 1))}
        >
          ›
        </button>
        <button type="button" className={styles.ghost} onClick={() => setShown(currentMonth())}>
          Today
        </button>
        <h2 className={styles.monthTitle}>{monthTitle(shown)}</h2>
        <input
          type="month"
          aria-label="Go to month"
          value={monthValue(shown)}
          onChange={(e) => {
            const picked = parseMonthValue(e.target.value);
            if (picked) setShown(picked);
          }}
        />
        <span className={styles.muted} role="status">
          {countText(monthCount)}
        </span>
      </div>
      <EventFilterBar filters={filters} onChange={setFilters} />
      <ul className={styles.legend} aria-label="Legend">
        {FORM_CATEGORIES.map((key) => (
          <li key={key}>
            <span className={styles.dot} style={{ background: EVENT_CATEGORIES[key].color }} aria-hidden="true" />
            {EVENT_CATEGORIES[key].label}
          </li>
        ))}
        <li>
          <span className={styles.offSwatch} aria-hidden="true" />
          Holiday or break
        </li>
      </ul>
      {loading && events.length === 0 ? (
        <Spinner message="Loading events…" />
      ) : (
        <MonthGrid
          weeks={weeks}
          first={first}
          last={last}
          today={today}
          events={filtered}
          offDays={shaded}
          onDay={openDay}
          onOpen={openEvent}
          onHover={(event, bar) => {
            const box = bar.getBoundingClientRect();
            setHover({ event, place: hoverCardPlace(box, { width: window.innerWidth, height: window.innerHeight }) });
          }}
          onLeave={() => setHover(null)}
        />
      )}
      {hover && <HoverCard event={hover.event} place={hover.place} termName={termName(hover.event.termId)} />}
      {day && (
        <DayView
          day={day}
          events={overlapping(filtered, day, day)}
          onOpen={openEvent}
          onAdd={() => {
            setDay(null);
            openForm(day);
          }}
          onClose={() => setDay(null)}
        />
      )}
      {selected && (
        <EventDetail
          event={detail}
          termName={detail ? termName(detail.termId) : ''}
          deleting={deletingId === selected.id}
          onEdit={() => {
            setSelected(null);
            setFormInitial(detail);
          }}
          onDelete={() => detail && setToDelete(detail)}
          onClose={() => setSelected(null)}
        />
      )}
      {formInitial !== undefined && (
        <EventForm
          key={formInitial?.id ?? formInitial?.startDate ?? 'new'}
          initial={formInitial}
          isSaving={isSaving}
          dispatch={dispatch}
          onClose={() => setFormInitial(undefined)}
          onSave={async (values) => {
            const editing = formInitial?.id ? (formInitial as SchoolEvent) : null;
            if (await saveEvent(values, editing)) setFormInitial(undefined);
          }}
        />
      )}
      <Prompt
        header="Delete Event?"
        text="This action cannot be reversed."
        show={toDelete !== null}
        setShow={(show) => !show && setToDelete(null)}
        onClick={() => void confirmDelete()}
      />
      {exporting && (
        <CalendarExportDialog
          shown={shown}
          terms={terms}
          events={events}
          filteredEvents={filtered}
          filtersOn={filtersOn(filters)}
          schoolName={typeof school?.name === 'string' ? school.name : null}
          termName={termName}
          onClose={() => setExporting(false)}
        />
      )}
    </div>
  );
}
