/**
 * The administrator's Finance & Payments settings: the bank account the school's share of online
 * fee payments is paid out to, who bears the processing fee, and the least a parent may pay at one
 * time. Everything goes through the school server, which deals with the payment provider.
 */
import { useApolloClient, useMutation, useQuery } from '@apollo/client';
import { useEffect, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { KitBadge, KitButton, KitField, KitInput, KitSelect } from '@/core/ui/compact/kit';
import { failureMessage, useNotify, type OperationAnswer } from '@/core/ui/compact/kitHelpers';
import {
  CREATE_PAYSTACK_SUBACCOUNT,
  FEE_PAYMENT_SETTINGS,
  PAYSTACK_BANKS,
  RESOLVE_PAYSTACK_ACCOUNT,
  SET_FEE_BEARER,
  UPDATE_FEE_PAYMENT_SETTINGS,
} from '../api/paymentSettingsOperations';
import {
  FEE_BEARER_OPTIONS,
  PART_PAYMENT_MODES,
  accountDigits,
  accountStatusBadge,
  canCheckAccount,
  minimumText,
  needsSetUpAgain,
  partPaymentValue,
  shownAccount,
  type FeeBearer,
  type FeePaymentSettingsData,
  type PartPaymentMode,
  type PayoutAccount,
} from '../utils/paymentSettings';
import { DetailRow } from './FinanceModal';
import styles from './FinancePaymentsSettings.module.css';
import financeStyles from './Finance.module.css';

type Bank = { name: string; code: string };

/** Runs a write; its data, or undefined after the error toast (the server's words, else `fallback`). */
function useWrite() {
  const notify = useNotify();
  return async <T,>(send: () => Promise<OperationAnswer<T>>, fallback: string): Promise<T | undefined> => {
    let answer: OperationAnswer<T> & { error?: unknown };
    try {
      answer = await send();
    } catch (error) {
      answer = { error };
    }
    if (answer.error || answer.errors?.length || !answer.data) {
      notify('error', failureMessage(answer) ?? fallback);
      return undefined;
    }
    return answer.data;
  };
}

export function FinancePaymentsSettings() {
  const school = useAppSelector((s) => s.school.school);
  const notify = useNotify();
  const write = useWrite();
  const client = useApolloClient();
  const settingsQuery = useQuery<{ feePaymentSettings: FeePaymentSettingsData }>(FEE_PAYMENT_SETTINGS, {
    fetchPolicy: 'network-only',
  });
  const banksQuery = useQuery<{ paystackBanks: Bank[] }>(PAYSTACK_BANKS);
  const [createAccount, creating] = useMutation(CREATE_PAYSTACK_SUBACCOUNT, { errorPolicy: 'all' });
  const [changeBearer, changingBearer] = useMutation(SET_FEE_BEARER, { errorPolicy: 'all' });
  const [updateRule, savingRule] = useMutation(UPDATE_FEE_PAYMENT_SETTINGS, { errorPolicy: 'all' });

  const settings = settingsQuery.data?.feePaymentSettings;
  const banks = banksQuery.data?.paystackBanks ?? [];
  const [lastAnswer, setLastAnswer] = useState<PayoutAccount | null>(null);
  const [bankCode, setBankCode] = useState('');
  const [accountNumber, setAccountNumber] = useState('');
  const [foundName, setFoundName] = useState('');
  const [error, setError] = useState('');
  const [checking, setChecking] = useState(false);
  const [mode, setMode] = useState<PartPaymentMode>('NONE');
  const [minimum, setMinimum] = useState('');

  useEffect(() => {
    if (!settings) return;
    setMode(settings.minPartPaymentMode);
    setMinimum(minimumText(settings.minPartPaymentValue));
  }, [settings]);

  const account = shownAccount(lastAnswer, settings, school.paystackSubaccount);
  const exists = Boolean(account?.code);
  const setUpAgain = needsSetUpAgain(account, settings);

  const editForm = (bank: string, digits: string) => {
    setBankCode(bank);
    setAccountNumber(digits);
    setFoundName('');
    setError('');
  };

  const check = async () => {
    setFoundName('');
    setError('');
    setChecking(true);
    try {
      const answer = await client.query<{ resolvePaystackAccount: { accountName: string } | null }>({
        query: RESOLVE_PAYSTACK_ACCOUNT,
        variables: { bankCode, accountNumber: accountNumber.replace(/\s/g, '') },
        fetchPolicy: 'network-only',
        errorPolicy: 'all',
      });
      const name = answer.data?.resolvePaystackAccount?.accountName;
      if (name) setFoundName(name);
      else setError(failureMessage({ errors: answer.errors }) ?? "That account wasn't found at this bank.");
    } catch (failure) {
      setError(failureMessage({ error: failure }) ?? "That account wasn't found at this bank.");
    } finally {
      setChecking(false);
    }
  };

  const setUp = async () => {
    const bankName = banks.find((b) => b.code === bankCode)?.name ?? '';
    const data = await write(
      () => createAccount({ variables: { input: { bankCode, bankName, accountNumber } } }),
      'Could not set up the payout account.',
    );
    const made = (data as { createPaystackSubaccount?: { paystackSubaccount?: PayoutAccount } } | undefined)
      ?.createPaystackSubaccount?.paystackSubaccount;
    if (!made) return;
    setLastAnswer({ ...made, bankCode });
    notify('success', 'Payout account set up.');
    editForm('', '');
    void settingsQuery.refetch().catch(() => undefined);
  };

  const chooseBearer = async (feeBearer: FeeBearer) => {
    const data = await write(
      () => changeBearer({ variables: { input: { feeBearer } } }),
      'Could not update this setting.',
    );
    if (!data || !account) return;
    setLastAnswer({ ...account, feeBearer });
    notify('success', 'Updated.');
  };

  const saveRule = async () => {
    const checked = partPaymentValue(mode, minimum);
    if ('message' in checked) return notify('error', checked.message);
    const data = await write(
      () => updateRule({ variables: { input: { minPartPaymentMode: mode, minPartPaymentValue: checked.value } } }),
      'Could not save this setting.',
    );
    if (data) notify('success', 'Saved.');
  };

  const banksFailed = Boolean(banksQuery.error);
  const bankPlaceholder = banks.length ? 'Choose a bank' : banksFailed ? "Couldn't load banks" : 'Loading banks…';

  return (
    <div>
      <p className={financeStyles.muted}>
        Where this school&apos;s share of every online fee payment is paid out. Parents pay in the parent app; the money
        reaches this account through Paystack, usually the next working day.
      </p>
      {setUpAgain && (
        <p className={styles.notice} role="alert">
          Online payments are switched off for this school until its bank details are entered again below. The account
          saved here was set up before real payments were turned on.
        </p>
      )}
      {account ? (
        <AccountRows account={account} setUpAgain={setUpAgain} />
      ) : (
        <p className={financeStyles.muted}>
          No payout account yet. Parents can&apos;t pay fees online until one is set up.
        </p>
      )}

      <div className={styles.fields}>
        <KitField label="Bank">
          <KitSelect
            value={bankCode}
            disabled={banks.length === 0}
            placeholder={bankPlaceholder}
            options={banks.map((b) => [b.code, b.name] as const)}
            onChange={(e) => editForm(e.target.value, accountNumber)}
          />
        </KitField>
        <KitField label="Account number">
          <KitInput
            inputMode="numeric"
            maxLength={10}
            placeholder="10 digits"
            value={accountNumber}
            onChange={(e) => editForm(bankCode, accountDigits(e.target.value))}
          />
        </KitField>
        {!foundName && (
          <KitButton
            kind="ghost"
            disabled={checking || !canCheckAccount(bankCode, accountNumber)}
            onClick={() => void check()}
          >
            {checking ? 'Checking…' : 'Check account'}
          </KitButton>
        )}
      </div>
      {banksFailed && (
        <p className={financeStyles.error}>
          The list of banks couldn&apos;t be loaded. Check the internet connection and reopen Settings.
        </p>
      )}
      {error && (
        <p className={financeStyles.error} role="alert">
          {error}
        </p>
      )}
      {foundName && (
        <div>
          <DetailRow label="Account name">
            <strong>{foundName}</strong>
          </DetailRow>
          <p className={financeStyles.muted}>Save only if this is the school&apos;s account.</p>
          <div className={styles.actions}>
            <KitButton disabled={creating.loading} onClick={() => void setUp()}>
              {creating.loading ? 'Saving…' : exists ? 'Use this account' : 'Set up payout account'}
            </KitButton>
          </div>
        </div>
      )}

      {account && (
        <fieldset className={styles.section} disabled={changingBearer.loading}>
          <legend className={styles.sectionTitle}>Processing fee</legend>
          <p className={financeStyles.muted}>Who bears QEN&apos;s small processing fee on each online payment.</p>
          {FEE_BEARER_OPTIONS.map((option) => (
            <Choice
              key={option.value}
              name="fee-bearer"
              option={option}
              checked={(account.feeBearer ?? 'PARENT') === option.value}
              onChoose={() => void chooseBearer(option.value)}
            />
          ))}
        </fieldset>
      )}

      <fieldset className={styles.section}>
        <legend className={styles.sectionTitle}>Part payments</legend>
        <p className={financeStyles.muted}>
          The least a parent may pay online at one time. A balance smaller than the minimum can always be cleared in
          full.
        </p>
        {PART_PAYMENT_MODES.map((option) => (
          <Choice
            key={option.value}
            name="part-payment"
            option={option}
            checked={mode === option.value}
            onChoose={() => setMode(option.value)}
          />
        ))}
        {mode !== 'NONE' && (
          <KitField label={mode === 'AMOUNT' ? 'Minimum amount (₦)' : 'Minimum (% of what is owed)'}>
            <KitInput
              type="number"
              min={0}
              max={mode === 'PERCENT' ? 100 : undefined}
              value={minimum}
              onChange={(e) => setMinimum(e.target.value)}
            />
          </KitField>
        )}
        <div className={styles.actions}>
          <KitButton disabled={savingRule.loading || !settings} onClick={() => void saveRule()}>
            {savingRule.loading ? 'Saving…' : 'Save part-payment rule'}
          </KitButton>
        </div>
      </fieldset>
    </div>
  );
}

function AccountRows({ account, setUpAgain }: { account: PayoutAccount; setUpAgain: boolean }) {
  const badge = accountStatusBadge(account, setUpAgain);
  return (
    <div>
      <DetailRow label="Bank">{account.bankName || account.bankCode}</DetailRow>
      <DetailRow label="Account">{`${account.accountName ?? ''} (${account.accountNumber ?? ''})`}</DetailRow>
      <DetailRow label="Status">
        <KitBadge tone={badge.tone}>{badge.text}</KitBadge>
      </DetailRow>
      <p className={financeStyles.muted}>To change it, enter new bank details below. They replace this account.</p>
    </div>
  );
}

function Choice<V extends string>({
  name,
  option,
  checked,
  onChoose,
}: {
  name: string;
  option: { value: V; label: string; hint: string };
  checked: boolean;
  onChoose: () => void;
}) {
  return (
    <label className={styles.choice}>
      <input type="radio" name={name} value={option.value} checked={checked} onChange={onChoose} />
      <span>
        <strong>{option.label}</strong>
        <span className={styles.choiceHint}>{option.hint}</span>
      </span>
    </label>
  );
}
