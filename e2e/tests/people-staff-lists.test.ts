// The administrator's staff lists in Chromium through the loopback host, against the stand-in's demo
// school: the teachers list searched, filtered (Apply, Clear and Close), shown as a table and
// sorted; the non-teaching staff list; and both still read from the local store while offline.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { advanceUntil, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';

let rig: SchoolRig;
let page: Page;

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/staff/teachers');
  await advanceUntil(page, () => card('Mrs Anne Smith').isVisible(), 'the synced teachers to be listed');
});

afterAll(() => rig?.stop());

const card = (name: string) => page.getByRole('article', { name, exact: true });
const cards = () => page.getByRole('article');
const chip = (text: string) => page.getByText(text, { exact: true }).waitFor();
const search = () => page.getByRole('searchbox', { name: 'Search teachers…' });
const filterForm = () => page.getByRole('form', { name: 'Filter' });

/** Waits until the list shows exactly `count` cards; the search follows the typing after a pause. */
async function listed(count: number) {
  await advanceUntil(page, async () => (await cards().count()) === count, `${count} cards`);
}

describe('the teachers list', () => {
  it('lists the demo teachers, the one removed from the staff too, as cards with their figures', async () => {
    await listed(11);
    await chip('11 Teachers');
    const anne = card('Mrs Anne Smith');
    await anne.getByText('Student Ratings').waitFor();
    await anne.getByText('93 /5 Stars').waitFor();
    await anne.getByText('Healthy workload').waitFor();
    await card('Mr Emmanuel Udoh').getByText('Contract').waitFor();
    await card('Mr Emmanuel Udoh').getByText('Unsustainable workload').waitFor();
  });

  it('finds Anne Smith by "ann smi" and clears the search with ✕', async () => {
    await search().fill('ann smi');
    await listed(1);
    await chip('1 Teacher');
    await card('Mrs Anne Smith').waitFor();
    await page.getByRole('button', { name: 'Clear search' }).click();
    await listed(11);
  });

  it('narrows by Part Time on Apply; Clear alone changes nothing; Close keeps both filters', async () => {
    const open = () => page.getByRole('button', { name: 'Filter teachers' }).click();
    await open();
    await filterForm().getByRole('combobox', { name: 'Employment Type' }).selectOption({ label: 'Part Time' });
    await filterForm().getByRole('button', { name: 'Apply' }).click();
    await filterForm().waitFor({ state: 'detached' });
    await listed(3);
    await card('Miss Aisha Danladi').waitFor();

    // Clear resets the edited filter only; closing keeps it cleared and the applied one in force.
    await open();
    await filterForm().getByRole('button', { name: 'Clear' }).click();
    await filterForm().getByRole('button', { name: 'Close' }).click();
    await filterForm().waitFor({ state: 'detached' });
    expect(await cards().count()).toBe(3);
    await open();
    expect(await filterForm().getByRole('combobox', { name: 'Employment Type' }).inputValue()).toBe('all');
    await filterForm().getByRole('button', { name: 'Apply' }).click();
    await listed(11);
  });

  it('shows a table whose headings sort it, the second click descending and the third ascending again', async () => {
    await page.getByRole('button', { name: 'List view' }).click();
    const table = page.getByRole('table');
    await table.waitFor();
    // The name cell reads the initials, the display name and the id, one a line.
    const firstName = async () => {
      const lines = (await table.locator('tbody tr').first().locator('td').first().innerText()).split('\n');
      return lines.find((line) => line.includes(' '));
    };
    const heading = table.getByRole('button', { name: 'teacher' });
    await heading.click();
    expect(await firstName()).toBe('Miss Aisha Danladi');
    await heading.click();
    expect(await firstName()).toBe('Mrs Ngozi Okonkwo');
    await heading.click();
    expect(await firstName()).toBe('Miss Aisha Danladi');
    await table.getByRole('button', { name: 'Department' }).click();
    expect(await table.locator('tbody tr').first().locator('td').nth(2).innerText()).toBe('Humanities');
    await page.getByRole('button', { name: 'Grid view' }).click();
    await listed(11);
  });
});

describe('the non-teaching staff list', () => {
  it('lists the three staff members with the staff count', async () => {
    await navigate(page, '/admin/staff/non-teaching-staff');
    await page.getByRole('searchbox', { name: 'Search non-teaching staff…' }).waitFor();
    await listed(3);
    await chip('3 Staff');
    for (const name of ['Mr Tunde Bakare', 'Mrs Rukayat Oladipo', 'Mr Sunday Akpan']) await card(name).waitFor();
    await page.getByRole('searchbox', { name: 'Search non-teaching staff…' }).fill('tun');
    await listed(1);
    await card('Mr Tunde Bakare').waitFor();
  });

  it('keeps working offline, and the header says so', async () => {
    await rig.faults({ probesDown: true });
    try {
      await advanceUntil(page, () => page.getByText('Offline', { exact: true }).isVisible(), 'the offline badge');
      await page.getByRole('searchbox', { name: 'Search non-teaching staff…' }).fill('');
      await listed(3);
      await navigate(page, '/admin/staff/teachers');
      await listed(11);
      await page.getByText('Offline', { exact: true }).waitFor();
    } finally {
      await rig.faults({ probesDown: false });
    }
  });
});
