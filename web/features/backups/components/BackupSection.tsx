import { useId, type ReactNode } from 'react';
import styles from './BackupRestoreSettings.module.css';

export interface BackupSectionProps {
  title: string;
  subtitle: string;
  /** A warning (red) or a note (muted) under the subtitle. */
  warning?: ReactNode;
  note?: ReactNode;
  children?: ReactNode;
}

/** One block of the panel: title, subtitle, optional warning or note, then its fields and buttons. */
export function BackupSection({ title, subtitle, warning, note, children }: BackupSectionProps) {
  // aria-labelledby takes a list of ids split at spaces, so the title itself cannot be the id.
  const headingId = useId();
  return (
    <section className={styles.section} aria-labelledby={headingId}>
      <h3 id={headingId} className={styles.title}>
        {title}
      </h3>
      <p className={styles.subtitle}>{subtitle}</p>
      {warning && <p className={styles.warning}>{warning}</p>}
      {note && <p className={styles.note}>{note}</p>}
      {children}
    </section>
  );
}
