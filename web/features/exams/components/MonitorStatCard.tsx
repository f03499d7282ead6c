import type { ReactNode } from 'react';
import styles from './ExamMonitor.module.css';

export interface MonitorStatCardProps {
  label: string;
  value: ReactNode;
  /** The top border's colour: the primary one unless "warn" or "bad". */
  accent?: 'warn' | 'bad';
}

/** One statistic of the monitor's tiles; "—" when it has no value. */
export function MonitorStatCard({ label, value, accent }: MonitorStatCardProps) {
  return (
    <div className={`${styles.tile} ${accent ? styles[accent] : ''}`} role="group" aria-label={label}>
      <div className={styles.tileValue}>{value === null || value === undefined || value === '' ? '—' : value}</div>
      <div className={styles.tileLabel}>{label}</div>
    </div>
  );
}
