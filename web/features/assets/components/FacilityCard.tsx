import { availabilityBadge, isPendingSync, type FacilityRecord } from '../utils/facilityRules';
import styles from './Facilities.module.css';

/** One facility in the list: name, availability, sync mark, type, category and capacity. */
export function FacilityCard({ facility, onOpen }: { facility: FacilityRecord; onOpen: () => void }) {
  const badge = availabilityBadge(facility);
  const pending = isPendingSync(facility);
  const capacity = Number(facility.capacity);
  return (
    <li>
      <button
        type="button"
        className={[styles.card, pending ? styles.pendingCard : ''].filter(Boolean).join(' ')}
        data-pending={pending || undefined}
        onClick={onOpen}
      >
        <span className={styles.cardBody}>
          <span className={styles.cardHead}>
            <strong>{String(facility.name ?? '')}</strong>
            <span className={[styles.badge, badge.active ? styles.badgeActive : ''].filter(Boolean).join(' ')}>
              {badge.text}
            </span>
            {pending && <span className={styles.pending}>Pending sync</span>}
          </span>
          <span className={styles.meta}>
            {Boolean(facility.type) && <span>{String(facility.type)}</span>}
            {Boolean(facility.category) && <span>{String(facility.category)}</span>}
            {capacity > 0 && <span>Cap: {capacity}</span>}
          </span>
        </span>
        <span className={styles.chevron} aria-hidden="true">
          ›
        </span>
      </button>
    </li>
  );
}
