/**
 * The school's money records: invoices, payments and expenses, written by the administrator (payments
 * also by staff holding MANAGE_FINANCES), and the balance of one invoice. The school, who recorded a
 * payment or expense and who created an invoice are always the token's; an invoice's total is the
 * sum of its lines.
 */
import type { Context, Identity } from '../../graphql/context.js';
import { requireIdentity } from '../../graphql/context.js';
import { badInput, coded, forbidden, notFound, validInput } from '../../graphql/errors.js';
import { expenseInputSchema, invoiceInputSchema, paymentInputSchema } from '@qen/contract';
import type { FeatureModule } from '../../graphql/feature.js';
import type { PushRule } from '../../sync/pushRules.js';
import { markDeleted } from '../../sync/records.js';
import { saveDocument } from '../../sync/saveDocument.js';
import { requirePermission } from '../permissions/index.js';
import { liveRecord, schoolNow } from '../../shared/schoolDay.js';
import {
  EXPENSES,
  EXPENSE_CATEGORIES,
  INVOICES,
  MANAGE_FINANCES,
  PAYMENTS,
  PAYMENT_METHODS,
  PAYMENT_STATUSES,
  actorRef,
  AMOUNT_TOO_LARGE,
  amountOf,
  amountTooLarge,
  dueDateOf,
  invoiceFigures,
  linesOf,
  nextReceiptNumber,
  paidByInvoice,
  receiptTaken,
  totalOf,
} from './financeRecords.js';
import { summaryResolvers, summaryTypeDefs } from './summaries.js';

const typeDefs = `
type FinanceInvoice { id: ID!, totalAmount: Float!, dueDate: String, amountPaid: Float!, balance: Float!, status: String! }
type FinancePayment { id: ID!, amount: Float!, status: String!, receiptNumber: String, paymentType: String, paymentMethod: String }
type FinanceExpense { id: ID!, amount: Float!, category: String! }
type FinanceDeleteResult { success: Boolean!, message: String }
input InvoiceItemInput { description: String!, amount: Float! }
"The school is the sign-in's; a school named here must be the caller's."
input CreateInvoiceInput { school: ID, student: ID!, items: [InvoiceItemInput!]!, dueDate: String, term: ID, session: ID }
input CreatePaymentInput {
  school: ID, student: ID!, invoice: ID, amount: Float!, paymentType: String, paymentMethod: String, status: String,
  receiptNumber: String, description: String, date: String, term: ID, session: ID
}
input CreateExpenseInput {
  school: ID, amount: Float!, category: String, description: String, payee: String, date: String, term: ID, session: ID
}
extend type Query {
  invoice(id: ID!): FinanceInvoice
}
extend type Mutation {
  createInvoice(input: CreateInvoiceInput!): FinanceInvoice!
  deleteInvoice(id: ID!): FinanceDeleteResult!
  createPayment(input: CreatePaymentInput!): FinancePayment!
  createExpense(input: CreateExpenseInput!): FinanceExpense!
  deleteExpense(id: ID!): FinanceDeleteResult!
}
`;

type Data = Record<string, unknown>;

/** The caller when they are the administrator; a school named in the request must be theirs. */
function administrator(ctx: Context, school?: unknown): Identity {
  const identity = requireIdentity(ctx);
  if (identity.role !== 'admin') throw forbidden("Only the school's administrator keeps its accounts.");
  ownSchool(identity, school);
  return identity;
}

function ownSchool(identity: Identity, school: unknown) {
  if (school != null && school !== '' && school !== identity.schoolId)
    throw forbidden('You may only use your own school.');
}

const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');

/** A term and session reference of the caller's school, or nothing. */
function termAndSession(ctx: Context, schoolId: string, input: Data): Data {
  const { storage } = ctx.services;
  const out: Data = {};
  for (const [field, collection] of [
    ['term', 'terms'],
    ['session', 'sessions'],
  ] as const) {
    const id = text(input[field]);
    if (!id) continue;
    if (!liveRecord(storage, collection, schoolId, id)) throw badInput(`No ${field} of your school has that id.`);
    out[field] = { id };
  }
  return out;
}

/** The school, student, term and session of a new money record of a student. */
function studentRecord(ctx: Context, schoolId: string, studentId: string, input: Data): Data {
  return { schoolId, school: { id: schoolId }, student: { id: studentId }, ...termAndSession(ctx, schoolId, input) };
}

function ownStudent(ctx: Context, schoolId: string, id: unknown) {
  const student = liveRecord(ctx.services.storage, 'students', schoolId, text(id));
  if (!student) throw badInput('No student of your school has that id.');
  return student;
}

function checked<T>(read: () => T): T {
  try {
    return read();
  } catch (err) {
    if (err instanceof RangeError) throw badInput(err.message);
    throw err;
  }
}

function createInvoice(_: unknown, { input }: { input: Data }, ctx: Context) {
  const identity = administrator(ctx, input.school);
  const { schoolId } = identity;
  const { items } = validInput(invoiceInputSchema, input);
  const student = ownStudent(ctx, schoolId, input.student);
  const dueDate = checked(() => dueDateOf(input.dueDate));
  const saved = saveDocument(ctx.services, {
    collection: INVOICES,
    schoolId,
    data: {
      ...studentRecord(ctx, schoolId, student.id, input),
      items,
      totalAmount: totalOf(items),
      dueDate,
      kind: 'OTHER',
      createdBy: actorRef(identity),
    },
  });
  return { id: saved.id, ...invoiceFigures(saved, new Map(), schoolNow(ctx.services)), dueDate };
}

/** Deletes an invoice; payments made against it stay on record. */
function deleteInvoice(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const stored = liveRecord(ctx.services.storage, INVOICES, schoolId, id);
  if (!stored) throw notFound('Invoice not found.');
  markDeleted(ctx.services.storage, stored);
  ctx.services.bus.publish({ schoolId, collections: [INVOICES] });
  return { success: true, message: 'Invoice deleted. Payments made against it are kept.' };
}

function oneOf<T extends string>(value: unknown, allowed: readonly T[], fallback: T, what: string): T {
  if (value == null || value === '') return fallback;
  if (!(allowed as readonly unknown[]).includes(value)) throw badInput(`Unknown ${what}.`);
  return value as T;
}

function createPayment(_: unknown, { input }: { input: Data }, ctx: Context) {
  const identity = requirePermission(ctx, [MANAGE_FINANCES]);
  ownSchool(identity, input.school);
  const { schoolId } = identity;
  const { storage } = ctx.services;
  const { amount } = validInput(paymentInputSchema, input);
  const student = ownStudent(ctx, schoolId, input.student);
  const paymentMethod = oneOf(input.paymentMethod, PAYMENT_METHODS, 'CASH', 'payment method');
  const status = oneOf(input.status, PAYMENT_STATUSES, 'SUCCESSFUL', 'payment status');
  const paymentType = text(input.paymentType) || 'TUITION';
  const date = checked(() => dueDateOf(input.date)) ?? new Date(schoolNow(ctx.services)).toISOString();
  return storage.transaction(() => {
    const invoiceId = text(input.invoice);
    let linked: Data = {};
    if (invoiceId) {
      const invoice = liveRecord(storage, INVOICES, schoolId, invoiceId);
      if (!invoice) throw badInput('No invoice of your school has that id.');
      if ((invoice.data.student as { id?: string } | undefined)?.id !== student.id)
        throw badInput('That invoice is another student’s.');
      linked = { invoice: { id: invoice.id }, term: invoice.data.term ?? null, session: invoice.data.session ?? null };
    }
    const given = text(input.receiptNumber);
    if (given && receiptTaken(storage, schoolId, given))
      throw coded('CONFLICT', `Receipt number ${given} has been used before.`);
    const saved = saveDocument(ctx.services, {
      collection: PAYMENTS,
      schoolId,
      data: {
        ...studentRecord(ctx, schoolId, student.id, input),
        ...linked,
        amount,
        paymentType,
        paymentMethod,
        status,
        receiptNumber: given || nextReceiptNumber(storage, schoolId),
        description: text(input.description),
        date,
        recordedBy: actorRef(identity),
      },
    });
    return { id: saved.id, ...saved.data };
  });
}

function createExpense(_: unknown, { input }: { input: Data }, ctx: Context) {
  const identity = administrator(ctx, input.school);
  const { schoolId } = identity;
  const { amount } = validInput(expenseInputSchema, input);
  const category = oneOf(input.category, EXPENSE_CATEGORIES, 'OTHER', 'expense category');
  const date = checked(() => dueDateOf(input.date)) ?? new Date(schoolNow(ctx.services)).toISOString();
  const saved = saveDocument(ctx.services, {
    collection: EXPENSES,
    schoolId,
    data: {
      schoolId,
      school: { id: schoolId },
      ...termAndSession(ctx, schoolId, input),
      amount,
      category,
      description: text(input.description),
      payee: text(input.payee),
      date,
      recordedBy: actorRef(identity),
    },
  });
  return { id: saved.id, amount, category };
}

function deleteExpense(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = administrator(ctx);
  const stored = liveRecord(ctx.services.storage, EXPENSES, schoolId, id);
  if (!stored) throw notFound('Expense not found.');
  markDeleted(ctx.services.storage, stored);
  ctx.services.bus.publish({ schoolId, collections: [EXPENSES] });
  return { success: true, message: 'Expense deleted.' };
}

/** One invoice's balance now, for the record-payment dialog's suggested amount. */
function invoice(_: unknown, { id }: { id: string }, ctx: Context) {
  const { schoolId } = requirePermission(ctx, [MANAGE_FINANCES]);
  const { storage } = ctx.services;
  const stored = liveRecord(storage, INVOICES, schoolId, id);
  if (!stored) return null;
  return {
    id: stored.id,
    dueDate: stored.data.dueDate ?? null,
    ...invoiceFigures(stored, paidByInvoice(storage, schoolId), schoolNow(ctx.services)),
  };
}

/** What a push may write of each store; the rest is the server's. */
const WRITABLE: Record<string, readonly string[]> = {
  [INVOICES]: ['student', 'session', 'term', 'items', 'totalAmount', 'dueDate'],
  [PAYMENTS]: [
    'student',
    'invoice',
    'session',
    'term',
    'amount',
    'paymentType',
    'paymentMethod',
    'receiptNumber',
    'status',
    'description',
    'date',
  ],
  [EXPENSES]: ['category', 'amount', 'date', 'description', 'payee', 'session', 'term'],
};

/**
 * A pushed money record: the administrator's alone (nobody else keeps these stores). Who recorded
 * or created it stays the server's, so does an existing payment's receipt number; a new invoice's
 * total is its lines' sum and a receipt number is never given twice.
 */
function moneyPushRule(store: string): PushRule {
  return {
    schoolFromToken: true,
    fields: { admin: { writable: WRITABLE[store] } },
    validate: ({ identity, operation, data, stored, record, storage }) => {
      if (identity.role !== 'admin') return "Only the school's administrator keeps its accounts.";
      if (operation === 'delete') return null;
      if (store === PAYMENTS) {
        if (stored && data.receiptNumber !== undefined && data.receiptNumber !== stored.data.receiptNumber)
          return 'A receipt number cannot be changed.';
        const receipt = text(record.receiptNumber);
        if (!stored && receipt && receiptTaken(storage, identity.schoolId, receipt))
          return `Receipt number ${receipt} has been used before.`;
        if (!stored && !receipt) record.receiptNumber = nextReceiptNumber(storage, identity.schoolId);
        const method = record.paymentMethod;
        if (method != null && !(PAYMENT_METHODS as readonly unknown[]).includes(method))
          return 'Unknown payment method.';
        const status = record.status;
        if (status != null && !(PAYMENT_STATUSES as readonly unknown[]).includes(status))
          return 'Unknown payment status.';
        // A reversal needs its reason and its ledger entry, which only the reversal operation gives.
        if ((status === 'REVERSED') !== (stored?.data.status === 'REVERSED'))
          return 'A payment is reversed only from its history, with a reason.';
      }
      if (store === INVOICES && data.items !== undefined) {
        try {
          const lines = linesOf(record.items);
          record.items = lines;
          record.totalAmount = totalOf(lines);
        } catch (err) {
          if (err instanceof RangeError) return err.message;
          throw err;
        }
      }
      if ('amount' in data && amountTooLarge(record.amount)) return AMOUNT_TOO_LARGE;
      if ('amount' in data && amountOf(record.amount) === null) return 'Enter an amount of 0 or more.';
      if (!stored) {
        const by = actorRef(identity);
        if (store === INVOICES) record.createdBy = by;
        else record.recordedBy = by;
      }
      record.schoolId = identity.schoolId;
      record.school = { id: identity.schoolId };
      return null;
    },
  };
}

/** Invoices, payments and expenses; the term fees and fee types come with them. */
export function financeModule(): FeatureModule {
  return {
    typeDefs: typeDefs + summaryTypeDefs,
    resolvers: {
      Query: { invoice, ...summaryResolvers },
      Mutation: { createInvoice, deleteInvoice, createPayment, createExpense, deleteExpense },
    },
    pushRules: {
      [INVOICES]: moneyPushRule(INVOICES),
      [PAYMENTS]: moneyPushRule(PAYMENTS),
      [EXPENSES]: moneyPushRule(EXPENSES),
    },
  };
}
