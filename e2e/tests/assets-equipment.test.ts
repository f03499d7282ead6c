// The administrator's equipment in Chromium through the loopback host, against the stand-in's demo
// school: an item made in the quick dialog and pushed; the new-equipment page with initial units, one
// of them refused by the stand-in; and in the editor a unit added and an issue reported while offline
// and sent on reconnecting, an issue reported online that the next pull keeps, and a unit removed.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { pressUntilSavedOffline } from '../support/offlineSave';
import { advanceUntil, navigate, pageSql, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

const OFFLINE = " — offline, will sync when you're back online";
const ISSUE_LOGGED = 'Maintenance issue logged — unit marked under maintenance';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
let db: string;

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  db = `sqlite:mirevald-admin-${await rig.signInToRoot(page, 'admin')}.db`;
  await advanceUntil(
    page,
    async () =>
      (await pageSql<{ n: number }>(page, db, 'SELECT COUNT(*) AS n FROM maintenance_logs'))[0].n >= 3 &&
      (await pageSql<{ n: number }>(page, db, 'SELECT COUNT(*) AS n FROM equipment_units'))[0].n >= 19,
    'the equipment to reach this computer',
  );
});
afterAll(() => rig?.stop());

const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const live = (collection: string) =>
  rig.server.services.storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 1000 }).items;
const serverItem = (name: string) => live('equipment').find((e) => e.data.name === name);
const serverUnit = (label: string) => live('equipment_units').find((u) => u.data.label === label);
const unitCard = (label: string) => page.getByRole('list', { name: 'Units' }).getByRole('listitem', { name: label });
const localUnit = async (label: string) =>
  (
    await pageSql<{ status: string; is_dirty: number }>(
      page,
      db,
      'SELECT status, is_dirty FROM equipment_units WHERE label = ?',
      [label],
    )
  )[0];

describe('the equipment list', () => {
  it('shows the demo items and adds one from the quick dialog, pending until the stand-in holds it', async () => {
    await navigate(page, '/admin/assets/equipment');
    const cards = page.getByRole('list', { name: 'Equipment' }).getByRole('listitem');
    await cards.filter({ hasText: 'Projector' }).getByText('Qty: 3').waitFor({ timeout: PAGE_WAIT_MS });
    await cards.filter({ hasText: 'Digital Camera' }).getByText('Out of stock').waitFor();
    await page.getByText('8 items', { exact: true }).waitFor();

    await page.getByRole('button', { name: '+ New Equipment' }).click();
    const dialog = page.getByRole('dialog', { name: 'New Equipment' });
    await dialog.getByLabel('Equipment Name *').fill('Tripod Stand');
    await dialog.getByLabel('Type').fill('Electronics');
    await dialog.getByLabel('Quantity').fill('4');
    await dialog.getByRole('button', { name: 'Create Equipment' }).click();
    await dialog.waitFor({ state: 'detached' });
    await cards.filter({ hasText: 'Tripod Stand' }).getByText('Pending sync').waitFor();
    await page.getByText('9 items', { exact: true }).waitFor();
    await advanceUntil(page, async () => Boolean(serverItem('Tripod Stand')), 'the push of the new item');
    expect(serverItem('Tripod Stand')!.data).toMatchObject({ quantity: 4, type: 'Electronics', isGrouped: false });
  });
});

describe('the new-equipment page', () => {
  it('asks for a name, then creates the item with its units and names the one the stand-in refused', async () => {
    await navigate(page, '/admin/assets/equipment/new');
    await page.getByRole('heading', { name: 'Add new equipment' }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('button', { name: 'Create equipment' }).click();
    await notice('Equipment name is required.');

    await page.getByLabel('Name *').fill('Document Camera');
    for (const [i, label, serial] of [
      [1, 'Doc Cam A', 'DC-100'],
      [2, 'Doc Cam B', ''],
      [3, 'Doc-Cam-C', ''],
    ] as const) {
      await page.getByRole('button', { name: 'Add a unit' }).click();
      await page.getByLabel(`Unit ${i} label`).fill(label);
      if (serial) await page.getByLabel(`Unit ${i} serial number`).fill(serial);
    }
    await rig.faults({ equipmentUnitSaveFailsFor: 'Doc-Cam-C' });
    try {
      await page.getByRole('button', { name: 'Create equipment' }).click();
      await notice('These units were not created: Doc-Cam-C');
    } finally {
      await rig.faults({ equipmentUnitSaveFailsFor: null });
    }
    await page.getByRole('heading', { name: 'Document Camera' }).waitFor({ timeout: PAGE_WAIT_MS });
    expect(page.url()).toContain(`/admin/assets/equipment/${serverItem('Document Camera')!.id}`);
    // Shown from the server's answer: the units have not been pulled yet.
    await unitCard('Doc Cam A').getByText('Serial: DC-100').waitFor({ timeout: PAGE_WAIT_MS });
    await unitCard('Doc Cam B').waitFor();
    expect(serverUnit('Doc-Cam-C')).toBeUndefined();
  });
});

describe('the equipment editor', () => {
  it('adds a unit and reports an issue offline, both sent once back online', async () => {
    await navigate(page, `/admin/assets/equipment/edit/${serverItem('Projector')!.id}`);
    await page.getByRole('heading', { name: 'Editing Projector' }).waitFor({ timeout: PAGE_WAIT_MS });
    await rig.faults({ probesDown: true });
    try {
      // The frame's sync pill shows when the page's own probes have found the connection gone.
      await advanceUntil(
        page,
        () =>
          page
            .getByText(/^Offline · /)
            .first()
            .isVisible(),
        'the page to go offline',
      );
      await page.getByRole('button', { name: 'Add a unit' }).click();
      const form = page.getByRole('region', { name: 'New unit' });
      await form.getByLabel('Label').fill('Projector D');
      await form.getByLabel('Location').fill('Staff Room');
      await pressUntilSavedOffline(
        page,
        form.getByRole('button', { name: 'Add', exact: true }),
        `Unit added${OFFLINE}`,
      );
      await unitCard('Projector D').waitFor();

      await unitCard('Projector A').getByRole('button', { name: 'Report maintenance issue' }).click();
      await unitCard('Projector A').getByPlaceholder('Describe the issue…').fill('Remote control missing');
      await pressUntilSavedOffline(
        page,
        unitCard('Projector A').getByRole('button', { name: 'Log issue' }),
        `${ISSUE_LOGGED}${OFFLINE}`,
      );
      await unitCard('Projector A').getByText('Under maintenance').waitFor();
      expect(serverUnit('Projector A')!.data.status).toBe('AVAILABLE');
    } finally {
      await rig.faults({ probesDown: false });
    }
    const log = () => live('maintenance_logs').find((l) => l.data.issue === 'Remote control missing');
    await advanceUntil(
      page,
      async () => Boolean(serverUnit('Projector D') && log()),
      'the offline unit and issue to reach the stand-in',
    );
    expect(log()!.data).toMatchObject({
      ref: { id: serverUnit('Projector A')!.id, model: 'EquipmentUnit' },
      status: 'PENDING',
      reportedBy: { id: schoolId, model: 'School' },
    });
    expect(serverUnit('Projector A')!.data).toMatchObject({ status: 'UNDER_MAINTENANCE', isAvailable: false });
    expect(serverUnit('Projector D')!.data).toMatchObject({ location: 'Staff Room', status: 'AVAILABLE' });
  });

  it('keeps a unit under maintenance after the pull that follows an issue reported online', async () => {
    await unitCard('Projector C').getByRole('button', { name: 'Report maintenance issue' }).click();
    await unitCard('Projector C').getByPlaceholder('Describe the issue…').fill('Fan is very loud');
    await unitCard('Projector C').getByRole('button', { name: 'Log issue' }).click();
    await notice(ISSUE_LOGGED);
    expect(serverUnit('Projector C')!.data.status).toBe('UNDER_MAINTENANCE');
    // The log reaches this computer only by a pull, which also brings the unit as the stand-in holds it.
    await advanceUntil(
      page,
      async () =>
        (await pageSql(page, db, 'SELECT id FROM maintenance_logs WHERE issue = ?', ['Fan is very loud'])).length > 0,
      'the pull of the new log',
    );
    expect(await localUnit('Projector C')).toEqual({ status: 'UNDER_MAINTENANCE', is_dirty: 0 });
    // The wait for the pull may take all of its own minute on a busy machine.
  });

  it('removes a unit without asking', async () => {
    await unitCard('Projector D').getByRole('button', { name: 'Remove' }).click();
    await notice('Unit removed');
    await unitCard('Projector D').waitFor({ state: 'detached' });
    await advanceUntil(page, async () => !serverUnit('Projector D'), 'the removal to reach the stand-in');
  });
});
