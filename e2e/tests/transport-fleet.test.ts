// The administrator's fleet in Chromium through the loopback host, against the stand-in's demo school:
// the dashboard's figures and map with tiles served by the stand-in, a vehicle's page drawing its
// trip's trail with the tiles cut off, a position reported by a driver's phone, a vehicle added
// offline and sent on reconnecting, and a vehicle deleted online.
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page, Route } from 'playwright-core';
import { pressUntilSavedOffline, untilPageOffline } from '../support/offlineSave';
import { advanceUntil, navigate, pageSql, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

const OFFLINE = " — offline, will sync when you're back online";
// The test build draws tiles from this address; here the stand-in's own tiles answer it.
const TILES = 'http://map-tiles.test/**';
const SHOTS = fileURLToPath(new URL('../test-results/', import.meta.url));

let rig: SchoolRig;
let page: Page;
let schoolId: string;
let db: string;
let tileRequests = 0;

const fromStandIn = async (route: Route) => {
  tileRequests += 1;
  const answer = await fetch(`${rig.server.url}/tiles${new URL(route.request().url()).pathname}`);
  await route.fulfill({
    status: answer.status,
    contentType: 'image/png',
    body: Buffer.from(await answer.arrayBuffer()),
  });
};

// Tiles still on their way when the handler changes would otherwise be answered twice and fail
// the run with an unhandled rejection after every test has passed.
const tilesFrom = async (handler: (route: Route) => Promise<void>) => {
  await page.unrouteAll({ behavior: 'ignoreErrors' });
  await page.route(TILES, handler);
};

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  await tilesFrom(fromStandIn);
  db = `sqlite:mirevald-admin-${await rig.signInToRoot(page, 'admin')}.db`;
  const count = async (table: string) =>
    (await pageSql<{ n: number }>(page, db, `SELECT COUNT(*) AS n FROM ${table}`))[0].n;
  await advanceUntil(
    page,
    async () => (await count('transportation')) >= 3 && (await count('vehicle_movements')) >= 3,
    'the fleet to reach this computer',
  );
});
afterAll(async () => {
  await page?.unrouteAll({ behavior: 'ignoreErrors' });
  await rig?.stop();
});

const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const live = (collection: string) =>
  rig.server.services.storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 1000 }).items;
const vehicleNamed = (name: string) => live('transportation').find((v) => v.data.name === name);
const markers = () => page.locator('.leaflet-marker-icon');

describe('the fleet', () => {
  it('maps the positioned vehicles with tiles from the stand-in, and counts the one without a position', async () => {
    await navigate(page, '/admin/assets/transport');
    await page.getByRole('heading', { name: 'Transport' }).waitFor({ timeout: PAGE_WAIT_MS });
    // Only the stand-in knows the distance of the last 30 days.
    await page.getByText('Distance (30d)').waitFor({ timeout: PAGE_WAIT_MS });
    // The first bus (on its morning trip) and the shuttle (never positioned) share "KJA".
    await page.getByPlaceholder('Search by name, plate, or route…').fill('kja');
    await page.getByRole('list', { name: 'Vehicles' }).getByRole('listitem').nth(1).waitFor();
    await page.getByText('1 vehicle not shown (no GPS position reported yet).', { exact: true }).waitFor();
    await expect.poll(() => markers().count(), { timeout: PAGE_WAIT_MS }).toBe(1);
    await markers().first().click();
    const popup = page.locator('.leaflet-popup');
    await popup.getByText('School Bus 1', { exact: true }).waitFor();
    await popup.getByRole('button', { name: 'Open vehicle' }).waitFor();
    await expect.poll(() => tileRequests, { timeout: PAGE_WAIT_MS }).toBeGreaterThan(0);
    await expect
      .poll(() => page.locator('img.leaflet-tile-loaded').count(), { timeout: PAGE_WAIT_MS })
      .toBeGreaterThan(0);
    await page.screenshot({ path: `${SHOTS}transport-dashboard.png`, fullPage: true });

    await popup.getByRole('button', { name: 'Open vehicle' }).click();
    await page.getByRole('heading', { name: /School Bus 1/ }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(page.url()).toContain(`/admin/assets/transport/${vehicleNamed('School Bus 1')!.id}`);
  });

  it('draws the current trip’s trail without tiles, and shows a position the driver’s phone reports', async () => {
    await tilesFrom((route) => route.abort());
    try {
      const bus = vehicleNamed('School Bus 1')!;
      const reported = await fetch(`${rig.server.url}/__test/vehicle-report`, {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify({
          vehicleId: bus.id,
          movement: {
            event: 'LOCATION_UPDATE',
            timestamp: new Date().toISOString(),
            location: { latitude: 6.5991, longitude: 3.3539, description: 'Ikeja roundabout' },
          },
        }),
      });
      expect(reported.status).toBe(200);
      await navigate(page, '/admin/assets/transport');
      await navigate(page, `/admin/assets/transport/${bus.id}`);
      await advanceUntil(
        page,
        () => page.getByText(/^On a trip\. Last reported .* at Ikeja roundabout\.$/).isVisible(),
        'the reported position to reach the vehicle page',
      );
      await expect.poll(() => markers().count(), { timeout: PAGE_WAIT_MS }).toBe(1);
      // The trail is the one line drawn: the positions of this morning's trip.
      await page.locator('path.leaflet-interactive').first().waitFor({ timeout: PAGE_WAIT_MS });
      await page.getByText(/^No map tiles/).waitFor({ timeout: PAGE_WAIT_MS });
      await page
        .getByRole('region', { name: 'Movement log' })
        .getByText('Location_update · Ikeja roundabout')
        .waitFor();
      await page.screenshot({ path: `${SHOTS}transport-vehicle.png`, fullPage: true });
    } finally {
      await tilesFrom(fromStandIn);
    }
  });

  it('adds a vehicle offline, its plate trimmed and upper-cased, and sends it on reconnecting', async () => {
    await navigate(page, '/admin/assets/transport/new');
    await page.getByRole('heading', { name: 'Add a vehicle' }).waitFor({ timeout: PAGE_WAIT_MS });
    await rig.faults({ probesDown: true, graphqlDown: true });
    try {
      await untilPageOffline(page);
      await page.getByLabel('Name *').fill('Minibus 4');
      await page.getByLabel('Registration number *').fill('  lag-404-mb ');
      await page.getByLabel('Seats *').fill('0');
      await page.getByRole('button', { name: 'Add vehicle' }).click();
      await notice('Enter how many seats the vehicle has.');
      await page.getByLabel('Seats *').fill('18');
      await pressUntilSavedOffline(
        page,
        page.getByRole('button', { name: 'Add vehicle' }),
        `Minibus 4 added${OFFLINE}`,
      );
      await page.getByRole('heading', { name: /Minibus 4/ }).waitFor({ timeout: PAGE_WAIT_MS });
      const [row] = await pageSql<{ registration_number: string; is_dirty: number }>(
        page,
        db,
        "SELECT registration_number, is_dirty FROM transportation WHERE name = 'Minibus 4'",
      );
      expect(row).toEqual({ registration_number: 'LAG-404-MB', is_dirty: 1 });
      expect(vehicleNamed('Minibus 4')).toBeUndefined();
    } finally {
      await rig.faults({ probesDown: false, graphqlDown: false });
    }
    await advanceUntil(
      page,
      async () => Boolean(vehicleNamed('Minibus 4')),
      'the offline vehicle to reach the stand-in',
    );
    expect(vehicleNamed('Minibus 4')!.data).toMatchObject({ registrationNumber: 'LAG-404-MB', seatingCapacity: 18 });
  });

  it('deletes a vehicle online', async () => {
    const id = vehicleNamed('Minibus 4')!.id;
    await advanceUntil(
      page,
      async () => (await pageSql(page, db, 'SELECT id FROM transportation WHERE id = ?', [id])).length === 1,
      'the stand-in’s id of the new vehicle to reach this computer',
    );
    await navigate(page, `/admin/assets/transport/${id}`);
    await page.getByRole('button', { name: 'Delete' }).click();
    await page.getByRole('button', { name: 'Yes, delete' }).click();
    await notice('Vehicle removed');
    await page.getByRole('heading', { name: 'Transport' }).waitFor();
    expect(rig.server.services.storage.getRecord('transportation', id)!.deleted).toBe(true);
    expect(await pageSql(page, db, 'SELECT id FROM transportation WHERE id = ?', [id])).toEqual([]);
  });
});
