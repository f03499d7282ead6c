/** What the Finance & Payments settings show and check: the options, the payout account shown and the part-payment minimum. */
import { partPaymentInputSchema, type PartPaymentMode } from '@qen/contract';
import type { KitTone } from '@/core/ui/compact/kit';
import { typedAmount } from './financeScreen';

export type FeeBearer = 'PARENT' | 'SCHOOL';
export type { PartPaymentMode };

interface Option<V> {
  value: V;
  label: string;
  hint: string;
}

export const FEE_BEARER_OPTIONS: readonly Option<FeeBearer>[] = [
  {
    value: 'PARENT',
    label: 'Parent pays the processing fee',
    hint: "Added on top of what they're charged. This school always receives the full fee amount.",
  },
  {
    value: 'SCHOOL',
    label: 'Deduct it from what we receive',
    hint: "Parents pay exactly the fee amount. The processing fee comes out of this school's payout.",
  },
];

export const PART_PAYMENT_MODES: readonly Option<PartPaymentMode>[] = [
  { value: 'NONE', label: 'Any amount', hint: 'A parent can pay as little as they like towards what they owe.' },
  { value: 'AMOUNT', label: 'At least a fixed amount', hint: 'For example, no payment under ₦10,000.' },
  {
    value: 'PERCENT',
    label: 'At least a share of what they owe',
    hint: 'For example, at least 50% of the outstanding balance.',
  },
];

/** The payout account as the panel shows it; `code` is set when the account exists. */
export interface PayoutAccount {
  code?: string | null;
  bankCode?: string | null;
  bankName?: string | null;
  accountNumber?: string | null;
  accountName?: string | null;
  feeBearer?: FeeBearer | null;
  status?: string | null;
}

export interface FeePaymentSettingsData {
  minPartPaymentMode: PartPaymentMode;
  minPartPaymentValue: number;
  payoutAccountUsable: boolean;
  payoutAccount: Omit<PayoutAccount, 'code' | 'status'> | null;
}

const ACCOUNT_DIGITS = 10;

/** The typed account number kept as the field holds it: digits only, at most ten. */
export const accountDigits = (typed: string) => typed.replace(/\D/g, '').slice(0, ACCOUNT_DIGITS);

/** Whether "Check account" may run: a bank chosen and exactly ten digits, blanks aside. */
export const canCheckAccount = (bankCode: string, accountNumber: string) =>
  bankCode !== '' && /^\d{10}$/.test(accountNumber.replace(/\s/g, ''));

/**
 * The account shown: the panel's last set-up or fee-bearer answer; else, once the settings have
 * loaded, theirs (existing and ACTIVE) or none; else, while they load, the school record's.
 */
export function shownAccount(
  lastAnswer: PayoutAccount | null,
  settings: FeePaymentSettingsData | undefined,
  schoolAccount: unknown,
): PayoutAccount | null {
  if (lastAnswer) return lastAnswer;
  if (settings)
    return settings.payoutAccount ? { ...settings.payoutAccount, code: 'existing', status: 'ACTIVE' } : null;
  return schoolAccount && typeof schoolAccount === 'object' ? (schoolAccount as PayoutAccount) : null;
}

/** Whether the account shown must be entered again: it exists, the settings have loaded and say it is unusable. */
export const needsSetUpAgain = (account: PayoutAccount | null, settings: FeePaymentSettingsData | undefined) =>
  Boolean(account?.code) && settings !== undefined && !settings.payoutAccountUsable;

const STATUS_TONES: Readonly<Record<string, KitTone>> = { ACTIVE: 'ok', PENDING: 'warn', FAILED: 'bad' };

/** The status badge of the account shown: its text and tone. */
export function accountStatusBadge(account: PayoutAccount, setUpAgain: boolean): { text: string; tone: KitTone } {
  if (setUpAgain) return { text: 'Needs setting up again', tone: STATUS_TONES.PENDING };
  const status = account.status ?? '';
  if (status === 'ACTIVE') return { text: 'Receiving payments', tone: STATUS_TONES.ACTIVE };
  return { text: status, tone: STATUS_TONES[status] ?? 'muted' };
}

/** The stored minimum as the field shows it: empty for none or 0. */
export const minimumText = (value: number | null | undefined) => (value ? String(value) : '');

/** The minimum to save for a mode and the typed text, or the message that stops the save: the server's rule. */
export function partPaymentValue(mode: PartPaymentMode, typed: string): { value: number } | { message: string } {
  const rule = partPaymentInputSchema.safeParse({ minPartPaymentMode: mode, minPartPaymentValue: typedAmount(typed) });
  return rule.success ? { value: rule.data.value } : { message: rule.error.issues[0].message };
}
