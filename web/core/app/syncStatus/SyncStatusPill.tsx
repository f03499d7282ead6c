import { useNavigate } from 'react-router-dom';
import { describeSyncState } from './describeSyncState';
import { SyncIcon } from './SyncIcon';
import styles from './Sync.module.css';
import { useSyncStatus } from './useSyncStatus';

/** The top bar's one-line sum of the change queue; opens the Sync Centre. */
export function SyncStatusPill() {
  const status = useSyncStatus();
  const navigate = useNavigate();
  const { tone, icon, text, detail } = describeSyncState(status);
  return (
    <button
      type="button"
      className={`${styles.pill} ${styles[tone]}`}
      title={detail ?? text}
      aria-label={`${text}. Open the Sync Centre.`}
      onClick={() => navigate('sync', { relative: 'route' })}
    >
      <SyncIcon name={icon} className={status.syncing ? styles.spin : undefined} />
      <span>{text}</span>
    </button>
  );
}
