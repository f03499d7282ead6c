// Term fees in Chromium through the loopback host, against the stand-in's demo school: the
// administrator sets a term's fees for all classes and one class's own, applies them to the students,
// sets one student's fees by hand (kept by the next apply) and puts them back; the grid asks for a
// connection offline; in Settings the administrator adds, renames and hides fee types.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { navigate, setBrowserOnline, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
let term: { id: string; name: string };

const storage = () => rig.server.services.storage;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId, where: [], offset: 0, limit: 10_000 }).items;
const toast = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const termBills = () => live('invoices').filter((i) => (i.data.term as { id?: string })?.id === term.id);

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  // A term of this year without a fee structure of its own (the demo applied only the current one).
  const structured = new Set(live('term_fee_structures').map((s) => s.data.termId));
  const id = rig.server.demo!.termIds.find((t) => !structured.has(t))!;
  term = { id, name: String(storage().getRecord('terms', id)!.data.name) };
  ({ page } = await rig.openApp({ as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
});
afterAll(() => rig?.stop());

describe('the fees grid', () => {
  const student = () => {
    const data = storage().getRecord('students', rig.server.demo!.studentIds[1])!.data;
    return `${String(data.firstName)} ${String(data.lastName)}`;
  };
  const openBill = async () => {
    await page.getByRole('tab', { name: /^Students \(/ }).click();
    await page.getByPlaceholder('Search by name or student ID').fill(student());
    await page
      .getByRole('row', { name: new RegExp(student()) })
      .first()
      .click();
    return page.getByRole('dialog', { name: student() });
  };

  it('sets a term’s fees for all classes and one class, and applies them to every student', async () => {
    await navigate(page, '/admin/finance?tab=fees');
    await page.getByRole('combobox', { name: 'Term' }).selectOption(term.id);
    await page
      .getByText(`What every student owes for ${term.name}`, { exact: false })
      .waitFor({ timeout: PAGE_WAIT_MS });
    // The copy of the previous term's structure: keep Tuition and Books for everyone, and no class of its own.
    await page.getByRole('button', { name: 'Remove PTA Levy' }).click();
    const ownFees = page.getByRole('button', { name: /'s own fees$/ });
    while ((await ownFees.count()) > 0) await ownFees.first().click();
    await page.getByRole('spinbutton', { name: 'Tuition, all classes' }).fill('50000');
    await page.getByRole('spinbutton', { name: 'Books, all classes' }).fill('9000');
    const classes = page.getByRole('combobox', { name: 'Give a class its own fees…' });
    const firstClass = (await classes.locator('option').nth(1).textContent())!;
    await classes.selectOption({ index: 1 });
    await page.getByRole('spinbutton', { name: `Tuition, ${firstClass}` }).fill('40000');
    await page.getByRole('button', { name: 'Save and apply to students' }).click();

    await expect.poll(() => termBills().length, { timeout: PAGE_WAIT_MS }).toBeGreaterThan(0);
    await toast(`Fees applied: ${termBills().length} billed.`);
    expect(new Set(termBills().map((b) => b.data.totalAmount))).toEqual(new Set([49000, 59000]));
  });

  it('lists the bills, keeps fees set by hand through the next apply, and puts them back', async () => {
    let dialog = await openBill();
    await dialog.getByRole('spinbutton', { name: 'Amount 1' }).fill('25000');
    await dialog.getByPlaceholder('e.g. Staff child discount').fill('Staff child');
    await dialog.getByRole('button', { name: 'Save fees' }).click();
    await toast('Fees saved for this student.');
    await page.getByRole('row', { name: new RegExp(`${student()}.*Adjusted`) }).waitFor();

    await page.getByRole('tab', { name: 'Fee structure' }).click();
    await page.getByRole('button', { name: 'Save and apply to students' }).click();
    await toast('Fees applied: 1 left as adjusted.');

    dialog = await openBill();
    await dialog.getByRole('button', { name: 'Reset to the term default' }).click();
    await toast("Back on the term's default fees.");
    const bill = termBills().find((b) => (b.data.student as { id: string }).id === rig.server.demo!.studentIds[1])!;
    expect(bill.data).toMatchObject({ adjusted: false });
  });

  it('asks for a connection offline', async () => {
    await setBrowserOnline(page, false);
    try {
      await page.getByText('Fees need an internet connection.').waitFor({ timeout: PAGE_WAIT_MS });
    } finally {
      await setBrowserOnline(page, true);
    }
  });
});

describe('fee types in Settings', () => {
  it('adds Practical, renames Books on the payments too, and hides Practical', async () => {
    const token = await rig.tokenOf('admin');
    const { createPayment } = await rig.graphql(
      'mutation($input: CreatePaymentInput!) { createPayment(input: $input) { id } }',
      { input: { student: rig.server.demo!.studentIds[2], amount: 7000, paymentType: 'Books' } },
      token,
    );
    await navigate(page, '/admin/settings');
    const panel = page
      .locator('section, div')
      .filter({ has: page.getByRole('heading', { name: 'Fee Types' }) })
      .last();
    await panel.getByPlaceholder('e.g. Practical').fill('Practical');
    await panel.getByRole('button', { name: 'Add', exact: true }).click();
    const practical = panel.getByRole('switch', { name: 'Practical' });
    await practical.waitFor({ timeout: PAGE_WAIT_MS });

    await panel.getByRole('button', { name: 'Rename Books' }).click();
    const prompt = page.getByText('Rename "Books" to:').locator('xpath=ancestor::*[.//input][1]');
    await prompt.locator('input').fill('Textbooks');
    await prompt.getByRole('button', { name: 'Ok' }).click();
    await toast('Renamed to "Textbooks" — existing payments/invoices under the old name were updated too.');
    expect(storage().getRecord('payments', createPayment.id)!.data.paymentType).toBe('Textbooks');

    await practical.click();
    await expect.poll(() => practical.getAttribute('aria-checked')).toBe('false');
    const types = storage().getRecord('schools', schoolId)!.data.feeTypes as Array<{
      name: string;
      isVisible: boolean;
    }>;
    expect(types.find((t) => t.name === 'Practical')).toMatchObject({ isVisible: false });
  });
});
