// The administrator's student points and House Cup in Chromium through the loopback host, against the
// stand-in: Settings → Student Points refuses a daily limit of 0, then saves "Bet on yourself" and a
// rule's points; the engagement overview with its class filter; the houses screen refusing a duplicate
// name in other capitals, removing and adding "Red", counting a student whose House field reads "red",
// refusing 51 points, taking 50 off with a reason, closing the points card of a removed house; offline,
// the section's connection notice.
import { houseKey } from '@qen/contract';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { studentDirectory } from '../../server/src/features/analytics/sectionParts';
import { advanceUntil, navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;

const OFFLINE_SCREEN_TEXT =
  "You're offline. This screen needs a connection to load and save. Everything else you save is kept on this computer and sent when you reconnect.";

const storage = () => rig.server.services.storage;
const live = (collection: string) =>
  storage()
    .listLive({ collection, schoolId, where: [], offset: 0, limit: 10_000 })
    .items.map((r) => ({ ...r.data, id: r.id }) as Record<string, any>);
const toast = (text: string, type = 'success') =>
  page
    .locator(`[data-sonner-toast][data-type="${type}"]`)
    .filter({ has: page.getByText(text, { exact: true }) })
    .first()
    .waitFor({ timeout: PAGE_WAIT_MS });
const houseRow = (name: string) =>
  page
    .getByRole('region', { name: 'House Cup — this term' })
    .getByRole('row')
    .filter({ has: page.getByRole('cell', { name, exact: true }) });

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
});

afterAll(() => rig?.stop());

describe('Settings → Student Points', () => {
  const panel = () => page.getByRole('region', { name: 'Student points' });

  it('refuses a daily limit of 0, then saves "Bet on yourself" and a rule\'s points', async () => {
    await navigate(page, '/admin/settings');
    const book = panel().getByRole('spinbutton', { name: 'Points for Finishing a Learning Centre book' });
    await book.waitFor({ timeout: LONG_WAIT_MS });
    const limit = panel().getByRole('spinbutton', { name: 'Daily limit for Opening a fact, picture or video' });
    await limit.fill('0');
    await panel().getByRole('button', { name: 'Save points settings' }).click();
    await toast('The daily limit for Opening a fact, picture or video must be a whole number from 1 to 50.', 'error');
    await limit.fill('');

    await panel()
      .getByRole('checkbox', { name: /^Bet on yourself/ })
      .check();
    await book.fill('70');
    await panel().getByRole('button', { name: 'Save points settings' }).click();
    await toast('Points settings saved.');
    await panel()
      .getByText(/^Last updated /)
      .waitFor();
    await panel().getByText('Finishing a Learning Centre book (default 50)').waitFor();
    const stored = storage().getRecord('gamification_settings', schoolId)!.data;
    expect(stored).toMatchObject({ stakesEnabled: true, rules: { BOOK_COMPLETED: { points: 70 } } });
    // The demo school's other changed rule was left as it was, so it is still the school's own.
    expect(Object.keys(stored.rules as object).sort()).toEqual(['BOOK_COMPLETED', 'QUIZ_RUSH_PLAYED']);
  });
});

describe('Student engagement', () => {
  it('shows the overview, and one class with the class filter', async () => {
    await navigate(page, '/admin/engagement');
    await page.getByRole('heading', { name: 'Student engagement' }).waitFor({ timeout: LONG_WAIT_MS });
    const byClass = page.getByRole('region', { name: 'By class' });
    await byClass.getByRole('row', { name: /JSS 1 B/ }).waitFor({ timeout: PAGE_WAIT_MS });
    const nudge = page.getByRole('region', { name: 'Needs a nudge' });
    await nudge.getByRole('cell', { name: 'Never', exact: true }).first().waitFor();
    await nudge.getByText(/^Showing 20 of \d+\. Pick a class to see more\.$/).waitFor();

    const section = live('class_sections').find(
      (s) => s.section === 'A' && live('classes').find((c) => c.id === s.classId)?.name === 'JSS 1',
    )!;
    const select = page.getByRole('combobox', { name: 'Class' });
    // The options come from the classes the first sync brought to this computer.
    await expect.poll(() => select.locator(`option[value="${section.id}"]`).count(), { timeout: LONG_WAIT_MS }).toBe(1);
    await select.selectOption(section.id);
    await expect.poll(() => byClass.getByRole('row').count(), { timeout: PAGE_WAIT_MS }).toBe(2);
    await byClass.getByRole('row', { name: /JSS 1 A/ }).waitFor();
  });

  it('keeps houses apart by name in any capitals, and runs the House Cup for a new "Red"', async () => {
    await page.getByRole('button', { name: 'Houses' }).click();
    await houseRow('Blue').waitFor({ timeout: LONG_WAIT_MS });
    const add = page.getByRole('region', { name: 'Add a house' });
    await add.getByRole('textbox', { name: 'Name' }).fill('x'.repeat(41));
    expect(await add.getByRole('textbox', { name: 'Name' }).inputValue()).toHaveLength(40);
    await add.getByRole('textbox', { name: 'Name' }).fill('red');
    await add.getByRole('button', { name: 'Add house' }).click();
    await toast('Your school already has a house called red.', 'error');

    await houseRow('Red').getByRole('button', { name: 'Remove' }).click();
    await page.getByRole('dialog', { name: 'Remove house?' }).getByRole('button', { name: 'Ok' }).click();
    await toast('Removed Red.');
    await houseRow('Red').waitFor({ state: 'detached' });

    // One of the old Red house's students has the house typed in small letters.
    const student = live('students').find((s) => houseKey(s.house) === 'red' && s.isActive !== false)!;
    storage().saveDocument('students', student.id, schoolId, {
      ...storage().getRecord('students', student.id)!.data,
      house: ' red ',
    });
    await add.getByRole('textbox', { name: 'Name' }).fill('Red');
    await add.getByRole('textbox', { name: 'Motto (optional)' }).fill('Courage in all things');
    await add.getByRole('button', { name: 'Add house' }).click();
    await toast('Added Red.');
    // Members are the students on the roll, as every other count of the school has them.
    const members = studentDirectory(storage(), schoolId).onRoll.filter((s) => houseKey(s.data.house) === 'red').length;
    await expect
      .poll(() => houseRow('Red').getByRole('cell').nth(2).textContent(), { timeout: PAGE_WAIT_MS })
      .toBe(String(members));

    await houseRow('Red').getByRole('button', { name: 'Give points' }).click();
    const card = page.getByRole('region', { name: 'House points for Red' });
    await card.getByText('No house points given this term.').waitFor({ timeout: PAGE_WAIT_MS });
    const points = card.getByRole('spinbutton', { name: 'Points (−50 to 50)' });
    const reason = card.getByRole('textbox', { name: 'Reason' });
    const save = card.getByRole('button', { name: 'Save house points' });
    await reason.fill('   ');
    expect(await save.isDisabled()).toBe(true);
    await points.fill('51');
    await reason.fill('Left the hall untidy');
    await save.click();
    await toast('The amount must be a whole number from -50 to 50, not 0.', 'error');
    expect(await reason.inputValue()).toBe('Left the hall untidy');
    await points.fill('-50');
    await save.click();
    await toast('House points saved.');
    await card
      .getByRole('row', { name: /Left the hall untidy/ })
      .getByText('-50', { exact: true })
      .waitFor({ timeout: PAGE_WAIT_MS });
    await expect
      .poll(() => houseRow('Red').getByRole('cell').nth(4).textContent(), { timeout: PAGE_WAIT_MS })
      .toBe('-50');
    expect(live('house_point_awards').find((a) => a.reason === 'Left the hall untidy')).toMatchObject({
      amount: -50,
      givenBy: schoolId,
    });

    await houseRow('Red').getByRole('button', { name: 'Remove' }).click();
    await page.getByRole('dialog', { name: 'Remove house?' }).getByRole('button', { name: 'Ok' }).click();
    await toast('Removed Red.');
    await card.waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });
    await houseRow('Red').waitFor({ state: 'detached' });
  });

  it('offline shows the connection notice on the section', async () => {
    await rig.faults({ probesDown: true });
    try {
      await advanceUntil(page, () => page.getByText(OFFLINE_SCREEN_TEXT).first().isVisible(), 'the page offline');
      await page.getByRole('button', { name: 'Overview' }).click();
      await page.getByText(OFFLINE_SCREEN_TEXT).first().waitFor({ timeout: PAGE_WAIT_MS });
    } finally {
      await rig.faults({ probesDown: false });
    }
  });
});
