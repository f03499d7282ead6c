// The staff transport and laboratory desks in Chromium through the loopback host, against the
// stand-in's demo school: the staff member holding MANAGE_TRANSPORT and MANAGE_LABORATORY adds a
// vehicle, assigns a member of staff to it and ends the assignment, meets a delete the stand-in
// refuses, and adds equipment with a unit; the administrator, whose fleet dashboard is open on a
// computer of their own, sees the new vehicle there after the next pull; once the administrator
// withdraws MANAGE_LABORATORY, the staff member opening the desk's address is told they lack the
// permission.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startHost, type LoopbackHost } from '../support/host';
import { advanceUntil, navigate, signInOnHost, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

// The test build draws map tiles from this address; none are needed here.
const TILES = 'http://map-tiles.test/**';
const VEHICLE = 'Minibus 7';
const EQUIPMENT = 'Spectrometer';

let rig: SchoolRig;
let schoolId: string;
/** The administrator's own host: a host serves one page at a time, and the desk has the rig's. */
let adminHost: LoopbackHost;
let admin: Page;
let desk: Page;
let deskId: string;

const live = (collection: string) =>
  rig.server.services.storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 1000 }).items;
const notice = (page: Page, text: string) =>
  page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const confirm = (page: Page, label: string) =>
  page.getByRole('alertdialog').getByRole('button', { name: label }).click();
/** A vehicle's card on the administrator's fleet dashboard. */
const fleetCard = (name: string) =>
  admin.getByRole('list', { name: 'Vehicles' }).getByRole('button', { name: new RegExp(`^${name} `) });

/** The staff desk's page on the rig's host, and the signed-in record's id. */
async function deskSignedIn(): Promise<[Page, string]> {
  const { page } = await rig.openApp({ as: 'non-teaching-staff' });
  return [page, await rig.signInToRoot(page, 'non-teaching-staff')];
}

/** The administrator on their own host, the page's clock under the test's control, on the fleet dashboard. */
async function adminOnFleetDashboard(): Promise<Page> {
  const [page] = await signInOnHost(rig, adminHost, 'admin', { clock: true });
  await page.route(TILES, (route) => route.abort());
  await navigate(page, '/admin/assets/transport');
  return page;
}

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  adminHost = await startHost(rig.server.url);
  [admin, [desk, deskId]] = await Promise.all([adminOnFleetDashboard(), deskSignedIn()]);
  await fleetCard('School Bus 1').waitFor({ timeout: PAGE_WAIT_MS });
});
afterAll(async () => {
  await admin?.unrouteAll({ behavior: 'ignoreErrors' });
  await rig?.stop();
  await adminHost?.stop();
});

describe('the transport desk', () => {
  const vehicleRow = () => desk.getByRole('row').filter({ hasText: VEHICLE });

  it('adds a vehicle, its seats of 0 sent as 1', async () => {
    await navigate(desk, '/non-teaching-staff/admin/transport');
    await desk.getByText('LAG-234-KJA').waitFor({ timeout: PAGE_WAIT_MS });
    await desk.getByRole('button', { name: 'Add a vehicle' }).click();
    const dialog = desk.getByRole('dialog', { name: 'Add a vehicle' });
    await dialog.getByLabel('Name').fill(VEHICLE);
    await dialog.getByLabel('Plate number').fill('lag-777-mb');
    await dialog.getByLabel('Seats').fill('0');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await notice(desk, 'Vehicle added');
    await vehicleRow().getByText('LAG-777-MB').waitFor({ timeout: PAGE_WAIT_MS });
    expect(live('transportation').find((v) => v.data.name === VEHICLE)?.data.seatingCapacity).toBe(1);
  });

  it('assigns a member of staff to the vehicle and takes them off again', async () => {
    await vehicleRow().getByRole('button', { name: 'Assign staff' }).click();
    const dialog = desk.getByRole('dialog', { name: `Assign staff to ${VEHICLE}` });
    await dialog.getByPlaceholder("Type a staff member's name").fill('Akpan');
    await dialog.getByRole('button', { name: /^Sunday Akpan/ }).click();
    await dialog.getByLabel('As').selectOption('CONDUCTOR');
    await dialog.getByRole('button', { name: 'Assign' }).click();
    await notice(desk, 'Staff assigned');

    await desk.getByRole('tab', { name: 'Assigned staff' }).click();
    const assignment = desk.getByRole('row').filter({ hasText: VEHICLE });
    await assignment.getByText('Conductor').waitFor({ timeout: PAGE_WAIT_MS });
    await assignment.getByRole('button', { name: 'Remove' }).click();
    await confirm(desk, 'Remove');
    await notice(desk, 'Assignment ended');
    await assignment.waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });
    const ended = live('vehicle_assignments').find((a) => a.data.role === 'CONDUCTOR')!;
    expect(ended.data.status).not.toBe('ACTIVE');
    expect(ended.data.endDate).toBeTruthy();
  });

  it('keeps a vehicle whose delete the stand-in refuses, and says why', async () => {
    await desk.getByRole('tab', { name: 'Vehicles' }).click();
    await rig.faults({ vehicleDeleteRefuses: true });
    try {
      await vehicleRow().getByRole('button', { name: 'Delete' }).click();
      await confirm(desk, 'Delete');
      await notice(desk, 'This vehicle cannot be deleted right now.');
    } finally {
      await rig.faults({ vehicleDeleteRefuses: false });
    }
    await vehicleRow().waitFor();
    expect(await desk.getByText('Vehicle deleted', { exact: true }).count()).toBe(0);
  });
});

describe('the laboratory desk', () => {
  it('adds equipment and a unit of it', async () => {
    await navigate(desk, '/non-teaching-staff/admin/laboratory');
    await desk.getByRole('heading', { name: 'Laboratory & Equipment' }).waitFor({ timeout: PAGE_WAIT_MS });
    await desk.getByRole('button', { name: 'Add equipment' }).click();
    const dialog = desk.getByRole('dialog', { name: 'Add equipment' });
    await dialog.getByLabel('Name').fill(EQUIPMENT);
    await dialog.getByRole('button', { name: 'Save' }).click();
    await notice(desk, 'Equipment added');

    await desk.getByRole('row').filter({ hasText: EQUIPMENT }).getByRole('button', { name: 'Units' }).click();
    await desk.getByRole('heading', { name: `Equipment: ${EQUIPMENT}` }).waitFor();
    await desk.getByText('No units recorded for this item.').waitFor({ timeout: PAGE_WAIT_MS });
    await desk.getByRole('button', { name: 'Add a unit' }).click();
    const unit = desk.getByRole('dialog', { name: `Add a unit of ${EQUIPMENT}` });
    await unit.getByLabel('Label').fill('Spectrometer 1');
    await unit.getByLabel('Serial number').fill('SP-0042');
    await unit.getByRole('button', { name: 'Save' }).click();
    await notice(desk, 'Unit added');
    await desk.getByText('S/N SP-0042').waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('tells the staff member, once the administrator withdraws MANAGE_LABORATORY, that they lack the permission', async () => {
    await rig.graphql(
      'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }',
      { staffId: deskId, permissions: ['GENERAL_SUPPORT', 'MANAGE_TRANSPORT'] },
      await rig.tokenOf('admin'),
    );
    // Away and back, so the desk's screen asks the stand-in for the keys again.
    await navigate(desk, '/non-teaching-staff');
    await navigate(desk, '/non-teaching-staff/admin/laboratory');
    await desk
      .getByText("You don't have permission to open this screen. Ask your school's admin.")
      .waitFor({ timeout: PAGE_WAIT_MS });
    expect(await desk.getByRole('heading', { name: 'Laboratory & Equipment' }).count()).toBe(0);
  });
});

describe('the administrator', () => {
  it('sees the vehicle the desk added on the open fleet dashboard after the next pull', async () => {
    await advanceUntil(
      admin,
      async () => (await fleetCard(VEHICLE).count()) === 1,
      'the fleet dashboard to show the vehicle after the next pull',
    );
    await fleetCard(VEHICLE).getByText('LAG-777-MB', { exact: false }).waitFor();
  });
});
