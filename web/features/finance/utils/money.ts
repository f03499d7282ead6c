/** Money formats, status tones and the student name every finance screen shows the same way. */
import { nairaText } from '@qen/contract';
import type { KitTone } from '@/core/ui/compact/kit';

/** The value as a number; anything that is not a finite number counts as 0. */
const numeric = (value: unknown): number => {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() ? Number(value) : NaN;
  return Number.isFinite(n) ? n : 0;
};

/** "12,500.00": two fraction digits, no currency sign, in the interface's locale. */
export function formatAmount(value: unknown): string {
  return numeric(value).toLocaleString(undefined, { minimumFractionDigits: 2, maximumFractionDigits: 2 });
}

/** "₦12,500" or "₦12,500.5": at most two fraction digits, in the interface's locale. */
export function formatNaira(value: unknown): string {
  return nairaText(numeric(value));
}

/** The student's first and last name, or "Unknown student". */
export function financeStudentName(student: { firstName?: unknown; lastName?: unknown } | null | undefined): string {
  const part = (v: unknown) => (typeof v === 'string' ? v : '');
  const name = `${part(student?.firstName)} ${part(student?.lastName)}`.trim();
  return name || 'Unknown student';
}

export type FinanceTone = 'success' | 'danger' | 'warning' | 'default';

const INVOICE_TONES: Record<string, FinanceTone> = { PAID: 'success', OVERDUE: 'danger', PARTIALLY_PAID: 'warning' };
const PAYMENT_TONES: Record<string, FinanceTone> = {
  SUCCESSFUL: 'success',
  FAILED: 'danger',
  REVERSED: 'danger',
  PENDING: 'warning',
};

export const invoiceTone = (status: unknown): FinanceTone => INVOICE_TONES[String(status)] ?? 'default';
export const paymentTone = (status: unknown): FinanceTone => PAYMENT_TONES[String(status)] ?? 'default';

/** The badge tone of the compact kit for a finance tone. */
export const KIT_TONE: Record<FinanceTone, KitTone> = {
  success: 'ok',
  danger: 'bad',
  warning: 'warn',
  default: 'muted',
};

export const BILL_STATUS_LABELS: Readonly<Record<string, string>> = {
  PAID: 'Paid',
  PARTIALLY_PAID: 'Part paid',
  UNPAID: 'Unpaid',
  OVERDUE: 'Overdue',
};

/** The label of a bill status; a status without one is shown as it is. */
export const billStatusLabel = (status: string) => BILL_STATUS_LABELS[status] ?? status;
