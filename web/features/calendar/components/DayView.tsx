import { KitButton, KitModal } from '@/core/ui/compact/kit';
import { eventColor, eventDateText, eventTimeText, eventTypeOf, type SchoolEvent } from '@/features/events';
import { dayHeading, eventSpan } from '../utils/calendarDays';
import styles from './Calendar.module.css';

export interface DayViewProps {
  day: string;
  /** The filtered events of that day. */
  events: readonly SchoolEvent[];
  onOpen: (event: SchoolEvent) => void;
  onAdd: () => void;
  onClose: () => void;
}

/** One day's events, each opening its detail; and a way to add one on that day. */
export function DayView({ day, events, onOpen, onAdd, onClose }: DayViewProps) {
  return (
    <KitModal
      title={dayHeading(day)}
      onClose={onClose}
      footer={
        <>
          <KitButton kind="ghost" onClick={onClose}>
            Close
          </KitButton>
          <KitButton onClick={onAdd}>+ Add event on this day</KitButton>
        </>
      }
    >
      {events.length === 0 ? (
        <p className={styles.muted}>Nothing on this day.</p>
      ) : (
        <ul className={styles.dayList}>
          {events.map((event) => {
            const facts = [eventTimeText(event), eventTypeOf(event.type).label, event.location ?? ''].filter(Boolean);
            return (
              <li key={event.id}>
                <button
                  type="button"
                  className={styles.dayItem}
                  style={{ borderLeftColor: eventColor(event) }}
                  onClick={() => onOpen(event)}
                >
                  <strong>{event.title}</strong>
                  <span className={styles.muted}>{facts.join(' · ')}</span>
                  {(eventSpan(event)?.days ?? 1) > 1 && <span className={styles.muted}>{eventDateText(event)}</span>}
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </KitModal>
  );
}
