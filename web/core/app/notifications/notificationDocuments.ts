/** The server operations of the notification feed. */
import { gql } from '@apollo/client';

export const NOTIFICATION_FIELDS = gql`
  fragment NotificationFields on Notification {
    id
    title
    message
    type
    channel
    isRead
    createdAt
    entity
  }
`;

export const GET_NOTIFICATIONS = gql`
  ${NOTIFICATION_FIELDS}
  query GetNotifications($input: NotificationQueryInput) {
    notifications(input: $input) {
      total
      page
      limit
      hasMore
      cursor
      items {
        ...NotificationFields
      }
    }
  }
`;

export const GET_UNREAD_NOTIFICATION_COUNT = gql`
  query GetUnreadNotificationCount {
    unreadNotificationCount
  }
`;

export const MARK_NOTIFICATION_READ = gql`
  ${NOTIFICATION_FIELDS}
  mutation MarkNotificationRead($id: ID!) {
    markNotificationRead(id: $id) {
      ...NotificationFields
    }
  }
`;

export const MARK_ALL_NOTIFICATIONS_READ = gql`
  mutation MarkAllNotificationsRead {
    markAllNotificationsRead
  }
`;

export const ON_NOTIFICATION_CREATED = gql`
  ${NOTIFICATION_FIELDS}
  subscription OnNotificationCreated($recipientId: ID!) {
    notificationCreated(recipientId: $recipientId) {
      ...NotificationFields
    }
  }
`;

export type NotificationType = 'INFO' | 'REMINDER' | 'ALERT';

export interface AppNotification {
  id: string;
  title: string;
  message?: string | null;
  type: string;
  channel?: string | null;
  isRead: boolean;
  createdAt: string;
  entity?: { model?: unknown; id?: unknown } | null;
}

export interface NotificationPage {
  total: number;
  page: number;
  limit: number;
  hasMore: boolean;
  cursor?: string | null;
  items: AppNotification[];
}
