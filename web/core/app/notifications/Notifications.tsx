import { mdiBellOutline } from '@mdi/js';
import { Icon } from '@mdi/react';
import { useEffect, useRef, useState } from 'react';
import { Spinner } from '@/core/ui/kit/Spinner';
import { NotificationItem } from './NotificationItem';
import { useNotifications } from './useNotifications';
import styles from './Notifications.module.css';

const BELL_PAGE_SIZE = 8;

/** The badge text: the count, capped so it fits. */
export function badgeText(count: number): string {
  return count > 99 ? '99+' : String(count);
}

/** The top bar's bell with the unread badge and a dropdown of the latest entries. */
export function Notifications({ onViewAll }: { onViewAll?: () => void }) {
  const feed = useNotifications({ pageSize: BELL_PAGE_SIZE });
  const [open, setOpen] = useState(false);
  const area = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const onPointer = (event: MouseEvent) => {
      if (area.current && !area.current.contains(event.target as Node)) setOpen(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setOpen(false);
    };
    document.addEventListener('mousedown', onPointer);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('mousedown', onPointer);
      document.removeEventListener('keydown', onKey);
    };
  }, [open]);

  const label = feed.hasUnread ? `Notifications, ${feed.unreadCount} unread` : 'Notifications';
  return (
    <div className={styles.bellArea} ref={area}>
      <button
        type="button"
        className={styles.bell}
        aria-label={label}
        aria-expanded={open}
        onClick={() => setOpen((o) => !o)}
      >
        <Icon path={mdiBellOutline} size={1} aria-hidden="true" />
        {feed.hasUnread && (
          <span className={styles.badge} aria-hidden="true">
            {badgeText(feed.unreadCount)}
          </span>
        )}
      </button>
      {open && (
        <div className={styles.dropdown} role="dialog" aria-label="Notifications">
          <div className={styles.dropdownHead}>
            <span className={styles.dropdownTitle}>Notifications</span>
            {feed.hasUnread && (
              <button type="button" className={styles.linkButton} onClick={feed.markAllRead} disabled={feed.markingAll}>
                Mark all read
              </button>
            )}
          </div>
          <div className={styles.dropdownBody}>
            {feed.listLoading && feed.items.length === 0 ? (
              <Spinner />
            ) : feed.items.length === 0 ? (
              <p className={styles.empty}>You&apos;re all caught up.</p>
            ) : (
              feed.items
                .slice(0, BELL_PAGE_SIZE)
                .map((item) => (
                  <NotificationItem key={item.id} notification={item} onMarkRead={feed.markRead} styles={styles} />
                ))
            )}
          </div>
          {onViewAll && (
            <button
              type="button"
              className={styles.viewAll}
              onClick={() => {
                setOpen(false);
                onViewAll();
              }}
            >
              View all notifications
            </button>
          )}
        </div>
      )}
    </div>
  );
}
