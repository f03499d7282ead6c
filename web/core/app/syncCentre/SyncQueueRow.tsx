import styles from '@/core/app/syncStatus/Sync.module.css';
import { timeAgo } from '@/core/app/syncStatus/timeAgo';
import { changeName, localDateTime, OPERATION_WORD, type ListedChange } from './changeText';

export type QueueTab = 'attention' | 'waiting' | 'sent';

const KIND_BADGE: Readonly<Record<string, string>> = {
  CONFLICT: 'Changed elsewhere',
  REJECTED: 'Refused',
  DELETED: 'Deleted elsewhere',
};

function whenNext(nextAttemptAt: string | null, now: number): string {
  const wait = nextAttemptAt ? Date.parse(nextAttemptAt) - now : NaN;
  return wait >= 30_000 ? `in ${Math.round(wait / 60_000)} min` : 'on the next sync';
}

/** The badge of a row: its tone class and text. */
export function rowBadge(
  change: ListedChange,
  tab: QueueTab,
  now: number = Date.now(),
): { tone: 'badgeBad' | 'badgeWarn' | 'badgeOk'; text: string } {
  if (tab === 'attention') return { tone: 'badgeBad', text: KIND_BADGE[change.kind ?? ''] ?? 'Keeps failing' };
  if (tab === 'sent') {
    if (change.kind === 'MERGED') return { tone: 'badgeOk', text: 'Sent with a later edit' };
    if (change.kind === 'CANCELLED') return { tone: 'badgeOk', text: 'Never needed: made and removed here' };
    return { tone: 'badgeOk', text: 'On the server' };
  }
  if (change.status === 'syncing') return { tone: 'badgeWarn', text: 'Sending now' };
  if (change.kind === 'DEFERRED')
    return { tone: 'badgeWarn', text: change.lastError || 'Waiting for a related record' };
  if (change.status === 'failed') {
    return {
      tone: 'badgeWarn',
      text: `Didn't go through (tried ${change.retryCount}×). Trying again ${whenNext(change.nextAttemptAt, now)}.`,
    };
  }
  return { tone: 'badgeWarn', text: 'Saved on this computer' };
}

export interface SyncQueueRowProps {
  change: ListedChange;
  tab: QueueTab;
  onOpen?: (change: ListedChange) => void;
}

export function SyncQueueRow({ change, tab, onOpen }: SyncQueueRowProps) {
  const title = changeName(change) || (change.operation === 'delete' ? 'A record' : 'Untitled');
  const time = tab === 'sent' ? (change.syncedAt ?? change.createdAt) : change.createdAt;
  const badge = rowBadge(change, tab);
  const content = (
    <>
      <div className={styles.rowTitle}>
        {OPERATION_WORD[change.operation] ?? change.operation}: {title}
      </div>
      <div className={styles.rowMeta}>
        {tab === 'sent' ? 'Sent' : 'Saved'} {timeAgo(time)} · {localDateTime(time)}
      </div>
      {tab === 'attention' && change.lastError && <div className={styles.rowReason}>{change.lastError}</div>}
      <span className={`${styles.badge} ${styles[badge.tone]}`}>{badge.text}</span>
    </>
  );
  if (tab === 'sent' || !onOpen) return <div className={styles.row}>{content}</div>;
  return (
    <button type="button" className={styles.row} onClick={() => onOpen(change)}>
      {content}
    </button>
  );
}
