import type { KeyboardEvent, ReactNode } from 'react';
import { useObjectAddress } from '@/core/ui/images/useObjectAddress';
import type { SchoolEvent } from '../types';
import {
  EVENT_AUDIENCES,
  EVENT_IMPORTANCE,
  eventColor,
  eventDateText,
  eventTimeText,
  eventTypeOf,
  isExamEntry,
} from '../utils/eventLabels';
import styles from './Events.module.css';

export function TypeBadge({ type }: { type: string }) {
  const { label, mark } = eventTypeOf(type);
  return (
    <span className={styles.typeBadge}>
      {mark} {label}
    </span>
  );
}

export function AudiencePills({ audience }: { audience: readonly string[] | null | undefined }) {
  const own = audience && audience.length > 0 ? audience : Object.keys(EVENT_AUDIENCES);
  return (
    <div className={styles.pills} aria-label="Audience">
      {Object.entries(EVENT_AUDIENCES).map(([key, label]) => (
        <span key={key} className={`${styles.pill} ${own.includes(key) ? styles.pillOn : ''}`}>
          {label}
        </span>
      ))}
    </div>
  );
}

/** The picture of an event: a web address, or the picture kept here until it can be uploaded. */
export function EventImage({ image, title }: { image: string; title: string }) {
  const address = useObjectAddress(image);
  return address ? <img className={styles.image} src={address} alt={title} /> : null;
}

/** The lines an event shows on its card and in its detail. */
export function EventFacts({ event, extra }: { event: SchoolEvent; extra?: ReactNode }) {
  const time = eventTimeText(event);
  const short = EVENT_IMPORTANCE[event.importance ?? '']?.short;
  return (
    <div className={styles.facts}>
      <span>{eventDateText(event)}</span>
      {time && <span>{time}</span>}
      {event.location && <span>⌖ {event.location}</span>}
      {extra}
      {short && <span className={styles.important}>● {short}</span>}
      {Boolean(event.isRecurring) && <span>↻ Recurring</span>}
    </div>
  );
}

export interface EventCardProps {
  event: SchoolEvent;
  deleting: boolean;
  onOpen: () => void;
  onEdit: () => void;
  onDelete: () => void;
}

/** One event of the list: opens its detail on a click, or Enter or Space. */
export function EventCard({ event, deleting, onOpen, onEdit, onDelete }: EventCardProps) {
  const color = eventColor(event);
  const onKey = (key: KeyboardEvent) => {
    if (key.target !== key.currentTarget) return;
    if (key.key === 'Enter' || key.key === ' ') {
      key.preventDefault();
      onOpen();
    }
  };
  return (
    <div
      className={styles.card}
      style={{ borderLeftColor: color }}
      tabIndex={0}
      role="button"
      aria-label={event.title}
      data-testid="event-card"
      onClick={onOpen}
      onKeyDown={onKey}
    >
      {event.image && <EventImage image={event.image} title={event.title} />}
      <div className={styles.cardHead}>
        <span className={styles.dot} style={{ background: color }} aria-hidden="true" />
        <strong className={styles.cardTitle}>{event.title}</strong>
        <TypeBadge type={event.type} />
        {Boolean(event.isDirty) && <span className={styles.pending} title="Pending sync" aria-label="Pending sync" />}
        <span className={styles.cardActions}>
          <button
            type="button"
            className={styles.iconButton}
            title="Edit"
            aria-label="Edit"
            onClick={(e) => {
              e.stopPropagation();
              onEdit();
            }}
          >
            ✎
          </button>
          {!isExamEntry(event) && (
            <button
              type="button"
              className={styles.iconButton}
              title="Delete"
              aria-label="Delete"
              disabled={deleting}
              onClick={(e) => {
                e.stopPropagation();
                onDelete();
              }}
            >
              {deleting ? '…' : '🗑'}
            </button>
          )}
        </span>
      </div>
      {event.description && <p className={styles.description}>{event.description}</p>}
      <EventFacts event={event} />
      <AudiencePills audience={event.audience} />
    </div>
  );
}
