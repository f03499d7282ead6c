import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { newId } from '../../../storage/ids.js';
import { pushDoc, startHarness, type Harness } from '../../../testing/harness.js';

const PAYMENT = `mutation($input: CreatePaymentInput!) { createPayment(input: $input) { id amount } }`;
const EXPENSE = `mutation($input: CreateExpenseInput!) { createExpense(input: $input) { id amount } }`;
const INVOICE = `mutation($input: CreateInvoiceInput!) { createInvoice(input: $input) { id totalAmount } }`;
const TOO_LARGE = 'An amount may be at most 1,000,000,000,000.';

let h: Harness;
let admin: string;
let student: string;

beforeAll(async () => {
  h = await startHarness();
  ({ token: admin } = await h.signIn('admin'));
  student = h.server.demo!.studentIds[0];
});

afterAll(() => h?.close());

describe('money amounts are bounded', () => {
  const writes: Array<[string, (amount: number) => Promise<string | undefined>]> = [
    [
      'a payment recorded',
      async (amount) => (await h.gql(PAYMENT, { input: { student, amount } }, admin)).errors?.[0].message,
    ],
    [
      'an expense recorded',
      async (amount) =>
        (await h.gql(EXPENSE, { input: { amount, category: 'MAINTENANCE' } }, admin)).errors?.[0].message,
    ],
    [
      'an invoice line',
      async (amount) =>
        (await h.gql(INVOICE, { input: { student, items: [{ description: 'Fees', amount }] } }, admin)).errors?.[0]
          .message,
    ],
    [
      'a pushed payment',
      async (amount) => {
        const answer = await h.gql(
          pushDoc('syncPayment'),
          {
            input: {
              storeName: 'payments',
              changes: [
                {
                  changeId: newId(),
                  tempId: `local_${newId()}`,
                  operation: 'create',
                  data: { student: { id: student }, amount, paymentMethod: 'CASH', status: 'SUCCESSFUL' },
                },
              ],
            },
          },
          admin,
        );
        return answer.data.syncPayment.conflicts[0]?.reason;
      },
    ],
  ];

  it.each(writes)(
    '%s: 1e15 and 1e300 are refused saying the limit; the limit itself is taken',
    async (_name, write) => {
      expect(await write(1e15)).toMatch(TOO_LARGE.slice(0, -1));
      expect(await write(1e300)).toMatch(TOO_LARGE.slice(0, -1));
      expect(await write(1_000_000_000_000)).toBeUndefined();
    },
  );
});
