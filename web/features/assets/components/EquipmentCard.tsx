import { isPendingSync, quantityBadge, type EquipmentRecord } from '../utils/equipmentRules';
import styles from './Facilities.module.css';

/** One equipment item in the list: name, quantity, sync mark, type and whether it is grouped. */
export function EquipmentCard({ item, onOpen }: { item: EquipmentRecord; onOpen: () => void }) {
  const badge = quantityBadge(item);
  const pending = isPendingSync(item);
  const grouped = item.isGrouped === true || Number(item.isGrouped) > 0;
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
            <strong>{String(item.name ?? '')}</strong>
            <span className={[styles.badge, badge.active ? styles.badgeActive : ''].filter(Boolean).join(' ')}>
              {badge.text}
            </span>
            {pending && <span className={styles.pending}>Pending sync</span>}
          </span>
          <span className={styles.meta}>
            {Boolean(item.type) && <span>{String(item.type)}</span>}
            {grouped && <span>Grouped</span>}
          </span>
        </span>
        <span className={styles.chevron} aria-hidden="true">
          ›
        </span>
      </button>
    </li>
  );
}
