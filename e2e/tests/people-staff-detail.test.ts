// The administrator's teacher detail page in Chromium through the loopback host, against the
// stand-in's demo school: the merged record online with its e-mail block and a teaching aid opened
// in the default program; offline from the local copy; an unknown id offline; a removal the
// server refuses and one it carries out; and every route of the staff section with its tab and
// side entry marked.
import { beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { STAFF_SECTION_ROUTES } from '../../web/features/people/utils/staffSectionRoutes.fixture';
import { adminJourney } from '../support/adminJourney';
import { advanceUntil, hostDoor, navigate, pageSql, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

const journey = adminJourney();
let rig: SchoolRig;
let page: Page;
let adminId: string;
beforeAll(() => ({ rig, page, adminId } = journey));

const demo = () => rig.server.demo!;
const db = () => `sqlite:mirevald-admin-${adminId}.db`;
const region = (name: string) => page.getByRole('region', { name, exact: true });
const text = (value: string | RegExp) => page.getByText(value, { exact: true }).first();
const chip = (name: 'Online' | 'Offline') => page.locator('[data-tone]').filter({ hasText: new RegExp(`^${name}$`) });
const removeButton = () => page.getByRole('button', { name: 'Remove from staff', exact: true });

async function openTeacher(id: string) {
  await navigate(page, `/admin/staff/teachers/${id}`);
  await region('Identity & Contact').waitFor({ timeout: PAGE_WAIT_MS });
}

async function confirmRemoval() {
  await removeButton().click();
  await page.getByRole('alertdialog').getByRole('button', { name: 'Remove from staff' }).click();
}

describe('a teacher’s detail', () => {
  it('online shows the server’s copy, the e-mail block, and opens a teaching aid in the default program', async () => {
    // The local copy arrives with the first sync; the page works from it offline later on.
    await advanceUntil(
      page,
      async () => (await pageSql<{ n: number }>(page, db(), 'SELECT COUNT(*) AS n FROM teachers'))[0].n > 0,
      'the teachers to reach this computer',
    );
    await openTeacher(demo().teacherIds[0]);
    await chip('Online').waitFor();
    await page.getByRole('heading', { name: /Grace Adebayo/ }).waitFor();
    await page.getByTestId('staff-email-confirmation').waitFor({ timeout: PAGE_WAIT_MS });
    const aids = region('Teaching Aids');
    await aids.getByText('Fractions worksheet').waitFor({ timeout: PAGE_WAIT_MS });
    await aids.getByRole('link', { name: 'Open' }).click();
    await expect
      .poll(async () => (await hostDoor(rig.host, 'record')).opened)
      .toContain('https://resources.example.org/maths/fractions.pdf');
    expect(await page.getByRole('alert').filter({ hasText: 'Live data could not be refreshed' }).count()).toBe(0);
  });

  it('offline shows the local copy without warning or e-mail block, and says so for an unknown id', async () => {
    await rig.faults({ probesDown: true });
    try {
      await advanceUntil(page, () => chip('Offline').isVisible(), 'the page to go offline');
      await page.getByRole('heading', { name: /Grace Adebayo/ }).waitFor();
      await page.getByTestId('staff-email-confirmation').waitFor({ state: 'detached' });
      expect(await page.getByText(/Live data could not be refreshed/).count()).toBe(0);
      expect(await removeButton().isDisabled()).toBe(true);

      await navigate(page, `/admin/staff/teachers/${'f'.repeat(24)}`);
      await text("No local record for this teacher, and you're offline.").waitFor({ timeout: PAGE_WAIT_MS });
    } finally {
      await rig.faults({ probesDown: false });
    }
  });

  it('shows the demo school’s removed teacher as inactive, without the removal', async () => {
    await openTeacher(demo().removedTeacherId);
    await advanceUntil(page, () => chip('Online').isVisible(), 'the page to be back online');
    await text('Inactive').waitFor();
    expect(await removeButton().count()).toBe(0);
  });
});

describe('removing a teacher from the staff', () => {
  it('reports a refusal with the server’s message and stays', async () => {
    await openTeacher(demo().teacherIds[1]);
    await rig.faults({ removeStaffRefuses: true });
    try {
      await confirmRemoval();
      await text('The school server refused to remove this staff member.').waitFor({ timeout: PAGE_WAIT_MS });
      expect(page.url()).toContain(`/admin/staff/teachers/${demo().teacherIds[1]}`);
      expect(rig.server.services.storage.getRecord('teachers', demo().teacherIds[1])?.data.isActive).toBe(true);
    } finally {
      await rig.faults({ removeStaffRefuses: false });
    }
  });

  it('after the confirmation removes them, pulls their stores, goes back, and they can no longer sign in', async () => {
    const id = demo().teacherIds[1];
    await navigate(page, '/admin/staff/teachers');
    await openTeacher(id);
    await confirmRemoval();
    await text('Musa Ibrahim was removed from the staff').waitFor({ timeout: PAGE_WAIT_MS });
    await page.waitForURL(/\/admin\/staff\/teachers$/);
    // The pulls after the removal bring the inactive record and drop the subject assignments here.
    const [local] = await pageSql<{ is_active: number; assignments: number }>(
      page,
      db(),
      'SELECT is_active, (SELECT COUNT(*) FROM subject_assignments WHERE teacher_id = ?) AS assignments FROM teachers WHERE id = ?',
      [id, id],
    );
    expect(local).toEqual({ is_active: 0, assignments: 0 });
    await expect(
      rig.graphql('mutation { teacherLogin(email: "teacher2@demo.school", password: "demo-teacher-2024") { token } }'),
    ).rejects.toThrow('This account is no longer active.');
  });
});

describe('the staff section', () => {
  it.each(STAFF_SECTION_ROUTES)('admin/staff/%s marks the %s tab and the side entry %j', async (path, tab, entry) => {
    // Leaving the section first: the frame chooses its tab when it opens.
    await navigate(page, '/admin');
    await page.getByRole('navigation', { name: 'Tabs' }).waitFor({ state: 'detached' });
    await navigate(page, `/admin/staff/${path}`);
    const tabs = page.getByRole('navigation', { name: 'Tabs' });
    await tabs.locator('[aria-current="page"]').waitFor({ timeout: PAGE_WAIT_MS });
    expect(await tabs.locator('[aria-current="page"]').innerText()).toBe(tab);
    const marked = await page.locator('aside button[aria-current="page"]').allInnerTexts();
    expect(marked).toEqual(entry ? [entry] : []);
  });
});
