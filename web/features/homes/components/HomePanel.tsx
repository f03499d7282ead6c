import type { ReactNode } from 'react';
import { Link } from 'react-router-dom';
import styles from './StaffHome.module.css';

/** A titled panel of a staff home, with an optional link to the full screen. */
export function HomePanel({ title, link, children }: { title: string; link?: [string, string]; children: ReactNode }) {
  return (
    <section className={styles.panel} aria-label={title}>
      <div className={styles.panelHead}>
        <h2>{title}</h2>
        {link && <Link to={link[1]}>{link[0]}</Link>}
      </div>
      {children}
    </section>
  );
}

/** Grey rows standing in for a list while it loads. */
export function PanelPlaceholder({ rows }: { rows: number }) {
  return (
    <div className={styles.rows} aria-busy="true" data-testid="panel-loading">
      {Array.from({ length: rows }, (_, i) => (
        <div key={i} className={styles.placeholder} />
      ))}
    </div>
  );
}
