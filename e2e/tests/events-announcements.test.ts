// The administrator's calendar and announcements in Chromium through the loopback host, against the
// stand-in: an event made online is listed under its month and opens at its own address; offline, an
// announcement filled from that event is kept here and pushed once back online under a server id; asked
// to be confirmed, its parent reach reads on its card and opens who has seen it; an exam's calendar
// entry cannot be deleted here; deleting online queues nothing, offline queues one delete, and a
// deleted event's address says it is not found.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { pressUntilSavedOffline, untilPageOffline } from '../support/offlineSave';
import { advanceUntil, navigate, pageSql, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
let db: string;

const OFFLINE = " — offline, will sync when you're back online";
const TITLE = 'Careers day';
const DAY_MS = 86_400_000;
// A day a month ahead, so it is among the upcoming events an announcement may be about.
const eventDay = new Date(Math.floor(Date.now() / DAY_MS) * DAY_MS + 30 * DAY_MS);
const dayKey = eventDay.toISOString().slice(0, 10);
const utc = (options: Intl.DateTimeFormatOptions) =>
  new Intl.DateTimeFormat('en-GB', { ...options, timeZone: 'UTC' }).format(eventDay).replace(',', '');
const MONTH = utc({ month: 'long', year: 'numeric' });
const SHORT_DAY = utc({ weekday: 'short', day: 'numeric', month: 'short' });

const storage = () => rig.server.services.storage;
const live = (collection: string) =>
  storage()
    .listLive({ collection, schoolId, where: [], offset: 0, limit: 10_000 })
    .items.map((r) => ({ ...r.data, id: r.id }) as Record<string, any>);
const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const eventCard = (title: string) =>
  page.getByTestId('event-card').filter({ has: page.getByText(title, { exact: true }) });
const announcementCard = (title: string) =>
  page.getByTestId('announcement-card').filter({ has: page.getByText(title, { exact: true }) });
const queued = async (id: string) =>
  (
    await pageSql<{ operation: string }>(
      page,
      db,
      "SELECT operation FROM sync_log WHERE store_name = 'events' AND record_id = ? AND status != 'synced'",
      [id],
    )
  ).map((row) => row.operation);

async function offline<T>(work: () => Promise<T>): Promise<T> {
  await rig.faults({ probesDown: true });
  try {
    await untilPageOffline(page);
    return await work();
  } finally {
    await rig.faults({ probesDown: false });
  }
}

async function signal(itemId: string, parentId: string, what: Record<string, boolean>) {
  const res = await fetch(`${rig.server.controlUrl}/__test/parent-signal`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ kind: 'ANNOUNCEMENT', itemId, parentId, ...what }),
  });
  expect(res.status).toBe(200);
}

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  db = `sqlite:mirevald-admin-${await rig.signInToRoot(page, 'admin')}.db`;
  await navigate(page, '/admin/events');
  await eventCard('Staff development workshop').waitFor({ timeout: PAGE_WAIT_MS });
});

afterAll(() => rig?.stop());

describe('events', () => {
  it('creates an event online, listed under its month, whose card opens its own address', async () => {
    await page.getByRole('button', { name: '+ New Event' }).click();
    const form = page.getByRole('dialog', { name: 'New Event' });
    await form.getByLabel('Title *').fill(TITLE);
    await form.getByLabel('Location').fill('School Hall');
    await form.getByLabel('Start Date *').fill(dayKey);
    await form.getByLabel('Start Time').fill('09:00');
    await form.getByRole('button', { name: 'Create Event' }).click();
    await notice('Event created');
    await form.waitFor({ state: 'detached' });

    const stored = live('events').find((e) => e.title === TITLE)!;
    expect(stored).toMatchObject({ description: TITLE, startDate: `${dayKey}T00:00:00.000Z`, importance: 'NORMAL' });
    const listed = page.getByRole('region', { name: MONTH }).getByTestId('event-card').filter({ hasText: TITLE });
    await listed.click();
    await page.waitForURL(`**/admin/events/${stored.id}`);
    const detail = page.getByRole('dialog', { name: TITLE });
    await detail.getByText('⌖ School Hall').waitFor();
    await detail.getByRole('button', { name: 'Close' }).click();
    await page.waitForURL(/\/admin\/events$/);
  });

  it("offers no delete for an exam's calendar entry, and says where it is deleted", async () => {
    const entry = live('events').find((e) => e.ref?.model === 'Exam')!;
    const card = eventCard(entry.title).first();
    await card.waitFor({ timeout: PAGE_WAIT_MS });
    expect(await card.getByRole('button', { name: 'Delete' }).count()).toBe(0);
    await navigate(page, `/admin/events/${entry.id}`);
    const detail = page.getByRole('dialog', { name: entry.title });
    await detail
      .getByText("This is an exam's calendar entry. Delete it from the exam.")
      .waitFor({ timeout: PAGE_WAIT_MS });
    expect(await detail.getByRole('button', { name: 'Delete' }).count()).toBe(0);
    await detail.getByRole('button', { name: 'Close' }).click();
  });
});

describe('announcements', () => {
  let announcementId: string;

  it('fills an announcement from the event offline, pushed and given a server id once back online', async () => {
    await navigate(page, '/admin/announcements');
    await announcementCard('Fees for next term').waitFor({ timeout: PAGE_WAIT_MS });
    await offline(async () => {
      await page.getByRole('button', { name: '+ New Announcement' }).click();
      const form = page.getByRole('dialog', { name: 'New Announcement' });
      await form
        .getByRole('combobox', { name: /Announce an event/ })
        .selectOption({ label: `${TITLE} · ${SHORT_DAY}` });
      await expect
        .poll(() => form.getByPlaceholder('Enter announcement content here...').inputValue())
        .toBe(`When: ${SHORT_DAY} at 09:00\nWhere: School Hall\n${TITLE}`);
      expect(await form.getByPlaceholder('E.g., Mid-term Break Notice').inputValue()).toBe(TITLE);
      // The list checks the connection on its own, and may learn it is gone a check after the status line.
      await advanceUntil(
        page,
        async () => (await form.getByText('Ask parents to confirm they have read it').count()) === 0,
        'the form to offer no confirmation offline',
      );
      await pressUntilSavedOffline(
        page,
        form.getByRole('button', { name: 'Publish Announcement' }),
        `Announcement created${OFFLINE}`,
      );
      await announcementCard(TITLE).getByTitle('Pending sync').waitFor();
      const [local] = await pageSql<{ id: string }>(page, db, 'SELECT id FROM announcements WHERE title = ?', [TITLE]);
      expect(local.id).toMatch(/^local_\d+_[0-9a-f]{8}$/);
    });
    await advanceUntil(page, async () => live('announcements').some((a) => a.title === TITLE), 'the push');
    announcementId = live('announcements').find((a) => a.title === TITLE)!.id;
    await advanceUntil(
      page,
      async () =>
        (await pageSql<{ id: string }>(page, db, 'SELECT id FROM announcements WHERE title = ?', [TITLE]))[0]?.id ===
        announcementId,
      'the local id to be replaced',
    );
  });

  it('reads how far it reached parents once they are asked to confirm, and opens who has seen it', async () => {
    await navigate(page, '/admin/announcements');
    // Reach is asked for only while the page is online: its button shows once the answer came.
    await advanceUntil(
      page,
      () => announcementCard(TITLE).getByRole('button', { name: 'Who has seen it' }).isVisible(),
      'the parent reach',
    );
    await announcementCard(TITLE).getByRole('button', { name: 'Edit' }).click();
    const form = page.getByRole('dialog', { name: 'Edit Announcement' });
    await form.getByLabel('Ask parents to confirm they have read it').check();
    await form.getByRole('button', { name: 'Update Announcement' }).click();
    await notice('Announcement updated');

    const parents = rig.server.demo!.parentIds;
    await signal(announcementId, parents[0], { opened: true });
    await signal(announcementId, parents[1], { opened: true });
    await signal(announcementId, parents[2], { acknowledged: true });
    // Opened afresh, the screen reads the reach again.
    await navigate(page, '/admin/events');
    await navigate(page, '/admin/announcements');
    const line = `Parents: 3 of ${parents.length} opened, 1 confirmed`;
    await announcementCard(TITLE).getByText(line, { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await announcementCard(TITLE).getByRole('button', { name: 'Who has seen it' }).click();
    const dialog = page.getByRole('dialog', { name: `Who has seen: ${TITLE}` });
    await dialog.waitFor({ timeout: PAGE_WAIT_MS });
    await dialog.getByRole('button', { name: 'Close' }).first().click();
    await dialog.waitFor({ state: 'detached' });
  });
});

describe('deleting events', () => {
  it('online queues nothing; offline queues one delete, sent once back online', async () => {
    await navigate(page, '/admin/events');
    const made = live('events').find((e) => e.title === TITLE)!;
    await eventCard(TITLE).getByRole('button', { name: 'Delete' }).click();
    await page.getByRole('dialog', { name: 'Delete Event?' }).getByRole('button', { name: 'Ok' }).click();
    await notice('Event deleted');
    await eventCard(TITLE).waitFor({ state: 'detached' });
    expect(storage().getRecord('events', made.id)!.deleted).toBe(true);
    expect(await queued(made.id)).toEqual([]);

    const carol = live('events').find((e) => e.title === 'Carol service')!;
    await offline(async () => {
      await eventCard('Carol service').getByRole('button', { name: 'Delete' }).click();
      await page.getByRole('dialog', { name: 'Delete Event?' }).getByRole('button', { name: 'Ok' }).click();
      await notice(`Event deleted${OFFLINE}`);
      expect(await queued(carol.id)).toEqual(['delete']);
    });
    await advanceUntil(page, async () => storage().getRecord('events', carol.id)!.deleted, 'the delete to be pushed');

    await navigate(page, `/admin/events/${made.id}`);
    await page.getByRole('heading', { name: 'Event not found' }).waitFor({ timeout: PAGE_WAIT_MS });
    await page
      .getByText("This event isn't on this computer. It may have been deleted, or it hasn't synced here yet.")
      .waitFor();
  });
});
