// @vitest-environment jsdom
// A payment's corrections by its status, and what each correction window sends or withholds.
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFakeServer, renderTree } from '@/core/app/testing/fakeServer';

const pulls = vi.hoisted(() => [] as string[]);
vi.mock('@/core/sync/provider/useOptionalSyncEngine', () => ({
  useOptionalSyncEngine: () => ({ syncOne: async (store: string) => void pulls.push(store) }),
}));
// The history button asks the server whether the user may read the ledger; here they may not.
vi.mock('@/features/ledger', () => ({ HistoryButton: () => <button type="button">History</button> }));

import { PaymentHistoryPanel } from './PaymentHistoryPanel';

afterEach(() => {
  cleanup();
  pulls.length = 0;
});

const CORRECTED = { id: 'p1', status: 'SUCCESSFUL', reversedAt: null, reversalReason: null };

function open(payment: { status: string; reconciledAt?: string | null }) {
  const server = createFakeServer({
    ReversePayment: () => ({
      reversePayment: { ...CORRECTED, status: 'REVERSED', reconciledAt: null, reconciliationRef: null },
    }),
    ReconcilePayments: () => ({
      reconcilePayments: [{ ...CORRECTED, reconciledAt: 'now', reconciliationRef: 'STMT' }],
    }),
    UnreconcilePayment: () => ({ unreconcilePayment: { ...CORRECTED, reconciledAt: null, reconciliationRef: null } }),
  });
  const onChanged = vi.fn();
  render(
    renderTree(server, '/admin/finance').wrap(
      <PaymentHistoryPanel payment={{ id: 'p1', ...payment }} onChanged={onChanged} />,
    ),
  );
  return { server, onChanged };
}

const buttons = () => screen.getAllByRole('button').map((b) => b.textContent);
const save = (box: HTMLElement, name: string) => within(box).getByRole('button', { name }) as HTMLButtonElement;

describe('the payment corrections panel', () => {
  it.each([
    ['SUCCESSFUL', null, ['History', 'Mark reconciled', 'Reverse']],
    ['SUCCESSFUL', '2026-01-02T10:00:00.000Z', ['History', 'Undo reconciled', 'Reverse']],
    ['REVERSED', null, ['History']],
    ['PENDING', null, ['History']],
    ['FAILED', null, ['History']],
  ])('a %s payment reconciled at %s offers %j', (status, reconciledAt, offered) => {
    open({ status, reconciledAt });
    expect(buttons()).toEqual(offered);
  });

  it.each([
    ['Reverse', 'Reverse this payment', 'Reverse payment', 'ReversePayment', 'Payment reversed'],
    ['Undo reconciled', 'Undo reconciled', 'Undo', 'UnreconcilePayment', 'Reconciliation undone'],
  ])(
    '"%s" needs a reason of 5 characters, sends it trimmed and pulls the payments',
    async (open_, title, saveLabel, operation) => {
      const { server, onChanged } = open({ status: 'SUCCESSFUL', reconciledAt: open_ === 'Reverse' ? null : 'x' });
      fireEvent.click(screen.getByRole('button', { name: open_ }));
      const box = screen.getByRole('dialog', { name: title });
      const reason = within(box).getByRole('textbox');
      fireEvent.change(reason, { target: { value: '  abcd   ' } });
      expect(save(box, saveLabel).disabled).toBe(true);
      fireEvent.change(reason, { target: { value: '  abcde ' } });
      expect(save(box, saveLabel).disabled).toBe(false);
      fireEvent.click(save(box, saveLabel));
      await waitFor(() => expect(onChanged).toHaveBeenCalled());
      expect(server.calls.find((c) => c.name === operation)?.variables).toEqual({ id: 'p1', reason: 'abcde' });
      expect(pulls).toEqual(['payments']);
      expect(screen.queryByRole('dialog')).toBeNull();
    },
  );

  it('reconciles only with a reference that is not blank, an empty note sent as null', async () => {
    const { server, onChanged } = open({ status: 'SUCCESSFUL' });
    fireEvent.click(screen.getByRole('button', { name: 'Mark reconciled' }));
    const box = screen.getByRole('dialog', { name: 'Mark as reconciled' });
    const reference = within(box).getByRole('textbox', { name: /Statement or till reference/ });
    fireEvent.change(reference, { target: { value: '    ' } });
    expect(save(box, 'Mark reconciled').disabled).toBe(true);
    fireEvent.change(reference, { target: { value: ' STMT-0412 ' } });
    fireEvent.change(within(box).getByRole('textbox', { name: /Note/ }), { target: { value: '   ' } });
    fireEvent.click(save(box, 'Mark reconciled'));
    await waitFor(() => expect(onChanged).toHaveBeenCalled());
    expect(server.calls.find((c) => c.name === 'ReconcilePayments')?.variables).toEqual({
      input: { ids: ['p1'], reference: 'STMT-0412', note: null },
    });
  });

  it('keeps the window open with its text when the server refuses', async () => {
    const { server, onChanged } = open({ status: 'SUCCESSFUL' });
    server.handlers.ReversePayment = () => {
      throw new Error('This payment has already been reversed.');
    };
    fireEvent.click(screen.getByRole('button', { name: 'Reverse' }));
    const box = screen.getByRole('dialog', { name: 'Reverse this payment' });
    fireEvent.change(within(box).getByRole('textbox'), { target: { value: 'Bounced cheque' } });
    fireEvent.click(save(box, 'Reverse payment'));
    await waitFor(() => expect(server.calls.some((c) => c.name === 'ReversePayment')).toBe(true));
    await waitFor(() => expect(save(box, 'Reverse payment').disabled).toBe(false));
    expect((within(box).getByRole('textbox') as HTMLTextAreaElement).value).toBe('Bounced cheque');
    expect(onChanged).not.toHaveBeenCalled();
    expect(pulls).toEqual([]);
  });
});
