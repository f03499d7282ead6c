import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';

const Q = {
  banks: `query PaystackBanks { paystackBanks { name code } }`,
  resolve: `query ResolvePaystackAccount($bankCode: String!, $accountNumber: String!) {
    resolvePaystackAccount(bankCode: $bankCode, accountNumber: $accountNumber) { accountNumber accountName } }`,
  create: `mutation CreatePaystackSubaccount($input: CreatePaystackSubaccountInput!) {
    createPaystackSubaccount(input: $input) { id paystackSubaccount { code bankCode bankName accountNumber accountName feeBearer status } } }`,
  bearer: `mutation SetFeeBearer($input: SetFeeBearerInput!) { setFeeBearer(input: $input) { id paystackSubaccount { feeBearer } } }`,
  settings: `query FeePaymentSettings { feePaymentSettings { minPartPaymentMode minPartPaymentValue payoutAccountUsable
    payoutAccount { bankCode bankName accountNumber accountName feeBearer } } }`,
  update: `mutation UpdateFeePaymentSettings($input: FeePaymentSettingsInput!) {
    updateFeePaymentSettings(input: $input) { minPartPaymentMode minPartPaymentValue } }`,
};

let h: Harness;
let admin: { token: string };
let teacher: { token: string };
let schoolId: string;
const gql = (query: string, variables: Record<string, unknown> = {}, token = admin.token) =>
  h.gql(query, variables, token);
const storage = () => h.server.services.storage;
const school = () => storage().getRecord('schools', schoolId)!;

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  schoolId = h.server.demo!.schoolId;
});
afterAll(() => h.close());

describe('the payout account', () => {
  it('lists a few banks and resolves a number to the same holder every time', async () => {
    const banks = (await gql(Q.banks)).data.paystackBanks;
    expect(banks.length).toBeGreaterThanOrEqual(3);
    expect(banks[0]).toEqual({ name: expect.any(String), code: expect.stringMatching(/^\d{3}$/) });
    const vars = { bankCode: banks[0].code, accountNumber: '0123456789' };
    const [first, again] = [await gql(Q.resolve, vars), await gql(Q.resolve, vars)];
    expect(first.data.resolvePaystackAccount.accountName).toMatch(/^[A-Z]+ [A-Z]+$/);
    expect(again.data).toEqual(first.data);
  });

  it.each([
    ['a number the provider does not know', '058', '9123456789', 'Could not resolve account name'],
    ['nine digits', '058', '012345678', 'An account number has 10 digits.'],
    ['letters', '058', '01234abcde', 'An account number has 10 digits.'],
    ['an unlisted bank', '999', '0123456789', 'That bank is not one payouts can be made to.'],
  ])('refuses to resolve %s with a message', async (_case, bankCode, accountNumber, message) => {
    const answer = await gql(Q.resolve, { bankCode, accountNumber });
    expect(answer.data.resolvePaystackAccount).toBeNull();
    expect(answer.errors?.[0].message).toContain(message);
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
  });

  it("sets up an account under the provider's holder name, keeps the bearer and replaces it with a second", async () => {
    const first = await gql(Q.create, {
      input: { bankCode: '058', bankName: 'Typed by hand', accountNumber: '0123456789', accountName: 'NOT ASKED' },
    });
    // An account name in the request is not part of the input: the server's own resolution names it.
    expect(codeOf(first)).toBe('BAD_USER_INPUT');
    const made = (await gql(Q.create, { input: { bankCode: '058', bankName: 'Typed', accountNumber: '0123456789' } }))
      .data.createPaystackSubaccount;
    const holder = (await gql(Q.resolve, { bankCode: '058', accountNumber: '0123456789' })).data.resolvePaystackAccount;
    expect(made).toMatchObject({
      id: schoolId,
      paystackSubaccount: {
        code: expect.stringMatching(/^ACCT_/),
        bankName: 'Guaranty Trust Bank',
        accountName: holder.accountName,
        feeBearer: 'PARENT',
        status: 'ACTIVE',
      },
    });
    expect((await gql(Q.bearer, { input: { feeBearer: 'SCHOOL' } })).data.setFeeBearer.paystackSubaccount).toEqual({
      feeBearer: 'SCHOOL',
    });

    const second = (await gql(Q.create, { input: { bankCode: '057', accountNumber: '1234509876' } })).data
      .createPaystackSubaccount.paystackSubaccount;
    expect(second).toMatchObject({ bankCode: '057', accountNumber: '1234509876', feeBearer: 'SCHOOL' });
    expect(second.code).not.toBe(made.paystackSubaccount.code);
    const settings = (await gql(Q.settings)).data.feePaymentSettings;
    expect(settings).toMatchObject({
      payoutAccountUsable: true,
      payoutAccount: { bankCode: '057', bankName: 'Zenith Bank', accountNumber: '1234509876', feeBearer: 'SCHOOL' },
    });
    expect(codeOf(await gql(Q.bearer, { input: { feeBearer: 'NOBODY' } }))).toBe('BAD_USER_INPUT');
  });

  it('says an account set up in test mode must be entered again, until it is', async () => {
    await gql(Q.create, { input: { bankCode: '044', accountNumber: '2222222222' } });
    storage().saveDocument('schools', schoolId, schoolId, { ...school().data, paystackSubaccountTestMode: true });
    expect((await gql(Q.settings)).data.feePaymentSettings.payoutAccountUsable).toBe(false);
    await gql(Q.create, { input: { bankCode: '044', accountNumber: '2222222222' } });
    expect((await gql(Q.settings)).data.feePaymentSettings.payoutAccountUsable).toBe(true);
  });
});

describe('the part-payment rule', () => {
  it.each([
    ['PERCENT', 100, null, 100],
    ['PERCENT', 101, "A percentage can't be more than 100.", null],
    ['PERCENT', 0, 'Enter a percentage above 0.', null],
    ['AMOUNT', 0, 'Enter an amount above 0.', null],
    ['AMOUNT', -500, 'Enter an amount above 0.', null],
    ['AMOUNT', 10000.004, null, 10000],
    ['NONE', 75, null, 0],
    ['SOMETIMES', 5, 'Choose a part-payment rule.', null],
  ])('%s with %s', async (mode, value, refusal, stored) => {
    const answer = await gql(Q.update, { input: { minPartPaymentMode: mode, minPartPaymentValue: value } });
    if (refusal) {
      expect(answer.errors?.[0].message).toBe(refusal);
      return;
    }
    expect(answer.data.updateFeePaymentSettings).toEqual({ minPartPaymentMode: mode, minPartPaymentValue: stored });
    expect((await gql(Q.settings)).data.feePaymentSettings.minPartPaymentValue).toBe(stored);
  });
});

describe('who may change it', () => {
  it.each([
    ['list the banks', Q.banks, {}],
    ['resolve an account', Q.resolve, { bankCode: '058', accountNumber: '0123456789' }],
    ['set up an account', Q.create, { input: { bankCode: '058', accountNumber: '0123456789' } }],
    ['choose the fee bearer', Q.bearer, { input: { feeBearer: 'SCHOOL' } }],
    ['read the settings', Q.settings, {}],
    ['change the minimum', Q.update, { input: { minPartPaymentMode: 'NONE' } }],
  ])('refuses a teacher who tries to %s', async (_case, query, variables) => {
    expect(codeOf(await gql(query, variables, teacher.token))).toBe('FORBIDDEN');
  });

  it.each([
    ['paystackSubaccount', { code: 'ACCT_mine', accountNumber: '5555555555', accountName: 'SOMEONE ELSE' }],
    ['minPartPaymentMode', 'AMOUNT'],
    ['minPartPaymentValue', 1],
  ])('refuses a push of the school record setting %s', async (field, value) => {
    const before = school().data[field];
    const pushed = await gql(pushDoc('syncSchool'), {
      input: {
        storeName: 'school',
        changes: [{ changeId: `c-${Math.random()}`, id: schoolId, operation: 'update', data: { [field]: value } }],
      },
    });
    expect(pushed.data.syncSchool.conflicts[0]).toMatchObject({ kind: 'REJECTED' });
    expect(school().data[field]).toEqual(before);
  });
});
