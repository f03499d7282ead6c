import { useState } from 'react';
import { useSearchParams } from 'react-router-dom';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitButton, KitPage, KitTabs } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import { useFeeTypeNames } from '../hooks/useFeeTypeNames';
import { useFinanceRecords } from '../hooks/useFinanceRecords';
import { useFinanceTotals } from '../hooks/useFinanceTotals';
import type { FinanceRow, PickedStudent } from '../types';
import { owingOn, tabFromQuery, type FinanceTab } from '../utils/financeScreen';
import { formatAmount } from '../utils/money';
import {
  NewExpenseDialog,
  NewInvoiceDialog,
  RecordInvoicePaymentDialog,
  RecordPaymentDialog,
  type CreateAnswer,
} from './FinanceCreateDialogs';
import { ExpenseDetailDialog, InvoiceDetailDialog, PaymentDetailDialog } from './FinanceDetailDialogs';
import { ExpenseList, InvoiceList, PaymentList } from './FinanceLists';
import { FinanceAnalytics } from './FinanceAnalytics';
import { Fees } from './Fees';
import { Figure } from './FinanceModal';
import styles from './Finance.module.css';

const TABS: ReadonlyArray<readonly [FinanceTab, string]> = [
  ['fees', 'Fees'],
  ['invoices', 'Invoices'],
  ['payments', 'Payments'],
  ['expenses', 'Expenses'],
  ['analytics', 'Analytics'],
];
const CREATES: Partial<Record<FinanceTab, string>> = {
  invoices: 'New Invoice',
  payments: 'Record Payment',
  expenses: 'New Expense',
};

type Opened = { kind: 'invoice' | 'payment' | 'expense'; id: string } | null;
type Paying = { invoiceId: string; student: PickedStudent } | null;
type Answer = { ok: true } | { ok: false; message: string };

/**
 * The administrator's money: the term's fees (on the server), and the invoices, payments and
 * expenses kept on this computer with their totals and windows; writes need the server.
 */
export function Finance() {
  const [params, setParams] = useSearchParams();
  const tab = tabFromQuery(params.get('tab'));
  const isOnline = useOnlineStatus();
  const notify = useNotify();
  const records = useFinanceRecords();
  const { schoolId } = records;
  const totals = useFinanceTotals(schoolId, records.invoices, records.payments, records.expenses);
  const paymentTypes = useFeeTypeNames();
  const [opened, setOpened] = useState<Opened>(null);
  const [creating, setCreating] = useState<FinanceTab | null>(null);
  const [paying, setPaying] = useState<Paying>(null);
  const [refreshKey, setRefreshKey] = useState(0);

  /** Toasts a window's outcome; the window itself keeps a refusal's message. */
  const answered =
    (done: string, after?: () => void) =>
    async (answer: Promise<Answer>): Promise<CreateAnswer> => {
      const result = await answer;
      if (result.ok) {
        notify('success', done);
        after?.();
        return { ok: true };
      }
      notify('error', result.message);
      return result;
    };
  const onPayment = answered('Payment recorded', () => setRefreshKey((k) => k + 1));
  const onInvoice = answered('Invoice created');
  const onExpense = answered('Expense recorded');

  // The open window reads its record from the list, so a pull that changed it shows at once.
  const find = (rows: readonly FinanceRow[]) => rows.find((r) => r.id === opened?.id);
  const openInvoice = opened?.kind === 'invoice' ? find(records.invoices) : undefined;
  const openPayment = opened?.kind === 'payment' ? find(records.payments) : undefined;
  const openExpense = opened?.kind === 'expense' ? find(records.expenses) : undefined;
  const close = () => setOpened(null);
  const afterCorrection = () => {
    close();
    void records.reloadPayments().then(() => records.reloadInvoices());
  };

  const createLabel = CREATES[tab];
  return (
    <KitPage
      title="Finance"
      hint="Fees, invoices, payments, expenses, and analytics"
      actions={
        createLabel && (
          <span title={isOnline ? undefined : 'Finance actions require an internet connection'}>
            <KitButton disabled={!isOnline || !schoolId} onClick={() => setCreating(tab)}>
              {createLabel}
            </KitButton>
          </span>
        )
      }
    >
      {tab !== 'fees' && (
        <div className={styles.summary}>
          <Figure label="Outstanding Balance" value={formatAmount(totals.outstanding)} />
          <Figure label="Collected" value={formatAmount(totals.collected)} tone={styles.positive} />
          <Figure label="Expenses" value={formatAmount(totals.expenses)} tone={styles.negative} />
        </div>
      )}
      <KitTabs tabs={TABS} value={tab} onChange={(next) => setParams({ tab: next })} />
      {tab === 'fees' && schoolId && (
        <Fees
          schoolId={schoolId}
          isOnline={isOnline}
          notify={notify}
          refreshKey={refreshKey}
          onRecordPayment={({ id, student }) => setPaying({ invoiceId: id, student })}
        />
      )}
      {tab === 'invoices' && (
        <InvoiceList
          rows={records.invoices}
          loading={records.loadingInvoices}
          more={records.moreInvoices}
          onOpen={(row) => setOpened({ kind: 'invoice', id: String(row.id) })}
        />
      )}
      {tab === 'payments' && (
        <PaymentList
          rows={records.payments}
          loading={records.loadingPayments}
          more={records.morePayments}
          onOpen={(row) => setOpened({ kind: 'payment', id: String(row.id) })}
        />
      )}
      {tab === 'expenses' && (
        <ExpenseList
          rows={records.expenses}
          loading={records.loadingExpenses}
          more={records.moreExpenses}
          onOpen={(row) => setOpened({ kind: 'expense', id: String(row.id) })}
        />
      )}
      {tab === 'analytics' && <FinanceAnalytics schoolId={schoolId} />}

      {openInvoice && (
        <InvoiceDetailDialog
          invoice={openInvoice}
          onClose={close}
          onDeleted={close}
          deleteInvoice={records.deleteInvoice}
          onRecordPayment={(invoice) => {
            close();
            const student = (invoice.student as PickedStudent | null) ?? { id: String(invoice.studentId ?? '') };
            setPaying({ invoiceId: String(invoice.id), student });
          }}
        />
      )}
      {openPayment && <PaymentDetailDialog payment={openPayment} onClose={close} onChanged={afterCorrection} />}
      {openExpense && (
        <ExpenseDetailDialog
          expense={openExpense}
          onClose={close}
          onDeleted={close}
          deleteExpense={records.deleteExpense}
        />
      )}

      {creating === 'invoices' && (
        <NewInvoiceDialog
          schoolId={schoolId}
          onClose={() => setCreating(null)}
          onCreate={(input) => onInvoice(records.createInvoice(input))}
          creating={records.creatingInvoice}
        />
      )}
      {creating === 'payments' && (
        <RecordPaymentDialog
          schoolId={schoolId}
          paymentTypes={paymentTypes}
          onClose={() => setCreating(null)}
          onCreate={(input) => onPayment(records.createPayment(input))}
          creating={records.creatingPayment}
          owingOf={(studentId) => owingOn(records.invoices, studentId)}
        />
      )}
      {creating === 'expenses' && (
        <NewExpenseDialog
          schoolId={schoolId}
          onClose={() => setCreating(null)}
          onCreate={(input) => onExpense(records.createExpense(input))}
          creating={records.creatingExpense}
        />
      )}
      {paying && (
        <RecordInvoicePaymentDialog
          invoiceId={paying.invoiceId}
          presetStudent={paying.student}
          schoolId={schoolId}
          paymentTypes={paymentTypes}
          onClose={() => setPaying(null)}
          onCreate={(input) => onPayment(records.createPayment(input))}
          creating={records.creatingPayment}
        />
      )}
    </KitPage>
  );
}
