/**
 * Online fee payments, the administrator's side: the bank the school's share of every online
 * payment is paid out to, who bears the processing fee, and the least a parent may pay at one
 * time. The provider is played by `fakePaystack.ts`. The payout account (`paystackSubaccount`) and
 * the part-payment rule live on the school record and are written only here: the school's push
 * refuses them (`writableFields.ts`).
 */
import type { Context } from '../../../graphql/context.js';
import { requireIdentity } from '../../../graphql/context.js';
import { badInput, notFound, validInput } from '../../../graphql/errors.js';
import { PART_PAYMENT_MODES, partPaymentInputSchema } from '@qen/contract';
import type { FeatureModule } from '../../../graphql/feature.js';
import type { StoredRecord } from '../../../storage/db.js';
import { saveDocument } from '../../../sync/saveDocument.js';
import { schoolNow } from '../../../shared/schoolDay.js';
import { PROVIDER_BANKS, ProviderRefusal, providerBank, resolveAccountName, subaccountCode } from './fakePaystack.js';

export const FEE_BEARERS = ['PARENT', 'SCHOOL'] as const;
/**
 * Marks a payout account set up while the provider ran on test keys, before real payments were
 * turned on: it must be entered again before parents can pay. Kept on the school record, never
 * pulled.
 */
export const TEST_MODE_ACCOUNT = 'paystackSubaccountTestMode';

const typeDefs = `
type PaystackBank { name: String!, code: String! }
type PaystackResolvedAccount { accountNumber: String!, accountName: String! }
type FeePayoutAccount { bankCode: String, bankName: String, accountNumber: String, accountName: String, feeBearer: String }
type FeePaymentSettings {
  minPartPaymentMode: String!
  minPartPaymentValue: Float!
  "False when the account was set up before real payments were turned on and must be entered again."
  payoutAccountUsable: Boolean!
  payoutAccount: FeePayoutAccount
}
"The account holder's name is the provider's answer for the number, never the request's."
input CreatePaystackSubaccountInput { bankCode: String!, bankName: String, accountNumber: String! }
input SetFeeBearerInput { feeBearer: String! }
input FeePaymentSettingsInput { minPartPaymentMode: String!, minPartPaymentValue: Float }
extend type Query {
  paystackBanks: [PaystackBank!]!
  resolvePaystackAccount(bankCode: String!, accountNumber: String!): PaystackResolvedAccount
  feePaymentSettings: FeePaymentSettings!
}
extend type Mutation {
  createPaystackSubaccount(input: CreatePaystackSubaccountInput!): School!
  setFeeBearer(input: SetFeeBearerInput!): School!
  updateFeePaymentSettings(input: FeePaymentSettingsInput!): FeePaymentSettings!
}
`;

type Data = Record<string, unknown>;

interface PayoutAccount {
  code: string;
  bankCode: string;
  bankName: string;
  accountNumber: string;
  accountName: string;
  feeBearer: (typeof FEE_BEARERS)[number];
  status: string;
  createdAt: string;
}

const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');

/** The administrator's school record; only the administrator reaches these operations. */
function adminSchool(ctx: Context): StoredRecord {
  const { schoolId } = requireIdentity(ctx, ['admin']);
  const school = ctx.services.storage.getRecord('schools', schoolId);
  if (!school) throw notFound('School not found.');
  return school;
}

/** Runs a provider call; its refusal becomes the caller's error with the provider's words. */
function provider<T>(call: () => T): T {
  try {
    return call();
  } catch (err) {
    if (err instanceof ProviderRefusal) throw badInput(err.message);
    throw err;
  }
}

const accountOf = (school: StoredRecord): PayoutAccount | null => {
  const account = school.data.paystackSubaccount as PayoutAccount | null | undefined;
  return account && typeof account === 'object' && account.accountNumber ? account : null;
};

function saveSchool(ctx: Context, school: StoredRecord, changes: Data): Data {
  const saved = saveDocument(ctx.services, {
    collection: 'schools',
    schoolId: school.id,
    id: school.id,
    data: { ...school.data, ...changes },
  });
  return { ...saved.data, id: saved.id };
}

/** The settings as the panel reads them. */
function settingsOf(school: StoredRecord) {
  const account = accountOf(school);
  const mode = (PART_PAYMENT_MODES as readonly unknown[]).includes(school.data.minPartPaymentMode)
    ? (school.data.minPartPaymentMode as string)
    : 'NONE';
  const value = typeof school.data.minPartPaymentValue === 'number' ? school.data.minPartPaymentValue : 0;
  return {
    minPartPaymentMode: mode,
    minPartPaymentValue: mode === 'NONE' ? 0 : value,
    payoutAccountUsable: !(account && school.data[TEST_MODE_ACCOUNT] === true),
    payoutAccount: account && {
      bankCode: account.bankCode,
      bankName: account.bankName,
      accountNumber: account.accountNumber,
      accountName: account.accountName,
      feeBearer: account.feeBearer ?? 'PARENT',
    },
  };
}

function paystackBanks(_: unknown, __: unknown, ctx: Context) {
  requireIdentity(ctx, ['admin']);
  return PROVIDER_BANKS;
}

function resolvePaystackAccount(_: unknown, args: { bankCode: string; accountNumber: string }, ctx: Context) {
  requireIdentity(ctx, ['admin']);
  const accountNumber = text(args.accountNumber);
  return { accountNumber, accountName: provider(() => resolveAccountName(text(args.bankCode), accountNumber)) };
}

/**
 * Registers the school's payout account, replacing any earlier one. The bank's name and the
 * holder's name are the provider's; the fee bearer carries over from the earlier account.
 */
function createPaystackSubaccount(_: unknown, { input }: { input: Data }, ctx: Context) {
  const school = adminSchool(ctx);
  const bankCode = text(input.bankCode);
  const accountNumber = text(input.accountNumber);
  const { bank, accountName } = provider(() => ({
    bank: providerBank(bankCode),
    accountName: resolveAccountName(bankCode, accountNumber),
  }));
  const account: PayoutAccount = {
    code: subaccountCode(school.id, bankCode, accountNumber),
    bankCode,
    bankName: bank.name,
    accountNumber,
    accountName,
    feeBearer: accountOf(school)?.feeBearer ?? 'PARENT',
    status: 'ACTIVE',
    createdAt: new Date(schoolNow(ctx.services)).toISOString(),
  };
  return saveSchool(ctx, school, { paystackSubaccount: account, [TEST_MODE_ACCOUNT]: false });
}

function setFeeBearer(_: unknown, { input }: { input: Data }, ctx: Context) {
  const school = adminSchool(ctx);
  const feeBearer = input.feeBearer as PayoutAccount['feeBearer'];
  if (!FEE_BEARERS.includes(feeBearer)) throw badInput('Choose who bears the processing fee.');
  const account = accountOf(school);
  if (!account) throw badInput('Set up a payout account first.');
  return saveSchool(ctx, school, { paystackSubaccount: { ...account, feeBearer } });
}

/** The part-payment minimum: above 0 for AMOUNT and PERCENT, at most 100 for PERCENT, 0 for NONE. */
const partPaymentRule = (input: Data): { mode: string; value: number } => validInput(partPaymentInputSchema, input);

function updateFeePaymentSettings(_: unknown, { input }: { input: Data }, ctx: Context) {
  const school = adminSchool(ctx);
  const { mode, value } = partPaymentRule(input);
  saveSchool(ctx, school, { minPartPaymentMode: mode, minPartPaymentValue: value });
  return settingsOf(ctx.services.storage.getRecord('schools', school.id)!);
}

/** The payout account, the fee bearer and the part-payment rule. */
export function payoutModule(): FeatureModule {
  return {
    typeDefs,
    resolvers: {
      Query: {
        paystackBanks,
        resolvePaystackAccount,
        feePaymentSettings: (_: unknown, __: unknown, ctx: Context) => settingsOf(adminSchool(ctx)),
      },
      Mutation: { createPaystackSubaccount, setFeeBearer, updateFeePaymentSettings },
    },
  };
}
