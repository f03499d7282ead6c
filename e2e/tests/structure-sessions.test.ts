// The administrator's session manager in Chromium through the loopback host, against the stand-in:
// a session created with "British System" gets its three terms; its description edited and made
// active (the other turns inactive); a term's CASS components checked, then saved summing to 100
// with a due date and a holiday; a term deleted; a session the stand-in deleted already leaves the
// list as deleted; offline the route shows the connection notice.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { advanceUntil, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;

const NEW_YEAR = 2030;
const toast = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const card = (year: number) => page.getByRole('article', { name: `${year}/${year + 1} session` });
const term = (year: number, name: string) => card(year).locator(`[data-term="${name}"]`);
const serverSessions = (): Array<Record<string, any>> =>
  rig.server.services.storage
    .listLive({ collection: 'sessions', schoolId, where: [], offset: 0, limit: 100 })
    .items.map((record) => ({ ...(record.data as Record<string, any>), id: record.id }));
const serverSession = (year: number) => serverSessions().find((session) => session.year === year);
const storedTerm = (id: string) => rig.server.services.storage.getRecord('terms', id)!.data as Record<string, any>;

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  schoolId = await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/sessions');
  await page.getByRole('heading', { name: 'Academic Sessions' }).waitFor({ timeout: PAGE_WAIT_MS });
});

afterAll(() => rig?.stop());

describe('session management', () => {
  it("lists the demo school's two sessions, the active one open", async () => {
    const active = serverSessions().find((session) => session.isActive)!;
    await card(active.year).getByText('Active', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await card(active.year - 1)
      .getByText('Inactive', { exact: true })
      .waitFor();
    await page.getByText('2 sessions', { exact: true }).waitFor();
    await page.getByRole('searchbox', { name: 'Search by year or description…' }).fill(String(active.year - 1));
    await page.getByText('1 session', { exact: true }).waitFor();
    await page.getByRole('searchbox', { name: 'Search by year or description…' }).fill('');
  });

  it('refuses a year outside 2000 to 2100, then creates a session with "British System"', async () => {
    await page.getByRole('button', { name: '+ New Session' }).click();
    const dialog = page.getByRole('dialog', { name: 'New Academic Session' });
    const year = dialog.getByLabel('Academic Year (Start Year)');
    await year.fill('1999');
    await dialog.getByRole('button', { name: 'Create Session' }).click();
    await toast('The academic year must be a whole number from 2000 to 2100.');

    await year.fill(String(NEW_YEAR));
    expect(await dialog.getByLabel('Description').inputValue()).toBe(`${NEW_YEAR}/${NEW_YEAR + 1} Academic Session`);
    await dialog.getByRole('button', { name: 'Change' }).click();
    await dialog.getByRole('button', { name: 'British System' }).click();
    await dialog.getByText(/terms will be generated from British System instead/).waitFor();
    await dialog.getByRole('button', { name: 'Create Session' }).click();
    await toast('Session created');
    await dialog.waitFor({ state: 'detached' });

    await card(NEW_YEAR).getByText('Inactive', { exact: true }).waitFor();
    await card(NEW_YEAR)
      .getByRole('button', { name: /^2030\/2031/ })
      .click();
    for (const name of ['Autumn Term', 'Spring Term', 'Summer Term']) await term(NEW_YEAR, name).waitFor();
    expect(serverSession(NEW_YEAR)?.termIds).toHaveLength(3);
  });

  it('edits the description and makes the session active, the other turning inactive', async () => {
    const before = serverSessions().find((session) => session.isActive)!;
    await card(NEW_YEAR).getByRole('button', { name: 'Edit description' }).click();
    await card(NEW_YEAR).getByLabel('Description').fill('The British year');
    await card(NEW_YEAR).getByRole('button', { name: 'Save', exact: true }).click();
    await card(NEW_YEAR).getByText('• unsaved').waitFor();
    await card(NEW_YEAR).getByRole('button', { name: 'Set as Active Session' }).click();
    await card(NEW_YEAR).getByRole('button', { name: 'Save Session' }).click();
    await toast('Session updated');

    await expect.poll(() => serverSession(NEW_YEAR)?.isActive).toBe(true);
    expect(serverSession(NEW_YEAR)?.description).toBe('The British year');
    expect(serverSessions().find((session) => session.id === before.id)?.isActive).toBe(false);
    await card(before.year).getByText('Inactive', { exact: true }).waitFor();
    await card(NEW_YEAR).getByText('• unsaved').waitFor({ state: 'detached' });
  });

  it('checks the CASS components, then saves the term with a due date and a holiday', async () => {
    const autumn = term(NEW_YEAR, 'Autumn Term');
    await autumn.getByRole('button', { name: /Autumn Term/ }).click();
    await autumn.getByLabel('Start Date').fill(`${NEW_YEAR}-09-08`);
    await autumn.getByLabel('End Date').fill(`${NEW_YEAR}-12-18`);
    await autumn.getByLabel('Percentage of Coursework').fill('33');
    await autumn.getByLabel('Percentage of End-of-Term Exam').fill('33');
    await autumn.getByRole('button', { name: '+ Add CASS Component' }).click();
    await autumn.getByPlaceholder('Name (e.g. CA 1)').nth(2).fill('Project');
    await autumn.getByLabel('Percentage of Project').fill('33');
    await autumn.getByText('⚠ Must equal 100%', { exact: false }).waitFor();
    await autumn.getByRole('button', { name: 'Save Term' }).click();
    await toast('Total percentage for all cass components must equal 100%.');

    await autumn.getByLabel('Percentage of Project').fill('34');
    await autumn.getByLabel('Scores of Project due by (optional)').fill(`${NEW_YEAR}-11-27`);
    await autumn.getByRole('button', { name: '+ Add Holiday' }).click();
    await autumn.getByRole('button', { name: 'Save Term' }).click();
    await toast('All holidays must have a title, start date, and end date.');
    await autumn.getByPlaceholder('Holiday name').fill('Mid-term break');
    await autumn.getByLabel('Start of Mid-term break').fill(`${NEW_YEAR}-10-26`);
    await autumn.getByLabel('End of Mid-term break').fill(`${NEW_YEAR}-10-30`);
    await autumn.getByRole('button', { name: 'Save Term' }).click();
    await toast('Term updated');

    const saved = storedTerm(serverSession(NEW_YEAR)!.termIds[0]);
    expect(saved.start).toBe(`${NEW_YEAR}-09-08`);
    expect(saved.holidays).toEqual([
      expect.objectContaining({ title: 'Mid-term break', endDate: `${NEW_YEAR}-10-30` }),
    ]);
    const cass = saved.cassIds.map((id: string) => rig.server.services.storage.getRecord('cass', id)!.data);
    expect(cass.map((c: Record<string, unknown>) => [c.name, c.percentage, c.dueDate])).toEqual([
      ['Coursework', 33, null],
      ['End-of-Term Exam', 33, null],
      ['Project', 34, `${NEW_YEAR}-11-27`],
    ]);
    await autumn.getByRole('button', { name: 'Save Term' }).waitFor({ state: 'detached' });
  });

  it('deletes a term once confirmed, and offers no fourth term', async () => {
    await expect.poll(() => card(NEW_YEAR).getByRole('button', { name: '+ Add Term' }).count()).toBe(0);
    const summer = term(NEW_YEAR, 'Summer Term');
    await summer.getByRole('button', { name: /Summer Term/ }).click();
    await summer.getByRole('button', { name: 'Delete Term' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Ok' }).click();
    await toast('Term deleted');
    await summer.waitFor({ state: 'detached' });
    expect(serverSession(NEW_YEAR)?.termIds).toHaveLength(2);
    await card(NEW_YEAR).getByRole('button', { name: '+ Add Term' }).waitFor();
  });

  it('takes a session the stand-in no longer has off the list, as deleted', async () => {
    const oldest = Math.min(...serverSessions().map((session) => Number(session.year)));
    const gone = serverSession(oldest)!;
    await rig.graphql(
      'mutation ($id: ID!) { deleteSession(id: $id) { success } }',
      { id: gone.id },
      await rig.tokenOf('admin'),
    );
    await card(oldest)
      .getByRole('button', { name: new RegExp(`^${oldest}/${oldest + 1}`) })
      .click();
    await card(oldest).getByRole('button', { name: 'Delete Session' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Ok' }).click();
    await toast('Session deleted');
    await card(oldest).waitFor({ state: 'detached' });
  });

  it('shows the connection notice while offline', async () => {
    await rig.faults({ probesDown: true });
    try {
      await advanceUntil(
        page,
        () => page.getByText(/You're offline\. This screen needs a connection/).isVisible(),
        'the connection notice',
      );
    } finally {
      await rig.faults({ probesDown: false });
    }
  });
});
