// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { teacherActions } from '@/core/app/store/teacherSlice';
import { createFakeServer, renderTree, type FakeServer } from '@/core/app/testing/fakeServer';
import { notificationHub } from './notificationHub';
import { Notifications } from './Notifications';
import { NotificationsPage } from './NotificationsPage';

const sendNotification = vi.hoisted(() => vi.fn(async () => undefined));
vi.mock('@/core/native/services', () => ({ sendNotification }));

interface Entry {
  id: string;
  title: string;
  message: string;
  type: string;
  channel: string;
  isRead: boolean;
  createdAt: string;
  entity: unknown;
}

function entry(n: number, extra: Partial<Entry> = {}): Entry {
  return {
    id: `n${n}`,
    title: `Note ${n}`,
    message: '',
    type: 'INFO',
    channel: 'IN_APP',
    isRead: false,
    createdAt: new Date().toISOString(),
    entity: null,
    ...extra,
  };
}

/** A feed on the fake server: pages, the count and the read marks. */
function feedServer(entries: Entry[], unread = () => entries.filter((e) => !e.isRead).length): FakeServer {
  return createFakeServer({
    GetNotifications: ({ input }) => {
      const { limit, isRead } = input as { limit: number; isRead?: boolean };
      const matching = entries.filter((e) => isRead === undefined || e.isRead === isRead);
      return {
        notifications: {
          total: matching.length,
          page: 1,
          limit,
          hasMore: matching.length > limit,
          cursor: null,
          items: matching.slice(0, limit),
        },
      };
    },
    GetUnreadNotificationCount: () => ({ unreadNotificationCount: unread() }),
    MarkNotificationRead: ({ id }) => {
      const found = entries.find((e) => e.id === id)!;
      found.isRead = true;
      return { markNotificationRead: found };
    },
    MarkAllNotificationsRead: () => {
      for (const e of entries) e.isRead = true;
      return { markAllNotificationsRead: true };
    },
  });
}

function mountBoth(server: FakeServer) {
  const { store, wrap } = renderTree(server, '/teacher/notifications', (s) =>
    s.dispatch(teacherActions.setTeacher({ id: 't1' })),
  );
  render(
    wrap(
      <>
        <Notifications onViewAll={() => undefined} />
        <NotificationsPage />
      </>,
    ),
  );
  return store;
}

const bell = () => screen.getByRole('button', { name: /^Notifications/ });
const page = () => screen.getByRole('heading', { name: 'Notifications' }).parentElement!.parentElement!;

beforeEach(() => {
  notificationHub.reset();
  sendNotification.mockClear();
});
afterEach(cleanup);

describe('notifications', () => {
  it('a live notification reaches bell and page with one desktop notice and the count up by one', async () => {
    const entries = [entry(1)];
    const server = feedServer(entries);
    mountBoth(server);
    await waitFor(() => expect(bell().getAttribute('aria-label')).toBe('Notifications, 1 unread'));
    // Both copies follow the feed; the client shares one server subscription between them.
    await waitFor(() => expect(server.subscriberCount('OnNotificationCreated')).toBe(1));
    expect(server.calls.find((c) => c.name === 'OnNotificationCreated')?.variables).toEqual({ recipientId: 't1' });

    entries.push(entry(2, { title: '', message: 'Staff meeting' }));
    await act(async () => server.push('OnNotificationCreated', { notificationCreated: entries[1] }));
    await waitFor(() => expect(bell().getAttribute('aria-label')).toBe('Notifications, 2 unread'));
    expect(within(page()).getByText('2 unread')).toBeTruthy();
    expect(within(page()).getByText('Staff meeting')).toBeTruthy();
    expect(sendNotification).toHaveBeenCalledTimes(1);
    expect(sendNotification).toHaveBeenCalledWith('QEN', 'Staff meeting');

    // The same event again (a reconnect replays it) changes nothing.
    await act(async () => server.push('OnNotificationCreated', { notificationCreated: entry(2, { title: '' }) }));
    expect(sendNotification).toHaveBeenCalledTimes(1);
    expect(bell().getAttribute('aria-label')).toBe('Notifications, 2 unread');
  });

  it('notifications arriving live while the bell loads its first page are each listed and counted once', async () => {
    const entries = [entry(1)];
    const server = feedServer(entries);
    const answer = server.handlers.GetNotifications;
    // The first page is read by the server and answered later, under the test's control.
    let read!: () => void;
    let deliver!: () => void;
    server.handlers.GetNotifications = (variables) =>
      new Promise((resolve) => {
        let page: unknown;
        read = () => (page = answer(variables));
        deliver = () => resolve(page);
      });
    const { wrap } = renderTree(server, '/teacher', (s) => s.dispatch(teacherActions.setTeacher({ id: 't1' })));
    render(wrap(<Notifications />));
    await waitFor(() => expect(server.subscriberCount('OnNotificationCreated')).toBe(1));
    await waitFor(() => expect(read).toBeTypeOf('function'));
    const arrive = async (n: Entry) => {
      entries.unshift(n);
      await act(async () => server.push('OnNotificationCreated', { notificationCreated: n }));
    };

    await arrive(entry(2, { createdAt: new Date(Date.now() + 1000).toISOString() })); // before the server reads the page: in it too
    read();
    await arrive(entry(3, { createdAt: new Date(Date.now() + 2000).toISOString() })); // after the read, while the answer is on its way
    await act(async () => deliver());

    fireEvent.click(bell());
    const dropdown = screen.getByRole('dialog', { name: 'Notifications' });
    await waitFor(() =>
      expect(
        within(dropdown)
          .getAllByRole('button', { name: /^Note/ })
          .map((row) => row.textContent),
      ).toEqual(['Note 3just now', 'Note 2just now', 'Note 1just now']),
    );
    await waitFor(() => expect(bell().getAttribute('aria-label')).toBe('Notifications, 3 unread'));
  });

  it('once the server follows the feed, the bell reads it again and shows what the live feed missed', async () => {
    const entries = [entry(1)];
    const server = feedServer(entries);
    const { wrap } = renderTree(server, '/teacher', (s) => s.dispatch(teacherActions.setTeacher({ id: 't1' })));
    render(wrap(<Notifications />));
    fireEvent.click(bell());
    const dropdown = screen.getByRole('dialog', { name: 'Notifications' });
    await waitFor(() => expect(within(dropdown).getByText('Note 1')).toBeTruthy());
    await waitFor(() => expect(bell().getAttribute('aria-label')).toBe('Notifications, 1 unread'));

    // Created after the first page was read and before the subscription started: never announced.
    entries.unshift(entry(2, { createdAt: new Date(Date.now() + 1000).toISOString() }));
    await act(async () => server.push('OnNotificationCreated', { notificationCreated: null }));
    await waitFor(() => expect(within(dropdown).getAllByRole('button', { name: /^Note/ })).toHaveLength(2));
    await waitFor(() => expect(bell().getAttribute('aria-label')).toBe('Notifications, 2 unread'));
    expect(sendNotification).not.toHaveBeenCalled();
  });

  it('a notification created after the first page was read and before the server followed the feed is listed too', async () => {
    const entries = [entry(1)];
    const server = feedServer(entries);
    const answer = server.handlers.GetNotifications;
    // The first page is read by the server and answered later; any later read is answered at once.
    let read!: () => void;
    let deliver!: () => void;
    server.handlers.GetNotifications = (variables) => {
      server.handlers.GetNotifications = answer;
      return new Promise((resolve) => {
        let page: unknown;
        read = () => (page = answer(variables));
        deliver = () => resolve(page);
      });
    };
    const { wrap } = renderTree(server, '/teacher', (s) => s.dispatch(teacherActions.setTeacher({ id: 't1' })));
    render(wrap(<Notifications />));
    await waitFor(() => expect(server.subscriberCount('OnNotificationCreated')).toBe(1));
    await waitFor(() => expect(read).toBeTypeOf('function'));

    read();
    // Never announced: the server did not follow the recipient yet.
    entries.unshift(entry(2, { createdAt: new Date(Date.now() + 1000).toISOString() }));
    // The server now follows while the first page is still on its way: the catch-up must be a
    // read of its own, not the answer of the read already made.
    await act(async () => server.push('OnNotificationCreated', { notificationCreated: null }));
    await act(async () => deliver());

    fireEvent.click(bell());
    const dropdown = screen.getByRole('dialog', { name: 'Notifications' });
    await waitFor(() => expect(bell().getAttribute('aria-label')).toBe('Notifications, 2 unread'));
    await waitFor(() =>
      expect(
        within(dropdown)
          .getAllByRole('button', { name: /^Note/ })
          .map((row) => row.textContent),
      ).toEqual(['Note 2just now', 'Note 1just now']),
    );
  });

  it('shows "99+" on the badge and the full count on the page', async () => {
    const entries = Array.from({ length: 150 }, (_, i) => entry(i));
    mountBoth(feedServer(entries));
    await waitFor(() => expect(within(bell()).getByText('99+')).toBeTruthy());
    expect(within(page()).getByText('150 unread')).toBeTruthy();
  });

  it('marking one read on the page shows it read in the open dropdown and drops the badge at once', async () => {
    const server = feedServer([entry(1), entry(2)]);
    mountBoth(server);
    await waitFor(() => expect(bell().getAttribute('aria-label')).toBe('Notifications, 2 unread'));
    fireEvent.click(bell());
    const dropdown = screen.getByRole('dialog', { name: 'Notifications' });
    await waitFor(() => expect(within(dropdown).getAllByLabelText('Unread')).toHaveLength(2));
    server.handlers.MarkNotificationRead = () => new Promise(() => undefined); // still in flight
    fireEvent.click(within(page()).getAllByText('Note 1')[0]);
    // Both change while the server has not answered yet.
    await waitFor(() => expect(within(dropdown).getAllByLabelText('Unread')).toHaveLength(1));
    await waitFor(() => expect(bell().getAttribute('aria-label')).toBe('Notifications, 1 unread'));
  });

  it('a failed mark-all rolls back: every copy reloads, the error shows and the count is fetched again', async () => {
    const entries = [entry(1), entry(2)];
    const server = feedServer(entries);
    const store = mountBoth(server);
    await waitFor(() => expect(within(page()).getByText('2 unread')).toBeTruthy());
    fireEvent.click(within(page()).getByRole('tab', { name: 'Unread' }));
    await waitFor(() => expect(within(page()).getAllByLabelText('Unread')).toHaveLength(2));

    let fail!: (error: Error) => void;
    server.handlers.MarkAllNotificationsRead = () => new Promise((_, reject) => (fail = reject));
    fireEvent.click(within(page()).getByRole('button', { name: 'Mark all read' }));
    // Before the server answers: the unread list empties and the count is zero.
    await waitFor(() => expect(within(page()).getByText('No unread notifications.')).toBeTruthy());
    await waitFor(() => expect(bell().getAttribute('aria-label')).toBe('Notifications'));

    await act(async () => fail(new Error('Server unreachable')));
    await waitFor(() => expect(within(page()).getAllByLabelText('Unread')).toHaveLength(2));
    await waitFor(() => expect(bell().getAttribute('aria-label')).toBe('Notifications, 2 unread'));
    expect(store.getState().notification).toMatchObject({
      result: 'error',
      message: "Couldn't mark the notifications as read.",
    });
  });

  it('a failed first load shows the error with Retry, and Retry loads again', async () => {
    const server = feedServer([entry(1)]);
    const working = server.handlers.GetNotifications;
    server.handlers.GetNotifications = () => {
      throw new Error('Server unreachable');
    };
    mountBoth(server);
    await waitFor(() => expect(within(page()).getByText('Server unreachable')).toBeTruthy());
    server.handlers.GetNotifications = working;
    fireEvent.click(within(page()).getByRole('button', { name: 'Retry' }));
    await waitFor(() => expect(within(page()).getByText('Note 1')).toBeTruthy());
  });

  it('shows a notification of an unknown type as information', async () => {
    mountBoth(feedServer([entry(1, { type: 'SHOUT', entity: { model: 'Invoice', id: 'x' } })]));
    const row = await waitFor(() => within(page()).getByText('Note 1').closest('[role="button"]')!);
    expect(row.querySelector('[class*="stripeInfo"]')).not.toBeNull();
  });
});
