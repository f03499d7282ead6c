import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { KitBadge, KitButton, KitTable } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import { STUDENT_FEES } from '../api/financeScreenOperations';
import type { StudentFeeBill, StudentFeePayment } from '../types';
import { dotted, localDate, paymentMethodLabel, receivedBadge } from '../utils/financeScreen';
import { KIT_TONE, billStatusLabel, formatNaira, invoiceTone } from '../utils/money';
import { StudentBillDialog } from './StudentBillDialog';
import { Figure } from './FinanceModal';
import styles from './Finance.module.css';

/** "Other charges", else the term name (or "Term fees") and session, marked when it is the current term. */
function billHeading(bill: StudentFeeBill): string {
  if (bill.kind === 'OTHER') return 'Other charges';
  const heading = dotted(bill.termName || 'Term fees', bill.sessionLabel);
  return bill.isCurrentTerm ? `${heading} (current term)` : heading;
}

const PAYMENT_COLUMNS = [
  { head: 'Date', cell: (p: StudentFeePayment) => localDate(p.date) || '—' },
  { head: 'How', cell: (p: StudentFeePayment) => paymentMethodLabel(p.paymentMethod) },
  { head: 'For', cell: (p: StudentFeePayment) => (p.termNames.length ? p.termNames.join(', ') : p.paymentType || '—') },
  { head: 'Receipt', cell: (p: StudentFeePayment) => p.receiptNumber || '—' },
  { head: 'Amount', cell: (p: StudentFeePayment) => formatNaira(p.amount) },
  {
    head: 'Status',
    cell: (p: StudentFeePayment) => {
      const badge = receivedBadge(p.status);
      return <KitBadge tone={badge.tone}>{badge.label}</KitBadge>;
    },
  },
];

/** One student's money, as the server answers it: what is owed, each bill and every payment. */
export function StudentFeesPage() {
  const { id = '' } = useParams();
  const isOnline = useOnlineStatus();
  const notify = useNotify();
  const navigate = useNavigate();
  const [adjusting, setAdjusting] = useState<StudentFeeBill | null>(null);
  const answer = useQuery(STUDENT_FEES, {
    variables: { studentId: id },
    fetchPolicy: 'network-only',
    skip: !isOnline || !id,
  });
  const fees = answer.data?.studentFees;

  if (!isOnline) return <p className={styles.empty}>Fees need an internet connection.</p>;
  if (!fees)
    return (
      <p className={styles.empty}>
        {answer.loading ? 'Loading fees…' : answer.error ? "Could not load this student's fees." : 'No fees to show.'}
      </p>
    );

  return (
    <div>
      <div className={styles.summary}>
        <Figure
          label="Outstanding"
          value={formatNaira(fees.totalOutstanding)}
          tone={fees.totalOutstanding > 0 ? styles.negative : ''}
        />
        <Figure label="From earlier terms" value={formatNaira(fees.previousBalance)} />
        <Figure label="Paid so far" value={formatNaira(fees.totalPaid)} tone={styles.positive} />
      </div>
      <section className={styles.card} aria-label="Bills">
        <div className={styles.footer}>
          <h3>Bills</h3>
          <KitButton kind="ghost" onClick={() => navigate('/admin/finance?tab=fees')}>
            Record a payment in Finance
          </KitButton>
        </div>
        {fees.invoices.length === 0 ? (
          <p className={styles.empty}>
            No bills yet. Set the term's fees in Finance → Fees and apply them to students.
          </p>
        ) : (
          fees.invoices.map((bill) => (
            <article key={bill.id} className={styles.card} aria-label={billHeading(bill)}>
              <h4>
                {billHeading(bill)}{' '}
                <KitBadge tone={KIT_TONE[invoiceTone(bill.status)]}>{billStatusLabel(bill.status)}</KitBadge>
                {bill.adjusted && <span className={styles.chip}>Adjusted</span>}
              </h4>
              {bill.items.map((item, i) => (
                <div key={i} className={styles.detailRow}>
                  <span>{item.description}</span>
                  <span>{formatNaira(item.amount)}</span>
                </div>
              ))}
              {bill.note && <p className={styles.muted}>Note: {bill.note}</p>}
              <p>
                {dotted(
                  `Total ${formatNaira(bill.totalAmount)}`,
                  `Paid ${formatNaira(bill.amountPaid)}`,
                  `Balance ${formatNaira(bill.balance)}`,
                )}
              </p>
              {bill.kind !== 'OTHER' && bill.termId && (
                <KitButton kind="ghost" onClick={() => setAdjusting(bill)}>
                  Adjust these fees
                </KitButton>
              )}
            </article>
          ))
        )}
      </section>
      <section className={styles.card} aria-label="Payments">
        <h3>Payments</h3>
        <KitTable
          columns={PAYMENT_COLUMNS}
          rows={fees.payments as unknown as Array<StudentFeePayment & Record<string, unknown>>}
          empty="No payments yet."
        />
      </section>
      {adjusting && adjusting.termId && (
        <StudentBillDialog
          student={{ id: fees.studentId, name: fees.studentName }}
          termId={adjusting.termId}
          termLabel={dotted(adjusting.termName, adjusting.sessionLabel) || 'this term'}
          bill={{
            invoiceId: adjusting.id,
            items: adjusting.items,
            amountPaid: adjusting.amountPaid,
            adjusted: adjusting.adjusted,
            note: adjusting.note,
          }}
          onClose={() => setAdjusting(null)}
          onSaved={(kind) => {
            notify('success', kind === 'reset' ? "Back on the term's default fees." : 'Fees saved.');
            void answer.refetch().catch(() => undefined);
          }}
        />
      )}
    </div>
  );
}
