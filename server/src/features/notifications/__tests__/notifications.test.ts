import { createClient } from 'graphql-ws';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import WebSocket from 'ws';
import { startHarness, type Harness } from '../../../testing/harness.js';
import { followerCount } from '../../../shared/liveFeed.js';

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let other: { token: string; id: string };

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
  teacher = await h.signIn('teacher1');
  other = await h.signIn('teacher2');
});
afterAll(async () => {
  await h.close();
});

const FIELDS = 'id title message type channel isRead createdAt entity';
const CREATE = `mutation($input: CreateNotificationInput!) { createNotification(input: $input) { ${FIELDS} } }`;
const PAGE = `query GetNotifications($input: NotificationQueryInput) { notifications(input: $input) { total page limit hasMore cursor items { ${FIELDS} } } }`;
const COUNT = 'query GetUnreadNotificationCount { unreadNotificationCount }';
const MARK = `mutation MarkNotificationRead($id: ID!) { markNotificationRead(id: $id) { ${FIELDS} } }`;
const MARK_ALL = 'mutation MarkAllNotificationsRead { markAllNotificationsRead }';

async function notifyPerson(recipientId: string, title: string, extra: Record<string, unknown> = {}) {
  const answer = await h.gql(CREATE, { input: { recipientId, title, ...extra } }, admin.token);
  if (answer.errors) throw new Error(answer.errors[0].message);
  return answer.data.createNotification as { id: string };
}

describe('the notification feed', () => {
  it("pages a user's own feed newest first by cursor, with the unread filter and count", async () => {
    for (let i = 1; i <= 5; i++) await notifyPerson(teacher.id, `Note ${i}`, { type: 'REMINDER' });
    await notifyPerson(other.id, 'Not for teacher one');
    const first = await h.gql(PAGE, { input: { limit: 2, sortBy: 'createdAt', sortOrder: 'DESC' } }, teacher.token);
    expect(first.data.notifications).toMatchObject({
      total: 5,
      hasMore: true,
      items: [{ title: 'Note 5' }, { title: 'Note 4' }],
    });
    const seen: string[] = [];
    let cursor: string | null = null;
    do {
      const page: { data: { notifications: { items: Array<{ title: string }>; cursor: string | null } } } = await h.gql(
        PAGE,
        { input: { limit: 2, ...(cursor ? { cursor } : {}) } },
        teacher.token,
      );
      seen.push(...page.data.notifications.items.map((n) => n.title));
      cursor = page.data.notifications.cursor;
    } while (cursor);
    expect(seen).toEqual(['Note 5', 'Note 4', 'Note 3', 'Note 2', 'Note 1']);
    expect((await h.gql(COUNT, {}, teacher.token)).data.unreadNotificationCount).toBe(5);
  });

  it("marks one entry and then all read, only in the caller's own feed", async () => {
    const target = await notifyPerson(teacher.id, 'Read me');
    const foreign = await h.gql(MARK, { id: target.id }, other.token);
    expect(foreign.errors?.[0]?.extensions?.code).toBe('NOT_FOUND');
    const marked = await h.gql(MARK, { id: target.id }, teacher.token);
    expect(marked.data.markNotificationRead).toMatchObject({ id: target.id, isRead: true });
    const unread = await h.gql(PAGE, { input: { limit: 50, isRead: false } }, teacher.token);
    expect(unread.data.notifications.items.map((n: { id: string }) => n.id)).not.toContain(target.id);
    expect((await h.gql(MARK_ALL, {}, teacher.token)).data.markAllNotificationsRead).toBe(true);
    expect((await h.gql(COUNT, {}, teacher.token)).data.unreadNotificationCount).toBe(0);
    expect((await h.gql(COUNT, {}, other.token)).data.unreadNotificationCount).toBeGreaterThan(0);
  });

  it.each([
    ['a teacher creating one', () => teacher.token, { recipientId: 'x', title: 'Hi' }, 'FORBIDDEN'],
    [
      'a recipient outside the school',
      () => admin.token,
      { recipientId: 'cccccccccccccccccccccccc', title: 'Hi' },
      'NOT_FOUND',
    ],
    ['an empty title', () => admin.token, { recipientId: 'SELF', title: '   ' }, 'BAD_USER_INPUT'],
    ['an unknown type', () => admin.token, { recipientId: 'SELF', title: 'Hi', type: 'SHOUT' }, 'BAD_USER_INPUT'],
    [
      'a malformed entity',
      () => admin.token,
      { recipientId: 'SELF', title: 'Hi', entity: { model: 'x; drop', id: 1 } },
      'BAD_USER_INPUT',
    ],
  ])('refuses %s', async (_case, token, input, code) => {
    const recipientId = input.recipientId === 'SELF' ? admin.id : input.recipientId;
    const answer = await h.gql(CREATE, { input: { ...input, recipientId } }, token());
    expect(answer.errors?.[0]?.extensions?.code).toBe(code);
  });

  it.each([[{ limit: 0 }], [{ limit: 101 }], [{ limit: 5, cursor: 'not-a-cursor' }], [{ limit: 5, sortBy: 'title' }]])(
    'refuses the page request %j',
    async (input) => {
      const answer = await h.gql(PAGE, { input }, teacher.token);
      expect(answer.errors?.[0]?.extensions?.code).toBe('BAD_USER_INPUT');
    },
  );
});

async function waitFor(condition: () => boolean): Promise<void> {
  for (let i = 0; i < 100 && !condition(); i++) await new Promise((resolve) => setTimeout(resolve, 20));
  if (!condition()) throw new Error('timed out waiting');
}

describe('OnNotificationCreated', () => {
  const subscribe = (token: string, recipientId: string) => {
    const client = createClient({
      url: h.url.replace('http', 'ws') + '/graphql',
      webSocketImpl: WebSocket,
      connectionParams: { authorization: `Bearer ${token}` },
      retryAttempts: 0,
    });
    const events: unknown[] = [];
    const first = new Promise<unknown>((resolve) => {
      client.subscribe(
        {
          query: `subscription OnNotificationCreated($recipientId: ID!) { notificationCreated(recipientId: $recipientId) { ${FIELDS} } }`,
          variables: { recipientId },
        },
        {
          next: (event) => {
            events.push(event);
            resolve(event);
          },
          error: resolve,
          complete: () => undefined,
        },
      );
    });
    return { client, first, events };
  };

  it('answers null once following, then delivers each new notification to its recipient live', async () => {
    const { client, first, events } = subscribe(teacher.token, teacher.id);
    // The null comes only after the recipient is registered, so nothing created from here on is missed.
    expect(await first).toEqual({ data: { notificationCreated: null } });
    expect(followerCount(h.server.services.storage, teacher.id)).toBe(1);
    await notifyPerson(teacher.id, 'Live one', { entity: { model: 'Question', id: 'q1' } });
    await waitFor(() => events.length === 2);
    const message = events[1] as { data: { notificationCreated: { title: string; entity: unknown; isRead: boolean } } };
    expect(message.data.notificationCreated).toMatchObject({
      title: 'Live one',
      isRead: false,
      entity: { model: 'Question', id: 'q1' },
    });
    await client.dispose();
  });

  it("refuses to follow someone else's notifications", async () => {
    const { client, first } = subscribe(other.token, teacher.id);
    expect(JSON.stringify(await first)).toMatch(/FORBIDDEN|only your own/);
    await client.dispose();
  });
});
