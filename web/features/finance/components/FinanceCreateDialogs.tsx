/** The Finance screen's creation windows: a new invoice, a payment (against an invoice or not) and an expense. */
import { useQuery } from '@apollo/client';
import { useEffect, useState } from 'react';
import { KitButton, KitField, KitInput, KitSelect } from '@/core/ui/compact/kit';
import { StudentSearchPicker } from '@/features/people';
import { failureMessage } from '@/core/ui/compact/kitHelpers';
import { SessionTermFilter } from '@/features/structure';
import { GET_INVOICE_BALANCE } from '../api/financeOperations';
import type { PickedStudent } from '../types';
import {
  EXPENSE_CATEGORIES,
  PAYMENT_METHODS,
  expenseProblem,
  invoiceProblem,
  keptInvoiceLines,
  paymentProblem,
  typedAmount,
  typedTotal,
  unbilledPaymentNotice,
  type LineText,
} from '../utils/financeScreen';
import { formatAmount } from '../utils/money';
import { FinanceChips } from './FinanceChips';
import { FinanceModal } from './FinanceModal';
import styles from './Finance.module.css';

type Input = Record<string, unknown>;
export type CreateAnswer = { ok: true } | { ok: false; message: string };
type OnCreate = (input: Input) => Promise<CreateAnswer>;

/** Sends a window's input; a refusal's message stays in the window, success closes it. */
function useSend(onCreate: OnCreate, onClose: () => void) {
  const [error, setError] = useState('');
  const send = async (problem: string | null, input: () => Input) => {
    if (problem) {
      setError(problem);
      return;
    }
    setError('');
    const answer = await onCreate(input());
    if (answer.ok) onClose();
    else setError(answer.message);
  };
  return { error, send };
}

const AMOUNT = { type: 'number', min: 0, step: 0.01, placeholder: '0.00' } as const;

export interface NewInvoiceDialogProps {
  schoolId: string;
  onClose: () => void;
  onCreate: OnCreate;
  creating: boolean;
}

export function NewInvoiceDialog({ schoolId, onClose, onCreate, creating }: NewInvoiceDialogProps) {
  const [student, setStudent] = useState<PickedStudent | null>(null);
  const [lines, setLines] = useState<LineText[]>([{ description: '', amount: '' }]);
  const [period, setPeriod] = useState({ sessionId: '', termId: '' });
  const [dueDate, setDueDate] = useState('');
  const { error, send } = useSend(onCreate, onClose);
  const setLine = (at: number, change: Partial<LineText>) =>
    setLines((all) => all.map((line, i) => (i === at ? { ...line, ...change } : line)));

  const create = () => {
    const items = keptInvoiceLines(lines);
    const problem = invoiceProblem(student?.id ?? null, items, dueDate);
    void send(problem, () => ({
      school: schoolId,
      student: student!.id,
      items,
      ...(dueDate ? { dueDate } : {}),
      ...(period.termId ? { term: period.termId } : {}),
      ...(period.sessionId ? { session: period.sessionId } : {}),
    }));
  };

  return (
    <FinanceModal
      title="New Invoice"
      onClose={onClose}
      error={error}
      footer={
        <KitButton onClick={create} disabled={creating}>
          {creating ? 'Creating…' : 'Create Invoice'}
        </KitButton>
      }
    >
      <StudentSearchPicker value={student} onChange={setStudent} />
      <p className={styles.summaryLabel}>Line Items</p>
      {lines.map((line, i) => (
        <div key={i} className={styles.lineRow}>
          <KitInput
            placeholder="Description"
            aria-label={`Description ${i + 1}`}
            value={line.description}
            onChange={(e) => setLine(i, { description: e.target.value })}
          />
          <KitInput
            {...AMOUNT}
            aria-label={`Amount ${i + 1}`}
            className={styles.amountInput}
            value={line.amount}
            onChange={(e) => setLine(i, { amount: e.target.value })}
          />
          {lines.length > 1 && (
            <KitButton
              kind="ghost"
              aria-label={`Remove item ${i + 1}`}
              onClick={() => setLines((all) => all.filter((_, n) => n !== i))}
            >
              ×
            </KitButton>
          )}
        </div>
      ))}
      <KitButton kind="ghost" onClick={() => setLines((all) => [...all, { description: '', amount: '' }])}>
        + Add item
      </KitButton>
      <p>Total: {formatAmount(typedTotal(lines))}</p>
      <div className={styles.filters}>
        {/* Choosing a session picks its current term. */}
        <SessionTermFilter
          sessionId={period.sessionId}
          termId={period.termId}
          onChange={setPeriod}
          wrap={(label, select) => <KitField label={label.replace(' *', '')}>{select}</KitField>}
        />
      </div>
      <KitField label="Due Date (optional)">
        <KitInput type="date" value={dueDate} onChange={(e) => setDueDate(e.target.value)} />
      </KitField>
    </FinanceModal>
  );
}

export interface RecordPaymentDialogProps {
  schoolId: string;
  invoiceId?: string | null;
  presetStudent?: PickedStudent | null;
  presetAmount?: number | null;
  paymentTypes: readonly string[];
  onClose: () => void;
  onCreate: OnCreate;
  creating: boolean;
  /** What a student owes on the bills this computer holds; for the notice of a payment against none. */
  owingOf?: (studentId: string) => number;
}

export function RecordPaymentDialog({
  schoolId,
  invoiceId,
  presetStudent,
  presetAmount,
  paymentTypes,
  onClose,
  onCreate,
  creating,
  owingOf,
}: RecordPaymentDialogProps) {
  const [student, setStudent] = useState<PickedStudent | null>(presetStudent ?? null);
  const notice = unbilledPaymentNotice(student, invoiceId, student && owingOf ? owingOf(student.id) : 0);
  const [amount, setAmount] = useState(presetAmount == null ? '' : String(presetAmount));
  const [type, setType] = useState(paymentTypes[0] ?? '');
  const [method, setMethod] = useState<string>('CASH');
  const [receipt, setReceipt] = useState('');
  const { error, send } = useSend(onCreate, onClose);
  useEffect(() => {
    if (!paymentTypes.includes(type)) setType(paymentTypes[0] ?? '');
  }, [paymentTypes, type]);

  const record = () =>
    void send(paymentProblem(student, amount, type), () => ({
      school: schoolId,
      student: student!.id,
      ...(invoiceId ? { invoice: invoiceId } : {}),
      amount: typedAmount(amount),
      paymentType: type,
      paymentMethod: method,
      status: 'SUCCESSFUL',
      ...(receipt.trim() ? { receiptNumber: receipt.trim() } : {}),
    }));

  return (
    <FinanceModal
      title="Record Payment"
      onClose={onClose}
      error={error}
      footer={
        <KitButton onClick={record} disabled={creating || paymentTypes.length === 0}>
          {creating ? 'Saving…' : 'Record Payment'}
        </KitButton>
      }
    >
      <StudentSearchPicker value={student} onChange={setStudent} />
      <KitField label="Amount">
        <KitInput {...AMOUNT} value={amount} onChange={(e) => setAmount(e.target.value)} />
      </KitField>
      <FinanceChips label="Type" values={paymentTypes} chosen={type} onChoose={setType}>
        <span className={styles.error}>
          No fee types configured yet — add one under Settings → Fees before recording a payment.
        </span>
      </FinanceChips>
      <FinanceChips label="Method" values={PAYMENT_METHODS} chosen={method} onChoose={setMethod} />
      <KitField label="Receipt Number (optional)">
        <KitInput placeholder="e.g. RCP-0001" value={receipt} onChange={(e) => setReceipt(e.target.value)} />
      </KitField>
      {notice && (
        <p className={styles.warning} role="note">
          {notice}
        </p>
      )}
    </FinanceModal>
  );
}

export type RecordInvoicePaymentDialogProps = Omit<RecordPaymentDialogProps, 'presetAmount' | 'invoiceId'> & {
  invoiceId: string;
};

/**
 * A payment against one invoice, its server balance suggested as the amount. When the balance
 * cannot be read the window says why and sends nothing.
 */
export function RecordInvoicePaymentDialog({ invoiceId, ...props }: RecordInvoicePaymentDialogProps) {
  const balance = useQuery<{ invoice: { id: string; balance: number } | null }>(GET_INVOICE_BALANCE, {
    variables: { id: invoiceId },
    fetchPolicy: 'network-only',
    errorPolicy: 'all',
  });
  const invoice = balance.data?.invoice;
  if (invoice) return <RecordPaymentDialog {...props} invoiceId={invoice.id} presetAmount={invoice.balance} />;
  const failure = balance.error
    ? failureMessage({ error: balance.error }) || 'Could not load the current balance.'
    : !balance.loading
      ? 'This invoice could not be found on the server.'
      : '';
  return (
    <FinanceModal title="Record Payment" onClose={props.onClose} error={failure}>
      {!failure && <p className={styles.muted}>Loading current balance…</p>}
    </FinanceModal>
  );
}

export interface NewExpenseDialogProps {
  schoolId: string;
  onClose: () => void;
  onCreate: OnCreate;
  creating: boolean;
}

export function NewExpenseDialog({ schoolId, onClose, onCreate, creating }: NewExpenseDialogProps) {
  const [amount, setAmount] = useState('');
  const [category, setCategory] = useState('OTHER');
  const [payee, setPayee] = useState('');
  const [date, setDate] = useState('');
  const [description, setDescription] = useState('');
  const { error, send } = useSend(onCreate, onClose);
  const record = () =>
    void send(expenseProblem(amount), () => ({
      school: schoolId,
      amount: typedAmount(amount),
      category,
      ...(description.trim() ? { description: description.trim() } : {}),
      ...(payee.trim() ? { payee: payee.trim() } : {}),
      ...(date ? { date } : {}),
    }));
  return (
    <FinanceModal
      title="New Expense"
      onClose={onClose}
      error={error}
      footer={
        <KitButton onClick={record} disabled={creating}>
          {creating ? 'Saving…' : 'Record Expense'}
        </KitButton>
      }
    >
      <KitField label="Amount">
        <KitInput {...AMOUNT} value={amount} onChange={(e) => setAmount(e.target.value)} />
      </KitField>
      <KitField label="Category">
        <KitSelect
          value={category}
          options={EXPENSE_CATEGORIES.map((c) => [c, c] as const)}
          onChange={(e) => setCategory(e.target.value)}
        />
      </KitField>
      <KitField label="Payee (optional)">
        <KitInput value={payee} onChange={(e) => setPayee(e.target.value)} />
      </KitField>
      <KitField label="Date">
        <KitInput type="date" value={date} onChange={(e) => setDate(e.target.value)} />
      </KitField>
      <KitField label="Description (optional)">
        <KitInput value={description} onChange={(e) => setDescription(e.target.value)} />
      </KitField>
    </FinanceModal>
  );
}
