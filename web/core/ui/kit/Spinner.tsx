import { lazy, Suspense, type ReactNode } from 'react';
import styles from './Spinner.module.css';

// The circle and its two libraries load the first time a spinner shows a figure: the spinner itself
// stands on the first screens, the figure only on long server jobs.
const PercentageCircle = lazy(() => import('./PercentageCircle').then((m) => ({ default: m.PercentageCircle })));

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
  const ring = <span className={[styles.ring, className].filter(Boolean).join(' ')} aria-hidden="true" />;
  return (
    <div className={classes.filter(Boolean).join(' ')} role="status" aria-live="polite">
      {progress ? (
        <Suspense fallback={ring}>
          <PercentageCircle val={Number(progress)} />
        </Suspense>
      ) : (
        ring
      )}
      {message && <p className={styles.message}>{message}</p>}
    </div>
  );
}
