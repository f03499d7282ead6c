/**
 * The demo school's money: its fee types (Uniform hidden), last year's three terms billed to one
 * class and nearly all paid (a few balances carried over), this term's fee structure applied to
 * every current student with about half paid in full and a quarter in part, a handful of expenses,
 * next term left without a structure of its own, and the bursar holding MANAGE_FINANCES. Over the
 * last month the desk also sold things the term's fees leave out, added to the buyer's bill for the
 * term (set by hand since) and paid at once (two of those payments matched to the bank statement
 * since), and three students were charged for an excursion or a lost book. Every payment is against
 * a bill, so what a term's bills were paid is what was collected in the term.
 */
import { DAY_MS } from '@qen/contract';
import { grantDemoPermission } from './demoPermissions.js';
import type { Storage } from '../storage/db.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export const DEMO_FEE_TYPES = [
  { name: 'Tuition', isVisible: true, order: 0 },
  { name: 'Books', isVisible: true, order: 1 },
  { name: 'PTA Levy', isVisible: true, order: 2 },
  { name: 'Uniform', isVisible: false, order: 3 },
];

type Lines = Array<{ name: string; amount: number }>;
const JUNIOR: Lines = [
  { name: 'Tuition', amount: 45000 },
  { name: 'Books', amount: 8000 },
  { name: 'PTA Levy', amount: 2500 },
];
const SENIOR: Lines = [
  { name: 'Tuition', amount: 55000 },
  { name: 'Books', amount: 10000 },
  { name: 'PTA Levy', amount: 2500 },
];
const LAST_YEAR: Lines = [
  { name: 'Tuition', amount: 40000 },
  { name: 'Books', amount: 7000 },
  { name: 'PTA Levy', amount: 2500 },
];
/** [category, amount, payee, description, days into the term] */
const EXPENSES: ReadonlyArray<[string, number, string, string, number]> = [
  ['SALARIES', 1850000, 'Staff payroll', 'Teaching staff salaries, first month', 24],
  ['SALARIES', 420000, 'Staff payroll', 'Non-teaching staff salaries, first month', 24],
  ['UTILITIES', 86000, 'Ikeja Electric', 'Electricity bill', 12],
  ['UTILITIES', 145000, 'Total Energies', 'Diesel for the generator', 5],
  ['MAINTENANCE', 62000, 'Adewale Plumbing', 'Repairs to the girls’ toilets', 9],
  ['MAINTENANCE', 38000, 'Sunday Okon', 'Classroom louvres replaced', 19],
  ['SUPPLIES', 74500, 'Bookshop Ikeja', 'Chalk, markers and exercise books', 3],
  ['SUPPLIES', 31000, 'Lab Supplies Ltd', 'Chemistry practical reagents', 15],
  ['TRANSPORT', 58000, 'Bus maintenance', 'School bus servicing', 7],
  ['OTHER', 25000, 'Lagos State Ministry of Education', 'Inspection levy', 21],
];
const METHODS = ['CASH', 'BANK_TRANSFER', 'BANK_TRANSFER', 'MOBILE_MONEY', 'CARD'];
/** [student index, fee type, amount, method, days ago, statement reference once reconciled] */
const RECENT: ReadonlyArray<[number, string, number, string, number, string | null]> = [
  [1, 'Uniform', 12000, 'CASH', 29, null],
  [4, 'Books', 8000, 'BANK_TRANSFER', 26, 'GTB-STMT-0412'],
  [6, 'Uniform', 12000, 'CARD', 22, 'POS-BATCH-2207'],
  [9, 'PTA Levy', 2500, 'CASH', 18, null],
  [12, 'Books', 4500, 'CARD', 14, null],
  [15, 'Uniform', 6000, 'BANK_TRANSFER', 10, null],
  [18, 'PTA Levy', 2500, 'CASH', 6, null],
  [21, 'Books', 3500, 'BANK_TRANSFER', 3, null],
];
/** [student index, line, amount]: charges of no term, not paid yet. */
const EXTRA_CHARGES: ReadonlyArray<[number, string, number]> = [
  [2, 'Excursion to the National Museum, Onikan', 7500],
  [7, 'Excursion to the National Museum, Onikan', 7500],
  [10, 'Lost library book: Things Fall Apart', 3500],
];
/** When the two statement matches were made: after the ledger's last correction of the demo. */
const DEMO_RECONCILED_DAYS_AGO = 1.9;

export interface DemoFinancePlace {
  schoolId: string;
  /** The staff member who keeps the school's fees. */
  bursarId: string;
  /** This term's current students, each with their class level (0 = JSS 1) and class id. */
  students: Array<{ id: string; classNum: number }>;
  /** The students last year's terms were billed to. */
  lastYearStudents: string[];
  lastYear: { sessionId: string; terms: Array<{ id: string; start: string; end: string }> };
  thisTerm: { id: string; sessionId: string; start: string };
  /** Class ids by level, for the senior classes' own fees. */
  seniorClassIds: string[];
  today: Date;
  random: () => number;
}

const lines = (fees: Lines) => fees.map(({ name, amount }) => ({ description: name, amount }));
const total = (fees: Lines) => fees.reduce((sum, l) => sum + l.amount, 0);
const iso = (ms: number) => new Date(ms).toISOString();

export function seedDemoFinance(storage: Storage, put: Put, place: DemoFinancePlace): void {
  const { schoolId, today, random } = place;
  const school = storage.getRecord('schools', schoolId)!;
  storage.saveDocument('schools', schoolId, schoolId, { ...school.data, feeTypes: DEMO_FEE_TYPES });
  grantDemoPermission(storage, place.bursarId, 'MANAGE_FINANCES');

  const admin = { id: schoolId, model: 'SCHOOL' };
  let receipt = 0;
  const pay = (studentId: string, invoiceId: string, term: string, session: string, amount: number, ms: number) =>
    put('payments', {
      school: { id: schoolId },
      student: { id: studentId },
      invoice: { id: invoiceId },
      term: { id: term },
      session: { id: session },
      amount,
      paymentType: 'Tuition',
      paymentMethod: METHODS[Math.floor(random() * METHODS.length)],
      receiptNumber: `RCP-${String(++receipt).padStart(6, '0')}`,
      status: 'SUCCESSFUL',
      description: '',
      date: iso(ms),
      recordedBy: admin,
    });
  const bill = (studentId: string, term: string, session: string, fees: Lines, dueDate: string) =>
    put('invoices', {
      school: { id: schoolId },
      student: { id: studentId },
      term: { id: term },
      session: { id: session },
      items: lines(fees),
      totalAmount: total(fees),
      dueDate,
      kind: 'TERM',
      adjusted: false,
      note: null,
      createdBy: admin,
    });

  // Last year: every term billed and paid, but for three students who still owe part of the last one.
  place.lastYear.terms.forEach((term, t) => {
    const start = Date.parse(`${term.start}T00:00:00.000Z`);
    const dueDate = iso(start + 28 * DAY_MS);
    put('term_fee_structures', {
      termId: term.id,
      defaults: LAST_YEAR,
      classOverrides: [],
      dueDate,
      appliedAt: iso(start),
      copiedFromTermId: null,
    });
    place.lastYearStudents.forEach((studentId, n) => {
      const invoiceId = bill(studentId, term.id, place.lastYear.sessionId, LAST_YEAR, dueDate);
      const owing = t === place.lastYear.terms.length - 1 && n % 7 === 3;
      pay(
        studentId,
        invoiceId,
        term.id,
        place.lastYear.sessionId,
        owing ? 30000 : total(LAST_YEAR),
        start + (5 + n) * DAY_MS,
      );
    });
  });

  // This term: the structure applied to every student; about half paid in full, a quarter in part.
  const start = Date.parse(`${place.thisTerm.start}T00:00:00.000Z`);
  const dueDate = iso(start + 30 * DAY_MS);
  put('term_fee_structures', {
    termId: place.thisTerm.id,
    defaults: JUNIOR,
    classOverrides: place.seniorClassIds.map((classId) => ({ classId, items: SENIOR })),
    dueDate,
    appliedAt: iso(start),
    copiedFromTermId: null,
  });
  const daysIn = Math.max(1, Math.floor((today.getTime() - start) / DAY_MS));
  const termBills = new Map<string, string>();
  place.students.forEach(({ id, classNum }, n) => {
    const fees = classNum >= 3 ? SENIOR : JUNIOR;
    const invoiceId = bill(id, place.thisTerm.id, place.thisTerm.sessionId, fees, dueDate);
    termBills.set(id, invoiceId);
    const paidOn = start + (n % daysIn) * DAY_MS;
    if (n % 4 === 0 || n % 4 === 1)
      pay(id, invoiceId, place.thisTerm.id, place.thisTerm.sessionId, total(fees), paidOn);
    else if (n % 4 === 2) pay(id, invoiceId, place.thisTerm.id, place.thisTerm.sessionId, 30000, paidOn);
  });

  for (const [category, amount, payee, description, day] of EXPENSES) {
    put('expenses', {
      school: { id: schoolId },
      term: { id: place.thisTerm.id },
      session: { id: place.thisTerm.sessionId },
      category,
      amount,
      payee,
      description,
      date: iso(start + Math.min(day, daysIn) * DAY_MS),
      recordedBy: admin,
    });
  }

  // The desk's last month: things the term's fees leave out, each added to the buyer's term bill
  // and paid at once, two payments matched to a statement since; and three charges of no term
  // still unpaid.
  const now = today.getTime();
  const reconciledAt = iso(now - DEMO_RECONCILED_DAYS_AGO * DAY_MS);
  for (const [n, paymentType, amount, paymentMethod, daysAgo, reference] of RECENT) {
    const student = place.students[n % place.students.length];
    const invoiceId = termBills.get(student.id)!;
    const termBill = storage.getRecord('invoices', invoiceId)!.data;
    const items = [
      ...(termBill.items as Array<{ description: string; amount: number }>),
      { description: paymentType, amount },
    ];
    put(
      'invoices',
      { ...termBill, items, totalAmount: items.reduce((sum, l) => sum + l.amount, 0), adjusted: true },
      invoiceId,
    );
    put('payments', {
      school: { id: schoolId },
      student: { id: student.id },
      invoice: { id: invoiceId },
      term: { id: place.thisTerm.id },
      session: { id: place.thisTerm.sessionId },
      amount,
      paymentType,
      paymentMethod,
      receiptNumber: `RCP-${String(++receipt).padStart(6, '0')}`,
      status: 'SUCCESSFUL',
      description: '',
      date: iso(now - daysAgo * DAY_MS),
      recordedBy: admin,
      ...(reference ? { reconciledAt, reconciliationRef: reference } : {}),
    });
  }
  for (const [n, description, amount] of EXTRA_CHARGES) {
    put('invoices', {
      school: { id: schoolId },
      student: { id: place.students[n % place.students.length].id },
      items: [{ description, amount }],
      totalAmount: amount,
      dueDate: iso(now + 14 * DAY_MS),
      kind: 'OTHER',
      adjusted: false,
      note: null,
      createdBy: admin,
    });
  }
}
