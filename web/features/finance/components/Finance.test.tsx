// @vitest-environment jsdom
// The Finance screen's tabs, windows and their refusals, with the local lists and the student
// search standing in for this computer's store.
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { setSchool } from '@/core/app/store/schoolSlice';
import { answerWithErrors, createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import type { LoadFromDBOptions } from '@/core/data/useLoadFromDB';

const local = vi.hoisted(() => ({
  online: true,
  rows: {} as Record<string, Array<Record<string, unknown>>>,
  searches: [] as Array<{ search?: string; pageSize?: number; enabled?: boolean }>,
}));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => local.online }));
vi.mock('@/core/data/useLoadFromDB', () => ({
  useLoadFromDB: (options: LoadFromDBOptions) => {
    if (options.store === 'students') local.searches.push(options);
    const enabled = options.enabled !== false;
    const items = enabled ? (local.rows[options.store] ?? []) : [];
    return { items, total: items.length, hasMore: false, loading: false, error: null, reload: async () => {} };
  },
}));

import { Finance } from './Finance';
import { paymentProblem } from '../utils/financeScreen';

afterEach(() => {
  cleanup();
  local.online = true;
  local.rows = {};
  local.searches = [];
});

const STUDENTS = Array.from({ length: 12 }, (_, i) => ({
  id: `s${i}`,
  firstName: 'Ada',
  lastName: `Obi${i}`,
  studentId: i === 0 ? '' : `ST-${i}`,
}));
const FEE_TYPES = [
  { name: 'Books', isVisible: true, order: 1 },
  { name: 'Tuition', isVisible: true, order: 0 },
];

function open(path: string, handlers: Record<string, OperationHandler> = {}, feeTypes = FEE_TYPES) {
  const server = createFakeServer({
    FeeTerms: () => ({ schoolCalendar: { schoolId: 'sch', terms: [] } }),
    GetFeeTypes: () => ({ feeTypes }),
    FeeClasses: () => ({ classes: { items: [] } }),
    ...handlers,
  });
  const tree = renderTree(server, path, (store) => store.dispatch(setSchool({ id: 'sch', name: 'Demo' })));
  render(tree.wrap(<Finance />));
  return server;
}

const dialog = (name: string) => screen.findByRole('dialog', { name });
const pickStudent = async (box: HTMLElement, index = 1) => {
  fireEvent.change(within(box).getByRole('textbox', { name: 'Student' }), { target: { value: 'Ada' } });
  fireEvent.click(within(box).getAllByRole('option')[index]);
};

describe('the Finance screen', () => {
  it.each([
    ['/admin/finance?tab=expenses', 'Expenses', 'No expenses yet'],
    ['/admin/finance?tab=invoices', 'Invoices', 'No invoices yet'],
    ['/admin/finance?tab=ledger', 'Fees', 'Set up a session and term first (Settings → Sessions).'],
    ['/admin/finance', 'Fees', 'Set up a session and term first (Settings → Sessions).'],
  ])('%s opens the %s tab', async (path, tab, shown) => {
    open(path);
    expect(screen.getByRole('tab', { name: tab }).getAttribute('aria-selected')).toBe('true');
    expect(await screen.findByText(shown)).toBeTruthy();
  });

  it.each([
    ['invoices', 'New Invoice', 'Create Invoice', false, 'Select a student.'],
    ['invoices', 'New Invoice', 'Create Invoice', true, 'Add at least one line item with a description and amount.'],
    ['payments', 'Record Payment', 'Record Payment', false, 'Select a student and enter a valid amount.'],
    ['expenses', 'New Expense', 'Record Expense', false, 'Enter a valid amount.'],
  ])('the %s window (%s, saved with %s, student picked: %s) says "%s"', async (tab, title, save, picked, message) => {
    local.rows.students = STUDENTS;
    const server = open(`/admin/finance?tab=${tab}`);
    fireEvent.click(screen.getByRole('button', { name: title }));
    const box = await dialog(title);
    if (picked) await pickStudent(box);
    // A line with a description but no amount is dropped.
    if (tab === 'invoices')
      fireEvent.change(within(box).getByLabelText('Description 1'), { target: { value: 'Trip' } });
    await waitFor(() =>
      expect((within(box).getByRole('button', { name: save }) as HTMLButtonElement).disabled).toBe(false),
    );
    fireEvent.click(within(box).getByRole('button', { name: save }));
    expect(await within(box).findByText(message)).toBeTruthy();
    expect(server.calls.filter((c) => c.name.startsWith('Create'))).toEqual([]);
  });

  it('keeps the window open with a failure when the server answers the expense beside errors without words', async () => {
    const server = open('/admin/finance?tab=expenses', {
      CreateExpense: () => answerWithErrors({ createExpense: { id: 'e1', amount: 2500 } }, [{ message: '' }]),
    });
    fireEvent.click(screen.getByRole('button', { name: 'New Expense' }));
    const box = await dialog('New Expense');
    fireEvent.change(within(box).getByRole('spinbutton', { name: 'Amount' }), { target: { value: '2500' } });
    fireEvent.click(within(box).getByRole('button', { name: 'Record Expense' }));
    expect(await within(box).findByText('Could not record the expense.')).toBeTruthy();
    expect(server.calls.filter((c) => c.name === 'CreateExpense')).toHaveLength(1);
  });

  it.each([
    ['0', 'Select a student and enter a valid amount.'],
    ['abc', 'Select a student and enter a valid amount.'],
    ['-5', 'Select a student and enter a valid amount.'],
    // Refused here as the server refuses it, before a queued payment could be refused later.
    ['1e15', 'An amount may be at most 1,000,000,000,000.'],
    ['2500', null],
  ])('a payment of %s with a student and a type: %s', (amount, message) => {
    expect(paymentProblem({ id: 's1' }, amount, 'Tuition')).toBe(message);
  });

  it('asks for a fee type when the payment has none', () => {
    expect(paymentProblem({ id: 's1' }, '100', '')).toBe('Select a fee type.');
  });

  it('offers the fee types in order and, without any, shows the notice and keeps "Record Payment" disabled', async () => {
    open('/admin/finance?tab=payments');
    fireEvent.click(screen.getByRole('button', { name: 'Record Payment' }));
    let box = await dialog('Record Payment');
    const types = within(box).getByRole('group', { name: 'Type' });
    await waitFor(() =>
      expect(
        within(types)
          .getAllByRole('button')
          .map((b) => b.textContent),
      ).toEqual(['Tuition', 'Books']),
    );
    cleanup();

    open('/admin/finance?tab=payments', {}, []);
    fireEvent.click(screen.getByRole('button', { name: 'Record Payment' }));
    box = await dialog('Record Payment');
    expect(
      await within(box).findByText(
        'No fee types configured yet — add one under Settings → Fees before recording a payment.',
      ),
    ).toBeTruthy();
    expect((within(box).getByRole('button', { name: 'Record Payment' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it('searches students from 2 characters, 10 results, and shows a choice without brackets when it has no ID', async () => {
    local.rows.students = STUDENTS;
    open('/admin/finance?tab=payments');
    fireEvent.click(screen.getByRole('button', { name: 'Record Payment' }));
    const box = await dialog('Record Payment');
    const field = within(box).getByRole('textbox', { name: 'Student' });
    fireEvent.change(field, { target: { value: ' A ' } });
    expect(within(box).queryByRole('listbox')).toBeNull();
    fireEvent.change(field, { target: { value: 'Ad' } });
    expect(within(box).getAllByRole('option')).toHaveLength(10);
    expect(local.searches.at(-1)).toMatchObject({ search: 'Ad', pageSize: 10, enabled: true });
    fireEvent.click(within(box).getAllByRole('option')[0]);
    expect((field as HTMLInputElement).value).toBe(String('Ada Obi0'));
    fireEvent.change(field, { target: { value: 'Ada Obi0x' } });
    fireEvent.click(within(box).getAllByRole('option')[3]);
    expect((field as HTMLInputElement).value).toBe('Ada Obi3 (ST-3)');
  });

  // A payment recorded from the header goes against no bill: the window says so before it is sent.
  it.each([
    [
      'owes on a bill',
      [{ id: 'i1', student: { id: 's1' }, balance: 1500 }],
      'Ada Obi1 owes ₦1,500 on bills, but this payment is against none of them',
    ],
    [
      'owes nothing',
      [
        { id: 'i1', student: { id: 's1' }, balance: 0 },
        { id: 'i2', student: { id: 's2' }, balance: 900 },
      ],
      'Ada Obi1 owes nothing on any bill, so this payment is against no bill',
    ],
  ])('warns of a payment against no bill for a student who %s', async (_, invoices, lead) => {
    local.rows.students = STUDENTS;
    local.rows.invoices_with_details = invoices;
    open('/admin/finance?tab=payments');
    fireEvent.click(screen.getByRole('button', { name: 'Record Payment' }));
    const box = await dialog('Record Payment');
    expect(within(box).queryByRole('note')).toBeNull();
    await pickStudent(box);
    expect(within(box).getByRole('note').textContent).toBe(
      `${lead}: it lowers no balance and counts in no term's fees. To pay a bill, record the payment from that bill (Fees or Invoices tab).`,
    );
  });

  it.each([
    [0, false],
    [-500, false],
    [0.01, true],
  ])('an invoice with balance %s offers "Record Payment": %s', async (balance, offered) => {
    local.rows.invoices_with_details = [
      { id: 'i1', student: { id: 's1', firstName: 'Ada', lastName: 'Obi' }, totalAmount: 100, balance, status: 'X' },
    ];
    open('/admin/finance?tab=invoices');
    fireEvent.click(screen.getByRole('listitem'));
    const box = await dialog('Ada Obi');
    expect(!!within(box).queryByRole('button', { name: 'Record Payment' })).toBe(offered);
  });

  it('records against an invoice with the server balance preset, or says why the balance could not be read', async () => {
    local.rows.invoices_with_details = [
      { id: 'i1', student: { id: 's1', firstName: 'Ada', lastName: 'Obi' }, totalAmount: 900, balance: 900 },
    ];
    const balances: OperationHandler = () => ({
      invoice: { id: 'i1', totalAmount: 900, amountPaid: 150, balance: 750, status: 'PARTIALLY_PAID' },
    });
    const server = open('/admin/finance?tab=invoices', { GetInvoiceBalance: balances });
    fireEvent.click(screen.getByRole('listitem'));
    fireEvent.click(within(await dialog('Ada Obi')).getByRole('button', { name: 'Record Payment' }));
    // The window of the loaded balance takes the place of the loading one.
    const amount = (await screen.findByRole('spinbutton', { name: 'Amount' })) as HTMLInputElement;
    let box = await dialog('Record Payment');
    expect(amount.value).toBe('750');
    expect((within(box).getByRole('textbox', { name: 'Student' }) as HTMLInputElement).value).toBe('Ada Obi');
    fireEvent.click(within(box).getByRole('button', { name: 'Cancel' }));

    server.handlers.GetInvoiceBalance = () => {
      throw new Error('The school server did not answer.');
    };
    fireEvent.click(screen.getByRole('listitem'));
    fireEvent.click(within(await dialog('Ada Obi')).getByRole('button', { name: 'Record Payment' }));
    box = await dialog('Record Payment');
    expect(await within(box).findByText('The school server did not answer.')).toBeTruthy();
    expect(within(box).queryByText('Loading current balance…')).toBeNull();
    expect(within(box).queryByRole('button', { name: 'Record Payment' })).toBeNull();
    expect(server.calls.some((c) => c.name === 'CreatePayment')).toBe(false);
  });

  it('offline keeps the lists and disables the creation button with its reason', async () => {
    local.online = false;
    local.rows.payments_with_details = [{ id: 'p1', amount: 500, status: 'SUCCESSFUL', student: null }];
    open('/admin/finance?tab=payments');
    const button = screen.getByRole('button', { name: 'Record Payment' });
    expect((button as HTMLButtonElement).disabled).toBe(true);
    expect(button.parentElement?.getAttribute('title')).toBe('Finance actions require an internet connection');
    expect(screen.getByRole('listitem').textContent).toContain('Unknown student');
  });
});
