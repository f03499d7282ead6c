// The administrator's facilities in Chromium through the loopback host, against the stand-in's demo
// school with 25 more facilities seeded here: the list's pages of ten, a facility made in the quick
// dialog and pushed, its status, a feature and a picture changed on the edit page and followed by the
// detail page, a status changed offline and sent after reconnecting, an unknown facility opened
// offline, and the full new-facility page.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { newId } from '../../server/src/storage/ids';
import { pressUntilSavedOffline } from '../support/offlineSave';
import { pngFile } from '../support/pictures';
import { advanceUntil, navigate, pageSql, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
let db: string;

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  for (let n = 1; n <= 25; n += 1) {
    const name = `Seeded Room ${String(n).padStart(2, '0')}`;
    rig.server.services.storage.saveDocument('facilities', newId(), schoolId, {
      schoolId,
      name,
      type: 'ROOM',
      capacity: 20 + n,
      status: 'OPERATIONAL',
      isAvailable: true,
    });
  }
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  db = `sqlite:mirevald-admin-${await rig.signInToRoot(page, 'admin')}.db`;
  await advanceUntil(
    page,
    async () => (await pageSql<{ n: number }>(page, db, 'SELECT COUNT(*) AS n FROM facilities'))[0].n >= 37,
    'the facilities to reach this computer',
  );
});
afterAll(() => rig?.stop());

const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const cards = () => page.getByRole('list', { name: 'Facilities' }).getByRole('listitem');
const part = (name: string | RegExp) => page.getByRole('region', { name });
const serverFacility = (name: string) =>
  rig.server.services.storage
    .listLive({ collection: 'facilities', schoolId, where: [], offset: 0, limit: 1000 })
    .items.find((f) => f.data.name === name);

async function changeStatus(status: string) {
  await part('Status').getByRole('button', { name: 'Change status' }).click();
  await part('Status').getByLabel('Status').selectOption(status);
}

describe('the facility list', () => {
  it('shows ten facilities and loads ten more as the end scrolls into view', async () => {
    // Ten cards fill a window this short, so the list's end starts out of view.
    const size = page.viewportSize();
    await page.setViewportSize({ width: 1280, height: 500 });
    await navigate(page, '/admin/assets/facilities');
    await page.getByText('Asset Manager', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByText('Transportation Assets', { exact: true }).waitFor();
    await expect.poll(() => cards().count()).toBeGreaterThanOrEqual(10);
    // The page's other parts still settle as the list comes; when that brings the list's end into
    // view the next page rightly follows, so the count is read once it holds still.
    let last = -1;
    await expect
      .poll(
        async () => {
          const now = await cards().count();
          const still = now === last;
          last = now;
          return still;
        },
        { interval: 500 },
      )
      .toBe(true);
    expect(last % 10).toBe(0);
    await page.getByText(`${last} facilities`, { exact: true }).waitFor();
    // The last card scrolled into view brings the list's end with it, and one more page comes. The
    // window keeps its place as the rows are added, so the end moves below it and nothing more loads
    // until it is scrolled to again.
    const next = Math.min(last + 10, 37);
    const endInView = () =>
      page.evaluate(() => document.querySelector('[data-list-more]')!.getBoundingClientRect().top < innerHeight);
    await cards().last().scrollIntoViewIfNeeded();
    await expect.poll(() => cards().count(), { timeout: PAGE_WAIT_MS }).toBeGreaterThanOrEqual(next);
    expect(await endInView()).toBe(false);
    expect(await cards().count()).toBe(next);
    if (size) await page.setViewportSize(size);
  });

  it('adds a facility from the quick dialog, pending until the stand-in holds it, and opens it', async () => {
    await page.getByRole('button', { name: '+ New Facility' }).click();
    const dialog = page.getByRole('dialog', { name: 'New Facility' });
    await dialog.getByLabel('Facility Name *').fill('Drama Studio');
    await dialog.getByLabel('Type').fill('Studio');
    await dialog.getByLabel('Capacity').fill('45');
    await dialog.getByRole('button', { name: 'Create Facility' }).click();
    await dialog.waitFor({ state: 'detached' });
    const card = cards().filter({ hasText: 'Drama Studio' });
    await card.getByText('Pending sync').waitFor({ timeout: PAGE_WAIT_MS });
    await advanceUntil(page, async () => Boolean(serverFacility('Drama Studio')), 'the push of the new facility');
    expect(serverFacility('Drama Studio')!.data).toMatchObject({ status: 'OPERATIONAL', capacity: 45 });
    await card.getByText('Pending sync').waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });

    await card.click();
    await page.getByRole('heading', { name: 'Drama Studio' }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(page.url()).toContain(`/admin/assets/facilities/${serverFacility('Drama Studio')!.id}`);
  });
});

describe('changing a facility', () => {
  it('sets the status to in use, which the detail page follows, and adds a feature and a picture', async () => {
    await page.getByRole('button', { name: 'Edit', exact: true }).click();
    await page.getByRole('heading', { name: 'Editing Drama Studio' }).waitFor({ timeout: PAGE_WAIT_MS });
    await changeStatus('IN_USE');
    await part('Status').getByRole('button', { name: 'Save' }).click();
    await notice('Status updated');
    expect(serverFacility('Drama Studio')!.data).toMatchObject({ status: 'IN_USE', isAvailable: false });

    const features = part('Features');
    await features.getByRole('button', { name: 'Edit' }).click();
    await features.getByPlaceholder('e.g. Projector, AC, Whiteboard').fill('Stage lights');
    await features.getByPlaceholder('e.g. Projector, AC, Whiteboard').press('Enter');
    await features.getByRole('button', { name: 'Save' }).click();
    await notice('Features updated');

    const images = part(/^Images/);
    await images
      .locator('input[type="file"]')
      .first()
      .setInputFiles({ name: 'studio.png', mimeType: 'image/png', buffer: await pngFile(page, 60, 40) });
    const cropper = page.getByRole('dialog', { name: 'Crop image' });
    await cropper.getByRole('button', { name: 'Crop & Save' }).click();
    await images.getByRole('button', { name: 'Add', exact: true }).click();
    await notice('Image added');
    const saved = serverFacility('Drama Studio')!.data;
    expect(saved.features).toEqual(['Stage lights']);
    expect(saved.images).toEqual([expect.stringMatching(/^\/|^https?:/)]);

    await page.goBack();
    await page.getByText('IN_USE', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByText('Unavailable', { exact: true }).waitFor();
    await part('Details').getByText('Stage lights', { exact: true }).waitFor();
    await part('Images').getByRole('img').waitFor();
  });

  it('keeps a status change made offline and sends it once back online', async () => {
    await page.getByRole('button', { name: 'Edit', exact: true }).click();
    await page.getByRole('heading', { name: 'Editing Drama Studio' }).waitFor({ timeout: PAGE_WAIT_MS });
    await rig.faults({ probesDown: true });
    try {
      await advanceUntil(
        page,
        () => page.getByText(/^You're offline — image changes/).isVisible(),
        'the page to go offline',
      );
      await changeStatus('OPERATIONAL');
      await pressUntilSavedOffline(
        page,
        part('Status').getByRole('button', { name: 'Save' }),
        "Status updated — offline, will sync when you're back online",
      );
      expect(serverFacility('Drama Studio')!.data.status).toBe('IN_USE');

      await navigate(page, `/admin/assets/facilities/${newId()}`);
      // The page's own probes find the connection gone as the clock moves on.
      await advanceUntil(
        page,
        () => page.getByText("No local record for this facility, and you're offline.", { exact: true }).isVisible(),
        'the unknown facility to be told offline',
      );
    } finally {
      await rig.faults({ probesDown: false });
    }
    await advanceUntil(
      page,
      async () => serverFacility('Drama Studio')!.data.status === 'OPERATIONAL',
      'the offline status change to reach the stand-in',
    );
    expect(serverFacility('Drama Studio')!.data.isAvailable).toBe(true);
  });
});

describe('the new-facility page', () => {
  it('asks for a name, then creates the facility online and opens it', async () => {
    await navigate(page, '/admin/assets/facilities/new');
    await page.getByRole('heading', { name: 'Add a new facility' }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('button', { name: 'Create facility' }).click();
    await notice('Facility name is required.');

    await page.getByLabel('Name *').fill('Chapel');
    await page.getByLabel('Capacity').fill('0');
    await page.getByLabel('Group').fill('Halls');
    await page.getByRole('button', { name: 'Create facility' }).click();
    await notice('Chapel was added');
    await page.waitForURL(/\/admin\/assets\/facilities\/[0-9a-f]{24}$/, { timeout: PAGE_WAIT_MS });
    expect(page.url()).toContain(serverFacility('Chapel')!.id);
    expect(serverFacility('Chapel')!.data).toMatchObject({ capacity: 0, group: 'Halls', school: { id: schoolId } });
    await page.getByRole('heading', { name: 'Chapel' }).waitFor();
  });
});
