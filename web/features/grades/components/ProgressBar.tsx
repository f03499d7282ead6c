import { useEffect, useState } from 'react';
import { progressColour } from '../utils/reportCardLayout';
import styles from './ProgressBar.module.css';

/**
 * A percentage as a bar: the value and "%" over a bar of that width, which grows from nothing to
 * it when shown; red to 40, amber to 49, the theme's colour below 75, blue for 0 and from 75.
 */
export function ProgressBar({ width, id }: { width: number; id?: string }) {
  const value = Number.isFinite(width) ? width : 0;
  const [shown, setShown] = useState(0);
  useEffect(() => {
    // One frame at 0 first, so the width change is a transition the browser animates.
    const frame = requestAnimationFrame(() => setShown(Math.max(0, Math.min(100, value))));
    return () => cancelAnimationFrame(frame);
  }, [value]);
  return (
    <div className={styles.progress} id={id}>
      <span className={styles.label}>{`${value}%`}</span>
      <div
        className={styles.track}
        role="progressbar"
        aria-valuenow={value}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-label={`${value}%`}
      >
        <div
          className={styles.fill}
          style={{ width: `${shown}%`, background: progressColour(value, 'var(--primary)') }}
        />
      </div>
    </div>
  );
}
