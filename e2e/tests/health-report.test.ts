// The school health report and cross-school benchmarking in Chromium through the loopback host,
// against the stand-in's demo school: the administrator's dashboard on the provisional current
// month, "Generate & email" landing a mail, last month's issues with an early-warning alert that
// opens the alert centre, its actions (a drop needs a reason, marking done does not, a closed one
// can be saved to School Memory), the server's PDF through the download centre, months read offline
// from this computer's copies, the version-1 headline view; opting in to benchmarking with the peer
// average withheld for a small cohort and shown for five schools, then opting out; and a member of
// staff with VIEW_REPORTS who gets the report and their own actions.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { HEALTH_REPORTS, SCHOOL_ALERTS, buildReport, setOptedInPeers } from '../../server/src/features/health/index';
import { hostDoor, navigate, setBrowserOnline, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

const MONTHS = 'January February March April May June July August September October November December'.split(' ');
const ALERT_ID = 'a1e700000000000000000001';

let rig: SchoolRig;
let page: Page;
let schoolId: string;

const now = new Date();
const monthsBack = (back: number) => {
  const d = new Date(now.getFullYear(), now.getMonth() - back, 1);
  return { year: d.getFullYear(), month: d.getMonth() + 1, title: `${MONTHS[d.getMonth()]} ${d.getFullYear()}` };
};
const current = monthsBack(0);
const last = monthsBack(1);

const toast = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const history = () => page.getByRole('navigation', { name: 'History' });
const outbox = () =>
  rig.server.services.storage.db.prepare('SELECT subject FROM outbox').all() as Array<{ subject: string }>;

/** Opens the dashboard afresh on a month (the screen reads the address when it opens). */
async function openDashboard(month?: { year: number; month: number }) {
  await navigate(page, '/admin/reports/benchmarking');
  await page.getByRole('heading', { name: 'Cross-School Benchmarking' }).waitFor({ timeout: PAGE_WAIT_MS });
  await navigate(
    page,
    month ? `/admin/reports/health?year=${month.year}&month=${month.month}` : '/admin/reports/health',
  );
  await page.getByRole('heading', { name: 'School Health Report', exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
}

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  const storage = rig.server.services.storage;
  // The current month kept as a provisional report with one issue, so what an unfinished month
  // shows does not hang on what today's records happen to cross.
  const live = buildReport(storage, schoolId, current, Date.now(), false);
  storage.saveDocument(HEALTH_REPORTS, live.id, schoolId, {
    ...live,
    issues: [
      {
        key: 'attendance',
        group: 'students',
        rank: 1,
        indicatorKey: 'attendance-rate',
        unit: 'PERCENT',
        records: false,
        title: 'Student attendance is below where it should be',
        why: 'Students who miss school fall behind.',
        evidence: [],
        suggestedAction: 'Call the parents of every student absent three days or more this month.',
        goalFrom: 88,
        goalTo: 91,
        relatedAlertIds: [],
      },
    ],
  });
  // The alert centre's record of the first alert last month's issues cite.
  storage.saveDocument(SCHOOL_ALERTS, ALERT_ID, schoolId, {
    schoolId,
    title: 'JSS 2 A attendance is falling',
    severity: 'HIGH',
    status: 'OPEN',
    ruleLabel: 'Class attendance falling',
    firstDetectedAt: new Date(now.getFullYear(), now.getMonth() - 1, 10).toISOString(),
    resolvedAt: null,
  });
  ({ page } = await rig.openApp({ as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
});

afterAll(() => rig?.stop());

describe("the administrator's dashboard", () => {
  it('shows the current month as provisional, without actions', async () => {
    await openDashboard();
    await page.getByText(`${current.title} — so far, updates live`, { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByText("The action is set when the month's report is final.", { exact: false }).waitFor();
    expect(await page.getByRole('tab', { name: 'Actions' }).count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Next month' }).isDisabled()).toBe(true);
  });

  it('generates and e-mails last month at once', async () => {
    await page.getByRole('button', { name: 'Generate & email last month now' }).click();
    await toast("Last month's report has been generated and emailed.");
    expect(outbox().map((m) => m.subject)).toContain(`School health report — ${last.title}`);
  });

  it("shows last month's issues with the alert behind them, which opens the alert centre", async () => {
    await history().getByRole('button', { name: last.title, exact: true }).click();
    await page.getByText(`${last.title} — finalized snapshot`, { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    const alert = page.getByRole('button', { name: /JSS 2 A attendance is falling/ });
    await alert.waitFor({ timeout: PAGE_WAIT_MS });
    expect(await alert.innerText()).toMatch(/Serious[\s\S]*Open · first seen/);
    await alert.click();
    await page.waitForURL(new RegExp(`/admin/reports/alerts\\?alert=${ALERT_ID}$`), { timeout: PAGE_WAIT_MS });
  });

  it('refuses a drop without a reason, marks done without text, and offers a closed action to School Memory', async () => {
    await openDashboard(last);
    await page.getByRole('tab', { name: 'Actions' }).click({ timeout: PAGE_WAIT_MS });
    await page.getByRole('button', { name: /^Drop: Heads of department/ }).click({ timeout: PAGE_WAIT_MS });
    const drop = page.getByRole('dialog', { name: 'Drop this action' });
    await drop.getByRole('textbox').fill('   ');
    expect(await drop.getByRole('button', { name: 'Drop it' }).isDisabled()).toBe(true);
    await drop.getByRole('button', { name: 'Cancel' }).click();
    await page.getByRole('button', { name: /^Mark done: The bursar calls/ }).click();
    const done = page.getByRole('dialog', { name: 'Mark as done' });
    await done.getByRole('button', { name: 'Mark done' }).click();
    await toast('Marked done');
    await page.getByRole('button', { name: /^Reopen: The bursar calls/ }).waitFor({ timeout: PAGE_WAIT_MS });
    const closed = rig.server.services.storage
      .listLive({ collection: 'healthReportActions', schoolId, where: [], offset: 0, limit: 100 })
      .items.map((r) => r.data)
      .find((a) => String(a.title).startsWith('The bursar calls'));
    expect(closed).toMatchObject({ status: 'DONE', outcome: null });
    await expect
      .poll(() => page.getByRole('button', { name: 'Save to Memory' }).count(), { timeout: PAGE_WAIT_MS })
      .toBeGreaterThanOrEqual(2);
  });

  it("saves the server's PDF through the download centre", async () => {
    const target = join(rig.host.dataHome, 'health-report.pdf');
    await hostDoor(rig.host, 'dialog-answers', [target]);
    await page.getByRole('button', { name: 'Download PDF' }).click();
    await expect.poll(() => existsSync(target), { timeout: LONG_WAIT_MS }).toBe(true);
    await expect
      .poll(() => execFileSync('pdfinfo', [target], { encoding: 'utf8' }), { timeout: PAGE_WAIT_MS })
      .toMatch(/Pages:\s+\d/);
    expect(execFileSync('pdftotext', [target, '-'], { encoding: 'utf8' })).toContain(last.title);
  });

  it('shows the headline view for a month made before indicators', async () => {
    const old = monthsBack(11);
    await openDashboard(old);
    await page.getByRole('heading', { name: 'Headline metrics' }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('heading', { name: 'Operational metrics' }).waitFor();
  });

  it('reads a month viewed before offline, and says so for one never viewed', async () => {
    await openDashboard(last);
    await page.getByText(`${last.title} — finalized snapshot`, { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByRole('heading', { name: 'What needs attention' }).waitFor({ timeout: PAGE_WAIT_MS });
    await rig.faults({ serverDown: true });
    await setBrowserOnline(page, false);
    try {
      await openDashboard(last);
      await page.getByText(/^You’re offline — showing the last synced data/).waitFor({ timeout: PAGE_WAIT_MS });
      await page.getByRole('heading', { name: 'What needs attention' }).waitFor({ timeout: PAGE_WAIT_MS });
      // Twelve months back the server never made a report, so no copy of it can be here.
      await openDashboard(monthsBack(11));
      await page.getByRole('button', { name: 'Previous month' }).click();
      await page
        .getByText('No cached data for this month yet — connect to the internet to load it.', { exact: true })
        .waitFor({ timeout: PAGE_WAIT_MS });
    } finally {
      await rig.faults({ serverDown: false });
      await setBrowserOnline(page, true);
    }
  });
});

describe('cross-school benchmarking', () => {
  const section = () => page.locator('[data-section="crossSchoolBenchmarking"]');

  async function setOptIn(on: boolean) {
    await navigate(page, '/admin/settings');
    const index = page.getByRole('navigation', { name: 'Settings sections' });
    await index
      .getByRole('button', { name: 'Cross-School Benchmarking', exact: true })
      .click({ timeout: PAGE_WAIT_MS });
    const box = section().getByRole('checkbox', { name: 'Opt in to cross-school benchmarking' });
    await box.waitFor({ timeout: PAGE_WAIT_MS });
    await box.click();
    await toast(on ? 'Opted in to cross-school benchmarking.' : 'Opted out of cross-school benchmarking.');
  }

  async function openBenchmarks() {
    await navigate(page, '/admin/reports/health');
    await page.getByRole('heading', { name: 'School Health Report', exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await navigate(page, '/admin/reports/benchmarking');
  }

  it('withholds the peer average while the cohort is small and shows it at five schools', async () => {
    expect(setOptedInPeers(rig.server.services.storage, { schoolId, count: 2 }, Date.now())).toEqual({ optedIn: 2 });
    await setOptIn(true);
    await openBenchmarks();
    await page.getByText(/^Not enough peer schools/).waitFor({ timeout: PAGE_WAIT_MS });
    await page.getByText(/3 opted-in school\(s\)/).waitFor();
    expect(await page.getByRole('row', { name: /^Attendance rate/ }).innerText()).toMatch(/%\s+—$/);

    setOptedInPeers(rig.server.services.storage, { schoolId, count: 4 }, Date.now());
    await openBenchmarks();
    await page.getByText(/5 opted-in school\(s\)/).waitFor({ timeout: PAGE_WAIT_MS });
    expect(await page.getByText(/^Not enough peer schools/).count()).toBe(0);
    expect(await page.getByRole('row', { name: /^Attendance rate/ }).innerText()).toMatch(/%\s+[\d.]+%$/);
  });

  it('hides the comparison at once after opting out', async () => {
    await setOptIn(false);
    await navigate(page, '/admin/reports/benchmarking');
    await page
      .getByText('Opt in to cross-school benchmarking in Settings to see how your school compares to others.')
      .waitFor({ timeout: PAGE_WAIT_MS });
  });
});

describe('a member of staff with VIEW_REPORTS', () => {
  let context: BrowserContext;
  let staff: Page;

  beforeAll(async () => {
    ({ context, page: staff } = await rig.openApp({ as: 'reports-staff' }));
    await rig.signInToRoot(staff, 'reports-staff');
    await navigate(staff, '/non-teaching-staff/admin/health-report');
  });

  afterAll(() => context?.close());

  it('gets the report, on last month, and the actions given to them', async () => {
    await staff.getByRole('tab', { name: 'Report' }).waitFor({ timeout: PAGE_WAIT_MS });
    await staff.getByRole('heading', { name: last.title }).waitFor({ timeout: PAGE_WAIT_MS });
    await staff.getByRole('heading', { name: 'What needs attention' }).waitFor({ timeout: PAGE_WAIT_MS });
    await staff.getByRole('tab', { name: 'Given to me (1)' }).click();
    await staff.getByText('Heads of department review Mathematics results with its teachers.').waitFor();
    expect(await staff.getByRole('button', { name: /^Mark done: Heads of department/ }).count()).toBe(1);
    expect(await staff.getByRole('button', { name: /^Change: / }).count()).toBe(0);
  });
});
