import type { ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { KitDialog } from '../compact/kit';
import styles from './RteDialog.module.css';

export interface RteDialogProps {
  /** The dialog's accessible name. */
  label: string;
  title: string;
  onClose: () => void;
  /** Whether a press on the dimmed backdrop closes it. */
  backdropCloses?: boolean;
  wide?: boolean;
  children: ReactNode;
  footer: ReactNode;
}

/** The editor's modal dialogs (formula, writing assistant): above everything, on the kit's dialog box. */
export function RteDialog({ label, title, onClose, backdropCloses = true, wide, children, footer }: RteDialogProps) {
  const dialog = (
    <KitDialog
      className={[styles.dialog, wide ? styles.wide : ''].join(' ')}
      backdropClassName={styles.backdrop}
      label={label}
      onClose={onClose}
      outsideCloses={backdropCloses}
    >
      <header className={styles.head}>
        <h2>{title}</h2>
        <button type="button" className={styles.close} aria-label="Close" onClick={onClose}>
          ×
        </button>
      </header>
      <div className={styles.body}>{children}</div>
      <footer className={styles.foot}>{footer}</footer>
    </KitDialog>
  );
  return createPortal(dialog, document.body);
}
