// The set-up wizard's session step in Chromium through the loopback host, against the stand-in: a
// school signed up on the page (its code from the outbox) changes its system to "K-12", picks this
// year, "Fall Semester" and both dates with the calendar, and saves with the server's progress
// over the socket; the stand-in then holds its classes, subjects and session, and going back shows
// the step as done. Another new school skips with the default system and a 90-day first term.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { BrowserContext, Page, Route } from 'playwright-core';
import { basicStep, schoolWithSteps, signInAdmin, signUpSchool } from '../support/newSchool';
import { startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;

beforeAll(async () => {
  rig = await startSchoolRig();
});

afterAll(() => rig?.stop());

let accounts = 0;
const newEmail = (who: string) => `${who}-${Date.now()}-${++accounts}@session.school`;
const DAY_MS = 86_400_000;

const live = (collection: string, schoolId: string) =>
  rig.server.services.storage.listLive({ collection, schoolId, where: [], offset: 0, limit: 500 }).items;
const schoolRecord = (id: string) => rig.server.services.storage.getRecord('schools', id)!.data as Record<string, any>;
const schoolIdOf = (email: string) =>
  (
    rig.server.services.storage.db
      .prepare("SELECT school_id AS id FROM credentials WHERE email = ? AND role = 'admin'")
      .get(email) as { id: string }
  ).id;

/** Signs in and waits on the wizard's session step, with the page's socket in the school's room. */
async function openSessionStep(page: Page, email: string, password: string) {
  await signInAdmin(rig, page, email, password);
  await page.waitForURL(`${rig.host.origin}/welcome/setup`);
  await page.getByRole('heading', { name: 'Set Up Your Education System and Session' }).waitFor();
  await expect.poll(() => rig.server.schoolRoomSize(schoolIdOf(email)), { timeout: PAGE_WAIT_MS }).toBe(1);
}

describe('a school choosing its system and session', () => {
  const email = newEmail('k12');
  const password = 'k12-school-pass';
  let context: BrowserContext;
  let page: Page;
  let schoolId: string;

  beforeAll(async () => {
    ({ context, page } = await rig.openApp());
  });
  afterAll(() => context?.close());

  it('signs up with the mailed code and reaches the session step', async () => {
    await signUpSchool(rig, page, email, password);
    const [code] = await rig.mailedCodes(email);
    await page.getByLabel('Verification code').fill(code);
    await page.getByRole('button', { name: 'Verify' }).click();
    await page.waitForURL(`${rig.host.origin}/welcome`);
    await page.fill('#school-name', 'Maple Grove School');
    await page.getByRole('button', { name: 'Continue' }).click();
    await page.waitForURL(`${rig.host.origin}/welcome/setup`);
    schoolId = schoolIdOf(email);
    // The first step's pictures are another journey's: it is done over the API here.
    const { login } = await rig.graphql(
      'mutation ($email: String!, $password: String!) { login(email: $email, password: $password) { token } }',
      { email, password },
    );
    await basicStep(rig, schoolId, login.token);
    await openSessionStep(page, email, password);
  });

  it('asks for the year and term, then for the dates, before it sends anything', async () => {
    await page.getByRole('button', { name: 'Save and Continue' }).click();
    await page.getByText('Please set session year and current term', { exact: true }).first().waitFor();
  });

  it('changes the system to "K-12", picks this year, "Fall Semester" and both dates', async () => {
    await page.getByRole('button', { name: 'Change' }).click();
    const picker = page.getByRole('dialog', { name: "Select your school's education system" });
    await picker.getByLabel('K-12').click();
    await picker.waitFor({ state: 'detached' });
    await page.getByText('K-12', { exact: true }).first().waitFor();

    const year = new Date().getFullYear();
    await page.getByLabel('Academic year').selectOption(String(year));
    await page.getByText(`${year}/${year + 1} Session`, { exact: true }).waitFor();
    await page.getByLabel('Current term').selectOption({ label: 'Fall Semester' });
    await page.getByRole('button', { name: 'Save and Continue' }).click();
    await page.getByText('Please set the beginning and ending of the current term', { exact: true }).first().waitFor();

    for (const [which, pick] of [
      ['start', 'first'],
      ['end', 'last'],
    ] as const) {
      await page.getByRole('button', { name: `Pick term ${which} date` }).click();
      const calendar = page.getByRole('group', { name: `Pick term ${which} date` });
      // Day 1 comes before any day of the next month; the 28th after any of the month before.
      const day = calendar.getByRole('button', { name: which === 'start' ? /\b1, / : /\b28, / });
      await day[pick]().click();
      await calendar.waitFor({ state: 'detached' });
    }
    expect(await page.getByText('Not set', { exact: true }).count()).toBe(0);
  });

  it('saves, showing the server progress, and moves to step 3', async () => {
    const graphql = `${rig.server.url}/graphql`;
    let progressSeen = false;
    // The answer waits until the server's last progress is on screen, so the step cannot move on first.
    const hold = async (route: Route) => {
      if (!/sessionSetup/.test(route.request().postData() ?? '')) return route.continue();
      const answer = await route.fetch();
      progressSeen = await page
        .getByRole('status')
        .getByText('Done', { exact: true })
        .waitFor()
        .then(
          () => true,
          () => false,
        );
      await route.fulfill({ response: answer });
    };
    await page.route(graphql, hold);
    try {
      await page.getByRole('button', { name: 'Save and Continue' }).click();
      await page.getByRole('heading', { name: 'Set Up System Preferences' }).waitFor({ timeout: PAGE_WAIT_MS });
    } finally {
      await page.unroute(graphql, hold);
    }
    expect(progressSeen).toBe(true);

    expect(live('classes', schoolId)).toHaveLength(13);
    expect(live('class_sections', schoolId)).toHaveLength(13);
    expect(live('subjects', schoolId).length).toBeGreaterThan(0);
    const [session] = live('sessions', schoolId);
    expect(session.data).toMatchObject({ year: new Date().getFullYear(), currentTerm: 0, isActive: true });
    expect(schoolRecord(schoolId).educationSystem.system).toBe('K-12');
    expect(schoolRecord(schoolId).accountSetup.sessionSetupCompleted).toBe(true);
  });

  it('shows the step as done when going back', async () => {
    await page.getByRole('tablist', { name: 'Setup wizard steps' }).getByRole('tab').nth(1).click();
    await page.getByRole('heading', { name: 'Session Already Set Up' }).waitFor();
    await page.getByText('K-12', { exact: true }).first().waitFor();
    await page.getByText('Fall Semester', { exact: true }).waitFor();
  });
});

describe('a school skipping the session step', () => {
  it('gets the first preset and a 90-day first term from today', async () => {
    const email = newEmail('skip');
    const password = 'skip-school-pass';
    const schoolId = await schoolWithSteps(rig, email, password, [basicStep]);
    const { context, page } = await rig.openApp();
    try {
      await openSessionStep(page, email, password);
      await page.getByRole('button', { name: 'Skip — use default education system' }).click();
      await page.getByRole('heading', { name: 'Set Up System Preferences' }).waitFor({ timeout: PAGE_WAIT_MS });
    } finally {
      await context.close();
    }
    expect(schoolRecord(schoolId).educationSystem.system).toBe('Nigerian System');
    const [session] = live('sessions', schoolId);
    const [first] = session.data.termIds as string[];
    const term = rig.server.services.storage.getRecord('terms', first)!.data as Record<string, string>;
    expect(term.name).toBe('First Term');
    expect(Date.parse(term.end) - Date.parse(term.start)).toBe(90 * DAY_MS);
    expect(live('classes', schoolId)).toHaveLength(15);
  });
});
