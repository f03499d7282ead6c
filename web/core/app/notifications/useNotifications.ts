import { useApolloClient, useQuery, useSubscription } from '@apollo/client';
import { useCallback, useEffect, useRef, useState } from 'react';
import { sendNotification } from '@/core/native/services';
import { useAppDispatch, useAppSelector } from '@/core/app/store/hooks';
import { notify, setNotification } from '@/core/ui/notices/notificationSlice';
import {
  GET_NOTIFICATIONS,
  GET_UNREAD_NOTIFICATION_COUNT,
  MARK_ALL_NOTIFICATIONS_READ,
  MARK_NOTIFICATION_READ,
  ON_NOTIFICATION_CREATED,
  type AppNotification,
  type NotificationPage,
} from './notificationDocuments';
import { notificationHub, type ReadChange } from './notificationHub';

export type NotificationFilter = 'all' | 'unread';

export interface NotificationsState {
  items: AppNotification[];
  loadError: string | null;
  unreadCount: number;
  hasUnread: boolean;
  filter: NotificationFilter;
  setFilter: (filter: NotificationFilter) => void;
  listLoading: boolean;
  hasMore: boolean;
  loadMore: () => void;
  reload: () => void;
  markRead: (id: string) => void;
  markAllRead: () => void;
  markingAll: boolean;
}

function idOf(value: unknown): string | null {
  return value == null || value === '' ? null : String(value);
}

/** The teacher's id, else the school's; staff have no live feed. */
function useRecipientId(): string | null {
  const teacherId = useAppSelector((state) => idOf(state.teacher.teacher.id));
  const schoolId = useAppSelector((state) => idOf(state.school.school.id));
  return teacherId ?? schoolId;
}

/**
 * Every read here must be as new as the moment it was asked: the client otherwise hands a read the
 * answer of an identical one still on its way, and a catch-up asked once the server follows the
 * feed would get the first page read before it did, missing what was created in between.
 */
const OWN_READ = { queryDeduplication: false };

const createdMs = (item: AppNotification) => Date.parse(item.createdAt) || 0;

/**
 * One list, newest first, of everything in `fresher` and `older`, each id once
 * (the copy in `fresher` wins). The feed is ordered by creation time, then id.
 */
function mergeFeed(fresher: readonly AppNotification[], older: readonly AppNotification[]): AppNotification[] {
  const byId = new Map<string, AppNotification>();
  for (const item of [...older, ...fresher]) byId.set(item.id, item);
  return [...byId.values()].sort((a, b) => createdMs(b) - createdMs(a) || (a.id < b.id ? 1 : a.id > b.id ? -1 : 0));
}

function applyReadChange(items: AppNotification[], change: ReadChange, filter: NotificationFilter): AppNotification[] {
  if ('reload' in change) return items;
  if ('all' in change) return filter === 'unread' ? [] : items.map((item) => ({ ...item, isRead: true }));
  return items.map((item) => (item.id === change.id ? { ...item, isRead: change.isRead } : item));
}

/**
 * The signed-in user's notification feed, paged from the server, with the
 * unread count every mounted copy shares and optimistic read marks.
 */
export function useNotifications({ pageSize = 20 }: { pageSize?: number } = {}): NotificationsState {
  const client = useApolloClient();
  const dispatch = useAppDispatch();
  const recipientId = useRecipientId();
  const [items, setItems] = useState<AppNotification[]>([]);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [filter, setFilter] = useState<NotificationFilter>('all');
  const [listLoading, setListLoading] = useState(false);
  const [hasMore, setHasMore] = useState(false);
  const [markingAll, setMarkingAll] = useState(false);
  const cursor = useRef<string | null>(null);
  const loadingRef = useRef(false);
  const ticket = useRef(0);
  const filterRef = useRef(filter);
  filterRef.current = filter;
  /** Whether a first page of the current filter has been shown. */
  const firstPageShown = useRef(false);
  /** Live notifications received since the running first-page load was sent. */
  const liveDuringLoad = useRef(new Map<string, AppNotification>());

  const { data: countData } = useQuery<{ unreadNotificationCount: number }>(GET_UNREAD_NOTIFICATION_COUNT, {
    fetchPolicy: 'cache-and-network',
  });
  const unreadCount = Math.max(0, Number(countData?.unreadNotificationCount ?? 0) || 0);

  const adjustCount = useCallback(
    (change: (count: number) => number) => {
      const cached = client.cache.readQuery<{ unreadNotificationCount: number }>({
        query: GET_UNREAD_NOTIFICATION_COUNT,
      });
      const next = Math.max(0, change(Number(cached?.unreadNotificationCount ?? 0) || 0));
      client.cache.writeQuery({ query: GET_UNREAD_NOTIFICATION_COUNT, data: { unreadNotificationCount: next } });
    },
    [client],
  );

  const refetchCount = useCallback(() => {
    client
      .query({ query: GET_UNREAD_NOTIFICATION_COUNT, fetchPolicy: 'network-only', context: OWN_READ })
      .catch(() => undefined);
  }, [client]);

  // Live events come in bursts; one count fetch at a time, and one more after
  // it when events arrived meanwhile, keeps the badge on the server's number.
  const countFetch = useRef({ running: false, again: false });
  const refreshCount = useCallback(() => {
    const state = countFetch.current;
    if (state.running) {
      state.again = true;
      return;
    }
    state.running = true;
    client
      .query({ query: GET_UNREAD_NOTIFICATION_COUNT, fetchPolicy: 'network-only', context: OWN_READ })
      .catch(() => undefined)
      .finally(() => {
        state.running = false;
        if (state.again) {
          state.again = false;
          refreshCount();
        }
      });
  }, [client]);

  /**
   * 'first' replaces the list with the first page; 'more' appends the next
   * page; 'catchUp' reads the first page again once the live feed is known to
   * be running and merges it into what is shown. A page answer is only as new
   * as the moment the server read it, so live events that arrived while it was
   * on its way stay in the list.
   */
  const loadPage = useCallback(
    async (kind: 'first' | 'more' | 'catchUp') => {
      const mine = ++ticket.current;
      if (kind === 'first') firstPageShown.current = false;
      if (kind !== 'more') liveDuringLoad.current = new Map();
      loadingRef.current = true;
      setListLoading(true);
      const input: Record<string, unknown> = { limit: pageSize, sortBy: 'createdAt', sortOrder: 'DESC' };
      if (filterRef.current === 'unread') input.isRead = false;
      if (kind === 'more' && cursor.current) input.cursor = cursor.current;
      let page: NotificationPage | null = null;
      let failure: unknown = null;
      try {
        const result = await client.query<{ notifications: NotificationPage | null }>({
          query: GET_NOTIFICATIONS,
          variables: { input },
          fetchPolicy: 'no-cache',
          context: OWN_READ,
        });
        page = result.data?.notifications ?? null;
        failure = result.error ?? result.errors?.[0] ?? null;
      } catch (error) {
        failure = error;
      }
      if (mine !== ticket.current) return;
      loadingRef.current = false;
      setListLoading(false);
      if (!page) {
        const message = (failure as { message?: unknown } | null)?.message;
        const text = typeof message === 'string' && message ? message : 'Failed to load notifications';
        console.error('[useNotifications] loadPage failed:', failure);
        setLoadError(text);
        dispatch(setNotification(notify('error', text)));
        return;
      }
      setLoadError(null);
      const received = Array.isArray(page.items) ? page.items : [];
      const liveMeanwhile = [...liveDuringLoad.current.values()];
      // A catch-up keeps the pages already shown and the position after them.
      const keepShown = kind === 'more' || (kind === 'catchUp' && firstPageShown.current);
      if (kind !== 'catchUp' || !firstPageShown.current) {
        setHasMore(Boolean(page.hasMore));
        cursor.current = page.cursor ?? null;
      }
      firstPageShown.current = true;
      setItems((previous) => mergeFeed(received, keepShown ? mergeFeed(liveMeanwhile, previous) : liveMeanwhile));
    },
    [client, dispatch, pageSize],
  );

  // Followed before the first page is read. The server answers null once it
  // follows the recipient: a page read after that misses nothing, so every
  // copy then catches up (again after each reconnection) and reads the count
  // afresh with it.
  useSubscription<{ notificationCreated: AppNotification | null }>(ON_NOTIFICATION_CREATED, {
    variables: { recipientId },
    skip: !recipientId,
    onData: ({ data }) => {
      const created = data.data?.notificationCreated;
      if (created === null) {
        void loadPage('catchUp');
        refreshCount();
        return;
      }
      if (!created?.id) return;
      if (notificationHub.firstAnnouncement(created.id)) {
        sendNotification(created.title || 'QEN', created.message || '').catch(() => undefined);
      }
      liveDuringLoad.current.set(created.id, created);
      setItems((previous) => (previous.some((item) => item.id === created.id) ? previous : [created, ...previous]));
      if (!created.isRead && notificationHub.firstCount(created.id)) {
        adjustCount((count) => count + 1);
        refreshCount();
      }
    },
  });

  useEffect(() => {
    cursor.current = null;
    void loadPage('first');
  }, [filter, loadPage]);

  useEffect(
    () =>
      notificationHub.subscribe((change) => {
        if ('reload' in change) {
          cursor.current = null;
          void loadPage('first');
          return;
        }
        for (const [id, item] of liveDuringLoad.current) {
          const [changed] = applyReadChange([item], change, filterRef.current);
          if (changed) liveDuringLoad.current.set(id, changed);
          else liveDuringLoad.current.delete(id);
        }
        setItems((previous) => applyReadChange(previous, change, filterRef.current));
      }),
    [loadPage],
  );

  const loadMore = useCallback(() => {
    if (hasMore && !loadingRef.current) void loadPage('more');
  }, [hasMore, loadPage]);

  const reload = useCallback(() => {
    cursor.current = null;
    void loadPage('first');
  }, [loadPage]);

  const markRead = useCallback(
    (id: string) => {
      notificationHub.tell({ id, isRead: true });
      adjustCount((count) => count - 1);
      client
        .mutate({ mutation: MARK_NOTIFICATION_READ, variables: { id } })
        .catch((error: unknown) => {
          console.error('[useNotifications] markRead failed:', error);
          notificationHub.tell({ id, isRead: false });
          dispatch(setNotification(notify('error', "Couldn't mark the notification as read.")));
        })
        .finally(refetchCount);
    },
    [adjustCount, client, dispatch, refetchCount],
  );

  const markAllRead = useCallback(() => {
    notificationHub.tell({ all: true });
    adjustCount(() => 0);
    setMarkingAll(true);
    client
      .mutate({ mutation: MARK_ALL_NOTIFICATIONS_READ })
      .catch((error: unknown) => {
        console.error('[useNotifications] markAllRead failed:', error);
        notificationHub.tell({ reload: true });
        dispatch(setNotification(notify('error', "Couldn't mark the notifications as read.")));
      })
      .finally(() => {
        setMarkingAll(false);
        refetchCount();
      });
  }, [adjustCount, client, dispatch, refetchCount]);

  return {
    items,
    loadError,
    unreadCount,
    hasUnread: unreadCount > 0,
    filter,
    setFilter,
    listLoading,
    hasMore,
    loadMore,
    reload,
    markRead,
    markAllRead,
    markingAll,
  };
}
