/** The Finance screen's rules that need no React: tabs, what a window sends or refuses, labels. */
import {
  expenseInputSchema,
  formatCalendarDay,
  inputProblem,
  invoiceInputSchema,
  paymentInputSchema,
} from '@qen/contract';
import type { KitTone } from '@/core/ui/compact/kit';
import type { FinanceRow, PickedStudent } from '../types';
import { financeStudentName, formatNaira } from './money';

export const FINANCE_TABS = ['fees', 'invoices', 'payments', 'expenses', 'analytics'] as const;
export type FinanceTab = (typeof FINANCE_TABS)[number];

/** The tab a `?tab=` value opens: one of the five, else fees. */
export const tabFromQuery = (value: string | null | undefined): FinanceTab =>
  (FINANCE_TABS as readonly string[]).includes(value ?? '') ? (value as FinanceTab) : 'fees';

export const PAYMENT_METHODS = ['CASH', 'CARD', 'BANK_TRANSFER', 'MOBILE_MONEY', 'ONLINE'] as const;
export const EXPENSE_CATEGORIES = ['SALARIES', 'UTILITIES', 'MAINTENANCE', 'SUPPLIES', 'TRANSPORT', 'OTHER'] as const;

export const PAYMENT_METHOD_LABELS: Readonly<Record<string, string>> = {
  ONLINE: 'Paid online',
  CARD: 'Card',
  CASH: 'Cash',
  BANK_TRANSFER: 'Bank transfer',
  MOBILE_MONEY: 'Mobile money',
};

/** How a payment was made, in words; another method as it is, none as "—". */
export const paymentMethodLabel = (method: string | null | undefined) =>
  method ? (PAYMENT_METHOD_LABELS[method] ?? method) : '—';

/** The badge of a payment on the student fees page: only SUCCESSFUL and FAILED are final. */
export function receivedBadge(status: string): { label: string; tone: KitTone } {
  if (status === 'SUCCESSFUL') return { label: 'Received', tone: 'ok' };
  if (status === 'FAILED') return { label: 'Failed', tone: 'bad' };
  return { label: 'Not confirmed', tone: 'warn' };
}

/** Parts joined by a middle dot between blanks, empty parts left out. */
export const dotted = (...parts: Array<string | null | undefined | false>) => parts.filter(Boolean).join(' · ');

/** A typed amount as a number, or NaN when it is not one. */
export const typedAmount = (text: string) => (text.trim() === '' ? NaN : Number(text));

export interface LineText {
  description: string;
  amount: string;
}

/** The lines an invoice sends: a description and an amount above 0. */
export function keptInvoiceLines(lines: readonly LineText[]) {
  return lines
    .map((l) => ({ description: l.description.trim(), amount: typedAmount(l.amount) }))
    .filter((l) => l.description && Number.isFinite(l.amount) && l.amount > 0);
}

/** The sum shown under the lines: what does not parse counts as 0. */
export const typedTotal = (lines: readonly LineText[]) =>
  lines.reduce((sum, l) => sum + (Number.isFinite(typedAmount(l.amount)) ? typedAmount(l.amount) : 0), 0);

/** Why a payment cannot be sent yet, or null: the rules the server holds `createPayment` to. */
export function paymentProblem(student: PickedStudent | null, amount: string, type: string): string | null {
  return inputProblem(paymentInputSchema, {
    student: student?.id ?? '',
    amount: typedAmount(amount),
    paymentType: type,
  });
}

/**
 * Why an invoice cannot be sent yet, or null: a student, at least one complete line (rows left
 * incomplete are not sent), then the rules the server holds `createInvoice` to.
 */
export function invoiceProblem(studentId: string | null, items: readonly unknown[], dueDate: string): string | null {
  const input = { student: studentId ?? '', items, dueDate };
  const noStudent = inputProblem(invoiceInputSchema.pick({ student: true }), input);
  if (noStudent) return noStudent;
  if (items.length === 0) return 'Add at least one line item with a description and amount.';
  return inputProblem(invoiceInputSchema, input);
}

/**
 * What the window says of a payment about to be recorded against no bill: it lowers no balance and
 * belongs to no term's fees, which a head teacher reading the term's figures must not miss. `owing`
 * is what the student still owes on the bills on this computer. Null with a bill or no student.
 */
export function unbilledPaymentNotice(
  student: PickedStudent | null,
  invoiceId: string | null | undefined,
  owing: number,
): string | null {
  if (invoiceId || !student) return null;
  const name = financeStudentName(student);
  const lead =
    owing > 0
      ? `${name} owes ${formatNaira(owing)} on bills, but this payment is against none of them`
      : `${name} owes nothing on any bill, so this payment is against no bill`;
  return `${lead}: it lowers no balance and counts in no term's fees. To pay a bill, record the payment from that bill (Fees or Invoices tab).`;
}

/** What a student owes on the invoices given: the sum of their balances above 0. */
export function owingOn(invoices: readonly FinanceRow[], studentId: string): number {
  return invoices.reduce((sum, invoice) => {
    const student = (invoice.student as { id?: string } | null | undefined)?.id ?? invoice.studentId;
    const balance = Number(invoice.balance);
    return student === studentId && balance > 0 ? sum + balance : sum;
  }, 0);
}

/** Why an expense cannot be sent yet, or null. */
export function expenseProblem(amount: string): string | null {
  return inputProblem(expenseInputSchema, { amount: typedAmount(amount) });
}

/** A bar's width: the entry's share of the section's largest total (at least 1). */
export function barWidth(total: number, entries: ReadonlyArray<{ total: number }>): string {
  const largest = Math.max(1, ...entries.map((e) => e.total));
  return `${(total / largest) * 100}%`;
}

/**
 * A date that names a calendar day (a due date, a scholarship's award or expiry), written as that very
 * day: the server keeps the day a date box sends as its UTC midnight, which read as a moment is the
 * evening before west of Greenwich. '' for none.
 */
export const calendarDayText = (value: unknown) => formatCalendarDay(value);

/** The local date of an ISO text, or '' for none. */
export const localDate = (iso: unknown) => {
  if (typeof iso !== 'string' || !iso) return '';
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? '' : date.toLocaleDateString();
};
