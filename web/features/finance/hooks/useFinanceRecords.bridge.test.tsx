// The Finance screen's records over the real SQL bridge, writing to the stand-in server: a created
// invoice is kept clean with the server's total and listed at once; a refused one writes nothing; a
// payment recomputes the listed invoice's balance and status as the server does; a deleted invoice
// stays listed until the next pull removes it.
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { DB } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { pullMarkKey } from '@/core/sync/engine/pullPhase';
import { useSignedInStandInServer, type AdminSession, type StandInServer } from '@/core/sync/testSupport/standInServer';
import { installNodeDocument, nodeTestingLibrary } from '@/testing/nodeDocument';
import { GET_INVOICE_BALANCE } from '../api/financeOperations';
import type { SchoolHookBridge } from '../testing/schoolHookBridge';

installNodeDocument();
const { act, renderHook, waitFor } = await nodeTestingLibrary();
const { schoolHookBridge } = await import('../testing/schoolHookBridge');
const { useFinanceRecords } = await import('./useFinanceRecords');

const bridge = useBridgeDatabase();
let server: StandInServer;
let admin: AdminSession;
useSignedInStandInServer((started) => ({ server, admin } = started));

const STUDENT = randomServerId();
const DUE = `${new Date().getUTCFullYear() + 1}-03-31T00:00:00.000Z`;
let app: SchoolHookBridge;

beforeAll(async () => {
  await bridge.openUnlocked(DB);
  await server.seedRecords('students', admin.schoolId, [{ id: STUDENT, firstName: 'Ada', lastName: 'Okafor' }]);
  // This computer has pulled the school's invoices up to now, so the next pull brings only what changes after.
  await DB.setMeta(pullMarkKey('invoices'), new Date().toISOString());
  app = schoolHookBridge(server, admin);
});
afterAll(() => DB.close());

/** The hook inside the signed-in school, its lists refreshed by the engine's pulls as in the app. */
async function renderRecords() {
  const view = renderHook(() => useFinanceRecords(), { wrapper: app.schoolWrapper() });
  await waitFor(() => expect(view.result.current.loadingInvoices).toBe(false));
  return view;
}

const listed = (records: { invoices: Array<Record<string, unknown>> }, id: string) =>
  records.invoices.find((invoice) => invoice.id === id);
const queuedInvoices = async () => (await DB.getPendingChanges('invoices')).map((change) => change.recordId);

const LINES = [
  { description: 'Tuition', amount: 30000 },
  { description: 'Books', amount: 4500.5 },
];
let invoiceId = '';

describe('creating an invoice', () => {
  it("stores the server's copy clean, with the total of its lines, and lists it at once", async () => {
    const { result } = await renderRecords();
    const answer = await act(() =>
      result.current.createInvoice({ school: admin.schoolId, student: STUDENT, items: LINES, dueDate: DUE }),
    );
    expect(answer).toMatchObject({ ok: true, invoice: { totalAmount: 34500.5 } });
    invoiceId = String(answer.ok && answer.invoice?.id);
    expect(invoiceId).toMatch(/^[0-9a-f]{24}$/);

    const stored = await DB.get('invoices', invoiceId);
    expect(stored).toMatchObject({ totalAmount: 34500.5, studentId: STUDENT, items: LINES });
    expect(Boolean(stored?.isDirty)).toBe(false);
    expect(await queuedInvoices()).toEqual([]);
    expect(listed(result.current, invoiceId)).toMatchObject({
      studentId: STUDENT,
      totalAmount: 34500.5,
      balance: 34500.5,
      status: 'UNPAID',
    });
  });

  it.each([
    [
      'a student of no school of ours',
      { student: randomServerId(), items: LINES },
      'No student of your school has that id.',
    ],
    [
      'a line below 0',
      { student: STUDENT, items: [{ description: 'Books', amount: -5 }] },
      'Enter an amount of 0 or more for "Books".',
    ],
    ['no lines', { student: STUDENT, items: [] }, 'Add at least one line.'],
  ])("refused for %s: answers the server's message and writes nothing", async (_case, input, message) => {
    const { result } = await renderRecords();
    const before = (await DB.getAll('invoices')).length;
    const answer = await act(() => result.current.createInvoice({ school: admin.schoolId, ...input }));
    expect(answer).toEqual({ ok: false, message });
    expect(await DB.getAll('invoices')).toHaveLength(before);
    expect(await queuedInvoices()).toEqual([]);
  });
});

describe('a payment against the invoice', () => {
  it.each([
    [10000, 24500.5, 'PARTIALLY_PAID'],
    [24500.5, 0, 'PAID'],
  ])('of %d leaves a balance of %d, %s, as the server reckons it', async (amount, balance, status) => {
    const { result } = await renderRecords();
    const answer = await act(() =>
      result.current.createPayment({ school: admin.schoolId, student: STUDENT, invoice: invoiceId, amount }),
    );
    expect(answer).toMatchObject({ ok: true, payment: { amount, status: 'SUCCESSFUL' } });
    const paymentId = String(answer.ok && answer.payment?.id);
    expect(await DB.get('payments', paymentId)).toMatchObject({
      invoiceId,
      studentId: STUDENT,
      receiptNumber: expect.stringMatching(/^RCP-/),
    });

    expect(listed(result.current, invoiceId)).toMatchObject({ amountPaid: 34500.5 - balance, balance, status });
    const { data } = await app.client.query({
      query: GET_INVOICE_BALANCE,
      variables: { id: invoiceId },
      fetchPolicy: 'network-only',
    });
    expect(data.invoice).toMatchObject({ balance, status });
  });
});

describe('deleting the invoice', () => {
  it('keeps it listed until the next pull brings the deletion', async () => {
    vi.spyOn(console, 'info').mockImplementation(() => {});
    const { result } = await renderRecords();
    const answer = await act(() => result.current.deleteInvoice(invoiceId));
    expect(answer).toEqual({ ok: true });
    expect(listed(result.current, invoiceId)).toBeTruthy();
    expect(await DB.get('invoices', invoiceId)).toBeTruthy();

    await act(() => app.engine.syncOne('invoices'));
    await waitFor(() => expect(listed(result.current, invoiceId)).toBeUndefined());
    expect(await DB.get('invoices', invoiceId)).toBeFalsy();
    // The payments made against it are kept.
    expect(result.current.payments.filter((payment) => payment.invoiceId === invoiceId)).toHaveLength(2);
  });
});
