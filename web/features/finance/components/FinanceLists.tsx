/** The Finance screen's three lists, read a page at a time: the next page loads at the list's end. */
import type { ReactNode, UIEvent } from 'react';
import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import type { FinanceRow } from '../types';
import { dotted, localDate } from '../utils/financeScreen';
import { KIT_TONE, financeStudentName, formatAmount, invoiceTone, paymentTone } from '../utils/money';
import styles from './Finance.module.css';

type Student = { firstName?: unknown; lastName?: unknown } | null | undefined;
const text = (value: unknown) => (typeof value === 'string' ? value : '');
/** How close to the end (in pixels) scrolling asks for the next page. */
const NEAR_END = 48;

interface ListProps {
  rows: readonly FinanceRow[];
  loading: boolean;
  more: (() => Promise<void>) | null;
  onOpen: (row: FinanceRow) => void;
}

function PagedList({
  rows,
  loading,
  more,
  onOpen,
  empty,
  label,
  card,
}: ListProps & { empty: string; label: string; card: (row: FinanceRow) => [ReactNode, ReactNode] }) {
  if (!loading && rows.length === 0) return <p className={styles.empty}>{empty}</p>;
  const onScroll = (event: UIEvent<HTMLDivElement>) => {
    const list = event.currentTarget;
    if (more && list.scrollTop + list.clientHeight >= list.scrollHeight - NEAR_END) void more();
  };
  return (
    <div className={styles.list} role="list" aria-label={label} onScroll={onScroll}>
      {rows.map((row) => {
        const [body, badge] = card(row);
        return (
          <button
            key={String(row.id)}
            type="button"
            role="listitem"
            className={styles.listCard}
            onClick={() => onOpen(row)}
          >
            <span>{body}</span>
            {badge}
          </button>
        );
      })}
      {more && (
        <KitButton kind="ghost" onClick={() => void more()}>
          Show more
        </KitButton>
      )}
    </div>
  );
}

export function InvoiceList(props: ListProps) {
  return (
    <PagedList
      {...props}
      label="Invoices"
      empty="No invoices yet"
      card={(invoice) => [
        <>
          <strong>{financeStudentName(invoice.student as Student)}</strong>
          <br />
          <span className={styles.muted}>
            {dotted(`Total ${formatAmount(invoice.totalAmount)}`, `Balance ${formatAmount(invoice.balance)}`)}
          </span>
        </>,
        <KitBadge tone={KIT_TONE[invoiceTone(invoice.status)]}>{text(invoice.status)}</KitBadge>,
      ]}
    />
  );
}

export function PaymentList(props: ListProps) {
  return (
    <PagedList
      {...props}
      label="Payments"
      empty="No payments yet"
      card={(payment) => {
        const status = text(payment.status) || 'PENDING';
        return [
          <>
            <strong>{financeStudentName(payment.student as Student)}</strong>
            <br />
            <span className={styles.muted}>
              {dotted(formatAmount(payment.amount), text(payment.paymentMethod) || '—', localDate(payment.date))}
            </span>
          </>,
          <KitBadge tone={KIT_TONE[paymentTone(status)]}>{status}</KitBadge>,
        ];
      }}
    />
  );
}

export function ExpenseList(props: ListProps) {
  return (
    <PagedList
      {...props}
      label="Expenses"
      empty="No expenses yet"
      card={(expense) => [
        <>
          <strong>{text(expense.description) || text(expense.category)}</strong>
          <br />
          <span className={styles.muted}>
            {dotted(formatAmount(expense.amount), text(expense.category), localDate(expense.date))}
          </span>
        </>,
        null,
      ]}
    />
  );
}
