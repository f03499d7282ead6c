// The fixed-period editor in Chromium through the loopback host, against the stand-in: the
// administrator re-times Monday's first period (the later ones follow), renames a period, adds a
// lecture and a custom event, keeps the time picker inside a small window, saves the category (the
// class timetable built on it is asked to accept the changes), finds nothing to save a second time,
// gets an unsaved edit back from the draft after a reload, and with "Update class timetables
// straight away" saves all, which rewrites the class timetable on the stand-in.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { ACCOUNTS, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
let adminId: string;
const TIMETABLE = 'e2e-class-timetable';

const toast = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const timeOf = (day: string, index: number) => page.getByRole('button', { name: `Time of ${day} period ${index}` });
const storedTimetable = () => rig.server.services.storage.getRecord('timetables', TIMETABLE)!.data;

async function openEditor() {
  await navigate(page, '/admin/timetables');
  // The demo week arrives with the sync: eight 40-minute periods from 08:00.
  await timeOf('Monday', 1).getByText('08:40 am - 09:20 am').waitFor({ timeout: LONG_WAIT_MS });
}

async function setTime(
  day: string,
  index: number,
  start: [string, string, string] | null,
  end: [string, string, string],
) {
  await timeOf(day, index).click();
  const picker = page.getByRole('dialog', { name: 'Period time' });
  const lists = picker.getByRole('combobox');
  const values = [...(start ?? []), ...end];
  for (let i = 0; i < values.length; i += 1) await lists.nth(i).selectOption(values[i]);
  await picker.getByRole('button', { name: 'Set time' }).click();
  await picker.waitFor({ state: 'detached' });
}

beforeAll(async () => {
  rig = await startSchoolRig();
  const demo = rig.server.demo!;
  schoolId = demo.schoolId;
  const storage = rig.server.services.storage;
  const week = storage
    .listLive({ collection: 'timetable_constraints', schoolId, where: [], offset: 0, limit: 10 })
    .items.find((record) => record.data.category === 'Junior Secondary')!.data.constraints;
  storage.saveDocument('timetables', TIMETABLE, schoolId, {
    schoolId,
    school: { id: schoolId },
    class: { id: demo.classSectionIds[0] },
    constraints: week,
    status: 'APPROVED',
    syncStatus: 'SYNCED',
  });
  ({ page } = await rig.openApp({ as: 'admin' }));
  await page.setViewportSize({ width: 1024, height: 700 });
  adminId = await rig.signInToRoot(page, 'admin');
  await openEditor();
});

afterAll(() => rig?.stop());

describe('fixed periods', () => {
  it('re-times the later Monday periods when the first one moves', async () => {
    await setTime('Monday', 0, ['07', '45', 'AM'], ['08', '15', 'AM']);
    expect(await timeOf('Monday', 0).innerText()).toBe('07:45 am - 08:15 am');
    expect(await timeOf('Monday', 1).innerText()).toBe('08:15 am - 09:15 am');
    expect(await timeOf('Monday', 2).innerText()).toBe('09:15 am - 10:15 am');
    expect(await timeOf('Tuesday', 0).innerText()).toBe('08:00 am - 08:40 am');
  });

  it('renames a period and adds a lecture and a custom event', async () => {
    await page.getByRole('button', { name: 'Edit name of Tuesday period 1' }).click();
    await page.getByRole('textbox', { name: 'Name of Tuesday period 1' }).fill('double maths');
    await page.keyboard.press('Enter');
    await page.getByText('Double Maths', { exact: true }).waitFor();

    await page.getByRole('button', { name: 'Add event of Tuesday period 2' }).click();
    let form = page.getByRole('dialog', { name: 'Add event' });
    await form.getByRole('combobox', { name: 'Type' }).selectOption('lecture');
    await form.getByRole('combobox', { name: 'Subject' }).selectOption({ label: 'Mathematics' });
    const teacher = form.getByRole('combobox', { name: 'Teacher' });
    await teacher.selectOption({ index: 1 });
    await form.getByRole('combobox', { name: 'Facility' }).selectOption({ label: 'Science Lab' });
    await form.getByRole('button', { name: 'Add Event' }).click();

    await page.getByRole('button', { name: 'Add event of Wednesday period 2' }).click();
    form = page.getByRole('dialog', { name: 'Add event' });
    await form.getByRole('combobox', { name: 'Type' }).selectOption('custom');
    await form.getByRole('textbox', { name: 'Event' }).fill('reading club');
    await form.getByRole('button', { name: 'Add Event' }).click();
    await page.getByText('Reading Club', { exact: true }).waitFor();
  });

  it('keeps the time picker inside the window near its right and bottom edges', async () => {
    await timeOf('Friday', 8).click();
    const picker = page.getByRole('dialog', { name: 'Period time' });
    await expect
      .poll(async () => {
        const box = (await picker.boundingBox())!;
        return box.x >= 0 && box.y >= 0 && box.x + box.width <= 1024 && box.y + box.height <= 700;
      })
      .toBe(true);
    await page.mouse.click(5, 5);
    await picker.waitFor({ state: 'detached' });
  });

  it('saves the category and asks the class teacher to accept; a second save finds nothing to send', async () => {
    await page.getByRole('button', { name: 'Save Category' }).click();
    await toast('Periods saved. Class teachers have been asked to accept the changes.');
    const timetable = storedTimetable();
    expect(timetable.syncStatus).toBe('ADMIN_UPDATED');
    expect((timetable.pendingConstraintChanges as Array<{ kind: string }>).map((c) => c.kind)).toContain(
      'TIME_CHANGED',
    );

    await page.getByRole('button', { name: 'Save Category' }).click();
    await toast('No changes made to this timetable');
  });

  it('brings an unsaved edit back from the draft, and "Save All" rewrites the class timetable at once', async () => {
    await page.getByRole('button', { name: 'Edit name of Thursday period 3' }).click();
    await page.getByRole('textbox', { name: 'Name of Thursday period 3' }).fill('library');
    await page.keyboard.press('Enter');
    // The draft is the signed-in administrator's own.
    const keys = await page.evaluate(() => Object.keys(localStorage));
    expect(keys).toContain(`timetableConstraintsDraft:${adminId}`);
    expect(keys).not.toContain('timetableConstraintsDraft');

    await page.reload();
    await page.locator('#unlock-password').waitFor({ timeout: LONG_WAIT_MS });
    await page.fill('#unlock-password', ACCOUNTS.admin.password);
    await page.getByRole('button', { name: 'Unlock' }).click();
    await page.locator('#unlock-password').waitFor({ state: 'detached', timeout: LONG_WAIT_MS });
    await navigate(page, '/admin/timetables');
    await page.getByRole('button', { name: 'Load draft' }).click({ timeout: LONG_WAIT_MS });
    await page.getByText('Library', { exact: true }).waitFor();

    await page.getByRole('combobox', { name: 'When I save changes' }).selectOption('true');
    await page.getByRole('button', { name: 'Save All' }).click();
    await toast('Periods saved. Class timetables built on them have been updated.');
    const monday = (storedTimetable().constraints as Array<{ periods: Array<{ timeStart: string }> }>)[0];
    expect(monday.periods[0].timeStart).toBe('07:45 AM');
  });
});
