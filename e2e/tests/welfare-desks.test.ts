// The welfare desks in Chromium through the loopback host, against the stand-in's demo school: the
// teacher who keeps the sick bay (MANAGE_HEALTH) records a visit for a student found by name, finds
// it again by its complaint and reads it; the staff member who keeps general support
// (GENERAL_SUPPORT) logs a request, starts it and marks it done.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startHost, type LoopbackHost } from '../support/host';
import { navigate, signInOnHost, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
/** The support desk's own host: a host serves one page at a time. */
let helperHost: LoopbackHost;
let schoolId: string;
let nurse: Page;
let helper: Page;

const COMPLAINT = 'Stung by a bee near the library';
const REQUEST = 'Replace the bulbs in the school hall';

const live = (collection: string) =>
  rig.server.services.storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 1000 }).items;
const notice = (page: Page, text: string) =>
  page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });

/** The sick bay's teacher on the rig's host. */
async function nurseSignedIn() {
  const { page } = await rig.openApp({ as: 'teacher' });
  await rig.signInToRoot(page, 'teacher');
  return page;
}

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  helperHost = await startHost(rig.server.url);
  [nurse, [helper]] = await Promise.all([nurseSignedIn(), signInOnHost(rig, helperHost, 'non-teaching-staff')]);
});
afterAll(async () => {
  await rig?.stop();
  await helperHost?.stop();
});

describe('the sick bay of a teacher holding MANAGE_HEALTH', () => {
  const student = () => {
    const data = rig.server.services.storage.getRecord('students', rig.server.demo!.studentIds[5])!.data;
    return { first: String(data.firstName), last: String(data.lastName) };
  };

  it('records a visit for a student picked by name', async () => {
    const { first, last } = student();
    await navigate(nurse, '/teacher/admin/health');
    await nurse.getByRole('heading', { name: 'Sick Bay' }).waitFor({ timeout: PAGE_WAIT_MS });
    await nurse.getByText('Guardian told', { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
    await nurse.getByRole('button', { name: 'Record a visit' }).click();
    const dialog = nurse.getByRole('dialog', { name: 'Record a visit' });
    await dialog.getByPlaceholder('Type a name or student ID').fill(last);
    await dialog
      .getByRole('button', { name: new RegExp(`^${first}\\b.*${last}`) })
      .first()
      .click();
    await dialog.getByLabel('Temperature (°C)').fill('37.2');
    await dialog.getByLabel('Complaint').fill(COMPLAINT);
    await dialog.getByRole('button', { name: 'Save' }).click();
    await notice(nurse, 'Visit recorded');
    await dialog.waitFor({ state: 'detached' });
    const saved = live('health_visits').find((v) => v.data.complaint === COMPLAINT);
    expect(saved?.data).toMatchObject({ patientName: `${first} ${last}`, temperature: 37.2 });
  });

  it('finds the visit by its complaint and opens it', async () => {
    await nurse.getByLabel('Search').fill('bee near');
    const row = nurse.getByRole('row').filter({ hasText: COMPLAINT });
    await row.getByText('37.2 °C').waitFor({ timeout: PAGE_WAIT_MS });
    await expect.poll(() => nurse.getByRole('row').count()).toBe(2);
    await row.getByRole('button', { name: 'View' }).click();
    const { first, last } = student();
    const view = nurse.getByRole('dialog', { name: `${first} ${last}` });
    await view.getByText(COMPLAINT).waitFor();
    await view.getByText(/ · Resting$/).waitFor();
  });
});

describe('general support of a staff member holding GENERAL_SUPPORT', () => {
  it('logs a request, starts it and marks it done', async () => {
    await navigate(helper, '/non-teaching-staff/admin/support');
    await helper.getByRole('heading', { name: 'General Support' }).waitFor({ timeout: PAGE_WAIT_MS });
    await helper.getByRole('button', { name: 'Log a request' }).click();
    const dialog = helper.getByRole('dialog', { name: 'Log a request' });
    await dialog.getByLabel('What is needed').fill(REQUEST);
    await dialog.getByLabel('Where').fill('School hall');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await notice(helper, 'Request logged');

    const row = helper.getByRole('row').filter({ hasText: REQUEST });
    await row.getByRole('button', { name: 'Start' }).click();
    await notice(helper, 'Started');
    await row.getByText('In progress', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await row.getByRole('button', { name: 'Done' }).click();
    await notice(helper, 'Marked done');
    await row.getByRole('button', { name: 'Done' }).waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });
    const saved = live('support_requests').find((r) => r.data.title === REQUEST)!;
    expect(saved.data).toMatchObject({ status: 'DONE', loggedByName: 'Mr Tunde Bakare' });
    expect(saved.data.resolvedAt).toBeTruthy();
  });
});
