// The role frames in Chromium through the loopback host against the stand-in
// school server: each role's navigation and header, the delegated screens of
// a teacher given MANAGE_FINANCES (online and, from the kept list, offline),
// and the notification feed: a live notification with one desktop notice,
// a badge of "99+" and a failed "Mark all read" that rolls back.
//
// The page build talks to the school server at its default address, so the
// stand-in listens on 127.0.0.1:4000 here.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { startServer, type RunningServer } from '../../server/src/index';
import { launchChromium } from '../support/browser';
import { startHost, type LoopbackHost } from '../support/host';

const SERVER_PORT = 4000;
const ACCOUNTS = {
  admin: { email: 'admin@demo.school', password: 'demo-admin-2024' },
  teacher: { email: 'teacher1@demo.school', password: 'demo-teacher-2024' },
  'non-teaching-staff': { email: 'staff@demo.school', password: 'demo-staff-2024' },
} as const;

let server: RunningServer;
let host: LoopbackHost;
let browser: Browser;
let adminToken: string;

beforeAll(async () => {
  server = await startServer({ port: SERVER_PORT, dataDir: null, testMode: true });
  host = await startHost();
  browser = await launchChromium();
  const signedIn = await gql(
    'mutation($email: String!, $password: String!) { login(email: $email, password: $password) { token } }',
    ACCOUNTS.admin,
  );
  adminToken = signedIn.login.token;
});

afterAll(async () => {
  await browser?.close();
  await host?.stop();
  await server?.close();
});

async function gql(query: string, variables: Record<string, unknown> = {}, token?: string) {
  const res = await fetch(`${server.url}/graphql`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', authorization: token ? `Bearer ${token}` : '' },
    body: JSON.stringify({ query, variables }),
  });
  const body = (await res.json()) as { data?: any; errors?: Array<{ message: string }> };
  if (body.errors) throw new Error(body.errors[0].message);
  return body.data;
}

async function faults(patch: Record<string, unknown>): Promise<void> {
  const res = await fetch(`${server.controlUrl}/__test/faults`, { method: 'POST', body: JSON.stringify(patch), headers: { 'Content-Type': 'application/json' } });
  expect(res.status).toBe(200);
}

async function recordedNotices(): Promise<Array<{ title: string; body: string }>> {
  const res = await fetch(`${host.origin}/__qen/test/record`, { headers: { 'X-QEN-Token': host.token } });
  return ((await res.json()) as { notifications: Array<{ title: string; body: string }> }).notifications;
}

async function openApp(): Promise<{ context: BrowserContext; page: Page }> {
  const context = await browser.newContext();
  const page = await context.newPage();
  page.on('pageerror', (err) => console.error('[page]', err.message));
  await page.goto(`${host.origin}/#token=${host.token}`);
  await page.waitForSelector('[data-shell-status="connected"]');
  return { context, page };
}

async function signIn(page: Page, role: keyof typeof ACCOUNTS) {
  await page.goto(`${host.origin}/login/${role}`);
  await page.fill('#signin-email', ACCOUNTS[role].email);
  await page.fill('#signin-password', ACCOUNTS[role].password);
  await page.getByRole('button', { name: 'Sign in' }).click();
}

const sidebar = (page: Page) => page.getByRole('navigation');
const sidebarTexts = (page: Page) => sidebar(page).getByRole('link').evaluateAll((links) => links.map((l) => l.getAttribute('aria-label')));
const bell = (page: Page) => page.getByRole('button', { name: /^Notifications/ });

/** Follows a link of the page without reloading it (a reload would lock the database). */
async function go(page: Page, name: string, pathname: string) {
  await page.getByRole('link', { name, exact: true }).first().click();
  await page.waitForURL(`${host.origin}${pathname}`);
}

describe('each role frame', () => {
  it.each([
    ['admin', '/admin', ['Home', 'Students', 'Staff', 'Curriculum & Teaching', 'Reports & Results', 'Finance & Fees', 'Facilities & Equipment', 'Analytics', 'School Memory', 'Continuity (emergencies)', 'Student Engagement', 'QEN Social', 'School Website'], 'Students', '/admin/students'],
    ['teacher', '/teacher', ['Dashboard', 'Lesson Notes', 'Learning Centre', 'Assignments', 'Questions', 'CASS', 'Attendance', 'Duties', 'Interhouse Sports', 'My Analytics', 'Teaching Quality', 'School Memory'], 'Duties', '/teacher/duties'],
    ['non-teaching-staff', '/non-teaching-staff', ['Dashboard', 'Attendance', 'Duties', 'Interhouse Sports', 'My Analytics', 'School Memory'], 'Duties', '/non-teaching-staff/duties'],
  ] as const)('%s: navigation, header and the Back button only away from the root', async (role, root, entries, entry, target) => {
    const { context, page } = await openApp();
    try {
      await signIn(page, role);
      await page.waitForURL(`${host.origin}${root}`);
      await expect.poll(() => sidebarTexts(page)).toEqual(entries);
      expect(await page.getByRole('link', { name: 'Back' }).count()).toBe(0);
      await bell(page).waitFor();
      for (const name of ['Settings', 'Help']) expect(await page.getByRole('link', { name, exact: true }).count()).toBe(1);
      await page.getByLabel('Display pic').waitFor();

      await go(page, entry, target);
      await page.getByRole('link', { name: 'Back' }).click();
      await page.waitForURL(`${host.origin}${root}`);
    } finally {
      await context.close();
    }
  });
});

describe('a teacher given MANAGE_FINANCES', () => {
  let context: BrowserContext;
  let page: Page;
  let teacherId: string;

  beforeAll(async () => {
    ({ context, page } = await openApp());
    await signIn(page, 'teacher');
    await page.waitForURL(`${host.origin}/teacher`);
    teacherId = JSON.parse((await page.evaluate(() => localStorage.getItem('auth')))!).id;
  });
  afterAll(async () => {
    await context?.close();
  });

  it('sees the delegated cards in order, and a screen of another key says so', async () => {
    // Granted after the sign-in, and without a change the sync would pull: only the server's list knows it.
    const record = server.services.storage.getRecord('teachers', teacherId)!;
    server.services.storage.putRecord({ ...record, data: { ...record.data, permissions: ['manage_finances'], effectivePermissions: ['manage_finances'] } });

    await page.getByRole('link', { name: 'Dashboard', exact: true }).click();
    await expect.poll(() => sidebarTexts(page), { timeout: 10_000 }).toContain('Admin');
    await go(page, 'Admin', '/teacher/admin');
    expect(await page.getByRole('link', { name: 'Back' }).count()).toBe(0);
    const cards = page.locator('main a[href^="/teacher/admin/"]');
    await expect.poll(() => cards.evaluateAll((links) => links.map((l) => l.firstChild?.textContent))).toEqual([
      'Early-Warning Alerts',
      'School Health Report',
      'Fees',
    ]);
    expect(JSON.parse((await page.evaluate((id) => localStorage.getItem(`staffPermissions:${id}`), teacherId))!)).toEqual(['MANAGE_FINANCES']);

    await page.getByRole('link', { name: /^Fees/ }).click();
    await page.waitForURL(`${host.origin}/teacher/admin/fees`);
    await page.locator('[data-missing-screen="StaffFees"]').waitFor();
    await go(page, '← Admin', '/teacher/admin');
    await page.evaluate(() => {
      window.history.pushState({}, '', '/teacher/admin/ledger');
      window.dispatchEvent(new PopStateEvent('popstate'));
    });
    await page.getByText("You don't have permission to open this screen. Ask your school's admin.").waitFor();
  });

  it('opens the permitted screens offline from the kept list', async () => {
    // A kept list the record never had: what shows can only come from it.
    await page.evaluate((id) => localStorage.setItem(`staffPermissions:${id}`, '["manage_health"]'), teacherId);
    await faults({ serverDown: true });
    try {
      await page.goto(`${host.origin}/`);
      await page.fill('#unlock-password', ACCOUNTS.teacher.password);
      await page.getByRole('button', { name: 'Unlock' }).click();
      await page.waitForURL(`${host.origin}/teacher`);
      await expect.poll(() => sidebarTexts(page), { timeout: 10_000 }).toContain('Admin');
      await go(page, 'Admin', '/teacher/admin');
      const cards = page.locator('main a[href^="/teacher/admin/"]');
      await expect.poll(() => cards.evaluateAll((links) => links.map((l) => l.firstChild?.textContent))).toEqual(['Sick Bay']);
    } finally {
      await faults({ serverDown: false });
    }
  });
});

describe('notifications of the administrator', () => {
  let context: BrowserContext;
  let page: Page;
  let schoolId: string;

  const create = (title: string, message = '') =>
    gql('mutation($input: CreateNotificationInput!) { createNotification(input: $input) { id } }', { input: { recipientId: schoolId, title, message } }, adminToken);

  beforeAll(async () => {
    ({ context, page } = await openApp());
    await signIn(page, 'admin');
    await page.waitForURL(`${host.origin}/admin`);
    schoolId = JSON.parse((await page.evaluate(() => localStorage.getItem('auth')))!).id;
    await page.evaluate(() => Notification.requestPermission());
  });
  afterAll(async () => {
    await context?.close();
  });

  it('a notification raised on the server arrives live in bell and page, with one desktop notice', async () => {
    await bell(page).click();
    await page.getByRole('button', { name: 'View all notifications' }).click();
    await page.waitForURL(`${host.origin}/admin/notifications`);
    await page.getByText('No notifications yet.').waitFor();
    const before = (await recordedNotices()).length;

    await create('Timetable published', 'Term 2 starts Monday');
    await page.getByText('Timetable published').waitFor();
    await expect.poll(() => bell(page).getAttribute('aria-label')).toBe('Notifications, 1 unread');
    await page.getByText('1 unread', { exact: true }).waitFor();
    await expect.poll(async () => (await recordedNotices()).slice(before)).toEqual([{ title: 'Timetable published', body: 'Term 2 starts Monday' }]);
  });

  it('shows "99+" for 150 unread, and a failed "Mark all read" rolls back', async () => {
    for (let i = 0; i < 149; i++) await create(`Reminder ${i}`);
    await page.getByRole('tab', { name: 'Unread' }).click();
    await expect.poll(() => bell(page).getAttribute('aria-label'), { timeout: 10_000 }).toBe('Notifications, 150 unread');
    await bell(page).getByText('99+').waitFor();
    await page.getByText('150 unread', { exact: true }).waitFor();

    // The server fails exactly this one operation.
    await page.route('**/graphql', (route) =>
      route.request().postData()?.includes('MarkAllNotificationsRead') ? route.fulfill({ status: 500, body: 'boom' }) : route.fallback(),
    );
    await page.getByRole('button', { name: 'Mark all read' }).click();
    await page.getByText("Couldn't mark the notifications as read.").first().waitFor();
    await expect.poll(() => bell(page).getAttribute('aria-label'), { timeout: 10_000 }).toBe('Notifications, 150 unread');
    await page.getByText('Reminder 148').waitFor();
    await page.unroute('**/graphql');
  });
});
