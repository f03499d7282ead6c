// @vitest-environment jsdom
// One student's fees as the server answers them: bills by kind, payments by status, the failures.
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { Route, Routes } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { answerWithErrors, createFakeServer, renderTree } from '@/core/app/testing/fakeServer';

const network = vi.hoisted(() => ({ online: true }));
vi.mock('@/core/sync/useOnlineStatus', () => ({ useOnlineStatus: () => network.online }));

import { StudentFeesPage } from './StudentFeesPage';

afterEach(() => {
  cleanup();
  network.online = true;
});

const bill = (over: Record<string, unknown>) => ({
  __typename: 'StudentFeeInvoice',
  id: 'b1',
  termId: 't1',
  termName: 'First Term',
  sessionLabel: '2026/2027',
  kind: 'TERM',
  items: [{ description: 'Tuition', amount: 45000 }],
  totalAmount: 45000,
  amountPaid: 0,
  balance: 45000,
  status: 'UNPAID',
  dueDate: null,
  adjusted: false,
  note: null,
  isCurrentTerm: true,
  ...over,
});
const payment = (id: string, status: string, over: Record<string, unknown> = {}) => ({
  id,
  reference: null,
  receiptNumber: `RCP-${id}`,
  amount: 1000,
  date: '2026-10-01T09:00:00.000Z',
  paymentMethod: 'BANK_TRANSFER',
  paymentType: 'Tuition',
  status,
  termNames: [],
  ...over,
});
const FEES = {
  studentId: 's1',
  studentName: 'Ada Obi',
  currentTermId: 't1',
  totalOutstanding: 52000,
  previousBalance: 0,
  currentTermBalance: 45000,
  totalPaid: 3000,
  invoices: [
    bill({}),
    bill({ id: 'b2', kind: 'OTHER', termId: null, termName: null, sessionLabel: null, isCurrentTerm: false }),
    bill({ id: 'b3', termId: 't0', termName: null, sessionLabel: '2025/2026', isCurrentTerm: false }),
  ],
  payments: [
    payment('p1', 'SUCCESSFUL', { termNames: ['First Term'] }),
    payment('p2', 'PENDING'),
    payment('p3', 'REVERSED', { paymentMethod: 'CHEQUE', paymentType: null }),
    payment('p4', 'FAILED', { paymentMethod: null }),
  ],
};

function open(answer: () => unknown = () => ({ studentFees: FEES })) {
  const server = createFakeServer({ StudentFees: answer });
  render(
    renderTree(server, '/admin/students/s1/fees').wrap(
      <Routes>
        <Route path="/admin/students/:id/fees" element={<StudentFeesPage />} />
      </Routes>,
    ),
  );
  return server;
}

const cells = (row: HTMLElement) =>
  within(row)
    .getAllByRole('cell')
    .map((c) => c.textContent);

describe('the student fees page', () => {
  it('heads each bill by its kind and term and offers "Adjust these fees" only on term bills', async () => {
    open();
    const current = await screen.findByRole('article', { name: 'First Term · 2026/2027 (current term)' });
    expect(within(current).getByRole('button', { name: 'Adjust these fees' })).toBeTruthy();
    const other = screen.getByRole('article', { name: 'Other charges' });
    expect(within(other).queryByRole('button', { name: 'Adjust these fees' })).toBeNull();
    const nameless = screen.getByRole('article', { name: 'Term fees · 2025/2026' });
    expect(within(nameless).getByRole('button', { name: 'Adjust these fees' })).toBeTruthy();
  });

  it.each([
    ['RCP-p1', ['Bank transfer', 'First Term', 'Received']],
    ['RCP-p2', ['Bank transfer', 'Tuition', 'Not confirmed']],
    ['RCP-p3', ['CHEQUE', '—', 'Not confirmed']],
    ['RCP-p4', ['—', 'Tuition', 'Failed']],
  ])('the payment %s reads %j (how, for, status)', async (receipt, [how, forWhat, status]) => {
    open();
    const row = (await screen.findByText(receipt)).closest('tr')!;
    const [, rowHow, rowFor, , , rowStatus] = cells(row);
    expect([rowHow, rowFor, rowStatus]).toEqual([how, forWhat, status]);
  });

  it.each([
    [
      'a student the server does not know',
      () => {
        throw new Error('No student of your school has that id.');
      },
      true,
      "Could not load this student's fees.",
    ],
    ['offline', () => ({ studentFees: FEES }), false, 'Fees need an internet connection.'],
  ])('shows a notice for %s', async (_, answer, online, notice) => {
    network.online = online;
    const server = open(answer);
    expect(await screen.findByText(notice)).toBeTruthy();
    expect(server.calls.length).toBe(online ? 1 : 0);
  });

  it('asks the server again after a bill was adjusted', async () => {
    const server = open();
    server.handlers.SetStudentTermFees = () => ({ setStudentTermFees: bill({ adjusted: true, totalAmount: 40000 }) });
    const current = await screen.findByRole('article', { name: 'First Term · 2026/2027 (current term)' });
    fireEvent.click(within(current).getByRole('button', { name: 'Adjust these fees' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Save fees' }));
    await waitFor(() => expect(server.calls.filter((c) => c.name === 'StudentFees')).toHaveLength(2));
  });

  it('keeps the dialog open with a failure when the server answers the bill beside errors without words', async () => {
    const server = open();
    server.handlers.SetStudentTermFees = () =>
      answerWithErrors({ setStudentTermFees: bill({ adjusted: true, totalAmount: 40000 }) }, [{ message: '' }]);
    const current = await screen.findByRole('article', { name: 'First Term · 2026/2027 (current term)' });
    fireEvent.click(within(current).getByRole('button', { name: 'Adjust these fees' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Save fees' }));
    expect(await screen.findByText('Could not save these fees.')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Save fees' })).toBeTruthy();
    expect(server.calls.filter((c) => c.name === 'StudentFees')).toHaveLength(1);
  });
});
