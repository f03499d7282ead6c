import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';

const BILL = 'id adjusted totalAmount amountPaid balance status items { description amount }';
const STRUCTURE = 'id termId defaults { name amount } classOverrides { classId } dueDate appliedAt copiedFromTermId';
const Q = {
  invoice: `mutation CreateInvoice($input: CreateInvoiceInput!) { createInvoice(input: $input) { id totalAmount dueDate } }`,
  balance: `query GetInvoiceBalance($id: ID!) { invoice(id: $id) { id totalAmount amountPaid balance status } }`,
  deleteInvoice: `mutation DeleteInvoice($id: ID!) { deleteInvoice(id: $id) { success message } }`,
  pay: `mutation CreatePayment($input: CreatePaymentInput!) { createPayment(input: $input) { id amount status receiptNumber } }`,
  expense: `mutation CreateExpense($input: CreateExpenseInput!) { createExpense(input: $input) { id amount category } }`,
  calendar: `query FeeTerms($schoolId: ID!) { schoolCalendar(schoolId: $schoolId) { schoolId terms { id name isCurrent } } }`,
  structure: `query FeeStructure($term: ID!) { feeStructure(term: $term) { ${STRUCTURE} } }`,
  save: `mutation SaveFeeStructure($input: SaveFeeStructureInput!) {
    saveFeeStructure(input: $input) { structure { ${STRUCTURE} } applied { created updated adjusted unchanged } } }`,
  students: `query TermStudentFees($term: ID!) { termStudentFees(term: $term) {
    studentId invoiceId totalAmount amountPaid balance status adjusted previousBalance } }`,
  setFees: `mutation SetStudentTermFees($input: SetStudentTermFeesInput!) { setStudentTermFees(input: $input) { ${BILL} } }`,
  reset: `mutation ResetStudentTermFees($invoice: ID!) { resetStudentTermFees(invoice: $invoice) { ${BILL} } }`,
  types: `query GetFeeTypes($includeHidden: Boolean) { feeTypes(includeHidden: $includeHidden) { name isVisible order } }`,
  addType: `mutation AddFeeType($input: AddFeeTypeInput!) { addFeeType(input: $input) { name isVisible order } }`,
  renameType: `mutation RenameFeeType($input: RenameFeeTypeInput!) { renameFeeType(input: $input) { name } }`,
  showType: `mutation SetFeeTypeVisibility($name: String!, $isVisible: Boolean!) {
    setFeeTypeVisibility(name: $name, isVisible: $isVisible) { name isVisible } }`,
};

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let bursar: { token: string; id: string };
let schoolId: string;
let currentTerm: string;

const storage = () => h.server.services.storage;
const gql = (query: string, variables: Record<string, unknown>, token = admin.token) => h.gql(query, variables, token);
const ok = async (query: string, variables: Record<string, unknown>, token = admin.token) => {
  const answer = await gql(query, variables, token);
  expect(answer.errors).toBeUndefined();
  return answer.data;
};
const student = (n: number) => h.server.demo!.studentIds[n];
const rowsOf = async (term: string) => (await ok(Q.students, { term })).termStudentFees as Array<Record<string, any>>;

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher, bursar] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('staff')]);
  schoolId = h.server.demo!.schoolId;
  const terms = (await ok(Q.calendar, { schoolId })).schoolCalendar.terms as Array<{ id: string; isCurrent: boolean }>;
  currentTerm = terms.find((t) => t.isCurrent)!.id;
});
afterAll(() => h.close());

describe('invoices, payments and balances', () => {
  it('totals an invoice from its lines and recomputes its balance from successful payments only', async () => {
    const { createInvoice } = await ok(Q.invoice, {
      input: {
        student: student(0),
        items: [
          { description: 'Excursion', amount: 7000 },
          { description: 'Lab coat', amount: 3000 },
        ],
        dueDate: '2020-01-10',
      },
    });
    expect(createInvoice.totalAmount).toBe(10000);
    const pay = (amount: number, status: string, receiptNumber?: string) =>
      gql(Q.pay, { input: { student: student(0), invoice: createInvoice.id, amount, status, receiptNumber } });
    expect((await pay(4000, 'PENDING')).data.createPayment.receiptNumber).toMatch(/^RCP-\d+$/);
    expect((await ok(Q.balance, { id: createInvoice.id })).invoice).toMatchObject({ amountPaid: 0, status: 'OVERDUE' });
    await pay(12000, 'SUCCESSFUL', 'BANK-77');
    expect((await ok(Q.balance, { id: createInvoice.id })).invoice).toMatchObject({
      amountPaid: 12000,
      balance: -2000,
      status: 'PAID',
    });
    const twice = await pay(100, 'SUCCESSFUL', 'bank-77');
    expect([codeOf(twice), twice.errors![0].message]).toEqual([
      'CONFLICT',
      'Receipt number bank-77 has been used before.',
    ]);

    expect((await ok(Q.deleteInvoice, { id: createInvoice.id })).deleteInvoice.success).toBe(true);
    const kept = storage()
      .listLive({ collection: 'payments', schoolId, where: [], offset: 0, limit: 10_000 })
      .items.filter((p) => (p.data.invoice as { id?: string })?.id === createInvoice.id);
    expect(kept).toHaveLength(2);
  });

  it.each([
    ['a line without a description', Q.invoice, { student: 'x', items: [{ description: ' ', amount: 1 }] }],
    ['a payment of 0', Q.pay, { student: 'x', amount: 0 }],
    ['an unknown payment method', Q.pay, { student: 'x', amount: 5, paymentMethod: 'CHEQUE' }],
    ['an expense below 0', Q.expense, { amount: -3 }],
  ])('refuses %s', async (_, query, input) => {
    const real = { ...input, ...('student' in input ? { student: student(1) } : {}) };
    expect(codeOf(await gql(query, { input: real }))).toBe('BAD_USER_INPUT');
  });

  it('lets the bursar record a payment, recorded by the bursar, but not create an invoice', async () => {
    const { createPayment } = await ok(Q.pay, { input: { student: student(2), amount: 500 } }, bursar.token);
    expect(storage().getRecord('payments', createPayment.id)!.data.recordedBy).toEqual({
      id: bursar.id,
      model: 'NON_TEACHING_STAFF',
    });
    expect(codeOf(await gql(Q.invoice, { input: { student: student(2), items: [] } }, bursar.token))).toBe('FORBIDDEN');
  });

  it.each([
    ['termStudentFees', Q.students, () => ({ term: currentTerm })],
    ['saveFeeStructure', Q.save, () => ({ input: { term: currentTerm, defaults: [] } })],
    ['createPayment', Q.pay, () => ({ input: { student: student(3), amount: 5 } })],
    ['feeTypes', Q.types, () => ({})],
  ])('%s is FORBIDDEN to a teacher without MANAGE_FINANCES', async (_, query, variables) => {
    expect(codeOf(await gql(query, variables(), teacher.token))).toBe('FORBIDDEN');
  });

  it('refuses a push that changes who recorded a payment or its receipt number, and teachers push none', async () => {
    const { createPayment } = await ok(Q.pay, { input: { student: student(4), amount: 900 } });
    const push = (data: Record<string, unknown>, token = admin.token) =>
      gql(
        pushDoc('syncPayment'),
        {
          input: {
            storeName: 'payments',
            changes: [{ changeId: `p-${Math.random()}`, id: createPayment.id, operation: 'update', data }],
          },
        },
        token,
      );
    for (const data of [{ recordedBy: { id: teacher.id, model: 'TEACHER' } }, { receiptNumber: 'RCP-999999' }]) {
      const answer = await push(data);
      expect(answer.data.syncPayment.conflicts[0]).toMatchObject({ kind: 'REJECTED' });
    }
    expect((await push({ description: 'Paid by the aunt' })).data.syncPayment.conflicts).toEqual([]);
    const stored = storage().getRecord('payments', createPayment.id)!.data;
    expect(stored).toMatchObject({ recordedBy: { id: schoolId, model: 'SCHOOL' }, description: 'Paid by the aunt' });
    expect((await push({ amount: 1 }, teacher.token)).errors ?? [{}]).not.toEqual([]);
  });
});

describe('term fees', () => {
  /** A term of this session that has no structure of its own (there is always one besides the current). */
  async function termWithoutStructure(): Promise<{ id: string; copiedFrom: string }> {
    for (const id of h.server.demo!.termIds) {
      const { feeStructure } = await ok(Q.structure, { term: id });
      if (feeStructure && feeStructure.id === null) return { id, copiedFrom: feeStructure.copiedFromTermId };
    }
    throw new Error('every term has a structure');
  }

  it("names the fee grid's classes for the bursar, who keeps no local copy of them", async () => {
    const { classes } = await ok(
      `query FeeClasses($input: ClassQueryInput!) { classes(input: $input) { items { id name classNum status } } }`,
      { input: { school: schoolId, limit: 200 } },
      bursar.token,
    );
    const stored = storage()
      .listLive({ collection: 'classes', schoolId, where: [], offset: 0, limit: 1000 })
      .items.map((c) => c.id);
    expect(classes.items.map((c: { id: string }) => c.id).sort()).toEqual(stored.sort());
    expect(classes.items.every((c: { name: string }) => !!c.name)).toBe(true);
  });

  it('carries the positive balances of earlier bills as the previous balance', async () => {
    const rows = await rowsOf(currentTerm);
    const row = (n: number) => rows.find((r) => r.studentId === student(n))!;
    // Read before any test below bills a term. JSS 2 A was billed last year; its fourth student still owes part of the third term.
    expect(row(43).previousBalance).toBe(19500);
    expect(row(44).previousBalance).toBe(0);
    expect(row(0).previousBalance).toBe(0);
  });

  it('answers a term without a structure with a copy of the previous one, stored only when saved', async () => {
    const { id, copiedFrom } = await termWithoutStructure();
    const copy = (await ok(Q.structure, { term: id })).feeStructure;
    const source = (await ok(Q.structure, { term: copiedFrom })).feeStructure;
    expect(copy).toMatchObject({ id: null, appliedAt: null, defaults: source.defaults });
    expect(copiedFrom).not.toBe(id);
  });

  it('applies a structure: counts created, updated, adjusted and unchanged bills, and keeps bills set by hand', async () => {
    const { id: term, copiedFrom } = await termWithoutStructure();
    const save = (tuition: number, apply = true) =>
      ok(Q.save, { input: { term, defaults: [{ name: 'Tuition', amount: tuition }], dueDate: null, apply } });
    const students = (await rowsOf(term)).length;

    const saved = await save(1000, false);
    expect(saved.saveFeeStructure.applied).toBeNull();
    expect(saved.saveFeeStructure.structure).toMatchObject({ copiedFromTermId: copiedFrom, appliedAt: null });
    expect((await rowsOf(term)).every((r) => r.invoiceId === null)).toBe(true);

    expect((await save(1000)).saveFeeStructure.applied).toEqual({
      created: students,
      updated: 0,
      adjusted: 0,
      unchanged: 0,
    });
    const { setStudentTermFees } = await ok(Q.setFees, {
      input: { student: student(5), term, items: [{ description: 'Tuition', amount: 500 }], note: 'Staff child' },
    });
    expect(setStudentTermFees).toMatchObject({ adjusted: true, totalAmount: 500 });

    const counts = { created: 0, updated: students - 1, adjusted: 1, unchanged: 0 };
    expect((await save(1200)).saveFeeStructure.applied).toEqual(counts);
    expect((await save(1200)).saveFeeStructure.applied).toEqual({ ...counts, updated: 0, unchanged: students - 1 });

    const { resetStudentTermFees } = await ok(Q.reset, { invoice: setStudentTermFees.id });
    expect(resetStudentTermFees).toMatchObject({ adjusted: false, totalAmount: 1200 });
  });

  it.each([
    [
      'two lines of one name',
      [
        { name: 'Tuition', amount: 1 },
        { name: 'tuition ', amount: 2 },
      ],
      'Two fee lines have the same name.',
    ],
    ['an amount below 0', [{ name: 'Books', amount: -1 }], 'Enter an amount of 0 or more for "Books".'],
  ])('refuses a structure with %s', async (_, defaults, message) => {
    const answer = await gql(Q.save, { input: { term: currentTerm, defaults, apply: true } });
    expect(answer.errors?.[0].message).toBe(message);
  });
});

describe('fee types', () => {
  it('adds, refuses a name already there, renames on payments and bill lines, and hides', async () => {
    const added = (await ok(Q.addType, { input: { name: ' Practical ' } })).addFeeType;
    expect(added.at(-1)).toEqual({ name: 'Practical', isVisible: true, order: 4 });
    expect(codeOf(await gql(Q.addType, { input: { name: 'books' } }))).toBe('CONFLICT');
    expect(codeOf(await gql(Q.renameType, { input: { oldName: 'Books', newName: 'Books' } }))).toBe('BAD_USER_INPUT');

    // A student whose bill holds only the term's lines (the demo added a uniform to student 6's).
    const payment = (await ok(Q.pay, { input: { student: student(5), amount: 800, paymentType: 'Books' } }))
      .createPayment.id;
    const renamed = (await ok(Q.renameType, { input: { oldName: 'Books', newName: 'Textbooks' } })).renameFeeType;
    expect(renamed.map((t: { name: string }) => t.name)).toEqual([
      'Tuition',
      'Textbooks',
      'PTA Levy',
      'Uniform',
      'Practical',
    ]);
    expect(storage().getRecord('payments', payment)!.data.paymentType).toBe('Textbooks');
    const bill = (await rowsOf(currentTerm)).find((r) => r.studentId === student(5))!;
    const lines = storage().getRecord('invoices', bill.invoiceId)!.data.items as Array<{ description: string }>;
    expect(lines.map((l) => l.description)).toEqual(['Tuition', 'Textbooks', 'PTA Levy']);

    await ok(Q.showType, { name: 'Practical', isVisible: false });
    expect((await ok(Q.types, {})).feeTypes.map((t: { name: string }) => t.name)).toEqual([
      'Tuition',
      'Textbooks',
      'PTA Levy',
    ]);
    expect(codeOf(await gql(Q.addType, { input: { name: 'Trips' } }, bursar.token))).toBe('FORBIDDEN');
  });
});
