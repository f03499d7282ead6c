// Online fee payment settings and scholarships in Chromium through the loopback host, against the
// stand-in's demo school (which has no payout account yet): in Settings → Finance & Payments a bank
// is chosen, the account number typed with dashes is checked, the account is set up, the fee
// bearer changed and a 50 % minimum saved after two refused ones; on the scholarships screen one
// is awarded, listed once the store is pulled, edited and revoked with a reason; offline the
// award button is disabled with its reason.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { advanceUntil, navigate, setBrowserOnline, startSchoolRig, type SchoolRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let page: Page;
let schoolId: string;
let token: string;

const storage = () => rig.server.services.storage;
const school = () => storage().getRecord('schools', schoolId)!.data as Record<string, any>;
const toast = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const scholarshipsNamed = (name: string) =>
  storage()
    .listLive({ collection: 'scholarships', schoolId, where: [], offset: 0, limit: 10_000 })
    .items.filter((r) => r.data.name === name)
    .map((r) => ({ ...r.data, id: r.id }) as Record<string, any>);

beforeAll(async () => {
  rig = await startSchoolRig();
  schoolId = rig.server.demo!.schoolId;
  token = await rig.tokenOf('admin');
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  await rig.signInToRoot(page, 'admin');
});

afterAll(() => rig?.stop());

describe('Finance & Payments settings', () => {
  it('sets up the payout account from a checked number, changes the fee bearer and saves a 50 % minimum', async () => {
    // Another computer left a fixed minimum, so saving the share is a real change.
    await rig.graphql(
      'mutation($input: FeePaymentSettingsInput!) { updateFeePaymentSettings(input: $input) { minPartPaymentMode } }',
      { input: { minPartPaymentMode: 'AMOUNT', minPartPaymentValue: 2000 } },
      token,
    );
    const { resolvePaystackAccount: holder } = await rig.graphql<{ resolvePaystackAccount: { accountName: string } }>(
      'query { resolvePaystackAccount(bankCode: "058", accountNumber: "0123456789") { accountName } }',
      {},
      token,
    );
    await navigate(page, '/admin/settings');
    const panel = page
      .locator('section, div')
      .filter({ has: page.getByRole('heading', { name: 'Finance & Payments' }) })
      .last();
    await panel
      .getByText("No payout account yet. Parents can't pay fees online until one is set up.")
      .waitFor({ timeout: PAGE_WAIT_MS });
    const bank = panel.getByRole('combobox', { name: 'Bank' });
    await bank
      .locator('option', { hasText: 'Guaranty Trust Bank' })
      .waitFor({ state: 'attached', timeout: PAGE_WAIT_MS });
    await bank.selectOption('058');
    const number = panel.getByRole('textbox', { name: 'Account number' });
    await number.pressSequentially('0123-456-789');
    expect(await number.inputValue()).toBe('0123456789');

    await panel.getByRole('button', { name: 'Check account' }).click();
    await panel.getByText(holder.accountName, { exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
    await panel.getByRole('button', { name: 'Set up payout account' }).click();
    await toast('Payout account set up.');
    await panel.getByText('Receiving payments', { exact: true }).waitFor();
    await panel.getByText(`${holder.accountName} (0123456789)`, { exact: true }).waitFor();
    expect(school().paystackSubaccount).toMatchObject({
      bankCode: '058',
      accountNumber: '0123456789',
      accountName: holder.accountName,
      status: 'ACTIVE',
      feeBearer: 'PARENT',
    });

    await panel.getByRole('radio', { name: /Deduct it from what we receive/ }).click();
    await toast('Updated.');
    expect(school().paystackSubaccount.feeBearer).toBe('SCHOOL');

    const amount = panel.getByRole('spinbutton', { name: 'Minimum amount (₦)' });
    expect(await amount.inputValue()).toBe('2000');
    const save = panel.getByRole('button', { name: 'Save part-payment rule' });
    await amount.fill('0');
    await save.click();
    await toast('Enter an amount above 0.');
    await panel.getByRole('radio', { name: /At least a share of what they owe/ }).click();
    const share = panel.getByRole('spinbutton', { name: 'Minimum (% of what is owed)' });
    await share.fill('101');
    await save.click();
    await toast("A percentage can't be more than 100.");
    expect(school()).toMatchObject({ minPartPaymentMode: 'AMOUNT', minPartPaymentValue: 2000 });
    await share.fill('50');
    await save.click();
    await toast('Saved.');
    expect(school()).toMatchObject({ minPartPaymentMode: 'PERCENT', minPartPaymentValue: 50 });
  });
});

describe('scholarships', () => {
  const NAME = 'Journey Music Prize';
  const card = () => page.getByRole('listitem').filter({ hasText: NAME });

  it('awards one, lists it after the pull, edits it and revokes it with a reason', async () => {
    const student = storage().getRecord('students', rig.server.demo!.studentIds[40])!.data as Record<string, any>;
    const studentName = `${student.firstName} ${student.lastName}`;
    await navigate(page, '/admin/scholarships');
    await page.getByRole('listitem').filter({ hasText: 'Alumni Bursary' }).waitFor({ timeout: PAGE_WAIT_MS });
    // Every demo scholarship reached this computer's store, the expired one marked.
    const cards = page.getByRole('list', { name: 'Scholarships' }).getByRole('listitem');
    await expect.poll(() => cards.count(), { timeout: PAGE_WAIT_MS }).toBe(6);
    expect(await cards.filter({ hasText: 'EXPIRED' }).count()).toBe(1);

    await page.getByRole('button', { name: 'Award Scholarship' }).click();
    const award = page.getByRole('dialog', { name: 'Award Scholarship' });
    await award.getByRole('button', { name: 'Award', exact: true }).click();
    await award.getByText('Select a student.', { exact: true }).waitFor();
    await award.getByRole('textbox', { name: 'Student' }).fill(student.firstName);
    await award.getByRole('option').filter({ hasText: studentName }).first().click();
    await award.getByRole('textbox', { name: 'Scholarship Name' }).fill(NAME);
    await award.getByRole('button', { name: 'Partial', exact: true }).click();
    await award.getByRole('spinbutton', { name: 'Amount' }).fill('15000');
    await award.getByRole('textbox', { name: 'Sponsor (optional)' }).fill('Parents’ Forum');
    await award.getByRole('button', { name: 'Award', exact: true }).click();
    await toast('Scholarship awarded');
    expect(scholarshipsNamed(NAME)).toMatchObject([
      { type: 'PARTIAL', amount: 15000, status: 'ACTIVE', awardedBy: { id: schoolId, model: 'School' } },
    ]);
    await advanceUntil(page, () => card().isVisible(), 'the pull of the new scholarship');
    expect(await card().textContent()).toContain('15,000.00');

    await card().click();
    await page.getByRole('dialog', { name: studentName }).getByRole('button', { name: 'Edit' }).click();
    const edit = page.getByRole('dialog', { name: 'Edit Scholarship' });
    await edit.getByRole('spinbutton', { name: 'Amount' }).fill('20000');
    await edit.getByRole('button', { name: 'Save', exact: true }).click();
    await toast('Scholarship updated');
    await advanceUntil(page, async () => (await card().textContent())?.includes('20,000.00') ?? false, 'the edit');

    await card().click();
    const detail = page.getByRole('dialog', { name: studentName });
    await detail.getByRole('button', { name: 'Revoke' }).click();
    await detail.getByRole('textbox', { name: 'Reason (optional)' }).fill('Moved to another school');
    await detail.getByRole('button', { name: 'Confirm Revoke' }).click();
    await toast('Scholarship revoked');
    expect(scholarshipsNamed(NAME)).toMatchObject([
      { status: 'REVOKED', revokedReason: 'Moved to another school', amount: 20000 },
    ]);
    await advanceUntil(page, async () => (await card().textContent())?.includes('REVOKED') ?? false, 'the revocation');
    await card().click();
    await page.getByRole('dialog', { name: studentName }).getByText('Moved to another school').waitFor();
    expect(await page.getByRole('dialog', { name: studentName }).getByRole('button', { name: 'Edit' }).count()).toBe(0);
    await page.getByRole('dialog', { name: studentName }).getByRole('button', { name: 'Close' }).click();
  });

  it('disables awarding offline with the reason, keeping the list', async () => {
    await setBrowserOnline(page, false);
    try {
      const button = page.getByRole('button', { name: 'Award Scholarship' });
      await expect.poll(() => button.isDisabled(), { timeout: PAGE_WAIT_MS }).toBe(true);
      expect(await button.getAttribute('title')).toBe('Scholarship actions require an internet connection');
      await card().waitFor();
    } finally {
      await setBrowserOnline(page, true);
    }
  });
});
