import type { ReactNode } from 'react';
import { PercentageCircle } from './PercentageCircle';
import styles from './Spinner.module.css';

export interface SpinnerProps {
  message?: ReactNode;
  /** With a value, a percentage circle replaces the spinning ring. */
  progress?: number | '';
  containerClass?: string;
  className?: string;
  darkBackground?: boolean;
}

export function Spinner({ message, progress, containerClass, className, darkBackground = false }: SpinnerProps) {
  const classes = [styles.container, darkBackground ? styles.dark : '', containerClass];
  return (
    <div className={classes.filter(Boolean).join(' ')} role="status" aria-live="polite">
      {progress ? (
        <PercentageCircle val={Number(progress)} />
      ) : (
        <span className={[styles.ring, className].filter(Boolean).join(' ')} aria-hidden="true" />
      )}
      {message && <p className={styles.message}>{message}</p>}
    </div>
  );
}
