import type { ReactNode } from 'react';
import { KitButton, KitModal } from '@/core/ui/compact/kit';
import styles from './Finance.module.css';

export interface FinanceModalProps {
  title: string;
  onClose: () => void;
  /** The window's own buttons; "Close" alone when there are none. */
  footer?: ReactNode;
  /** A refused write's message, shown in red under the fields. */
  error?: string;
  children?: ReactNode;
}

/** The finance windows' frame: a title, the body, the failure line and the buttons. */
export function FinanceModal({ title, onClose, footer, error, children }: FinanceModalProps) {
  return (
    <KitModal
      title={title}
      onClose={onClose}
      footer={
        <>
          <KitButton kind="ghost" onClick={onClose}>
            {footer ? 'Cancel' : 'Close'}
          </KitButton>
          {footer}
        </>
      }
    >
      {children}
      {error && (
        <p className={styles.error} role="alert">
          {error}
        </p>
      )}
    </KitModal>
  );
}

/** A label and its value, as the detail windows list them. */
export function DetailRow({ label, children }: { label: string; children?: ReactNode }) {
  return (
    <div className={styles.detailRow}>
      <span className={styles.muted}>{label}</span>
      <span>{children}</span>
    </div>
  );
}

/** One figure of a summary row: its label over the formatted value. */
export function Figure({ label, value, tone }: { label: string; value: string; tone?: string }) {
  return (
    <div className={styles.summaryCard}>
      <div className={styles.summaryLabel}>{label}</div>
      <div className={`${styles.summaryValue} ${tone ?? ''}`}>{value}</div>
    </div>
  );
}
