import type { ReactNode } from 'react';
import styles from './Facilities.module.css';

/**
 * One asset in a list (equipment or a facility): its name, its state as a badge, "Pending sync" while a
 * change waits to be sent, and the asset's own facts below; the whole card opens the asset.
 */
export function AssetCard({
  name,
  badge,
  pending,
  onOpen,
  children,
}: {
  name: string;
  badge: { text: string; active: boolean };
  pending: boolean;
  onOpen: () => void;
  children: ReactNode;
}) {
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
            <strong>{name}</strong>
            <span className={[styles.badge, badge.active ? styles.badgeActive : ''].filter(Boolean).join(' ')}>
              {badge.text}
            </span>
            {pending && <span className={styles.pending}>Pending sync</span>}
          </span>
          <span className={styles.meta}>{children}</span>
        </span>
        <span className={styles.chevron} aria-hidden="true">
          ›
        </span>
      </button>
    </li>
  );
}
