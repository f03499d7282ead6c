import { Spinner } from '@/core/ui/kit/Spinner';
import { NotificationItem } from './NotificationItem';
import { useNotifications, type NotificationFilter } from './useNotifications';
import styles from './Notifications.module.css';

const FILTERS: ReadonlyArray<{ value: NotificationFilter; label: string }> = [
  { value: 'all', label: 'All' },
  { value: 'unread', label: 'Unread' },
];

/** The whole feed, twenty at a time. */
export function NotificationsPage() {
  const feed = useNotifications({ pageSize: 20 });
  const nothing = feed.items.length === 0;

  let body;
  if (feed.listLoading && nothing) {
    body = <Spinner message="Loading notifications…" />;
  } else if (feed.loadError && nothing) {
    body = (
      <div className={styles.pageError}>
        <p>{feed.loadError}</p>
        <button type="button" className={styles.button} onClick={feed.reload}>
          Retry
        </button>
      </div>
    );
  } else if (nothing) {
    body = (
      <p className={styles.empty}>{feed.filter === 'unread' ? 'No unread notifications.' : 'No notifications yet.'}</p>
    );
  } else {
    body = feed.items.map((item) => <NotificationItem key={item.id} notification={item} onMarkRead={feed.markRead} />);
  }

  return (
    <div className={styles.page}>
      <div className={styles.pageHead}>
        <h1 className={styles.pageTitle}>Notifications</h1>
        {feed.hasUnread && <span className={styles.pageCount}>{feed.unreadCount} unread</span>}
        {feed.hasUnread && (
          <button type="button" className={styles.button} onClick={feed.markAllRead} disabled={feed.markingAll}>
            Mark all read
          </button>
        )}
      </div>
      <div className={styles.filters} role="tablist">
        {FILTERS.map(({ value, label }) => (
          <button
            key={value}
            type="button"
            role="tab"
            aria-selected={feed.filter === value}
            className={[styles.filter, feed.filter === value ? styles.filterActive : ''].filter(Boolean).join(' ')}
            onClick={() => feed.setFilter(value)}
          >
            {label}
          </button>
        ))}
      </div>
      <div className={styles.list}>{body}</div>
      {feed.hasMore && (
        <button type="button" className={styles.button} onClick={feed.loadMore} disabled={feed.listLoading}>
          {feed.listLoading ? 'Loading…' : 'Load more'}
        </button>
      )}
    </div>
  );
}

export default NotificationsPage;
