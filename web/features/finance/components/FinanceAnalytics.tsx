import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { KitField, KitInput } from '@/core/ui/compact/kit';
import { SessionTermFilter } from '@/features/structure';
import { GET_FINANCE_SUMMARY } from '../api/financeScreenOperations';
import type { FinanceGroup } from '../types';
import { barWidth } from '../utils/financeScreen';
import { formatAmount } from '../utils/money';
import { Figure } from './FinanceModal';
import styles from './Finance.module.css';

/** The school's income and expenses as the server sums them, for a session, term and date range. */
export function FinanceAnalytics({ schoolId }: { schoolId: string }) {
  const [period, setPeriod] = useState({ sessionId: '', termId: '' });
  const [from, setFrom] = useState('');
  const [to, setTo] = useState('');
  const input = {
    school: schoolId,
    ...(period.termId ? { term: period.termId } : {}),
    ...(period.sessionId ? { session: period.sessionId } : {}),
    ...(from ? { startDate: from } : {}),
    ...(to ? { endDate: to } : {}),
  };
  const answer = useQuery(GET_FINANCE_SUMMARY, {
    variables: { input },
    fetchPolicy: 'cache-and-network',
    skip: !schoolId,
  });
  const summary = answer.data?.financeSummary;

  return (
    <div>
      <div className={styles.filters}>
        <SessionTermFilter
          allowAll
          sessionId={period.sessionId}
          termId={period.termId}
          onChange={setPeriod}
          wrap={(label, select) => <KitField label={label}>{select}</KitField>}
        />
        <KitField label="From">
          <KitInput type="date" value={from} onChange={(e) => setFrom(e.target.value)} />
        </KitField>
        <KitField label="To">
          <KitInput type="date" value={to} onChange={(e) => setTo(e.target.value)} />
        </KitField>
      </div>
      {!summary ? (
        answer.loading ? (
          <p className={styles.empty}>Loading…</p>
        ) : (
          answer.error && (
            <p className={styles.error} role="alert">
              {answer.error.message}
            </p>
          )
        )
      ) : (
        <>
          <div className={styles.summary}>
            <Figure label="Total Income" value={formatAmount(summary.totalIncome)} tone={styles.positive} />
            <Figure label="Total Expenses" value={formatAmount(summary.totalExpenses)} tone={styles.negative} />
            <Figure
              label="Net"
              value={formatAmount(summary.net)}
              tone={summary.net >= 0 ? styles.positive : styles.negative}
            />
          </div>
          {summary.topIncomeSource && (
            <p className={styles.banner}>
              Highest source of income: {summary.topIncomeSource.label} — {formatAmount(summary.topIncomeSource.total)}
            </p>
          )}
          <Bars title="Income by Type" empty="No income recorded yet." entries={summary.incomeByType} />
          <Bars title="Expenses by Category" empty="No expenses recorded yet." entries={summary.expensesByCategory} />
        </>
      )}
    </div>
  );
}

function Bars({ title, empty, entries }: { title: string; empty: string; entries: readonly FinanceGroup[] }) {
  return (
    <section className={styles.card} aria-label={title}>
      <h3>{title}</h3>
      {entries.length === 0 ? (
        <p className={styles.empty}>{empty}</p>
      ) : (
        entries.map((entry) => (
          <div key={entry.key} className={styles.barRow}>
            <span>{entry.label}</span>
            <div className={styles.barTrack}>
              <div className={styles.bar} style={{ width: barWidth(entry.total, entries) }} />
            </div>
            <span>{formatAmount(entry.total)}</span>
          </div>
        ))
      )}
    </section>
  );
}
