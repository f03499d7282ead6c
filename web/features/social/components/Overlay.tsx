import { KitDialog } from '@/core/ui/compact/kit';
import type { ReactNode } from 'react';
import styles from './Social.module.css';

/** A dialog over the list that closes when clicked outside or with its "×". */
export function Overlay({ label, onClose, children }: { label: string; onClose: () => void; children: ReactNode }) {
  return (
    <KitDialog
      className={styles.dialog}
      backdropClassName={styles.backdrop}
      label={label}
      onClose={onClose}
      outsideCloses
    >
      <button type="button" className={styles.close} aria-label="Close" onClick={onClose}>
        ×
      </button>
      {children}
    </KitDialog>
  );
}
