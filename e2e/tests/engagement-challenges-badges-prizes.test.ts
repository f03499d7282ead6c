// The administrator's challenges, Double-XP events, badges, prizes and Fact or Fiction in Chromium
// through the loopback host, against the stand-in: a team challenge for two houses after a refused
// target; a Double-XP week after a refused 32-day one; a school badge that gives an award after a
// refused target of 0, and a built-in badge linked to an award; a prize request marked collected and
// another cancelled with its coins returned once; a teacher's statement published and shared.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;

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
/** One of the section's pages, by its entry beside the routed screen. */
const openPage = (name: string) => page.getByRole('button', { name, exact: true }).first().click();
const dayAfter = (day: string, days: number) =>
  new Date(Date.parse(`${day}T00:00:00Z`) + days * 86_400_000).toISOString().slice(0, 10);

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  ({ page } = await rig.openApp({ as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
});

afterAll(() => rig?.stop());

describe('challenges and Double-XP events', () => {
  it('refuses a target of 1,001, then creates a team challenge for two houses', async () => {
    await navigate(page, '/admin/engagement/challenges');
    await page.getByRole('row', { name: /Book fortnight/ }).waitFor({ timeout: LONG_WAIT_MS });
    await page.getByRole('button', { name: 'New challenge' }).click();
    const form = page.getByRole('region', { name: 'New challenge' });
    await form.getByRole('textbox', { name: 'Title' }).fill('House relay');
    await form.getByRole('combobox', { name: 'Individual or team' }).selectOption('TEAM');
    await form.getByRole('combobox', { name: 'Goal' }).selectOption('XP');
    await form.getByRole('spinbutton', { name: 'Target' }).fill('1001');
    await form.getByRole('combobox', { name: "Who it's for" }).selectOption('HOUSE');
    await form.getByText('Each chosen house is a team; students see how every house is doing.').waitFor();
    const [first, second] = live('school_houses').map((h) => String(h.name));
    await form.getByRole('checkbox', { name: first, exact: true }).check();
    await form.getByRole('checkbox', { name: second, exact: true }).check();
    await form.getByRole('button', { name: 'Save challenge' }).click();
    await toast('The target must be a whole number from 1 to 1,000.', 'error');
    expect(await form.getByRole('textbox', { name: 'Title' }).inputValue()).toBe('House relay');

    await form.getByRole('spinbutton', { name: 'Target' }).fill('500');
    await form.getByRole('button', { name: 'Save challenge' }).click();
    await toast('Challenge created.');
    const row = page.getByRole('row', { name: /House relay/ });
    await row.getByText('Team goal', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await row.getByRole('cell', { name: '2 house(s)', exact: true }).waitFor();
    const stored = live('school_challenges').find((c) => c.title === 'House relay');
    expect(stored).toMatchObject({ metric: 'XP', action: null, target: 500, mode: 'TEAM', completions: 0 });
    expect(stored!.audience.houses).toHaveLength(2);
  });

  it('refuses an event of 32 days, then creates a Double-XP week', async () => {
    await openPage('Double-XP Events');
    await page.getByRole('row', { name: /Reading weekend/ }).waitFor({ timeout: LONG_WAIT_MS });
    await page.getByRole('button', { name: 'New event' }).click();
    const form = page.getByRole('region', { name: 'New event' });
    await form.getByRole('textbox', { name: 'Name' }).fill('Revision week');
    const start = await form.getByLabel('Starts').inputValue();
    expect(await form.getByLabel('Ends (up to 31 days)').inputValue()).toBe(dayAfter(start, 6));
    await form.getByLabel('Ends (up to 31 days)').fill(dayAfter(start, 31));
    await form.getByRole('checkbox', { name: 'Self-quizzes' }).check();
    await form.getByRole('button', { name: 'Save event' }).click();
    await toast('An event can run for at most 31 days.', 'error');
    await form.getByLabel('Ends (up to 31 days)').fill(dayAfter(start, 6));
    await form.getByRole('button', { name: 'Save event' }).click();
    await toast('Event created.');
    const row = page.getByRole('row', { name: /Revision week/ });
    await row.getByText('Running', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await row.getByRole('cell', { name: 'Self-quizzes', exact: true }).waitFor();
    await row.getByRole('cell', { name: '2×', exact: true }).waitFor();
  });
});

describe('badges', () => {
  it('refuses a badge target of 0, creates a badge that gives an award, and links a built-in badge', async () => {
    await openPage('Badges');
    await page.getByRole('row', { name: /Reading Champion/ }).waitFor({ timeout: LONG_WAIT_MS });
    await page.getByRole('button', { name: 'New badge' }).click();
    const form = page.getByRole('region', { name: 'New badge' });
    await form.getByRole('textbox', { name: 'Name' }).fill('Maths Star');
    await form.getByRole('combobox', { name: 'Earned for' }).selectOption('self_quizzes');
    await form.getByRole('spinbutton', { name: 'Target' }).fill('0');
    await form
      .getByRole('combobox', { name: 'Gives this award (optional)' })
      .selectOption({ label: 'Best Attendance' });
    await form.getByRole('radio', { name: 'crown' }).check({ force: true });
    await form.getByRole('button', { name: 'Save badge' }).click();
    await toast('The target must be a whole number from 1 to 10,000.', 'error');
    await form.getByRole('spinbutton', { name: 'Target' }).fill('15');
    await form.getByRole('button', { name: 'Save badge' }).click();
    await toast('Badge created.');
    const row = page.getByRole('row', { name: /Maths Star/ });
    await row.getByRole('cell', { name: 'Best Attendance', exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await row.getByRole('cell', { name: 'Self-quizzes taken: 15', exact: true }).waitFor();
    expect(live('school_badges').find((b) => b.title === 'Maths Star')).toMatchObject({ icon: 'crown', target: 15 });

    const link = page.getByRole('combobox', { name: 'Award given by Bookworm' });
    await link.selectOption({ label: 'Most Punctual Student' });
    await toast('Award linked.');
    const punctual = live('awards').find((a) => a.title === 'Most Punctual Student')!;
    expect(await link.inputValue()).toBe(punctual.id);
    expect(storage().getRecord('badge_award_links', schoolId)!.data.links).toMatchObject({ BOOKWORM: punctual.id });
  });
});

describe('prizes', () => {
  it('refuses a cost of 0, marks one request collected and cancels another with its coins returned once', async () => {
    await openPage('Prizes');
    const shop = page.getByRole('region', { name: 'In the shop' });
    await shop
      .getByRole('row', { name: /Front of the lunch queue/ })
      .getByRole('cell', { name: 'No limit' })
      .waitFor({
        timeout: LONG_WAIT_MS,
      });
    await page.getByRole('button', { name: 'New prize' }).click();
    const form = page.getByRole('region', { name: 'New prize' });
    await form.getByRole('textbox', { name: 'Name' }).fill('Pizza party');
    await form.getByRole('spinbutton', { name: 'Cost (coins)' }).fill('0');
    await form.getByRole('button', { name: 'Save prize' }).click();
    await toast('The cost must be a whole number from 1 to 100,000.', 'error');
    await form.getByRole('spinbutton', { name: 'Cost (coins)' }).fill('300');
    await form.getByRole('button', { name: 'Save prize' }).click();
    await toast('Prize added.');
    await shop
      .getByRole('row', { name: /Pizza party/ })
      .getByRole('cell', { name: 'No limit' })
      .waitFor();

    const requests = page.getByRole('region', { name: 'Requests' });
    const lunch = requests.getByRole('row').filter({ hasText: 'Lunch with the principal' });
    await expect.poll(() => lunch.count(), { timeout: PAGE_WAIT_MS }).toBe(2);
    const waiting = live('prize_requests').filter((r) => r.status === 'PENDING' && r.cost === 200);
    const names = waiting.map((r) => {
      const student = storage().getRecord('students', r.studentId)!.data;
      return `${student.firstName} ${student.lastName}`.trim();
    });
    const rowOf = (name: string) => requests.getByRole('row').filter({ hasText: name });

    await rowOf(names[0]).getByRole('button', { name: 'Mark collected' }).click();
    await toast(`Marked collected by ${names[0]}.`);
    await rowOf(names[0]).waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });

    const before = Number(storage().getRecord('student_coins', waiting[1].studentId)?.data.coins ?? 0);
    await rowOf(names[1]).getByRole('button', { name: 'Cancel' }).click();
    const ask = page.getByRole('dialog', { name: 'Cancel request?' });
    await ask.getByText(`${names[1]} gets their 200 coins back.`).waitFor();
    await ask.getByRole('button', { name: 'Ok' }).click();
    await toast(`Cancelled — 200 coins returned to ${names[1]}.`);
    await rowOf(names[1]).waitFor({ state: 'detached', timeout: PAGE_WAIT_MS });
    expect(Number(storage().getRecord('student_coins', waiting[1].studentId)!.data.coins)).toBe(before + 200);
    await shop
      .getByRole('row', { name: /Lunch with the principal/ })
      .getByRole('cell', { name: '0', exact: true })
      .first()
      .waitFor({ timeout: PAGE_WAIT_MS });

    await requests.getByRole('button', { name: 'Cancelled', exact: true }).click();
    await rowOf(names[1]).waitFor({ timeout: PAGE_WAIT_MS });
    expect(await rowOf(names[1]).getByRole('button').count()).toBe(0);
  });
});

describe('Fact or Fiction', () => {
  it("publishes a teacher's statement and shares it", async () => {
    await openPage('Fact or Fiction');
    await page.getByText('3 waiting', { exact: true }).waitFor({ timeout: LONG_WAIT_MS });
    const row = page.getByRole('row', { name: /Students read over 1,000 books last term\./ });
    await row.getByText('Waiting', { exact: true }).waitFor();
    await row.getByRole('cell', { name: 'This school only', exact: true }).waitFor();
    await row.getByRole('button', { name: 'Publish' }).click();
    await page.getByText('2 waiting', { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await row.getByText('Live', { exact: true }).waitFor();
    await row.getByRole('button', { name: 'Share' }).click();
    await row.getByRole('cell', { name: 'Other schools too', exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    const stored = live('school_facts').find((f) => f.statement === 'Students read over 1,000 books last term.');
    expect(stored).toMatchObject({ isPublished: true, isPublic: true, author: { role: 'teacher' } });
  });
});
