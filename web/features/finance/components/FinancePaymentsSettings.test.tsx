// @vitest-environment jsdom
// The Finance & Payments settings against a page-side stand-in server: the account shown, the
// account check, the fee bearer and the part-payment rule with its refusals.
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { setSchool } from '@/core/app/store/schoolSlice';
import { createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import { FinancePaymentsSettings } from './FinancePaymentsSettings';

const BANKS = [
  { name: 'Access Bank', code: '044' },
  { name: 'Zenith Bank', code: '057' },
];
const GTB = { bankCode: '058', bankName: 'Guaranty Trust Bank', accountNumber: '0123456789', accountName: 'ADA OBI' };
const settings = (overrides: Record<string, unknown> = {}) => ({
  feePaymentSettings: {
    minPartPaymentMode: 'NONE',
    minPartPaymentValue: 0,
    payoutAccountUsable: true,
    payoutAccount: null,
    ...overrides,
  },
});

function open(handlers: Record<string, OperationHandler> = {}, school: Record<string, unknown> = {}) {
  const server = createFakeServer({
    FeePaymentSettings: () => settings(),
    PaystackBanks: () => ({ paystackBanks: BANKS }),
    ...handlers,
  });
  const tree = renderTree(server, '/admin/settings', (store) =>
    store.dispatch(setSchool({ id: 'sch', name: 'Demo', ...school })),
  );
  render(tree.wrap(<FinancePaymentsSettings />));
  return { server, store: tree.store };
}

const numberBox = () => screen.getByRole('textbox', { name: 'Account number' }) as HTMLInputElement;
const bankBox = () => screen.getByRole('combobox', { name: 'Bank' }) as HTMLSelectElement;
const checkButton = () => screen.queryByRole('button', { name: 'Check account' }) as HTMLButtonElement | null;
const chooseBank = async (code = '044') => {
  await waitFor(() => expect(bankBox().disabled).toBe(false));
  fireEvent.change(bankBox(), { target: { value: code } });
};
const type = (text: string) => fireEvent.change(numberBox(), { target: { value: text } });

describe('the payout account shown', () => {
  it("shows the school record's account while the settings load, then the settings' one", async () => {
    let answer: (value: unknown) => void = () => {};
    const loaded = new Promise((resolve) => (answer = resolve));
    open(
      { FeePaymentSettings: () => loaded },
      { paystackSubaccount: { ...GTB, code: 'ACCT_1', status: 'PENDING', accountName: 'FROM RECORD' } },
    );
    expect(screen.getByText('FROM RECORD (0123456789)')).toBeTruthy();
    expect(screen.getByText('PENDING')).toBeTruthy();
    answer(settings({ payoutAccount: { ...GTB, feeBearer: 'SCHOOL' } }));
    expect(await screen.findByText('ADA OBI (0123456789)')).toBeTruthy();
    expect(screen.getByText('Receiving payments')).toBeTruthy();
    expect((screen.getByRole('radio', { name: /Deduct it from what we receive/ }) as HTMLInputElement).checked).toBe(
      true,
    );
  });

  it.each([
    [true, null],
    [false, 'Needs setting up again'],
  ])('an account that is usable: %s', async (usable, status) => {
    open({ FeePaymentSettings: () => settings({ payoutAccount: GTB, payoutAccountUsable: usable }) });
    await screen.findByText('ADA OBI (0123456789)');
    const warning = screen.queryByText(/Online payments are switched off for this school/);
    expect(Boolean(warning)).toBe(!usable);
    expect(screen.getByText(status ?? 'Receiving payments')).toBeTruthy();
  });

  it('says there is none when the settings have none, whatever the record said', async () => {
    open({}, { paystackSubaccount: { ...GTB, code: 'ACCT_old', status: 'ACTIVE' } });
    expect(
      await screen.findByText("No payout account yet. Parents can't pay fees online until one is set up."),
    ).toBeTruthy();
    expect(screen.queryByText('Processing fee')).toBeNull();
  });
});

describe('checking and setting up an account', () => {
  it.each([
    ['0123-456 789', '0123456789', true],
    ['01234567890123', '0123456789', true],
    ['012345678', '012345678', false],
    ['abc12345678', '12345678', false],
  ])('typing "%s" keeps "%s"; Check account enabled: %s', async (typed, kept, enabled) => {
    open();
    await chooseBank();
    type(typed);
    expect(numberBox().value).toBe(kept);
    expect(checkButton()!.disabled).toBe(!enabled);
  });

  it('needs a bank as well as ten digits', async () => {
    open();
    await waitFor(() => expect(bankBox().disabled).toBe(false));
    type('0123456789');
    expect(checkButton()!.disabled).toBe(true);
  });

  it('shows the found name, hides it when the bank changes, and sets the account up', async () => {
    const { server, store } = open({
      ResolvePaystackAccount: (v) => ({
        resolvePaystackAccount: { accountNumber: v.accountNumber, accountName: 'ADA OBI' },
      }),
      CreatePaystackSubaccount: () => ({
        createPaystackSubaccount: {
          id: 'sch',
          paystackSubaccount: {
            ...GTB,
            code: 'ACCT_9',
            bankName: 'Access Bank',
            feeBearer: 'PARENT',
            status: 'ACTIVE',
          },
        },
      }),
      SetFeeBearer: () => ({ setFeeBearer: { id: 'sch', paystackSubaccount: { feeBearer: 'SCHOOL' } } }),
    });
    await chooseBank();
    type('0123456789');
    fireEvent.click(checkButton()!);
    expect(await screen.findByText('ADA OBI')).toBeTruthy();
    expect(checkButton()).toBeNull();
    await chooseBank('057');
    expect(screen.queryByText('ADA OBI')).toBeNull();
    expect(checkButton()).toBeTruthy();

    await chooseBank('044');
    fireEvent.click(checkButton()!);
    fireEvent.click(await screen.findByRole('button', { name: 'Set up payout account' }));
    await waitFor(() => expect(store.getState().notification.message).toBe('Payout account set up.'));
    expect(server.calls.find((c) => c.name === 'CreatePaystackSubaccount')?.variables).toEqual({
      input: { bankCode: '044', bankName: 'Access Bank', accountNumber: '0123456789' },
    });
    expect(screen.getByText('Receiving payments')).toBeTruthy();
    expect(numberBox().value).toBe('');

    fireEvent.click(screen.getByRole('radio', { name: /Deduct it from what we receive/ }));
    await waitFor(() => expect(store.getState().notification.message).toBe('Updated.'));
    expect((screen.getByRole('radio', { name: /Deduct it/ }) as HTMLInputElement).checked).toBe(true);
  });

  it("keeps the form as typed and shows the server's refusal under it", async () => {
    open({
      ResolvePaystackAccount: () => {
        throw new Error('Could not resolve account name. Check the number.');
      },
    });
    await chooseBank();
    type('9123456789');
    fireEvent.click(checkButton()!);
    expect((await screen.findByRole('alert')).textContent).toContain('Could not resolve account name');
    expect(numberBox().value).toBe('9123456789');
  });

  it("says the banks couldn't load and keeps the select disabled", async () => {
    open({
      PaystackBanks: () => {
        throw new Error('offline');
      },
    });
    expect(await screen.findByText(/The list of banks couldn't be loaded/)).toBeTruthy();
    expect(bankBox().disabled).toBe(true);
    expect(within(bankBox()).getByRole('option').textContent).toBe("Couldn't load banks");
  });
});

describe('the part-payment rule', () => {
  it.each([
    ['At least a share of what they owe', '100', null, 100],
    ['At least a share of what they owe', '101', "A percentage can't be more than 100.", null],
    ['At least a share of what they owe', '', 'Enter a percentage above 0.', null],
    ['At least a fixed amount', '0', 'Enter an amount above 0.', null],
    ['At least a fixed amount', '-200', 'Enter an amount above 0.', null],
    // Refused here as the server refuses it, before anything is sent.
    ['At least a fixed amount', '1e13', 'An amount may be at most 1,000,000,000,000.', null],
    ['Any amount', null, null, 0],
  ])('%s with %s', async (label, typed, refusal, sent) => {
    const { server, store } = open({
      FeePaymentSettings: () => settings({ minPartPaymentMode: 'AMOUNT', minPartPaymentValue: 5000 }),
      UpdateFeePaymentSettings: (v) => settings(v.input as Record<string, unknown>),
    });
    const save = screen.getByRole('button', { name: 'Save part-payment rule' }) as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    await waitFor(() => expect(save.disabled).toBe(false));
    // The stored mode names the field in a render of its own after the settings arrive.
    await waitFor(() =>
      expect((screen.getByRole('spinbutton', { name: 'Minimum amount (₦)' }) as HTMLInputElement).value).toBe('5000'),
    );
    fireEvent.click(screen.getByRole('radio', { name: new RegExp(label) }));
    if (typed !== null) fireEvent.change(screen.getByRole('spinbutton'), { target: { value: typed } });
    fireEvent.click(save);
    await waitFor(() => expect(store.getState().notification.message).toBe(refusal ?? 'Saved.'));
    const update = server.calls.find((c) => c.name === 'UpdateFeePaymentSettings');
    expect(update?.variables.input).toEqual(
      sent === null ? undefined : expect.objectContaining({ minPartPaymentValue: sent }),
    );
  });
});
