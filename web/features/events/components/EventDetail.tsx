import { KitDialog } from '@/core/ui/compact/kit';
import type { SchoolEvent } from '../types';
import { eventColor, isExamEntry } from '../utils/eventLabels';
import { AudiencePills, EventFacts, EventImage, TypeBadge } from './EventCard';
import styles from './Events.module.css';

export interface EventDetailProps {
  /** The event open in the address, or null when it is not on this computer. */
  event: SchoolEvent | null;
  termName: string;
  deleting: boolean;
  onEdit: () => void;
  onDelete: () => void;
  onClose: () => void;
}

/** One event in full, over the list; or why it cannot be shown. */
export function EventDetail({ event, termName, deleting, onEdit, onDelete, onClose }: EventDetailProps) {
  if (!event) {
    return (
      <section className={styles.notFound} aria-label="Event not found">
        <h2>Event not found</h2>
        <p>This event isn&apos;t on this computer. It may have been deleted, or it hasn&apos;t synced here yet.</p>
      </section>
    );
  }
  const examEntry = isExamEntry(event);
  return (
    <KitDialog
      className={styles.modal}
      backdropClassName={styles.backdrop}
      label={event.title}
      onClose={onClose}
      outsideCloses
    >
      <div className={styles.modalHead}>
        <span className={styles.dot} style={{ background: eventColor(event) }} aria-hidden="true" />
        <h2 className={styles.cardTitle}>{event.title}</h2>
        <TypeBadge type={event.type} />
        <span className={styles.cardActions}>
          <button type="button" className={styles.iconButton} title="Edit" aria-label="Edit" onClick={onEdit}>
            ✎
          </button>
          {!examEntry && (
            <button
              type="button"
              className={styles.iconButton}
              title="Delete"
              aria-label="Delete"
              disabled={deleting}
              onClick={onDelete}
            >
              {deleting ? '…' : '🗑'}
            </button>
          )}
          <button type="button" className={styles.iconButton} title="Close" aria-label="Close" onClick={onClose}>
            ×
          </button>
        </span>
      </div>
      {event.image && <EventImage image={event.image} title={event.title} />}
      {event.description && <p className={styles.description}>{event.description}</p>}
      <EventFacts event={event} extra={termName ? <span>{termName}</span> : null} />
      {examEntry && <p className={styles.note}>This is an exam&apos;s calendar entry. Delete it from the exam.</p>}
      <AudiencePills audience={event.audience} />
    </KitDialog>
  );
}
