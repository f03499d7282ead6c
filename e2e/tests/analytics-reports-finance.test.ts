// The Analytics page's reports, discipline, risk and finance sections in Chromium through the loopback
// host, against the stand-in's demo school: once the demo has synced, "Reports", "Discipline" and
// "Fees and finance" show figures equal to the demo records the stand-in holds, "Students at risk"
// is there with its three bands, the headline carries the fees and the high-risk count, "Owes the
// most" opens that student's fees page, and the detail tables sort money as numbers.
import type { Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { navigate, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

type Data = Record<string, any>;

let rig: SchoolRig;
let page: Page;
let schoolId: string;

const live = (collection: string): Data[] =>
  rig.server.services.storage
    .listLive({ collection, schoolId, where: [], offset: 0, limit: 100_000 })
    .items.map((r: { id: string; data: Data }) => ({ id: r.id, ...r.data }));
const section = (title: string) => page.getByRole('region', { name: title, exact: true });
const tile = (region: Locator, label: string) => region.locator(`[data-tile="${label}"]`);
const drawer = () => page.getByRole('dialog');
const count = (n: number) => n.toLocaleString('en-NG');
const money = (n: number) => `₦${Math.round(n).toLocaleString('en-NG', { maximumFractionDigits: 0 })}`;
const upper = (value: unknown) =>
  String(value ?? '')
    .trim()
    .toUpperCase();
const refId = (record: Data, field: string): string | undefined => {
  const value = record[`${field}Id`] ?? record[field];
  return value && typeof value === 'object' ? (value.id ?? value._id) : value;
};
/** The number in a money or count cell ("₦12,500" → 12500). */
const numberIn = (text: string) => Number(text.replace(/[₦,%\s]/g, ''));

/** The figures the sections must show with "All sessions", worked out from the stand-in's records. */
function expectedFigures() {
  const terminal = live('terminal_reports');
  const discipline = live('disciplinary_records');
  const payments = live('payments').filter((p) => upper(p.status) === 'SUCCESSFUL');
  const paidOn = new Map<string, number>();
  for (const p of payments) {
    const invoice = refId(p, 'invoice');
    if (invoice) paidOn.set(invoice, (paidOn.get(invoice) ?? 0) + Number(p.amount));
  }
  const owedBy = new Map<string, number>();
  let billed = 0;
  for (const bill of live('invoices')) {
    const total = Number(bill.totalAmount);
    const owed = total - (paidOn.get(bill.id) ?? 0);
    billed += total;
    const student = refId(bill, 'student')!;
    if (owed > 0) owedBy.set(student, (owedBy.get(student) ?? 0) + owed);
  }
  const most = Math.max(...owedBy.values());
  return {
    terminal: terminal.length,
    terminalPublished: terminal.filter((r) => ['REVIEWED', 'ACKNOWLEDGED'].includes(upper(r.status))).length,
    midTerm: live('mid_term_reports').length,
    weekly: live('weekly_reports').length,
    discipline: discipline.length,
    serious: discipline.filter((r) => ['HIGH', 'SEVERE', 'CRITICAL', 'MAJOR'].includes(upper(r.severity))).length,
    billed,
    collected: payments.reduce((sum, p) => sum + Number(p.amount), 0),
    outstanding: [...owedBy.values()].reduce((sum, n) => sum + n, 0),
    expenses: live('expenses').reduce((sum, e) => sum + Number(e.amount), 0),
    topDebtors: [...owedBy].filter(([, owed]) => owed === most).map(([id]) => id),
  };
}
let want: ReturnType<typeof expectedFigures>;

async function openAnalytics() {
  await navigate(page, '/admin/analytics');
  await page.getByRole('heading', { name: 'Analytics', exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
  await page.getByLabel('Session', { exact: true }).selectOption({ label: 'All sessions' });
  await page.getByText('Everything in the school in one place. All sessions.').waitFor({ timeout: PAGE_WAIT_MS });
}

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ page } = await rig.openApp({ as: 'admin' }));
  schoolId = await rig.signInToRoot(page, 'admin');
  want = expectedFigures();
  await openAnalytics();
});

afterAll(() => rig?.stop());

describe('the Analytics page’s reports, discipline, risk and finance sections', () => {
  it('counts the synced demo school in the four sections and the headline', async () => {
    // The demo adds some of each, so a new user sees these sections filled.
    expect(want.terminal * want.midTerm * want.weekly * want.discipline * want.billed * want.expenses).toBeGreaterThan(
      0,
    );
    const figures: Array<[string, string, string]> = [
      ['Reports', 'Terminal reports', count(want.terminal)],
      ['Reports', 'Terminal published', count(want.terminalPublished)],
      ['Reports', 'Mid-term reports', count(want.midTerm)],
      ['Reports', 'Weekly reports', count(want.weekly)],
      ['Discipline', 'Disciplinary records', count(want.discipline)],
      ['Discipline', 'Serious records', count(want.serious)],
      ['Fees and finance', 'Fees billed', money(want.billed)],
      ['Fees and finance', 'Collected', money(want.collected)],
      ['Fees and finance', 'Outstanding', money(want.outstanding)],
      ['Fees and finance', 'Expenses', money(want.expenses)],
      ['Fees and finance', 'Collected less expenses', money(want.collected - want.expenses)],
    ];
    // The demo syncs in the background; each figure is waited for until the recount after the sync shows it.
    for (const [title, label, value] of figures) {
      await tile(section(title), label).getByText(value, { exact: true }).waitFor({ timeout: LONG_WAIT_MS });
    }

    // Until the school sets its risk weights the bands may all be empty; the section is there either way.
    const risk = section('Students at risk');
    for (const label of ['High risk', 'Medium risk', 'Low risk'])
      await tile(risk, label).waitFor({ timeout: PAGE_WAIT_MS });
    const high = (await tile(risk, 'High risk').innerText()).match(/[\d,]+/)?.[0];
    expect(high).toBeTruthy();

    const headline = page.getByLabel('Headline');
    for (const name of [
      `${money(want.collected)} Fees collected`,
      `${money(want.outstanding)} Fees outstanding`,
      `${high} High-risk students`,
    ]) {
      await headline.getByRole('button', { name, exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    }
  });

  it('opens the fees page of the student who owes the most', async () => {
    const owes = section('Fees and finance').getByRole('button', { name: /Owes the most/ });
    await owes.waitFor({ timeout: LONG_WAIT_MS });
    await owes.click();
    await page.waitForURL(/\/admin\/students\/[^/]+\/fees$/, { timeout: PAGE_WAIT_MS });
    const id = decodeURIComponent(new URL(page.url()).pathname.split('/').at(-2)!);
    expect(want.topDebtors).toContain(id);
    await openAnalytics();
  });

  it.each([
    ['Outstanding', 'Students owing fees', 'Owed'],
    ['Collection rate', 'Fees by class', 'Billed'],
  ])('sorts the money of the "%s" table (%s) as numbers', async (label, title, column) => {
    const region = section('Fees and finance');
    await tile(region, label).getByText(/₦|%/).first().waitFor({ timeout: LONG_WAIT_MS });
    await tile(region, label).click();
    await drawer().getByRole('heading', { name: title }).waitFor();
    const header = drawer().getByRole('columnheader', { name: column });
    const index = (await drawer().getByRole('columnheader').allInnerTexts()).findIndex((h) => h.trim() === column);
    const cells = () =>
      drawer()
        .locator(`tbody tr td:nth-child(${index + 1})`)
        .allInnerTexts();
    // A header click sorts descending first, the next one ascending.
    for (const order of ['descending', 'ascending'] as const) {
      await header.getByRole('button').click();
      await expect.poll(() => header.getAttribute('aria-sort')).toBe(order);
      const values = (await cells()).map(numberIn);
      expect(values.length).toBeGreaterThan(0);
      const sorted = [...values].sort((a, b) => (order === 'ascending' ? a - b : b - a));
      expect(values, `${title} by ${column}, ${order}`).toEqual(sorted);
    }
    await drawer().getByRole('button', { name: 'Close', exact: true }).click();
    await drawer().waitFor({ state: 'detached' });
  });
});
