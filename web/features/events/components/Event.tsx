import { useMemo, useState } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import { adminLinks } from '@/core/app/routes/roleLinks';
import { useAppDispatch } from '@/core/app/store/hooks';
import { errorText } from '@/core/data/errors';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { Prompt } from '@/core/ui/kit/Prompt';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useEvents } from '../hooks/useEvents';
import type { SchoolEvent } from '../types';
import { byMonth, matchesFilters, NO_FILTERS, type EventFilters } from '../utils/eventFilters';
import { EVENT_CATEGORIES, FORM_CATEGORIES } from '../utils/eventLabels';
import { EventCard } from './EventCard';
import { EventDetail } from './EventDetail';
import { EventFilterBar } from './EventFilterBar';
import { EventForm } from './EventForm';
import styles from './Events.module.css';

/** The school's events, latest first by month, with the detail of the event in the address open over them. */
export function Event() {
  const { id } = useParams();
  const navigate = useNavigate();
  const dispatch = useAppDispatch();
  const engine = useOptionalSyncEngine();
  const { events, loading, reload, termName, saveEvent, isSaving, removeEvent, deletingId } = useEvents();
  const [filters, setFilters] = useState<EventFilters>(NO_FILTERS);
  const [editing, setEditing] = useState<SchoolEvent | 'new' | null>(null);
  const [toDelete, setToDelete] = useState<SchoolEvent | null>(null);

  const shown = useMemo(() => events.filter((e) => matchesFilters(e, filters)), [events, filters]);
  const groups = useMemo(() => byMonth(shown), [shown]);
  const open = id ? (events.find((e) => e.id === id) ?? null) : undefined;

  const syncNow = async () => {
    try {
      await engine?.syncOne('events');
      await reload();
    } catch (error) {
      console.error('[Event] sync failed:', errorText(error));
    }
  };

  const confirmDelete = async () => {
    const event = toDelete;
    setToDelete(null);
    if (!event) return;
    const removed = await removeEvent(event);
    if (removed && event.id === id) navigate(adminLinks.events());
  };

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <div>
          <h1>Events</h1>
          <p className={styles.muted}>Manage school events, exams, holidays, and activities</p>
        </div>
        <div className={styles.headerActions}>
          {engine && (
            <button type="button" className={styles.ghost} onClick={() => void syncNow()}>
              Sync
            </button>
          )}
          <button type="button" className={styles.primary} onClick={() => setEditing('new')}>
            + New Event
          </button>
        </div>
      </header>
      <ul className={styles.legend} aria-label="Categories">
        {FORM_CATEGORIES.map((key) => (
          <li key={key}>
            <span className={styles.dot} style={{ background: EVENT_CATEGORIES[key].color }} aria-hidden="true" />
            {EVENT_CATEGORIES[key].label}
          </li>
        ))}
      </ul>
      <EventFilterBar filters={filters} onChange={setFilters} count={shown.length} />
      {loading && events.length === 0 ? (
        <Spinner message="Loading events…" />
      ) : shown.length === 0 ? (
        <p className={styles.muted}>No events found</p>
      ) : (
        groups.map((group) => (
          <section key={group.month} className={styles.month} aria-label={group.month}>
            <h2 className={styles.monthHead}>{group.month}</h2>
            {group.events.map((event) => (
              <EventCard
                key={event.id}
                event={event}
                deleting={deletingId === event.id}
                onOpen={() => navigate(adminLinks.event(event.id))}
                onEdit={() => setEditing(event)}
                onDelete={() => setToDelete(event)}
              />
            ))}
          </section>
        ))
      )}
      {id && !loading && (
        <EventDetail
          event={open ?? null}
          termName={open ? termName(open.termId) : ''}
          deleting={deletingId === id}
          onEdit={() => {
            if (!open) return;
            navigate(adminLinks.events());
            setEditing(open);
          }}
          onDelete={() => open && setToDelete(open)}
          onClose={() => navigate(adminLinks.events())}
        />
      )}
      {editing && (
        <EventForm
          key={editing === 'new' ? 'new' : editing.id}
          initial={editing === 'new' ? null : editing}
          isSaving={isSaving}
          dispatch={dispatch}
          onClose={() => setEditing(null)}
          onSave={async (values) => {
            if (await saveEvent(values, editing === 'new' ? null : editing)) setEditing(null);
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
    </div>
  );
}
