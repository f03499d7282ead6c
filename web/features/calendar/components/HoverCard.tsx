import {
  EVENT_CATEGORIES,
  EVENT_IMPORTANCE,
  eventColor,
  eventDateText,
  eventTimeText,
  eventTypeOf,
  type SchoolEvent,
} from '@/features/events';
import type { CardPlace } from '../utils/hoverCard';
import styles from './Calendar.module.css';

export interface HoverCardProps {
  event: SchoolEvent;
  place: CardPlace;
  termName: string;
}

/** What a bar's event is, beside the bar while it is hovered or focused. */
export function HoverCard({ event, place, termName }: HoverCardProps) {
  const time = eventTimeText(event);
  const tags = [
    eventTypeOf(event.type).label,
    EVENT_CATEGORIES[event.category]?.label ?? event.category,
    EVENT_IMPORTANCE[event.importance ?? '']?.short,
    termName,
  ].filter(Boolean);
  return (
    <div className={styles.card} role="tooltip" style={place}>
      <div className={styles.cardTitle}>
        <span className={styles.dot} style={{ background: eventColor(event) }} aria-hidden="true" />
        {event.title}
      </div>
      <div>{eventDateText(event)}</div>
      {time && <div>{time}</div>}
      {event.location && <div>⌖ {event.location}</div>}
      <div className={styles.tags}>
        {tags.map((tag) => (
          <span key={tag} className={styles.tag}>
            {tag}
          </span>
        ))}
      </div>
      {event.description && event.description !== event.title && (
        <div className={styles.muted}>{event.description}</div>
      )}
      <div className={styles.muted}>Click for more</div>
    </div>
  );
}
