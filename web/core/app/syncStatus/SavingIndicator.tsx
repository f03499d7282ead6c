import { useEffect, useState } from 'react';
import { getSavingCount, onSavingChange } from '@/core/sync/savingCounter';
import styles from './Sync.module.css';

export const SHOW_DELAY_MS = 300;

/** Shows while the user's own changes are being sent; quick saves never flash it. */
export function SavingIndicator() {
  const [count, setCount] = useState(getSavingCount);
  const [shown, setShown] = useState(false);

  useEffect(() => {
    setCount(getSavingCount());
    return onSavingChange(setCount);
  }, []);

  const busy = count > 0;
  useEffect(() => {
    if (!busy) {
      setShown(false);
      return undefined;
    }
    const timer = setTimeout(() => setShown(true), SHOW_DELAY_MS);
    return () => clearTimeout(timer);
  }, [busy]);

  if (!shown || !busy) return null;
  return (
    <div className={styles.saving} role="status" aria-live="polite">
      <span className={styles.savingSpinner} aria-hidden="true" />
      {count > 1 ? `Saving ${count} changes…` : 'Saving…'}
    </div>
  );
}
