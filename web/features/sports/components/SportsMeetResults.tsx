import { useState } from 'react';
import type { SportsMeet } from '../api/sportsTypes';
import { EVENT_STATUSES } from '../utils/sportsFormat';
import { EventChoice, resultsOptionLabel, runnableEvents } from './EventChoice';
import { SportsMeetPage } from './SportsMeetPage';
import { SportsResultsEntry } from './SportsResultsEntry';
import { StatusPill } from './StatusPill';
import styles from './Sports.module.css';

function ResultsBody({ meet }: { meet: SportsMeet }) {
  const [eventId, setEventId] = useState('');
  const event = runnableEvents(meet).find((e) => e.id === eventId);
  return (
    <>
      <div className={styles.line}>
        <EventChoice meet={meet} value={eventId} onChange={setEventId} label={resultsOptionLabel} />
        {event && <StatusPill status={event.status} labels={EVENT_STATUSES} />}
      </div>
      {runnableEvents(meet).length > 0 && !event && (
        <p className={styles.muted}>Choose an event to enter or correct its results.</p>
      )}
      {event && <SportsResultsEntry key={event.id} event={event} meet={meet} />}
    </>
  );
}

/** "Enter results": an event's finishing positions, values, medals and points. */
export function SportsMeetResults() {
  return <SportsMeetPage title="Enter results">{(meet: SportsMeet) => <ResultsBody meet={meet} />}</SportsMeetPage>;
}
