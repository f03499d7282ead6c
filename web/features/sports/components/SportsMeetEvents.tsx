import { useState } from 'react';
import { KitButton, KitTabs, kitStyles } from '@/core/ui/compact/kit';
import type { SportsEvent, SportsMeet } from '../api/sportsTypes';
import { useSportsMeet } from '../hooks/useSportsMeet';
import { EVENT_CATEGORIES, EVENT_GENDERS, EVENT_STATUSES, formatSportsDate, labelOf } from '../utils/sportsFormat';
import { SportsEventEntries } from './SportsEventEntries';
import { SportsEventForm } from './SportsEventForm';
import { SportsMeetPage } from './SportsMeetPage';
import { SportsNoAccess } from './SportsNoAccess';
import { StatusPill } from './StatusPill';
import styles from './Sports.module.css';

const TABS = [['ALL', 'All'], ...Object.entries(EVENT_CATEGORIES)] as Array<[string, string]>;

/** The form that is open: a new event, or the chosen one being edited. */
type OpenForm = { event: SportsEvent | null } | null;

function EventsTable({
  events,
  chosen,
  onChoose,
}: {
  events: SportsEvent[];
  chosen: string;
  onChoose: (id: string) => void;
}) {
  return (
    <div className={kitStyles.tableWrap}>
      <table className={kitStyles.table}>
        <thead>
          <tr>
            {['Event', 'Kind', 'For', 'Time', 'Entered', 'Results', 'Status'].map((head) => (
              <th key={head}>{head}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {events.map((event) => (
            <tr
              key={event.id}
              className={`${styles.clickable} ${event.id === chosen ? styles.chosenRow : ''}`}
              aria-selected={event.id === chosen}
              onClick={() => onChoose(event.id)}
            >
              <td>
                <b>{event.name}</b>
                {event.division ? ` · ${event.division}` : ''}
              </td>
              <td>{labelOf(EVENT_CATEGORIES, event.category)}</td>
              <td>{labelOf(EVENT_GENDERS, event.gender)}</td>
              <td>{formatSportsDate(event.scheduledTime, true)}</td>
              <td>{event.entryCount}</td>
              <td>{event.resultCount}</td>
              <td>
                <StatusPill status={event.status} labels={EVENT_STATUSES} />
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

function EventsBody({ meet }: { meet: SportsMeet }) {
  const { access } = useSportsMeet();
  const [tab, setTab] = useState('ALL');
  const [chosenId, setChosenId] = useState('');
  const [form, setForm] = useState<OpenForm>(null);
  const events = meet.events.filter((event) => tab === 'ALL' || event.category === tab);
  const chosen = meet.events.find((event) => event.id === chosenId) ?? null;
  return (
    <>
      <KitTabs tabs={TABS} value={tab} onChange={setTab} />
      {access.canOperate ? (
        !form && (
          <div className={styles.line}>
            <KitButton onClick={() => setForm({ event: null })}>Add event</KitButton>
          </div>
        )
      ) : (
        <SportsNoAccess what="add events or entries" />
      )}
      {events.length === 0 ? (
        <p className={styles.muted}>No events {tab === 'ALL' ? 'yet' : 'of this kind'}.</p>
      ) : (
        <>
          <EventsTable
            events={events}
            chosen={chosenId}
            onChoose={(id) => {
              setChosenId(id);
              setForm(null);
            }}
          />
          <p className={styles.muted}>Click an event to see and manage who is entered.</p>
        </>
      )}
      {form ? (
        <SportsEventForm key={form.event?.id ?? 'new'} event={form.event} onClose={() => setForm(null)} />
      ) : (
        chosen && (
          <SportsEventEntries
            event={chosen}
            meet={meet}
            onEdit={() => setForm({ event: chosen })}
            onClose={() => setChosenId('')}
          />
        )
      )}
    </>
  );
}

/** The meet's events by kind, and the chosen event's entries. */
export function SportsMeetEvents() {
  return <SportsMeetPage title="Events">{(meet: SportsMeet) => <EventsBody meet={meet} />}</SportsMeetPage>;
}
