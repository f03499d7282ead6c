// The role frames in Chromium through the loopback host against the stand-in
// school server: each role's navigation and header, the delegated screens of
// a teacher given MANAGE_FINANCES (online and, from the kept list, offline),
// and the notification feed: a live notification with one desktop notice,
// a badge of "99+" and a failed "Mark all read" that rolls back.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { ACCOUNTS, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;

beforeAll(async () => {
  rig = await startSchoolRig();
});

afterAll(() => rig?.stop());

const sidebar = (page: Page) => page.getByRole('navigation');
const sidebarTexts = (page: Page) =>
  sidebar(page)
    .getByRole('link')
    .evaluateAll((links) => links.map((l) => l.getAttribute('aria-label')));
const bell = (page: Page) => page.getByRole('button', { name: /^Notifications/ });

/** Follows a link of the page without reloading it (a reload would lock the database). */
async function go(page: Page, name: string, pathname: string) {
  await page.getByRole('link', { name, exact: true }).first().click();
  await page.waitForURL(`${rig.host.origin}${pathname}`);
}

describe('each role frame', () => {
  it.each([
    [
      'admin',
      '/admin',
      [
        'Home',
        'Students',
        'Staff',
        'Curriculum & Teaching',
        'Reports & Results',
        'Finance & Fees',
        'Facilities & Equipment',
        'Analytics',
        'School Memory',
        'Continuity (emergencies)',
        'Student Engagement',
        'QEN Social',
        'School Website',
      ],
      'Students',
      '/admin/students',
    ],
    [
      'teacher',
      '/teacher',
      [
        'Dashboard',
        // The demo's first teacher leads a section, so the class teacher's entry shows.
        'Class',
        'Lesson Notes',
        'Learning Centre',
        'Assignments',
        'Questions',
        'CASS',
        'Attendance',
        'Duties',
        'Interhouse Sports',
        'My Analytics',
        'Teaching Quality',
        'School Memory',
        // She also keeps the sick bay (MANAGE_HEALTH), which the Admin entry leads to.
        'Admin',
      ],
      'Duties',
      '/teacher/duties',
    ],
    [
      'non-teaching-staff',
      '/non-teaching-staff',
      // The demo staff member runs the hostel desk (MANAGE_HOSTEL), which the Admin entry leads to.
      ['Dashboard', 'Attendance', 'Duties', 'Interhouse Sports', 'My Analytics', 'School Memory', 'Admin'],
      'Duties',
      '/non-teaching-staff/duties',
    ],
  ] as const)(
    '%s: navigation, header, Back only away from the root, help, notifications and the way home from not-found',
    async (role, root, entries, entry, target) => {
      const { context, page } = await rig.openApp();
      try {
        await rig.signIn(page, role);
        await page.waitForURL(`${rig.host.origin}${root}`);
        await expect.poll(() => sidebarTexts(page)).toEqual(entries);
        expect(await page.getByRole('link', { name: 'Back' }).count()).toBe(0);
        await bell(page).waitFor();
        for (const name of ['Settings', 'Help'])
          expect(await page.getByRole('link', { name, exact: true }).count()).toBe(1);
        await page.getByLabel('Display pic').waitFor();

        await go(page, entry, target);
        await page.getByRole('link', { name: 'Back' }).click();
        await page.waitForURL(`${rig.host.origin}${root}`);

        await go(page, 'Help', `${root}/help`);
        await page.getByRole('heading', { name: 'Help & Support' }).waitFor();
        await bell(page).click();
        await page.getByRole('button', { name: 'View all notifications' }).click();
        await page.waitForURL(`${rig.host.origin}${root}/notifications`);
        await page.getByRole('heading', { name: 'Notifications', level: 1 }).waitFor();

        // "Go to Homepage" stays in the signed-in app: the role's home, not the lock screen.
        await navigate(page, `${root}/no-such-page`);
        await page.getByText(`No page found at ${root}/no-such-page`).waitFor();
        await page.getByRole('button', { name: 'Go to Homepage' }).click();
        await page.waitForURL(`${rig.host.origin}${root}`);
        await expect.poll(() => sidebarTexts(page)).toEqual(entries);
      } finally {
        await context.close();
      }
    },
  );
});

describe('a teacher given MANAGE_FINANCES', () => {
  let context: BrowserContext;
  let page: Page;
  let teacherId: string;

  beforeAll(async () => {
    ({ context, page } = await rig.openApp({ as: 'teacher' }));
    teacherId = await rig.signInToRoot(page, 'teacher');
  });
  afterAll(async () => {
    await context?.close();
  });

  it('sees the delegated cards in order, and a screen of another key says so', async () => {
    // Granted after the sign-in, and without a change the sync would pull: only the server's list knows it.
    const storage = rig.server.services.storage;
    // The demo's gate duty lends this teacher a key on two mornings a week: the check is of the granted key alone.
    const duties = storage.listLive({
      collection: 'duty_assignments',
      schoolId: rig.server.demo!.schoolId,
      where: [],
      offset: 0,
      limit: 100,
    });
    for (const duty of duties.items.filter((d) => d.data.staffId === teacherId))
      storage.putRecord({ ...duty, data: { ...duty.data, isActive: false } });
    const record = storage.getRecord('teachers', teacherId)!;
    storage.putRecord({
      ...record,
      data: { ...record.data, permissions: ['manage_finances'], effectivePermissions: ['manage_finances'] },
    });

    await page.getByRole('link', { name: 'Dashboard', exact: true }).click();
    await expect.poll(() => sidebarTexts(page), { timeout: PAGE_WAIT_MS }).toContain('Admin');
    await go(page, 'Admin', '/teacher/admin');
    expect(await page.getByRole('link', { name: 'Back' }).count()).toBe(0);
    const cards = page.locator('main a[href^="/teacher/admin/"]');
    await expect
      .poll(() => cards.evaluateAll((links) => links.map((l) => l.firstChild?.textContent)))
      .toEqual(['Early-Warning Alerts', 'School Health Report', 'Fees']);
    expect(
      JSON.parse((await page.evaluate((id) => localStorage.getItem(`staffPermissions:${id}`), teacherId))!),
    ).toEqual(['MANAGE_FINANCES']);

    await page.getByRole('link', { name: /^Fees/ }).click();
    await page.waitForURL(`${rig.host.origin}/teacher/admin/fees`);
    await page.getByRole('heading', { name: 'Fees', exact: true }).waitFor();
    await go(page, '← Admin', '/teacher/admin');
    await navigate(page, '/teacher/admin/ledger');
    await page.getByText("You don't have permission to open this screen. Ask your school's admin.").waitFor();
  });

  it('opens the permitted screens offline from the kept list', async () => {
    // A kept list the record never had: what shows can only come from it.
    await page.evaluate((id) => localStorage.setItem(`staffPermissions:${id}`, '["manage_health"]'), teacherId);
    await rig.faults({ serverDown: true });
    try {
      await page.goto(`${rig.host.origin}/`);
      await page.fill('#unlock-password', ACCOUNTS.teacher.password);
      await page.getByRole('button', { name: 'Unlock' }).click();
      await page.waitForURL(`${rig.host.origin}/teacher`);
      await expect.poll(() => sidebarTexts(page), { timeout: PAGE_WAIT_MS }).toContain('Admin');
      await go(page, 'Admin', '/teacher/admin');
      const cards = page.locator('main a[href^="/teacher/admin/"]');
      await expect
        .poll(() => cards.evaluateAll((links) => links.map((l) => l.firstChild?.textContent)))
        .toEqual(['Sick Bay']);
    } finally {
      await rig.faults({ serverDown: false });
    }
  });
});

describe('notifications of the administrator', () => {
  let context: BrowserContext;
  let page: Page;
  let schoolId: string;

  const create = async (title: string, message = '') =>
    rig.graphql(
      'mutation($input: CreateNotificationInput!) { createNotification(input: $input) { id } }',
      { input: { recipientId: schoolId, title, message } },
      await rig.tokenOf('admin'),
    );

  beforeAll(async () => {
    ({ context, page } = await rig.openApp({ as: 'admin' }));
    schoolId = await rig.signInToRoot(page, 'admin');
    await page.evaluate(() => Notification.requestPermission());
  });
  afterAll(async () => {
    await context?.close();
  });

  it('a notification raised on the server arrives live in bell and page, with one desktop notice', async () => {
    await bell(page).click();
    await page.getByRole('button', { name: 'View all notifications' }).click();
    await page.waitForURL(`${rig.host.origin}/admin/notifications`);
    await page.getByText('No notifications yet.').waitFor();
    const before = (await rig.recordedNotices()).length;

    await create('Timetable published', 'Term 2 starts Monday');
    await page.getByText('Timetable published').waitFor();
    await expect.poll(() => bell(page).getAttribute('aria-label')).toBe('Notifications, 1 unread');
    await page.getByText('1 unread', { exact: true }).waitFor();
    await expect
      .poll(async () => (await rig.recordedNotices()).slice(before))
      .toEqual([{ title: 'Timetable published', body: 'Term 2 starts Monday' }]);
  });

  it('shows "99+" for 150 unread, and a failed "Mark all read" rolls back', async () => {
    for (let i = 0; i < 149; i++) await create(`Reminder ${i}`);
    await page.getByRole('tab', { name: 'Unread' }).click();
    await expect
      .poll(() => bell(page).getAttribute('aria-label'), { timeout: PAGE_WAIT_MS })
      .toBe('Notifications, 150 unread');
    await bell(page).getByText('99+').waitFor();
    await page.getByText('150 unread', { exact: true }).waitFor();

    // The server fails exactly this one operation.
    await page.route('**/graphql', (route) =>
      route.request().postData()?.includes('MarkAllNotificationsRead')
        ? route.fulfill({ status: 500, body: 'boom' })
        : route.fallback(),
    );
    await page.getByRole('button', { name: 'Mark all read' }).click();
    await page.getByText("Couldn't mark the notifications as read.").first().waitFor();
    await expect
      .poll(() => bell(page).getAttribute('aria-label'), { timeout: PAGE_WAIT_MS })
      .toBe('Notifications, 150 unread');
    await page.getByText('Reminder 148').waitFor();
    await page.unroute('**/graphql');
  });
});

describe('notifications raised right after signing in', () => {
  it('all reach the bell once each, with the count to match', async () => {
    const { context, page } = await rig.openApp({ as: 'teacher2' });
    try {
      // A teacher nobody else in this file notifies, so the feed starts empty.
      const teacherId = await rig.signInToRoot(page, 'teacher2');
      const token = await rig.tokenOf('admin');
      const titles = ['Exam timetable out', 'Lesson note reviewed', 'Staff meeting moved'];
      // While the bell is still loading its feed and opening its live subscription.
      for (const title of titles) {
        await rig.graphql(
          'mutation($input: CreateNotificationInput!) { createNotification(input: $input) { id } }',
          { input: { recipientId: teacherId, title } },
          token,
        );
      }
      await expect
        .poll(() => bell(page).getAttribute('aria-label'), { timeout: PAGE_WAIT_MS })
        .toBe('Notifications, 3 unread');
      await bell(page).click();
      const dropdown = page.getByRole('dialog', { name: 'Notifications' });
      const rows = dropdown.locator('[role="button"]');
      await expect.poll(() => rows.count(), { timeout: PAGE_WAIT_MS }).toBe(3);
      for (const title of titles) expect(await rows.filter({ hasText: title }).count()).toBe(1);
      const shown = await rows.allTextContents();
      expect(shown.map((text) => titles.find((title) => text.includes(title)))).toEqual([...titles].reverse());
      expect(await dropdown.getByLabel('Unread').count()).toBe(3);
    } finally {
      await context.close();
    }
  });
});
