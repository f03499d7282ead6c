// The administrator's non-teaching staff pages in Chromium through the loopback host, against the
// stand-in's demo school: a staff member created online with a teacher as supervisor, shown on
// their detail page with the first password told once; the creation refused while the server is
// out of reach; and the edit page saving the profile offline and refusing a change of
// supervision offline.
import { beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { adminJourney } from '../support/adminJourney';
import { advanceUntil, navigate, pageSql, type SchoolRig, openAdminHome } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

const journey = adminJourney();
let rig: SchoolRig;
let page: Page;
beforeAll(async () => {
  ({ rig, page } = journey);
  // The supervisor choices are read from the local staff when the form opens.
  const db = `sqlite:mirevald-admin-${journey.adminId}.db`;
  await advanceUntil(
    page,
    async () => (await pageSql<{ n: number }>(page, db, 'SELECT COUNT(*) AS n FROM teachers'))[0].n > 0,
    'the staff to reach this computer',
  );
});

const demo = () => rig.server.demo!;
const region = (name: string) => page.getByRole('region', { name, exact: true });
const notice = (value: string | RegExp) =>
  page
    .getByText(value, { exact: typeof value === 'string' })
    .first()
    .waitFor({ timeout: PAGE_WAIT_MS });
const serverStaff = (email: string) =>
  rig.server.services.storage.db
    .prepare(
      "SELECT id, data FROM records WHERE collection = 'non_teaching_staff' AND json_extract(data, '$.email') = ?",
    )
    .get(email) as { id: string; data: string } | undefined;

async function openNewForm() {
  await openAdminHome(page);
  await navigate(page, '/admin/staff/non-teaching-staff/new');
  await page.getByRole('heading', { name: 'Add a new staff member' }).waitFor({ timeout: PAGE_WAIT_MS });
}

async function fillForm(first: string, last: string, email: string) {
  await page.getByLabel('First name *').fill(first);
  await page.getByLabel('Last name *').fill(last);
  await page.getByLabel('Email *').fill(email);
  await page.getByLabel('Role *').selectOption('DRIVER');
  await page.getByLabel('Role category *').selectOption('SUPPORT');
}

describe('creating a staff member', () => {
  it('asks for a role, then creates one supervised by a teacher and shows them with the tag "Teacher"', async () => {
    await openNewForm();
    await page.getByLabel('First name *').fill('Esi');
    await page.getByLabel('Last name *').fill('Mensah');
    await page.getByLabel('Email *').fill('esi.mensah@demo.school');
    await page.getByRole('button', { name: 'Create staff member' }).click();
    await notice('Role is required.');

    await fillForm('Esi', 'Mensah', ' Esi.Mensah@Demo.School ');
    await page.getByLabel('Date of birth').fill('2001-03-04');
    await page.getByLabel('Supervisor').selectOption({ label: 'Grace Adebayo (Teacher)' });
    await page.getByRole('button', { name: 'Create staff member' }).click();
    await notice(/^Esi Mensah was added\.$/);
    const shown = page.getByRole('dialog', { name: 'First password' });
    await shown.waitFor({ timeout: PAGE_WAIT_MS });
    expect(await shown.getByRole('textbox').inputValue()).toMatch(/^\S{8,}$/);
    await shown.getByRole('button', { name: 'Close' }).click();
    await page.waitForURL(/\/admin\/staff\/non-teaching-staff\/[0-9a-f]{24}$/);
    const created = serverStaff('esi.mensah@demo.school')!;
    expect(page.url()).toContain(created.id);
    expect(JSON.parse(created.data)).toMatchObject({
      dob: '2001-03-04T00:00:00.000Z',
      supervisorId: demo().teacherIds[0],
    });

    const supervision = region('Role & Supervision');
    await supervision.getByText(/Grace Adebayo · Teacher/).waitFor({ timeout: PAGE_WAIT_MS });
    await region('System & Audit').getByText('NonTeachingStaff', { exact: true }).waitFor();
  });

  it('fails with the network’s message while the server is out of reach, and nothing is made', async () => {
    await openNewForm();
    await fillForm('Kofi', 'Boateng', 'kofi.boateng@demo.school');
    await rig.faults({ serverDown: true });
    try {
      await page.getByRole('button', { name: 'Create staff member' }).click();
      const banner = page.getByRole('alert').filter({ hasNotText: 'Role is required.' });
      await banner.first().waitFor({ timeout: PAGE_WAIT_MS });
      expect((await banner.first().innerText()).trim()).not.toBe('');
      expect(page.url()).toMatch(/\/non-teaching-staff\/new$/);
    } finally {
      await rig.faults({ serverDown: false });
    }
    expect(serverStaff('kofi.boateng@demo.school')).toBeUndefined();
  });
});

describe('editing a staff member', () => {
  const memberId = () => demo().staffIds[2];

  it('shows the demo guard’s supervisor, equipment and licence expiring soon', async () => {
    await navigate(page, `/admin/staff/non-teaching-staff/${memberId()}`);
    await region('Role & Supervision')
      .getByText(/Tunde Bakare · Non-Teaching Staff/)
      .waitFor({ timeout: PAGE_WAIT_MS });
    await region('Assigned Equipment')
      .getByText(/S\/N: RD-0417 · Assigned/)
      .waitFor();
    await region('License')
      .getByText(/\(expiring soon\)$/)
      .waitFor();
  });

  it('saves the profile offline, and refuses a change of supervision offline', async () => {
    // The detail page's Edit opens the edit page.
    await page.getByRole('button', { name: 'Edit', exact: true }).click();
    await page.getByRole('heading', { name: /^Editing / }).waitFor({ timeout: PAGE_WAIT_MS });
    await rig.faults({ probesDown: true });
    try {
      await advanceUntil(
        page,
        () => region('Role & supervision').getByText('Needs a connection', { exact: true }).isVisible(),
        'the page to go offline',
      );
      const profile = region('Profile');
      await profile.getByRole('button', { name: 'Edit' }).click();
      await profile.getByLabel('Phone', { exact: true }).fill('0803 555 0177');
      await profile.getByRole('button', { name: 'Save' }).click();
      await notice("Profile updated. Saved on this computer; it will be sent when you're back online.");
      // Kept here as a change for the sync engine to send.
      const [row] = await pageSql<{ is_dirty: number; phone: string }>(
        page,
        `sqlite:mirevald-admin-${journey.adminId}.db`,
        'SELECT is_dirty, phone FROM non_teaching_staff WHERE id = ?',
        [memberId()],
      );
      expect(row).toEqual({ is_dirty: 1, phone: '0803 555 0177' });

      const supervision = region('Role & supervision');
      await supervision.getByRole('button', { name: 'Edit' }).click();
      await supervision.getByLabel('Shift').selectOption('MORNING');
      await supervision.getByRole('button', { name: 'Save' }).click();
      await notice('Changing the supervisor or team needs a connection.');
      await supervision.getByRole('button', { name: 'Save' }).waitFor();
    } finally {
      await rig.faults({ probesDown: false });
    }
    await advanceUntil(
      page,
      async () =>
        rig.server.services.storage.getRecord('non_teaching_staff', memberId())?.data.phone === '0803 555 0177',
      'the offline profile change to reach the stand-in',
    );
    expect(rig.server.services.storage.getRecord('non_teaching_staff', memberId())?.data.shift).toBe('NIGHT');
  });
});
