import { useId, useState, type ReactNode } from 'react';
import styles from './Exam.module.css';

export interface SettingsSectionProps {
  title: string;
  icon: ReactNode;
  children?: ReactNode;
}

/** A group of settings under a header that opens and closes it; closed at first, so a long form stays short. */
export function SettingsSection({ title, icon, children }: SettingsSectionProps) {
  const [open, setOpen] = useState(false);
  const bodyId = useId();
  return (
    <section className={styles.settingsSection} aria-label={title}>
      <button
        type="button"
        className={styles.settingsHead}
        aria-expanded={open}
        aria-controls={bodyId}
        onClick={() => setOpen((was) => !was)}
      >
        <span aria-hidden="true">{icon}</span>
        <span className={styles.settingsTitle}>{title}</span>
        <span aria-hidden="true">{open ? '▲' : '▼'}</span>
      </button>
      {open && (
        <div id={bodyId} className={styles.settingsBody}>
          {children}
        </div>
      )}
    </section>
  );
}
