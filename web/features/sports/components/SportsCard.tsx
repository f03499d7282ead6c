import type { ReactNode } from 'react';
import styles from './Sports.module.css';

/** A titled card of a meet screen, named by its title for assistive technology. */
export function SportsCard({ title, hint, children }: { title: string; hint?: ReactNode; children?: ReactNode }) {
  return (
    <section className={styles.card} aria-label={title}>
      <h2 className={styles.cardTitle}>{title}</h2>
      {hint && <p className={styles.muted}>{hint}</p>}
      {children}
    </section>
  );
}
