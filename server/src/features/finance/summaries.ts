/**
 * Read-only money figures the server computes: the school's income and expenses for a term,
 * session or date range (the administrator's alone), and one student's bills, payments and what
 * they still owe (for the administrator and staff holding MANAGE_FINANCES).
 */
import type { Context } from '../../graphql/context.js';
import { requireIdentity } from '../../graphql/context.js';
import { badInput, forbidden } from '../../graphql/errors.js';
import type { StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { calendarTerms } from '../grades/index.js';
import { requirePermission } from '../permissions/index.js';
import { live, liveRecord, schoolNow } from '../../shared/schoolDay.js';
import { termsOldestFirst } from './feeStructures.js';
import { billAnswer } from './termBills.js';
import { EXPENSES, INVOICES, MANAGE_FINANCES, PAYMENTS, money, paidByInvoice } from './financeRecords.js';

export const summaryTypeDefs = `
type FinanceGroup { key: String!, label: String!, total: Float! }
type FinanceSummary {
  totalIncome: Float!, totalExpenses: Float!, net: Float!, incomeByType: [FinanceGroup!]!,
  expensesByCategory: [FinanceGroup!]!, topIncomeSource: FinanceGroup
}
input FinanceSummaryInput { school: ID, term: ID, session: ID, startDate: String, endDate: String }
type StudentFeePayment {
  id: ID!, reference: String, receiptNumber: String, amount: Float!, date: String, paymentMethod: String,
  paymentType: String, status: String!, termNames: [String!]!
}
type StudentFees {
  studentId: ID!, studentName: String!, currentTermId: ID, totalOutstanding: Float!, previousBalance: Float!,
  currentTermBalance: Float!, totalPaid: Float!, invoices: [StudentFeeInvoice!]!, payments: [StudentFeePayment!]!
}
extend type Query {
  financeSummary(input: FinanceSummaryInput!): FinanceSummary!
  studentFees(studentId: ID!): StudentFees!
}
`;

type Data = Record<string, unknown>;
const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');
const amountIn = (record: StoredRecord) => (typeof record.data.amount === 'number' ? record.data.amount : 0);

/** "BANK_TRANSFER" reads "Bank transfer"; a name typed by the school (a fee type) stays as it is. */
export function groupLabel(key: string): string {
  if (key !== key.toUpperCase()) return key;
  const words = key.toLowerCase().replace(/_/g, ' ').trim();
  return words ? words[0].toUpperCase() + words.slice(1) : key;
}

/** A "YYYY-MM-DD" bound, or null; anything else is refused. */
function dayBound(value: unknown, what: string): string | null {
  const day = text(value);
  if (!day) return null;
  if (!/^\d{4}-\d{2}-\d{2}/.test(day) || Number.isNaN(Date.parse(day.slice(0, 10))))
    throw badInput(`Enter the ${what} as a date.`);
  return day.slice(0, 10);
}

/** Totals by key, largest first (ties by label), each with its display label. */
function grouped(records: readonly StoredRecord[], keyOf: (r: StoredRecord) => string) {
  const totals = new Map<string, number>();
  for (const record of records) {
    const key = keyOf(record);
    totals.set(key, money((totals.get(key) ?? 0) + amountIn(record)));
  }
  return [...totals]
    .map(([key, total]) => ({ key, label: groupLabel(key), total }))
    .sort((a, b) => b.total - a.total || a.label.localeCompare(b.label));
}

function financeSummary(_: unknown, { input }: { input: Data }, ctx: Context) {
  const identity = requireIdentity(ctx);
  if (identity.role !== 'admin') throw forbidden("Only the school's administrator reads its accounts.");
  const { schoolId } = identity;
  if (input.school != null && input.school !== '' && input.school !== schoolId)
    throw forbidden('You may only use your own school.');
  const term = text(input.term);
  const session = text(input.session);
  const from = dayBound(input.startDate, 'start date');
  const to = dayBound(input.endDate, 'end date');
  const { storage } = ctx.services;
  // A record without a date counts only when no range is asked for.
  const within = (record: StoredRecord) => {
    if (term && refId(record.data.term) !== term) return false;
    if (session && refId(record.data.session) !== session) return false;
    const day = text(record.data.date).slice(0, 10);
    if ((from || to) && !day) return false;
    return (!from || day >= from) && (!to || day <= to);
  };
  const income = live(storage, PAYMENTS, schoolId).filter((p) => p.data.status === 'SUCCESSFUL' && within(p));
  const spent = live(storage, EXPENSES, schoolId).filter(within);
  const incomeByType = grouped(income, (p) => text(p.data.paymentType) || 'TUITION');
  const expensesByCategory = grouped(spent, (e) => text(e.data.category) || 'OTHER');
  const totalIncome = money(income.reduce((sum, p) => sum + amountIn(p), 0));
  const totalExpenses = money(spent.reduce((sum, e) => sum + amountIn(e), 0));
  return {
    totalIncome,
    totalExpenses,
    net: money(totalIncome - totalExpenses),
    incomeByType,
    expensesByCategory,
    topIncomeSource: incomeByType[0] ?? null,
  };
}

function studentFees(_: unknown, { studentId }: { studentId: string }, ctx: Context) {
  const { schoolId } = requirePermission(ctx, [MANAGE_FINANCES]);
  const { storage } = ctx.services;
  const student = liveRecord(storage, 'students', schoolId, text(studentId));
  if (!student) throw badInput('No student of your school has that id.');
  const nowMs = schoolNow(ctx.services);
  const paid = paidByInvoice(storage, schoolId);
  const terms = calendarTerms(storage, schoolId);
  const currentTermId = terms.find((t) => t.isCurrent)?.id ?? null;
  const order = termsOldestFirst(storage, schoolId);
  const earlier = new Set(currentTermId ? order.slice(0, Math.max(0, order.indexOf(currentTermId))) : []);
  const rank = (termId: string | null) => (termId ? order.indexOf(termId) : -1);

  const own = (record: StoredRecord) => refId(record.data.student) === student.id;
  const bills = live(storage, INVOICES, schoolId)
    .filter(own)
    .map((bill) => billAnswer(storage, schoolId, bill, nowMs, paid, terms))
    // Newest term first, then charges of no term by due date.
    .sort((a, b) => rank(b.termId) - rank(a.termId) || String(a.dueDate ?? '').localeCompare(String(b.dueDate ?? '')));
  const owing = (list: typeof bills) => money(list.reduce((sum, b) => sum + Math.max(0, b.balance), 0));

  const termOfInvoice = new Map(bills.map((b) => [b.id, b.termName]));
  const payments = live(storage, PAYMENTS, schoolId)
    .filter(own)
    .sort((a, b) => text(b.data.date).localeCompare(text(a.data.date)))
    .map((p) => {
      const invoiceId = refId(p.data.invoice);
      const termName = invoiceId ? termOfInvoice.get(invoiceId) : null;
      return {
        id: p.id,
        reference: text(p.data.paystackReference) || null,
        receiptNumber: text(p.data.receiptNumber) || null,
        amount: amountIn(p),
        date: text(p.data.date) || null,
        paymentMethod: text(p.data.paymentMethod) || null,
        paymentType: text(p.data.paymentType) || null,
        status: text(p.data.status) || 'PENDING',
        termNames: termName ? [termName] : [],
      };
    });

  return {
    studentId: student.id,
    studentName: `${text(student.data.firstName)} ${text(student.data.lastName)}`.trim(),
    currentTermId,
    totalOutstanding: owing(bills),
    previousBalance: owing(bills.filter((b) => b.termId && earlier.has(b.termId))),
    currentTermBalance: owing(bills.filter((b) => b.termId && b.termId === currentTermId)),
    totalPaid: money(payments.filter((p) => p.status === 'SUCCESSFUL').reduce((sum, p) => sum + p.amount, 0)),
    invoices: bills,
    payments,
  };
}

export const summaryResolvers = { financeSummary, studentFees };
