/**
 * The stand-in's payment provider: a fixed list of banks, account resolution and payout accounts,
 * all worked out here from what it is given, so a run reaches nothing outside this process. The
 * answers are deterministic: one bank and number always resolve to the same holder, so a test or a
 * person trying the set-up twice sees the same name.
 */
import { createHash } from 'node:crypto';

export interface ProviderBank {
  name: string;
  code: string;
}

export const PROVIDER_BANKS: readonly ProviderBank[] = [
  { name: 'Access Bank', code: '044' },
  { name: 'First Bank of Nigeria', code: '011' },
  { name: 'Guaranty Trust Bank', code: '058' },
  { name: 'United Bank For Africa', code: '033' },
  { name: 'Zenith Bank', code: '057' },
];

/** Why the provider refused a request; its message is the provider's own words. */
export class ProviderRefusal extends Error {}

const FIRST = ['ADAEZE', 'OLUWASEUN', 'CHINEDU', 'FUNMILAYO', 'IBRAHIM', 'NGOZI', 'TUNDE', 'AMINA'];
const LAST = ['OKAFOR', 'ADEYEMI', 'BELLO', 'EZE', 'OGUNLEYE', 'MUSA', 'NWOSU', 'BALOGUN'];
const TEN_DIGITS = /^\d{10}$/;

const digest = (text: string) => createHash('sha256').update(text).digest();

/** The listed bank of a code; a ProviderRefusal for any other. */
export function providerBank(code: string): ProviderBank {
  const bank = PROVIDER_BANKS.find((b) => b.code === code);
  if (!bank) throw new ProviderRefusal('That bank is not one payouts can be made to.');
  return bank;
}

/**
 * The holder's name of an account number at a listed bank. The fake knows no account whose number
 * begins with 9 (the way to try a refused check); numbers that are not ten digits are refused as
 * the real provider refuses them.
 */
export function resolveAccountName(bankCode: string, accountNumber: string): string {
  providerBank(bankCode);
  if (!TEN_DIGITS.test(accountNumber)) throw new ProviderRefusal('An account number has 10 digits.');
  if (accountNumber.startsWith('9')) throw new ProviderRefusal('Could not resolve account name. Check the number.');
  const hash = digest(`${bankCode}:${accountNumber}`);
  return `${FIRST[hash[0] % FIRST.length]} ${LAST[hash[1] % LAST.length]}`;
}

/** The provider's code of a new payout account: the same details give the same code. */
export function subaccountCode(schoolId: string, bankCode: string, accountNumber: string): string {
  return `ACCT_${digest(`${schoolId}:${bankCode}:${accountNumber}`).toString('hex').slice(0, 12)}`;
}
