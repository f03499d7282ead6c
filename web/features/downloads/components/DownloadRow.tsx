import { Icon } from '@mdi/react';
import { mdiClose, mdiPause, mdiPlay, mdiRefresh } from '@mdi/js';
import type { DownloadManager } from '@/core/ui/downloads/downloadManager';
import { DOWNLOAD_STATUS_LABELS, type DownloadItem } from '@/core/ui/downloads/types';
import styles from './DownloadRow.module.css';

export interface DownloadRowProps {
  item: DownloadItem;
  manager: DownloadManager;
}

interface RowAction {
  label: 'Pause' | 'Resume' | 'Cancel' | 'Retry';
  icon: string;
  run: () => void;
}

/**
 * The actions an item allows in its state; a blob being saved allows none, and
 * neither does a download the window carries out (the page holds no copy to retry).
 */
function actionsOf(item: DownloadItem, manager: DownloadManager): RowAction[] {
  const isFile = item.kind === 'file';
  const actions: RowAction[] = [];
  if (item.status === 'downloading' && isFile)
    actions.push({ label: 'Pause', icon: mdiPause, run: () => void manager.pauseDownload(item.id) });
  if (item.status === 'paused' && isFile)
    actions.push({ label: 'Resume', icon: mdiPlay, run: () => void manager.resumeDownload(item.id) });
  if (item.status === 'queued' || item.status === 'paused' || (item.status === 'downloading' && isFile)) {
    actions.push({ label: 'Cancel', icon: mdiClose, run: () => manager.cancelDownload(item.id) });
  }
  if (item.status === 'error' && item.kind !== 'window')
    actions.push({ label: 'Retry', icon: mdiRefresh, run: () => manager.retryDownload(item.id) });
  return actions;
}

export function DownloadRow({ item, manager }: DownloadRowProps) {
  const label = (DOWNLOAD_STATUS_LABELS as Record<string, string>)[item.status] ?? item.status;
  const showsBar = item.status === 'downloading' || item.status === 'paused';
  return (
    <li className={styles.row} data-status={item.status}>
      <div className={styles.line}>
        <span className={styles.name} title={item.fileName}>
          {item.fileName}
        </span>
        <span className={styles.actions}>
          {actionsOf(item, manager).map((action) => (
            <button
              key={action.label}
              type="button"
              className={styles.action}
              aria-label={action.label}
              title={action.label}
              onClick={action.run}
            >
              <Icon path={action.icon} size={0.7} aria-hidden="true" />
            </button>
          ))}
        </span>
      </div>
      <span className={styles.status}>{label}</span>
      {showsBar && (
        <div
          className={styles.bar}
          role="progressbar"
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={item.progress}
          aria-label={`${item.fileName} progress`}
        >
          <div className={styles.fill} style={{ width: `${item.progress}%` }} />
        </div>
      )}
      {item.status === 'error' && item.error && <p className={styles.error}>{item.error}</p>}
    </li>
  );
}
