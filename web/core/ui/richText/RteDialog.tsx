import type { ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useContainedFocus } from '../kit/useContainedFocus';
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

/** The editor's modal dialogs (formula, writing assistant): above everything, the keyboard kept inside. */
export function RteDialog({ label, title, onClose, backdropCloses = true, wide, children, footer }: RteDialogProps) {
  const { ref, onKeyDown } = useContainedFocus<HTMLDivElement>(true);
  const dialog = (
    <div
      className={styles.backdrop}
      onMouseDown={(event) => event.target === event.currentTarget && backdropCloses && onClose()}
    >
      <div
        ref={ref}
        className={[styles.dialog, wide ? styles.wide : ''].join(' ')}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        onKeyDown={onKeyDown}
      >
        <header className={styles.head}>
          <h2>{title}</h2>
          <button type="button" className={styles.close} aria-label="Close" onClick={onClose}>
            ×
          </button>
        </header>
        <div className={styles.body}>{children}</div>
        <footer className={styles.foot}>{footer}</footer>
      </div>
    </div>
  );
  return createPortal(dialog, document.body);
}
