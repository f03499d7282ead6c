import type { KeyboardEvent } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import type { AppNotification } from './notificationDocuments';
import { displayType, entityTarget } from './notificationEntityRoutes';
import { formatRelativeTime } from './formatRelativeTime';
import defaultStyles from './Notifications.module.css';

export interface NotificationItemProps {
  notification: AppNotification;
  onMarkRead: (id: string) => void;
  styles?: Record<string, string>;
}

const STRIPE_CLASS = { INFO: 'stripeInfo', REMINDER: 'stripeReminder', ALERT: 'stripeAlert' } as const;

/** One row of the feed: a click marks it read and opens the record it is about. */
export function NotificationItem({ notification, onMarkRead, styles = defaultStyles }: NotificationItemProps) {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const unread = !notification.isRead;

  const open = () => {
    if (unread) onMarkRead(notification.id);
    const target = entityTarget(notification.entity, pathname);
    if (target) navigate(target);
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      open();
    }
  };

  return (
    <div
      role="button"
      tabIndex={0}
      className={[styles.item, unread ? styles.unread : ''].filter(Boolean).join(' ')}
      onClick={open}
      onKeyDown={onKeyDown}
    >
      <span className={[styles.stripe, styles[STRIPE_CLASS[displayType(notification.type)]]].join(' ')} />
      <div className={styles.itemBody}>
        <div className={styles.itemHead}>
          <span className={styles.itemTitle}>{notification.title}</span>
          <span className={styles.itemTime}>{formatRelativeTime(notification.createdAt)}</span>
        </div>
        {notification.message ? <p className={styles.itemMessage}>{notification.message}</p> : null}
      </div>
      {unread && <span className={styles.unreadDot} aria-label="Unread" role="img" />}
    </div>
  );
}
