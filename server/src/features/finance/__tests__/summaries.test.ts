import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';

const GROUP = 'key label total';
const Q = {
  summary: `query GetFinanceSummary($input: FinanceSummaryInput!) { financeSummary(input: $input) {
    totalIncome totalExpenses net incomeByType { ${GROUP} } expensesByCategory { ${GROUP} } topIncomeSource { ${GROUP} } } }`,
  fees: `query StudentFees($studentId: ID!) { studentFees(studentId: $studentId) {
    studentId studentName currentTermId totalOutstanding previousBalance currentTermBalance totalPaid
    invoices { id termId termName kind totalAmount amountPaid balance status isCurrentTerm }
    payments { id amount status paymentType termNames receiptNumber } } }`,
  invoice: `mutation($input: CreateInvoiceInput!) { createInvoice(input: $input) { id } }`,
  pay: `mutation($input: CreatePaymentInput!) { createPayment(input: $input) { id } }`,
  expense: `mutation($input: CreateExpenseInput!) { createExpense(input: $input) { id } }`,
};

let h: Harness;
let admin: { token: string };
let teacher: { token: string };
let bursar: { token: string };
let emptyTerm: string;

const gql = (query: string, variables: Record<string, unknown>, token = admin.token) => h.gql(query, variables, token);
const ok = async (query: string, variables: Record<string, unknown>, token = admin.token) => {
  const answer = await gql(query, variables, token);
  expect(answer.errors).toBeUndefined();
  return answer.data;
};
const student = (n: number) => h.server.demo!.studentIds[n];

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher, bursar] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('staff')]);
  // A term the demo keeps no money records in, so the figures below are this test's alone.
  const storage = h.server.services.storage;
  const used = new Set(
    ['payments', 'expenses'].flatMap((collection) =>
      storage
        .listLive({ collection, schoolId: h.server.demo!.schoolId, where: [], offset: 0, limit: 100_000 })
        .items.map((r) => (r.data.term as { id?: string } | undefined)?.id),
    ),
  );
  emptyTerm = h.server.demo!.termIds.find((t) => !used.has(t))!;
});
afterAll(() => h.close());

describe('financeSummary', () => {
  it('groups a term’s successful income by type and its expenses by category, with the net', async () => {
    const pay = (amount: number, paymentType: string, status = 'SUCCESSFUL', date = '2031-02-10') =>
      ok(Q.pay, { input: { student: student(3), amount, paymentType, status, term: emptyTerm, date } });
    await pay(40000, 'Tuition');
    await pay(25000, 'Tuition', 'SUCCESSFUL', '2031-03-01');
    await pay(9000, 'Books');
    await pay(70000, 'Books', 'PENDING');
    const spend = (amount: number, category: string) =>
      ok(Q.expense, { input: { amount, category, term: emptyTerm, date: '2031-02-12' } });
    await spend(30000, 'UTILITIES');
    await spend(50000, 'MAINTENANCE');

    const { financeSummary } = await ok(Q.summary, { input: { term: emptyTerm } });
    expect(financeSummary).toEqual({
      totalIncome: 74000,
      totalExpenses: 80000,
      net: -6000,
      incomeByType: [
        { key: 'Tuition', label: 'Tuition', total: 65000 },
        { key: 'Books', label: 'Books', total: 9000 },
      ],
      expensesByCategory: [
        { key: 'MAINTENANCE', label: 'Maintenance', total: 50000 },
        { key: 'UTILITIES', label: 'Utilities', total: 30000 },
      ],
      topIncomeSource: { key: 'Tuition', label: 'Tuition', total: 65000 },
    });

    // The date range takes whole days at both ends.
    const ranged = await ok(Q.summary, { input: { term: emptyTerm, startDate: '2031-02-10', endDate: '2031-02-10' } });
    expect(ranged.financeSummary).toMatchObject({ totalIncome: 49000, totalExpenses: 0, net: 49000 });
  });

  it.each([
    ['a bursar', () => bursar.token, { term: null }, 'FORBIDDEN'],
    ['another school named', () => admin.token, { school: 'someone-else' }, 'FORBIDDEN'],
    ['a date that is no date', () => admin.token, { startDate: 'soon' }, 'BAD_USER_INPUT'],
  ])('refuses %s', async (_, token, input, code) => {
    expect(codeOf(await gql(Q.summary, { input }, token()))).toBe(code);
  });
});

describe('studentFees', () => {
  it('answers a student’s bills (a charge of no term as OTHER), payments and what is owed', async () => {
    const id = student(5);
    const before = (await ok(Q.fees, { studentId: id })).studentFees;
    const termBill = before.invoices.find((b: { kind: string }) => b.kind !== 'OTHER');
    expect(termBill).toMatchObject({ isCurrentTerm: true, termId: before.currentTermId });

    const { createInvoice } = await ok(Q.invoice, {
      input: { student: id, items: [{ description: 'Excursion to Badagry', amount: 12000 }] },
    });
    await ok(Q.pay, { input: { student: id, invoice: createInvoice.id, amount: 2000, paymentType: 'Tuition' } });
    const after = (await ok(Q.fees, { studentId: id }, bursar.token)).studentFees;

    const other = after.invoices.find((b: { id: string }) => b.id === createInvoice.id);
    expect(other).toMatchObject({ kind: 'OTHER', termId: null, termName: null, balance: 10000, isCurrentTerm: false });
    expect(after.totalOutstanding).toBe(before.totalOutstanding + 10000);
    expect(after.currentTermBalance).toBe(before.currentTermBalance);
    expect(after.totalPaid).toBe(before.totalPaid + 2000);
    const termNames = Object.fromEntries(
      after.payments.map((p: { amount: number; termNames: string[] }) => [p.amount, p.termNames]),
    );
    expect(termNames[2000]).toEqual([]);
    for (const p of after.payments.filter((p: { amount: number }) => p.amount !== 2000))
      expect(p.termNames).toEqual([termBill.termName]);
  });

  it.each([
    ['a teacher without MANAGE_FINANCES', () => teacher.token, () => student(0), 'FORBIDDEN'],
    ['a student the school does not have', () => admin.token, () => 'no-such-student', 'BAD_USER_INPUT'],
  ])('refuses %s', async (_, token, studentId, code) => {
    expect(codeOf(await gql(Q.fees, { studentId: studentId() }, token()))).toBe(code);
  });
});
