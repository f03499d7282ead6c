import { useEffect } from 'react';
import { useAppDispatch, useAppSelector } from '@/core/app/store/hooks';
import { resetStatus } from '@/core/ui/notices/statusSlice';
import { SyncIcon } from './SyncIcon';
import styles from './Sync.module.css';

export const SUCCESS_CLEAR_MS = 4_000;
export const ERROR_CLEAR_MS = 120_000;

/** The sync engine's progress line; clears itself after a while. */
export function FetchStatus({ clickHandler }: { clickHandler?: () => void }) {
  const { result, message } = useAppSelector((state) => state.status);
  const dispatch = useAppDispatch();

  useEffect(() => {
    const delay = result === 'success' ? SUCCESS_CLEAR_MS : result === 'error' ? ERROR_CLEAR_MS : null;
    if (delay === null) return undefined;
    const timer = setTimeout(() => dispatch(resetStatus()), delay);
    return () => clearTimeout(timer);
  }, [result, dispatch]);

  return (
    <div className={styles.status}>
      {result === 'loading' && <span className={styles.savingSpinner} aria-hidden="true" />}
      <p>{message}</p>
      {result === 'error' && clickHandler && (
        <button type="button" className={styles.iconBtn} onClick={clickHandler}>
          Try again
        </button>
      )}
      {result === 'error' && (
        <button type="button" className={styles.iconBtn} aria-label="Close" onClick={() => dispatch(resetStatus())}>
          <SyncIcon name="close" size={14} />
        </button>
      )}
    </div>
  );
}
