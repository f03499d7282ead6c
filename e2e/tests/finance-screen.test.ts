// The Finance screen in Chromium through the loopback host, against the stand-in's demo school: a
// payment recorded from a student's bill on the Fees tab, its invoice on the Invoices tab, a new
// invoice, the payment marked reconciled, undone and reversed with its invoice's balance back, an
// expense recorded and deleted, the analytics of the stand-in, the screen offline, one student's fees
// page adjusted, and a teacher holding MANAGE_FINANCES recording a payment at the fees desk.
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { navigate, setBrowserOnline, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

const SHOTS = fileURLToPath(new URL('../test-results/', import.meta.url));

let rig: SchoolRig;
let admin: Page;
let adminToken: string;
let schoolId: string;

interface FeeRow {
  studentId: string;
  studentName: string;
  invoiceId: string | null;
  balance: number;
  status: string;
}

const storage = () => rig.server.services.storage;
const toast = (page: Page, text: string) =>
  page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
/** Money as the page writes it in Chromium's locale: "12,500.00" and "₦12,500". */
const amount = (n: number) => n.toLocaleString('en-US', { minimumFractionDigits: 2, maximumFractionDigits: 2 });
const naira = (n: number) => `₦${n.toLocaleString('en-US', { maximumFractionDigits: 2 })}`;
const currentTerm = () =>
  rig
    .graphql<{ schoolCalendar: { terms: Array<{ id: string; isCurrent: boolean }> } }>(
      'query($schoolId: ID!) { schoolCalendar(schoolId: $schoolId) { terms { id isCurrent } } }',
      { schoolId },
      adminToken,
    )
    .then((a) => a.schoolCalendar.terms.find((t) => t.isCurrent)!.id);
const termRows = async () =>
  (
    await rig.graphql<{ termStudentFees: FeeRow[] }>(
      'query($term: ID!) { termStudentFees(term: $term) { studentId studentName invoiceId balance status } }',
      { term: await currentTerm() },
      adminToken,
    )
  ).termStudentFees;
const serverInvoice = (id: string) =>
  rig
    .graphql<{ invoice: { balance: number; status: string } }>(
      'query($id: ID!) { invoice(id: $id) { balance status } }',
      { id },
      adminToken,
    )
    .then((a) => a.invoice);

/** A card of a list, reading further pages until it is there. */
async function card(page: Page, list: string, ...texts: string[]): Promise<Locator> {
  const cards = page.getByRole('list', { name: list }).getByRole('listitem');
  const found = texts.reduce((l, text) => l.filter({ hasText: text }), cards);
  await expect
    .poll(
      async () => {
        if ((await found.count()) > 0) return true;
        const more = page.getByRole('list', { name: list }).getByRole('button', { name: 'Show more' });
        if (await more.count()) await more.click();
        return false;
      },
      { timeout: LONG_WAIT_MS },
    )
    .toBe(true);
  return found.first();
}

/** Opens a tab of the Finance screen as a user would come to it. */
async function openTab(page: Page, tab: string) {
  await navigate(page, `/admin/finance?tab=${tab}`);
  await page.getByRole('heading', { name: 'Finance' }).waitFor({ timeout: PAGE_WAIT_MS });
}

/** From the Students sub-tab of the fees grid: one student's bill, "Record a payment", the preset balance. */
async function recordFromBill(page: Page, row: FeeRow, paid: number) {
  await page.getByRole('tab', { name: /^Students \(/ }).click({ timeout: PAGE_WAIT_MS });
  await page.getByPlaceholder('Search by name or student ID').fill(row.studentName);
  await page
    .getByRole('row', { name: new RegExp(row.studentName) })
    .first()
    .click();
  await page.getByRole('dialog', { name: row.studentName }).getByRole('button', { name: 'Record a payment' }).click();
  const window = page.getByRole('dialog', { name: 'Record Payment' });
  const field = window.getByRole('spinbutton', { name: 'Amount' });
  await expect.poll(() => field.inputValue(), { timeout: PAGE_WAIT_MS }).toBe(String(row.balance));
  expect(await window.getByRole('textbox', { name: 'Student' }).inputValue()).toBe(row.studentName);
  await field.fill(String(paid));
  await window.getByRole('button', { name: 'Record Payment' }).click();
  await toast(page, 'Payment recorded');
  await window.waitFor({ state: 'detached' });
}

let billed: FeeRow;
const PART = 10_000;

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  adminToken = await rig.tokenOf('admin');
  ({ page: admin } = await rig.openApp({ as: 'admin' }));
  await rig.signInToRoot(admin, 'admin');
  billed = (await termRows()).find((r) => r.invoiceId && r.status !== 'PAID' && r.balance > PART * 2)!;
});
afterAll(() => rig?.stop());

describe('the Finance screen', () => {
  it('records a payment from a bill on the Fees tab, and its invoice reads the stand-in’s status', async () => {
    await openTab(admin, 'fees');
    await admin.screenshot({ path: `${SHOTS}finance-fees.png`, fullPage: true });
    await recordFromBill(admin, billed, PART);
    const after = await serverInvoice(billed.invoiceId!);
    expect(after.balance).toBe(billed.balance - PART);
    // The grid fetched its rows again.
    await admin
      .getByRole('row', { name: new RegExp(billed.studentName) })
      .filter({ hasText: naira(after.balance) })
      .first()
      .waitFor({ timeout: PAGE_WAIT_MS });

    await admin.getByRole('tab', { name: 'Invoices' }).click();
    // The demo's term bills are past due: the stand-in's rule, which the local view follows, decides.
    const invoice = await card(admin, 'Invoices', billed.studentName, `Balance ${amount(after.balance)}`);
    expect(await invoice.textContent()).toContain(after.status);
    await admin.screenshot({ path: `${SHOTS}finance-invoices.png`, fullPage: true });
  });

  it('creates an invoice for a student found by name', async () => {
    await admin.getByRole('button', { name: 'New Invoice' }).click();
    const window = admin.getByRole('dialog', { name: 'New Invoice' });
    await window.getByRole('textbox', { name: 'Student' }).fill(billed.studentName.split(' ')[0]);
    await window.getByRole('listbox', { name: 'Students found' }).getByRole('option').first().click();
    await window.getByLabel('Description 1').fill('Inter-house sports kit');
    await window.getByLabel('Amount 1').fill('4500');
    await window.getByRole('button', { name: 'Create Invoice' }).click();
    await toast(admin, 'Invoice created');
    await window.waitFor({ state: 'detached' });
    expect(
      storage()
        .listLive({ collection: 'invoices', schoolId, where: [], offset: 0, limit: 100_000 })
        .items.some(
          (i) => (i.data.items as Array<{ description: string }>)[0]?.description === 'Inter-house sports kit',
        ),
    ).toBe(true);
  });

  it('marks the payment reconciled, undoes that, then reverses it and the balance grows back', async () => {
    await admin.getByRole('tab', { name: 'Payments' }).click();
    const payment = () => card(admin, 'Payments', billed.studentName, amount(PART));
    const window = admin.getByRole('dialog', { name: billed.studentName });
    await (await payment()).click();
    await window.getByRole('button', { name: 'Mark reconciled' }).click();
    const reconcile = admin.getByRole('dialog', { name: 'Mark as reconciled' });
    await reconcile.getByRole('textbox', { name: /Statement or till reference/ }).fill('GTB-STMT-0519');
    await reconcile.getByRole('button', { name: 'Mark reconciled' }).click();
    await toast(admin, 'Payment marked reconciled');
    await window.waitFor({ state: 'detached' });

    await (await payment()).click();
    await window.getByText('GTB-STMT-0519', { exact: false }).waitFor({ timeout: PAGE_WAIT_MS });
    await window.getByRole('button', { name: 'Undo reconciled' }).click();
    const undo = admin.getByRole('dialog', { name: 'Undo reconciled' });
    await undo.getByRole('textbox').fill('Matched to the wrong statement line.');
    await undo.getByRole('button', { name: 'Undo', exact: true }).click();
    await toast(admin, 'Reconciliation undone');
    await window.waitFor({ state: 'detached' });

    await (await payment()).click();
    await window.getByRole('button', { name: 'Mark reconciled' }).waitFor({ timeout: PAGE_WAIT_MS });
    await window.getByRole('button', { name: 'Reverse', exact: true }).click();
    const reverse = admin.getByRole('dialog', { name: 'Reverse this payment' });
    await reverse.getByRole('textbox').fill('The cheque bounced.');
    await reverse.getByRole('button', { name: 'Reverse payment' }).click();
    await toast(admin, 'Payment reversed');
    await expect.poll(async () => (await payment()).textContent(), { timeout: PAGE_WAIT_MS }).toContain('REVERSED');
    await admin.screenshot({ path: `${SHOTS}finance-payments.png`, fullPage: true });

    await admin.getByRole('tab', { name: 'Invoices' }).click();
    await card(admin, 'Invoices', billed.studentName, `Balance ${amount(billed.balance)}`);
  });

  it('records an expense and deletes it', async () => {
    await admin.getByRole('tab', { name: 'Expenses' }).click();
    await admin.getByRole('button', { name: 'New Expense' }).click();
    const window = admin.getByRole('dialog', { name: 'New Expense' });
    await window.getByLabel('Amount').fill('18250');
    await window.getByLabel('Category').selectOption('SUPPLIES');
    await window.getByLabel('Description (optional)').fill('Printer toner for the exams office');
    await window.getByRole('button', { name: 'Record Expense' }).click();
    await toast(admin, 'Expense recorded');
    await (await card(admin, 'Expenses', 'Printer toner for the exams office')).click();
    await admin
      .getByRole('dialog', { name: 'Printer toner for the exams office' })
      .getByRole('button', { name: 'Delete' })
      .click();
    await admin.getByRole('dialog', { name: 'Delete expense record?' }).getByRole('button', { name: 'Ok' }).click();
    await toast(admin, 'Expense deleted');
    await admin.screenshot({ path: `${SHOTS}finance-expenses.png`, fullPage: true });
  });

  it('shows the stand-in’s income and expense groups on the Analytics tab', async () => {
    const { financeSummary } = await rig.graphql<{
      financeSummary: { incomeByType: Array<{ label: string }>; expensesByCategory: Array<{ label: string }> };
    }>(
      'query($input: FinanceSummaryInput!) { financeSummary(input: $input) { incomeByType { label } expensesByCategory { label } } }',
      { input: {} },
      adminToken,
    );
    await admin.getByRole('tab', { name: 'Analytics' }).click();
    const income = admin.getByRole('region', { name: 'Income by Type' });
    await income.waitFor({ timeout: PAGE_WAIT_MS });
    for (const { label } of financeSummary.incomeByType) await income.getByText(label, { exact: true }).waitFor();
    const spent = admin.getByRole('region', { name: 'Expenses by Category' });
    for (const { label } of financeSummary.expensesByCategory) await spent.getByText(label, { exact: true }).waitFor();
    await admin.getByText(/^Highest source of income: /).waitFor();
    await admin.screenshot({ path: `${SHOTS}finance-analytics.png`, fullPage: true });
  });

  it('offline keeps the lists and disables the creation buttons with the reason', async () => {
    await admin.getByRole('tab', { name: 'Payments' }).click();
    await setBrowserOnline(admin, false);
    try {
      const button = admin.getByRole('button', { name: 'Record Payment' });
      await expect.poll(() => button.isDisabled(), { timeout: PAGE_WAIT_MS }).toBe(true);
      expect(await button.locator('xpath=..').getAttribute('title')).toBe(
        'Finance actions require an internet connection',
      );
      expect(await admin.getByRole('list', { name: 'Payments' }).getByRole('listitem').count()).toBeGreaterThan(0);
    } finally {
      await setBrowserOnline(admin, true);
    }
    await expect
      .poll(() => admin.getByRole('button', { name: 'Record Payment' }).isDisabled(), { timeout: LONG_WAIT_MS })
      .toBe(false);
  });

  it('adjusts a student’s term fees on the student’s fees page, and the figures follow', async () => {
    const student = billed.studentId;
    await navigate(admin, `/admin/students/${student}/fees`);
    const bill = admin.getByRole('article', { name: /\(current term\)$/ });
    await bill.getByRole('button', { name: 'Adjust these fees' }).click({ timeout: PAGE_WAIT_MS });
    const window = admin.getByRole('dialog', { name: billed.studentName });
    await window.getByLabel('Amount 1').fill('1000');
    await window.getByRole('button', { name: 'Save fees' }).click();
    await toast(admin, 'Fees saved.');
    const { studentFees } = await rig.graphql<{ studentFees: { totalOutstanding: number } }>(
      'query($id: ID!) { studentFees(studentId: $id) { totalOutstanding } }',
      { id: student },
      adminToken,
    );
    await admin
      .getByText(naira(studentFees.totalOutstanding), { exact: true })
      .first()
      .waitFor({ timeout: PAGE_WAIT_MS });
    await bill.getByText('Adjusted', { exact: true }).waitFor();
  });
});

describe('the fees desk of a teacher holding MANAGE_FINANCES', () => {
  it('records a payment against a bill at /teacher/admin/fees', async () => {
    const teacherId = rig.server.demo!.accounts.find((a) => a.email === 'teacher1@demo.school')!.id;
    await rig.graphql(
      'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }',
      { staffId: teacherId, permissions: ['MANAGE_FINANCES'] },
      adminToken,
    );
    const { page: teacher } = await rig.openApp({ as: 'teacher' });
    await rig.signInToRoot(teacher, 'teacher');
    await navigate(teacher, '/teacher/admin/fees');
    await teacher.getByRole('heading', { name: 'Fees' }).waitFor({ timeout: PAGE_WAIT_MS });
    const row = (await termRows()).find((r) => r.invoiceId && r.balance > 5_000 && r.studentId !== billed.studentId)!;
    await recordFromBill(teacher, row, 5_000);
    const recorded = storage()
      .listLive({ collection: 'payments', schoolId, where: [], offset: 0, limit: 100_000 })
      .items.find(
        (p) => (p.data.invoice as { id?: string } | undefined)?.id === row.invoiceId && p.data.amount === 5_000,
      );
    expect(recorded?.data.recordedBy).toEqual({ id: teacherId, model: 'TEACHER' });
  });
});
