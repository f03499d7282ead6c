// The Finance screen's cards over the real SQL bridge: every record of the school counts, not the
// first page the lists read; overpaid invoices lower the outstanding figure; payments that are
// not SUCCESSFUL and another school's records count nowhere.
import { beforeAll, afterAll, describe, expect, it } from 'vitest';
import { DB } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { financeTotals } from './financeTotals';

const bridge = useBridgeDatabase();
const select = DB.readOnly.select.bind(DB.readOnly) as Parameters<typeof financeTotals>[0];

beforeAll(() => bridge.openUnlocked(DB));
afterAll(() => DB.close());

const invoice = (school: string, totalAmount: number) => ({
  id: randomServerId(),
  school,
  student: 'stu-1',
  totalAmount,
  items: [{ description: 'Tuition', amount: totalAmount }],
});
const payment = (school: string, invoiceId: string, amount: number, status = 'SUCCESSFUL') => ({
  id: randomServerId(),
  school,
  student: 'stu-1',
  invoice: invoiceId,
  amount,
  status,
  date: '2026-10-01T00:00:00.000Z',
});

describe('the Finance cards', () => {
  it('read 500.00 outstanding for one invoice overpaid by 500 and one owing 1,000', async () => {
    const school = randomServerId();
    const [over, owing] = [invoice(school, 2000), invoice(school, 1000)];
    await DB.records.bulkPut('invoices', [over, owing], false);
    await DB.records.bulkPut('payments', [payment(school, over.id, 2500)], false);
    expect(await financeTotals(select, school)).toEqual({ outstanding: 500, collected: 2500, expenses: 0 });
  });

  it('sum 450 invoices, 900 payments and their expenses, whatever page the lists are on', async () => {
    const school = randomServerId();
    const invoices = Array.from({ length: 450 }, (_, i) => invoice(school, 1000 + i));
    const payments = invoices.flatMap((inv, i) => [
      payment(school, inv.id, 100 + (i % 7)),
      payment(school, inv.id, 50, i % 3 === 0 ? 'REVERSED' : i % 3 === 1 ? 'PENDING' : 'SUCCESSFUL'),
    ]);
    const expenses = Array.from({ length: 30 }, (_, i) => ({ id: randomServerId(), school, amount: 10 + i }));
    await DB.records.bulkPut('invoices', invoices, false);
    await DB.records.bulkPut('payments', payments, false);
    await DB.records.bulkPut('expenses', expenses, false);
    // Another school's money counts nowhere.
    await DB.records.bulkPut('invoices', [invoice(randomServerId(), 99_999)], false);
    await DB.records.bulkPut('expenses', [{ id: randomServerId(), school: randomServerId(), amount: 5_000 }], false);

    const counted = payments.filter((p) => p.status === 'SUCCESSFUL');
    const collected = counted.reduce((sum, p) => sum + p.amount, 0);
    const billed = invoices.reduce((sum, inv) => sum + inv.totalAmount, 0);
    expect(await financeTotals(select, school)).toEqual({
      outstanding: billed - collected,
      collected,
      expenses: expenses.reduce((sum, e) => sum + e.amount, 0),
    });
    const [listed] = await select<{ n: number }>(
      'SELECT count(*) AS n FROM payments_with_details WHERE school_id = ?',
      [school],
    );
    expect(listed.n).toBe(900);
  });
});
