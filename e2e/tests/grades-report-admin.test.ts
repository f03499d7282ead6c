// The report administration in Chromium through the loopback host, against the stand-in: the class
// teacher rates two students at once and enters one student's attendance; then the administrator
// moves a mid-term report through its steps with a parent comment, generates a class's terminal
// reports with their scores not entered flagged, publishes one through the question about missing
// scores and the checks' reason, publishes five at once with one reason for the two refused,
// checks a class's results, follows up on who has seen a published report up to the daily limit,
// and finds the teacher's attendance on both the list's card and the report card.
//
// What the administrator's list needs from the server is made before the administrator signs in,
// so it arrives with the sign-in's own sync rather than with a change notice a step has to wait for.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let admin: Page;
let schoolId: string;
let jss1a = '';
let currentTerm = '';
let adminToken = '';

const storage = () => rig.server.services.storage;
const demo = () => rig.server.demo!;
const notice = (page: Page, text: string | RegExp) => page.getByText(text).first().waitFor({ timeout: PAGE_WAIT_MS });
const live = (collection: string, field: string, value: string) =>
  storage().listLive({ collection, schoolId, where: [{ paths: [`$.${field}`], value }], offset: 0, limit: 1000 }).items;
const terminalOf = (studentId: string, termId: string) =>
  live('terminal_reports', 'studentId', studentId).find((r) => r.data.termId === termId)!;
const nameOf = (studentId: string) => {
  const s = storage().getRecord('students', studentId)!.data;
  const cap = (t: unknown) => String(t).charAt(0).toUpperCase() + String(t).slice(1).toLowerCase();
  return `${cap(s.firstName)} ${cap(s.lastName)}`;
};

// JSS 1 A's students, each with one part to play.
const jss1aStudents = () => demo().studentIds.slice(0, 20);
const publishedAlone = () => jss1aStudents()[0];
/** Has a parent who receives last session's published report. */
const withParent = () => jss1aStudents()[3];
const rated = () => jss1aStudents().slice(6, 8);
/** Submitted before the administrator signs in; the first three have their missing scores marked checked. */
const submittedFive = () => jss1aStudents().slice(8, 13);

/**
 * Opens a student's card showing the given status (the status tells this term's report from last
 * session's, and waits out the list of the filters before); answers the open card.
 */
async function openCard(studentId: string, status: string) {
  const cards = admin.getByRole('article', { name: nameOf(studentId) });
  await cards
    .filter({ has: admin.getByText(status, { exact: true }) })
    .getByRole('button', { expanded: false })
    .click({ timeout: PAGE_WAIT_MS });
  return cards.filter({ has: admin.getByRole('button', { expanded: true }) });
}
const confirmBox = () => admin.getByRole('alertdialog');
/** Narrows the list to one session's term and one class. */
async function showOnly(sessionId: string, termId: string, classId: string) {
  await admin.getByRole('combobox', { name: 'Session' }).selectOption(sessionId);
  await admin.getByRole('combobox', { name: 'Term' }).selectOption(termId);
  await admin.getByRole('combobox', { name: 'Class' }).selectOption(classId);
}
const gql = <T = Record<string, any>>(query: string, variables: Record<string, unknown>) =>
  rig.graphql<T>(query, variables, adminToken);

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = demo().schoolId;
  jss1a = demo().classSectionIds[0];
  currentTerm = String(
    live('terminal_reports', 'classId', demo().classSectionIds[2]).find((r) => r.data.status === 'SUBMITTED')!.data
      .termId,
  );
  adminToken = await rig.tokenOf('admin');
  await gql(
    `mutation($input: AutoGenerateClassTerminalInput!) { autoGenerateClassTerminalReports(input: $input) { generated } }`,
    { input: { classSectionId: jss1a, termId: currentTerm } },
  );
  for (const id of submittedFive()) {
    await gql(`mutation($id: ID!) { submitTerminalReport(id: $id) { id } }`, { id: terminalOf(id, currentTerm).id });
  }
  const { resultsQuality } = await gql(
    `query($t: ID!, $c: ID!) { resultsQuality(term: $t, classSection: $c) { findings { key severity studentId } } }`,
    { t: currentTerm, c: jss1a },
  );
  const checked = submittedFive().slice(0, 3);
  for (const f of resultsQuality.findings as Array<{ key: string; severity: string; studentId: string }>) {
    if (f.severity === 'BLOCKING' && checked.includes(f.studentId)) {
      await gql(`mutation($k: String!) { markAssessmentFindingChecked(key: $k, checked: true) }`, { k: f.key });
    }
  }
});

afterAll(() => rig?.stop());

describe("the class teacher's personal development", () => {
  it('rates two students at once and enters one student’s attendance', async () => {
    const { page } = await rig.openApp({ as: 'teacher' });
    await rig.signInToRoot(page, 'teacher');
    const [first, second] = rated();
    await navigate(page, `/teacher/class/${jss1a}/personal-developments`);
    const tick = (id: string) => {
      const s = storage().getRecord('students', id)!.data;
      return page.getByRole('checkbox', { name: `Tick ${String(s.firstName)} ${String(s.lastName)}` });
    };
    // A student's box is enabled once the class's reports have come from the server.
    await expect.poll(() => tick(first).isEnabled(), { timeout: PAGE_WAIT_MS }).toBe(true);
    await tick(first).check();
    await tick(second).check();
    await page.getByRole('heading', { name: '2 students' }).waitFor();
    const honesty = page.getByRole('button', { name: 'Honesty: Very good' });
    await honesty.click();
    expect(await honesty.getAttribute('aria-pressed')).toBe('true');

    await page.getByRole('button', { name: 'Clear' }).click();
    await tick(first).check();
    await page.getByRole('combobox', { name: 'Change Type' }).selectOption('manual');
    const total = page.getByRole('spinbutton', { name: 'Total Attendance' });
    await total.fill('59');
    await total.press('Enter');
    const present = page.getByRole('spinbutton', { name: 'Days Present' });
    await present.fill('50');
    await present.press('Enter');
    await page.getByRole('button', { name: 'Save 2 changed' }).click();
    await notice(page, 'Personal development saved for 2 students');
    expect(terminalOf(first, currentTerm).data.attendance).toMatchObject({
      attendance: 85,
      daysPresent: 50,
      totalDays: 59,
    });
    expect(terminalOf(second, currentTerm).data.affectiveAreas).toMatchObject({ honesty: 4 });
    await page.context().close();
  });
});

describe("the administrator's reports", () => {
  beforeAll(async () => {
    ({ page: admin } = await rig.openApp({ as: 'admin' }));
    await rig.signInToRoot(admin, 'admin');
  });

  it('submits, reviews and acknowledges a mid-term report, and saves a parent comment', async () => {
    const report = live('mid_term_reports', 'classId', jss1a).find(
      (r) => r.data.termId === currentTerm && ['DRAFT', 'AUTO_GENERATED'].includes(String(r.data.status)),
    )!;
    await navigate(admin, '/admin/reports/midterm');
    await admin.getByRole('heading', { name: 'Midterm reports' }).waitFor({ timeout: PAGE_WAIT_MS });
    await showOnly(demo().sessionId, currentTerm, jss1a);
    const card = await openCard(
      String(report.data.studentId),
      report.data.status === 'DRAFT' ? 'Draft' : 'Auto Generated',
    );
    for (const [button, done, status] of [
      ['Submit', 'Report submitted', 'SUBMITTED'],
      ['Mark reviewed', 'Report reviewed', 'REVIEWED'],
      ['Acknowledge', 'Report acknowledged', 'ACKNOWLEDGED'],
    ] as const) {
      await card.getByRole('button', { name: button, exact: true }).click();
      await notice(admin, done);
      expect(storage().getRecord('mid_term_reports', report.id)!.data.status).toBe(status);
    }
    await card.getByRole('textbox', { name: 'Parent comment' }).fill('We will read it together.');
    await card.getByRole('button', { name: 'Save comment' }).click();
    await notice(admin, 'Comment saved');
    expect(storage().getRecord('mid_term_reports', report.id)!.data.parentComments).toBe('We will read it together.');
  });

  it('generates a class’s terminal reports and flags the scores not entered', async () => {
    const jss1b = demo().classSectionIds[1];
    await navigate(admin, '/admin/reports/terminal');
    await admin.getByRole('heading', { name: 'Terminal reports' }).waitFor({ timeout: PAGE_WAIT_MS });
    await admin.getByRole('button', { name: 'Generate', exact: true }).click();
    const dialog = admin.getByRole('dialog', { name: 'Generate terminal reports' });
    await dialog.getByRole('combobox', { name: 'Term' }).selectOption(currentTerm);
    await dialog.getByRole('combobox', { name: 'Class *' }).selectOption(jss1b);
    await dialog.getByRole('button', { name: 'Generate', exact: true }).click();
    await notice(admin, /^\d+ generated, 0 skipped/);
    const made = live('terminal_reports', 'classId', jss1b).filter((r) => r.data.termId === currentTerm).length;
    expect(made).toBeGreaterThan(0);
    // After generating, the page brings the new reports from the server itself.
    await showOnly(demo().sessionId, currentTerm, jss1b);
    await expect.poll(() => admin.getByRole('article').count(), { timeout: PAGE_WAIT_MS }).toBe(made);
    await admin
      .getByText(/^\d+ not entered$/)
      .first()
      .waitFor({ timeout: PAGE_WAIT_MS });
  });

  it('publishes one report after the question about missing scores and a reason for the checks', async () => {
    await admin.getByRole('combobox', { name: 'Class' }).selectOption(jss1a);
    const card = await openCard(publishedAlone(), 'Auto Generated');
    await card.getByRole('button', { name: 'Submit', exact: true }).click();
    await notice(admin, 'Report submitted');
    await card.getByRole('button', { name: 'Mark reviewed' }).click();
    await confirmBox()
      .getByText(/^This report has scores not entered: .* Publish it anyway\?$/)
      .waitFor();
    await confirmBox().getByRole('button', { name: 'Publish anyway' }).click();
    const reason = admin.getByRole('dialog', { name: 'Problems to check first' });
    await reason
      .getByText(/not entered$/)
      .first()
      .waitFor({ timeout: PAGE_WAIT_MS });
    await reason.getByRole('textbox').fill('Exams are written next week');
    await reason.getByRole('button', { name: 'Go ahead with this reason' }).click();
    await notice(admin, 'Report reviewed');
    expect(terminalOf(publishedAlone(), currentTerm).data).toMatchObject({
      status: 'REVIEWED',
      reviewOverrideReason: 'Exams are written next week',
    });
  });

  it('publishes five submitted reports, asking one reason for the two the checks refuse', async () => {
    await admin.getByRole('button', { name: 'Publish all submitted (5)' }).click({ timeout: PAGE_WAIT_MS });
    await confirmBox()
      .getByText('Publish 5 submitted reports? Students and parents will be able to see them.')
      .waitFor();
    await confirmBox().getByRole('button', { name: 'Publish', exact: true }).click();
    await confirmBox()
      .getByText(/^5 of these reports have scores not entered/)
      .waitFor();
    await confirmBox().getByRole('button', { name: 'Publish anyway' }).click();
    const reason = admin.getByRole('dialog', { name: 'Problems to check first' });
    await reason.getByText(/^Some of the 5 items have problems/).waitFor({ timeout: PAGE_WAIT_MS });
    await reason.getByRole('textbox').fill('Resits are booked');
    await reason.getByRole('button', { name: 'Go ahead with this reason' }).click();
    await notice(admin, '5 reports published');
    expect(await reason.count()).toBe(0);
    const published = submittedFive().map((id) => terminalOf(id, currentTerm).data);
    expect(published.map((r) => r.status)).toEqual(Array(5).fill('REVIEWED'));
    expect(published.filter((r) => r.reviewOverrideReason === 'Resits are booked')).toHaveLength(2);
  });

  it('checks a class’s results', async () => {
    await admin.getByRole('combobox', { name: 'Check results for…' }).selectOption({ index: 1 });
    await admin.getByRole('button', { name: 'Check results', exact: true }).click();
    const dialog = admin.getByRole('dialog', { name: /^Check results: JSS 1 A · / });
    await dialog.getByText(/^\d+ need a reason$/).waitFor({ timeout: PAGE_WAIT_MS });
    await dialog.getByText('20 students', { exact: true }).waitFor();
    await dialog.getByRole('heading', { name: 'Findings' }).waitFor();
    await dialog.getByRole('button', { name: 'Close' }).click();
  });

  it('shows who has seen a published report and sends follow-ups up to the daily limit', async () => {
    const report = live('terminal_reports', 'studentId', withParent()).find(
      (r) => r.data.status === 'REVIEWED' && r.data.termId !== currentTerm,
    )!;
    await showOnly(demo().previousSessionId, String(report.data.termId), jss1a);
    const card = await openCard(withParent(), 'Reviewed');
    await card.getByRole('button', { name: 'Who has seen it' }).click();
    const dialog = admin.getByRole('dialog', { name: /^Who has seen: Terminal report: / });
    await dialog.getByText('Comfort Udoh').waitFor({ timeout: PAGE_WAIT_MS });
    await dialog.getByRole('combobox', { name: 'Show' }).selectOption('NO_ROUTE');
    await dialog.getByText('No parent here.').waitFor();
    await dialog.getByRole('combobox', { name: 'Show' }).selectOption('ALL');
    const message = dialog.getByRole('textbox', { name: 'Follow-up message' });
    const send = dialog.getByRole('button', { name: 'Send follow-up' });
    for (const text of ['Please read the report.', 'Please confirm in the app.']) {
      await message.fill(text);
      await send.click();
      await notice(admin, 'Follow-up sent');
      await expect.poll(() => message.inputValue()).toBe('');
    }
    await message.fill('One more reminder.');
    await send.click();
    await notice(admin, 'At most two follow-ups a day can be sent about one item. Try again tomorrow.');
    expect(await message.inputValue()).toBe('One more reminder.');
    await dialog.getByRole('button', { name: 'Close' }).click();
  });

  it('finds the class teacher’s attendance on the list’s card and on the report card', async () => {
    await showOnly(demo().sessionId, currentTerm, jss1a);
    const card = await openCard(rated()[0], 'Auto Generated');
    await card.getByText('Attendance: 50 of 59 days present (85%)').waitFor();
    await card.getByRole('button', { name: 'View report' }).click();
    await admin.getByText('50/59 days (85%)').first().waitFor({ timeout: PAGE_WAIT_MS });
  });
});
