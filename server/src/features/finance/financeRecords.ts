/**
 * The school's money records as the stand-in keeps them: invoices (a student's term bill is one),
 * payments against them and expenses; what an invoice's payments add up to, and the checks every
 * written amount and line goes through.
 */
import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';
import { live } from '../../shared/schoolDay.js';
import {
  AMOUNT_TOO_LARGE,
  MAX_AMOUNT,
  amountTooLarge,
  invoiceLineListSchema,
  money,
  type InvoiceLine,
} from '@qen/contract';

export type { InvoiceLine };

export const INVOICES = 'invoices';
export const PAYMENTS = 'payments';
export const EXPENSES = 'expenses';
/** Server-only: one fee structure a term. */
export const FEE_STRUCTURES = 'term_fee_structures';

export const PAYMENT_METHODS = ['CASH', 'CARD', 'BANK_TRANSFER', 'MOBILE_MONEY', 'ONLINE'] as const;
export const PAYMENT_STATUSES = ['SUCCESSFUL', 'PENDING', 'FAILED', 'REVERSED'] as const;
export const EXPENSE_CATEGORIES = ['SALARIES', 'UTILITIES', 'MAINTENANCE', 'SUPPLIES', 'TRANSPORT', 'OTHER'] as const;

/** The payments' permission key: staff holding it run the fees desk. */
export const MANAGE_FINANCES = 'MANAGE_FINANCES';

export { AMOUNT_TOO_LARGE, MAX_AMOUNT, amountTooLarge, money };

/** A written amount: a finite number from 0 to MAX_AMOUNT; null when it is not one. */
export function amountOf(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) && value >= 0 && value <= MAX_AMOUNT ? money(value) : null;
}

/**
 * Invoice lines as stored: each with a trimmed description and an amount from 0 to MAX_AMOUNT. Throws a
 * RangeError naming the first line that is not.
 */
export function linesOf(items: unknown): InvoiceLine[] {
  const lines = invoiceLineListSchema.safeParse(items);
  if (!lines.success) throw new RangeError(lines.error.issues[0].message);
  return lines.data;
}

export const totalOf = (lines: readonly { amount: number }[]) => money(lines.reduce((sum, l) => sum + l.amount, 0));

/** The school's live payments that count towards an invoice: SUCCESSFUL ones against it. */
export function paidByInvoice(storage: Storage, schoolId: string): Map<string, number> {
  const paid = new Map<string, number>();
  for (const payment of live(storage, PAYMENTS, schoolId)) {
    const invoiceId = refId(payment.data.invoice) ?? refId(payment.data.invoiceId);
    if (!invoiceId || payment.data.status !== 'SUCCESSFUL') continue;
    const amount = typeof payment.data.amount === 'number' ? payment.data.amount : 0;
    paid.set(invoiceId, money((paid.get(invoiceId) ?? 0) + amount));
  }
  return paid;
}

/**
 * The status of a bill from what it totals and what was paid: PAID once nothing is owed; OVERDUE
 * from the first moment of the UTC day after its due date while money is owed; PARTIALLY_PAID;
 * else UNPAID. The due date is compared as text with "YYYY-MM-DD HH:MM:SS" of now, as the page's
 * local view does, so both read the same status.
 */
export function billStatus(total: number, paid: number, dueDate: unknown, nowMs: number): string {
  const balance = money(total - paid);
  if (balance <= 0) return 'PAID';
  const now = new Date(nowMs).toISOString().slice(0, 19).replace('T', ' ');
  if (typeof dueDate === 'string' && dueDate && dueDate < now) return 'OVERDUE';
  return paid > 0 ? 'PARTIALLY_PAID' : 'UNPAID';
}

/** An invoice's figures: the lines, total, what its successful payments add up to, balance and status. */
export function invoiceFigures(invoice: StoredRecord, paid: ReadonlyMap<string, number>, nowMs: number) {
  const totalAmount = typeof invoice.data.totalAmount === 'number' ? invoice.data.totalAmount : 0;
  const amountPaid = paid.get(invoice.id) ?? 0;
  return {
    totalAmount,
    amountPaid,
    balance: money(totalAmount - amountPaid),
    status: billStatus(totalAmount, amountPaid, invoice.data.dueDate, nowMs),
  };
}

/** A due date as an ISO instant; null for none; throws a RangeError for an unreadable one. */
export function dueDateOf(value: unknown): string | null {
  if (value == null || value === '') return null;
  const date = typeof value === 'string' ? new Date(value) : null;
  if (!date || Number.isNaN(date.getTime())) throw new RangeError('Enter the due date as a date.');
  return date.toISOString();
}

/** Who recorded something: the school for its administrator, else the staff member. */
export function actorRef(identity: { role: string; userId: string; schoolId: string }) {
  if (identity.role === 'admin') return { id: identity.schoolId, model: 'SCHOOL' };
  return { id: identity.userId, model: identity.role === 'teacher' ? 'TEACHER' : 'NON_TEACHING_STAFF' };
}

/** The next free receipt number of the school: "RCP-" and one more than the highest given so far. */
export function nextReceiptNumber(storage: Storage, schoolId: string): string {
  let highest = 0;
  for (const payment of live(storage, PAYMENTS, schoolId)) {
    const match = /^RCP-(\d+)$/.exec(String(payment.data.receiptNumber ?? ''));
    if (match) highest = Math.max(highest, Number(match[1]));
  }
  return `RCP-${String(highest + 1).padStart(6, '0')}`;
}

/** Whether a live payment of the school other than `exceptId` already carries the receipt number. */
export function receiptTaken(storage: Storage, schoolId: string, receipt: string, exceptId?: string): boolean {
  const wanted = receipt.trim().toLowerCase();
  return live(storage, PAYMENTS, schoolId).some(
    (p) => p.id !== exceptId && String(p.data.receiptNumber ?? '').toLowerCase() === wanted,
  );
}
