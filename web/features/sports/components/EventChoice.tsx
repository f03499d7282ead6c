import { KitField, KitSelect } from '@/core/ui/compact/kit';
import type { SportsEvent, SportsMeet } from '../api/sportsTypes';
import { eventTitle } from '../utils/sportsFormat';
import styles from './Sports.module.css';

export const NO_EVENTS = 'This meet has no events yet. Add them under Events.';

/** The meet's events that are not cancelled, for the screens that run them. */
export const runnableEvents = (meet: SportsMeet) => meet.events.filter((event) => event.status !== 'CANCELLED');

/** An event's option on the heats screen: who is entered and how many heats. */
export const heatsOptionLabel = (event: SportsEvent) =>
  `${eventTitle(event)} (${event.entryCount} entered${event.heats.length ? `, ${event.heats.length} heats` : ''})`;

/** An event's option on the results screen: results given of those entered. */
export const resultsOptionLabel = (event: SportsEvent) =>
  `${eventTitle(event)} (${event.resultCount}/${event.entryCount})`;

/** The "Event" select of the heats and results screens, or the notice that there are none. */
export function EventChoice({
  meet,
  value,
  onChange,
  label,
}: {
  meet: SportsMeet;
  value: string;
  onChange: (eventId: string) => void;
  label: (event: SportsEvent) => string;
}) {
  const events = runnableEvents(meet);
  if (events.length === 0) return <p className={styles.muted}>{NO_EVENTS}</p>;
  return (
    <KitField label="Event">
      <KitSelect
        value={value}
        placeholder="Choose an event…"
        options={events.map((event) => [event.id, label(event)] as const)}
        onChange={(e) => onChange(e.target.value)}
      />
    </KitField>
  );
}
