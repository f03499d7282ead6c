/** The windows of one invoice, payment or expense of the Finance screen's lists. */
import { useState } from 'react';
import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import { Prompt } from '@/core/ui/kit/Prompt';
import type { FinanceRow } from '../types';
import { calendarDayText, dotted, localDate } from '../utils/financeScreen';
import { KIT_TONE, financeStudentName, formatAmount, invoiceTone, paymentTone } from '../utils/money';
import { DetailRow, FinanceModal } from './FinanceModal';
import { PaymentHistoryPanel } from './PaymentHistoryPanel';

type Removal = (id: string) => Promise<{ ok: true } | { ok: false; message: string }>;
type Student = { firstName?: unknown; lastName?: unknown } | null | undefined;
const text = (value: unknown) => (typeof value === 'string' ? value : '');

/** A delete behind the shared confirmation card: success toasts and closes, failure toasts. */
function useConfirmedDelete(remove: Removal, id: string, done: string, onDeleted: () => void) {
  const notify = useNotify();
  const [asking, setAsking] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const confirm = async () => {
    setAsking(false);
    setDeleting(true);
    const answer = await remove(id);
    setDeleting(false);
    if (!answer.ok) return notify('error', answer.message);
    notify('success', done);
    onDeleted();
  };
  return { asking, setAsking, deleting, confirm };
}

export interface InvoiceDetailDialogProps {
  invoice: FinanceRow;
  onClose: () => void;
  onDeleted: () => void;
  onRecordPayment: (invoice: FinanceRow) => void;
  deleteInvoice: Removal;
}

export function InvoiceDetailDialog({
  invoice,
  onClose,
  onDeleted,
  onRecordPayment,
  deleteInvoice,
}: InvoiceDetailDialogProps) {
  const removal = useConfirmedDelete(deleteInvoice, String(invoice.id), 'Invoice deleted', onDeleted);
  const balance = Number(invoice.balance ?? 0);
  const items = Array.isArray(invoice.items) ? (invoice.items as Array<{ description?: string; amount?: number }>) : [];
  return (
    <FinanceModal
      title={financeStudentName(invoice.student as Student)}
      onClose={onClose}
      footer={
        <>
          <KitButton kind="danger" disabled={removal.deleting} onClick={() => removal.setAsking(true)}>
            {removal.deleting ? 'Deleting…' : 'Delete'}
          </KitButton>
          {balance > 0 && <KitButton onClick={() => onRecordPayment(invoice)}>Record Payment</KitButton>}
        </>
      }
    >
      <p>Items</p>
      {items.map((item, i) => (
        <DetailRow key={i} label={text(item.description)}>
          {formatAmount(item.amount)}
        </DetailRow>
      ))}
      <DetailRow label="Total">{formatAmount(invoice.totalAmount)}</DetailRow>
      <DetailRow label="Paid">{formatAmount(invoice.amountPaid)}</DetailRow>
      <DetailRow label="Balance">
        <KitBadge tone={KIT_TONE[invoiceTone(invoice.status)]}>
          {dotted(formatAmount(balance), text(invoice.status))}
        </KitBadge>
      </DetailRow>
      {!!invoice.dueDate && <DetailRow label="Due">{calendarDayText(invoice.dueDate)}</DetailRow>}
      <Prompt
        header="Delete invoice?"
        text="Payments already recorded against it are kept."
        show={removal.asking}
        setShow={removal.setAsking}
        onClick={() => void removal.confirm()}
      />
    </FinanceModal>
  );
}

export interface PaymentDetailDialogProps {
  payment: FinanceRow;
  onClose: () => void;
  onChanged: () => void;
}

export function PaymentDetailDialog({ payment, onClose, onChanged }: PaymentDetailDialogProps) {
  const status = text(payment.status) || 'PENDING';
  const reversed = dotted(localDate(payment.reversedAt), text(payment.reversalReason)) || 'Yes';
  return (
    <FinanceModal title={financeStudentName(payment.student as Student)} onClose={onClose}>
      <DetailRow label="Amount">{formatAmount(payment.amount)}</DetailRow>
      <DetailRow label="Type">{text(payment.paymentType) || '—'}</DetailRow>
      <DetailRow label="Method">{text(payment.paymentMethod) || '—'}</DetailRow>
      <DetailRow label="Status">
        <KitBadge tone={KIT_TONE[paymentTone(status)]}>{status}</KitBadge>
      </DetailRow>
      {!!payment.date && <DetailRow label="Date">{localDate(payment.date)}</DetailRow>}
      {!!payment.receiptNumber && <DetailRow label="Receipt #">{text(payment.receiptNumber)}</DetailRow>}
      {status === 'REVERSED' && <DetailRow label="Reversed">{reversed}</DetailRow>}
      {!!payment.reconciledAt && (
        <DetailRow label="Reconciled">
          {dotted(localDate(payment.reconciledAt), text(payment.reconciliationRef))}
        </DetailRow>
      )}
      <PaymentHistoryPanel
        payment={{ id: String(payment.id), status: payment.status, reconciledAt: payment.reconciledAt }}
        onChanged={onChanged}
      />
    </FinanceModal>
  );
}

export interface ExpenseDetailDialogProps {
  expense: FinanceRow;
  onClose: () => void;
  onDeleted: () => void;
  deleteExpense: Removal;
}

export function ExpenseDetailDialog({ expense, onClose, onDeleted, deleteExpense }: ExpenseDetailDialogProps) {
  const removal = useConfirmedDelete(deleteExpense, String(expense.id), 'Expense deleted', onDeleted);
  return (
    <FinanceModal
      title={text(expense.description) || text(expense.category)}
      onClose={onClose}
      footer={
        <KitButton kind="danger" disabled={removal.deleting} onClick={() => removal.setAsking(true)}>
          {removal.deleting ? 'Deleting…' : 'Delete'}
        </KitButton>
      }
    >
      <DetailRow label="Amount">{formatAmount(expense.amount)}</DetailRow>
      <DetailRow label="Category">{text(expense.category)}</DetailRow>
      {!!expense.payee && <DetailRow label="Payee">{text(expense.payee)}</DetailRow>}
      {!!expense.date && <DetailRow label="Date">{localDate(expense.date)}</DetailRow>}
      <Prompt
        header="Delete expense record?"
        text="This cannot be undone."
        show={removal.asking}
        setShow={removal.setAsking}
        onClick={() => void removal.confirm()}
      />
    </FinanceModal>
  );
}
