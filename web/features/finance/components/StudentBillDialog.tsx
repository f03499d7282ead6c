import { useMutation } from '@apollo/client';
import { useState } from 'react';
import { KitButton, KitField, KitInput, kitStyles, KitDialog } from '@/core/ui/compact/kit';
import { answerFailure, failureMessage } from '@/core/ui/compact/kitHelpers';
import { RESET_STUDENT_TERM_FEES, SET_STUDENT_TERM_FEES } from '../api/feeOperations';
import { billItems, billTotals, type BillLine } from '../utils/feeGrid';
import { formatNaira } from '../utils/money';
import styles from './Finance.module.css';

export interface StudentBill {
  invoiceId: string | null;
  items: Array<{ description: string; amount?: number | null }>;
  amountPaid?: number | null;
  adjusted?: boolean;
  note?: string | null;
}

export interface StudentBillDialogProps {
  student: { id: string; name: string };
  termId: string;
  termLabel: string;
  bill: StudentBill | null;
  onClose: () => void;
  onSaved: (kind: 'saved' | 'reset') => void;
  onRecordPayment?: () => void;
}

const startLines = (bill: StudentBill | null): BillLine[] =>
  bill?.items.length
    ? bill.items.map((i) => ({ description: i.description, amount: i.amount == null ? '' : String(i.amount) }))
    : [{ description: '', amount: '' }];

/** One student's bill for a term, set by hand or put back on the term's default. */
export function StudentBillDialog({
  student,
  termId,
  termLabel,
  bill,
  onClose,
  onSaved,
  onRecordPayment,
}: StudentBillDialogProps) {
  const [lines, setLines] = useState<BillLine[]>(() => startLines(bill));
  const [note, setNote] = useState(bill?.note ?? '');
  const [error, setError] = useState('');
  const [setFees, setting] = useMutation(SET_STUDENT_TERM_FEES, { errorPolicy: 'all' });
  const [resetFees, resetting] = useMutation(RESET_STUDENT_TERM_FEES, { errorPolicy: 'all' });
  const busy = setting.loading || resetting.loading;
  const totals = billTotals(lines, bill?.amountPaid);
  const exists = !!bill?.invoiceId;

  const run = async (send: () => Promise<{ errors?: ReadonlyArray<{ message: string }> }>, fallback: string) => {
    setError('');
    try {
      const result = await send();
      const message = answerFailure(result, fallback);
      if (message) {
        setError(message);
        return false;
      }
      return true;
    } catch (err) {
      setError(failureMessage({ error: err }) ?? fallback);
      return false;
    }
  };

  const save = async () => {
    const checked = billItems(lines);
    if (!checked.ok) return setError(checked.message);
    const input = { student: student.id, term: termId, items: checked.items, note: note.trim() || null };
    if (await run(() => setFees({ variables: { input } }), 'Could not save these fees.')) {
      onSaved('saved');
      onClose();
    }
  };

  const reset = async () => {
    if (await run(() => resetFees({ variables: { invoice: bill!.invoiceId } }), 'Could not reset these fees.')) {
      onSaved('reset');
      onClose();
    }
  };

  const setLine = (index: number, patch: Partial<BillLine>) =>
    setLines(lines.map((line, i) => (i === index ? { ...line, ...patch } : line)));

  return (
    <KitDialog label={student.name} onClose={onClose} outsideCloses>
      <h2 className={kitStyles.modalTitle}>
        {student.name}
        <KitButton kind="ghost" aria-label="Close" onClick={onClose}>
          ×
        </KitButton>
      </h2>
      <div className={kitStyles.modalBody}>
        <p>
          Fees for {termLabel}.
          {bill?.adjusted
            ? " This student's fees were adjusted by hand, so the term's fee structure no longer changes them."
            : " Changing them here sets this student apart from the term's default."}
        </p>
        {lines.map((line, index) => (
          <div key={index} className={styles.lineRow}>
            <KitInput
              placeholder="What it is for (e.g. Tuition)"
              aria-label={`Line ${index + 1}`}
              value={line.description}
              onChange={(e) => setLine(index, { description: e.target.value })}
            />
            <KitInput
              type="number"
              min={0}
              step={0.01}
              placeholder="0"
              aria-label={`Amount ${index + 1}`}
              className={styles.amountInput}
              value={line.amount}
              onChange={(e) => setLine(index, { amount: e.target.value })}
            />
            <KitButton
              kind="ghost"
              aria-label={`Remove line ${index + 1}`}
              onClick={() => setLines(lines.filter((_, i) => i !== index))}
            >
              ×
            </KitButton>
          </div>
        ))}
        <KitButton kind="ghost" onClick={() => setLines([...lines, { description: '', amount: '' }])}>
          Add a line
        </KitButton>
        <KitField label="Note (parents see this)">
          <KitInput placeholder="e.g. Staff child discount" value={note} onChange={(e) => setNote(e.target.value)} />
        </KitField>
        <p>
          Total {formatNaira(totals.total)} · Paid so far {formatNaira(totals.paid)} · Balance{' '}
          {formatNaira(totals.balance)}
        </p>
        {totals.creditWarning && (
          <p className={styles.warning}>
            This is less than the {formatNaira(totals.paid)} already paid. The difference shows as a credit on this
            bill.
          </p>
        )}
        {error && (
          <p className={styles.error} role="alert">
            {error}
          </p>
        )}
      </div>
      <div className={kitStyles.modalFoot}>
        {exists && bill?.adjusted && (
          <KitButton kind="ghost" disabled={busy} onClick={() => void reset()}>
            {resetting.loading ? 'Resetting…' : 'Reset to the term default'}
          </KitButton>
        )}
        {exists && onRecordPayment && (
          <KitButton kind="ghost" disabled={busy} onClick={onRecordPayment}>
            Record a payment
          </KitButton>
        )}
        <KitButton disabled={busy} onClick={() => void save()}>
          {setting.loading ? 'Saving…' : 'Save fees'}
        </KitButton>
      </div>
    </KitDialog>
  );
}
