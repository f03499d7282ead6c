/** The Finance screen's rules that need no React: tabs, what a window sends or refuses, labels. */
import type { KitTone } from '@/core/ui/compact/kit';
import type { PickedStudent } from '../types';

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

/** Why a payment cannot be sent yet, or null. */
export function paymentProblem(student: PickedStudent | null, amount: string, type: string): string | null {
  const value = typedAmount(amount);
  if (!student || !Number.isFinite(value) || value <= 0) return 'Select a student and enter a valid amount.';
  if (!type) return 'Select a fee type.';
  return null;
}

/** Why an expense cannot be sent yet, or null. */
export function expenseProblem(amount: string): string | null {
  const value = typedAmount(amount);
  return !Number.isFinite(value) || value <= 0 ? 'Enter a valid amount.' : null;
}

/** A bar's width: the entry's share of the section's largest total (at least 1). */
export function barWidth(total: number, entries: ReadonlyArray<{ total: number }>): string {
  const largest = Math.max(1, ...entries.map((e) => e.total));
  return `${(total / largest) * 100}%`;
}

/** The local date of an ISO text, or '' for none. */
export const localDate = (iso: unknown) => {
  if (typeof iso !== 'string' || !iso) return '';
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? '' : date.toLocaleDateString();
};
