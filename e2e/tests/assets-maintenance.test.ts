// The administrator's maintenance logs in Chromium through the loopback host, against the stand-in's
// demo school: the type filter "Equipment" keeping logs on units and on whole items, an issue logged
// on a facility and resolved, and an edit made offline that reaches the stand-in on reconnecting.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { pressUntilSavedOffline, untilPageOffline } from '../support/offlineSave';
import { advanceUntil, navigate, pageSql, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

const OFFLINE = " — offline, will sync when you're back online";

let rig: SchoolRig;
let page: Page;
let schoolId: string;

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  const db = `sqlite:mirevald-admin-${await rig.signInToRoot(page, 'admin')}.db`;
  await advanceUntil(
    page,
    async () =>
      (await pageSql<{ n: number }>(page, db, 'SELECT COUNT(*) AS n FROM maintenance_logs'))[0].n >= 10 &&
      (await pageSql<{ n: number }>(page, db, 'SELECT COUNT(*) AS n FROM rooms'))[0].n >= 8,
    'the maintenance logs and their items to reach this computer',
  );
  await navigate(page, '/admin/assets/maintenance');
  await page.getByRole('heading', { name: 'Maintenance Logs' }).waitFor({ timeout: PAGE_WAIT_MS });
});
afterAll(() => rig?.stop());

const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const logs = () => page.getByRole('list', { name: 'Maintenance logs' }).getByRole('listitem');
const logRow = (issue: string) => page.getByRole('listitem', { name: issue, exact: true });
const serverLog = (issue: string) =>
  rig.server.services.storage
    .listLive({ collection: 'maintenance_logs', schoolId, where: [], offset: 0, limit: 1000 })
    .items.find((l) => l.data.issue === issue);

describe('the maintenance page', () => {
  it('keeps logs on units and on whole equipment items under the type "Equipment"', async () => {
    await expect.poll(() => logs().count(), { timeout: PAGE_WAIT_MS }).toBe(10);
    await page.getByLabel('Type').selectOption('Equipment');
    await expect.poll(() => logs().count()).toBe(4);
    await logRow('Lamp flickers and dims after ten minutes')
      .getByRole('link', { name: 'Projector · Projector B' })
      .waitFor();
    await logRow('Feedback whine from the left speaker').getByRole('link', { name: 'PA System' }).waitFor();
    await page.getByLabel('Type').selectOption('');
    await expect.poll(() => logs().count()).toBe(10);
  });

  it('logs an issue on a facility, then marks it resolved', async () => {
    await page.getByRole('button', { name: 'Log an issue' }).click();
    const dialog = page.getByRole('dialog', { name: 'Log a maintenance issue' });
    await dialog.getByRole('button', { name: 'Log issue' }).click();
    await dialog.getByText('Choose what the issue is about.').waitFor();
    await dialog.getByLabel('Item *').selectOption({ label: 'ICT Room' });
    await dialog.getByRole('button', { name: 'Log issue' }).click();
    await dialog.getByText('Describe the issue.').waitFor();
    await dialog.getByLabel('Issue *').fill('  Two sockets sparking by the window ');
    await dialog.getByRole('button', { name: 'Log issue' }).click();
    await notice('Issue logged');
    await dialog.waitFor({ state: 'detached' });
    const row = logRow('Two sockets sparking by the window');
    await row.getByRole('link', { name: 'ICT Room' }).waitFor();
    expect(serverLog('Two sockets sparking by the window')!.data).toMatchObject({
      status: 'PENDING',
      itemType: 'Facility',
      reportedBy: { id: schoolId, model: 'School' },
    });

    await row.getByRole('button', { name: 'Resolve' }).click();
    await notice('Marked as resolved');
    await row.getByText('Resolved', { exact: true }).waitFor();
    expect(serverLog('Two sockets sparking by the window')!.data.status).toBe('RESOLVED');
  });

  it('queues an edit made offline and sends it on reconnecting', async () => {
    await rig.faults({ probesDown: true, graphqlDown: true });
    try {
      await untilPageOffline(page);
      await logRow('Two ceiling fans do not turn on').getByRole('button', { name: 'Edit' }).click();
      const dialog = page.getByRole('dialog', { name: 'Edit maintenance log' });
      await dialog.getByLabel('Status').selectOption({ label: 'In progress' });
      await dialog.getByLabel('Resolution note').fill('Electrician booked for Friday');
      await pressUntilSavedOffline(
        page,
        dialog.getByRole('button', { name: 'Save changes' }),
        `Maintenance log updated${OFFLINE}`,
      );
      await logRow('Two ceiling fans do not turn on').getByText('Resolution: Electrician booked for Friday').waitFor();
      expect(serverLog('Two ceiling fans do not turn on')!.data.status).toBe('PENDING');
    } finally {
      await rig.faults({ probesDown: false, graphqlDown: false });
    }
    await advanceUntil(
      page,
      async () => serverLog('Two ceiling fans do not turn on')?.data.status === 'IN_PROGRESS',
      'the offline edit to reach the stand-in',
    );
    expect(serverLog('Two ceiling fans do not turn on')!.data).toMatchObject({
      resolutionNote: 'Electrician booked for Friday',
      reportedBy: { id: schoolId, model: 'School' },
    });
  });
});
