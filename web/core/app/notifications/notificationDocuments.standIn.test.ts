import { print, type DocumentNode } from 'graphql';
import { describe, expect, it } from 'vitest';
import { useSignedInStandInServer, type AdminSession, type StandInServer } from '@/core/sync/testSupport/standInServer';
import { MY_STAFF_PERMISSIONS } from '@/core/app/permissions/myStaffPermissions';
import {
  GET_NOTIFICATIONS,
  GET_UNREAD_NOTIFICATION_COUNT,
  MARK_ALL_NOTIFICATIONS_READ,
  MARK_NOTIFICATION_READ,
} from './notificationDocuments';

let server: StandInServer;
let admin: AdminSession;
useSignedInStandInServer((started) => ({ server, admin } = started));

async function run(document: DocumentNode | string, variables: Record<string, unknown> = {}) {
  const res = await fetch(`${server.url}/graphql`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', authorization: `Bearer ${admin.token}` },
    body: JSON.stringify({ query: typeof document === 'string' ? document : print(document), variables }),
  });
  return (await res.json()) as { data?: Record<string, any>; errors?: Array<{ message: string }> };
}

describe("the page's notification and permission documents on the stand-in server", () => {
  it('page the feed, count, mark read and read the keys', async () => {
    const created = await run(
      'mutation($input: CreateNotificationInput!) { createNotification(input: $input) { id } }',
      {
        input: { recipientId: admin.schoolId, title: 'Timetable published', entity: { model: 'Timetable', id: 't1' } },
      },
    );
    expect(created.errors).toBeUndefined();
    const id = created.data!.createNotification.id as string;

    const page = await run(GET_NOTIFICATIONS, {
      input: { limit: 20, sortBy: 'createdAt', sortOrder: 'DESC', isRead: false },
    });
    expect(page.errors).toBeUndefined();
    expect(page.data!.notifications.items[0]).toMatchObject({
      id,
      title: 'Timetable published',
      type: 'INFO',
      isRead: false,
      entity: { model: 'Timetable', id: 't1' },
    });
    expect((await run(GET_UNREAD_NOTIFICATION_COUNT)).data).toEqual({ unreadNotificationCount: 1 });
    expect((await run(MARK_NOTIFICATION_READ, { id })).data!.markNotificationRead).toMatchObject({ id, isRead: true });
    expect((await run(MARK_ALL_NOTIFICATIONS_READ)).data).toEqual({ markAllNotificationsRead: true });
    expect((await run(MY_STAFF_PERMISSIONS)).data).toEqual({ myStaffPermissions: [] });
  });
});
