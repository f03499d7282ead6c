import { mdiClose, mdiRestart, mdiUpdate } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useUpdater } from './useUpdater';
import styles from './UpdateNotification.module.css';

/** The corner card that offers a newer release of the application. */
export function UpdateNotification() {
  const { status, update, progress, startUpdate, dismiss, restartNow } = useUpdater();
  if (status === 'idle') return null;

  const title = status === 'ready' ? 'Update ready' : `Update v${update?.version ?? ''} available`;
  return (
    <div className={styles.card} role="status" aria-label="Application update">
      <div className={styles.header}>
        <Icon path={mdiUpdate} size={0.9} className={styles.icon} />
        <strong className={styles.title}>{title}</strong>
        {status === 'available' && (
          <button type="button" className={styles.close} aria-label="Dismiss" onClick={dismiss}>
            <Icon path={mdiClose} size={0.75} />
          </button>
        )}
      </div>
      {status === 'available' && update?.body ? <p className={styles.notes}>{update.body}</p> : null}
      {status === 'downloading' && (
        <div
          className={styles.track}
          role="progressbar"
          aria-label="Update download"
          aria-valuenow={progress}
          aria-valuemin={0}
          aria-valuemax={100}
        >
          <div className={styles.fill} style={{ width: `${progress}%` }} />
        </div>
      )}
      <div className={styles.actions}>
        {status === 'available' && (
          <>
            <button type="button" className={styles.plain} onClick={dismiss}>
              Later
            </button>
            <button type="button" className={styles.primary} onClick={() => void startUpdate()}>
              Update Now
            </button>
          </>
        )}
        {status === 'downloading' && <span className={styles.percent}>{progress}%</span>}
        {status === 'ready' && (
          <button type="button" className={styles.primary} onClick={() => void restartNow()}>
            <Icon path={mdiRestart} size={0.75} />
            Restart Now
          </button>
        )}
      </div>
    </div>
  );
}
