import { useNavigate } from 'react-router-dom';
import { AnalyticsChart } from '@/features/analytics';
import { KitButton } from '@/core/ui/compact/kit';
import type { SchoolAlert } from '../types';
import { actionHref } from '../utils/alertText';
import styles from './Alerts.module.css';

interface AlertDetailProps {
  alert: SchoolAlert;
  isAdmin: boolean;
  busy: boolean;
  onAcknowledge: () => void;
  onDismiss: () => void;
  onReopen: () => void;
}

/** An expanded alert: what the records show, why it may be, what they can't tell, and what to do next. */
export function AlertDetail({ alert, isAdmin, busy, onAcknowledge, onDismiss, onReopen }: AlertDetailProps) {
  const navigate = useNavigate();
  const openReport = (year: number, month: number) =>
    navigate(`../${isAdmin ? 'health' : 'health-report'}?year=${year}&month=${month}`, { relative: 'path' });
  return (
    <div className={styles.detail}>
      <section>
        <h3>What the records show</h3>
        <dl className={styles.evidence}>
          {alert.evidence.map((e) => (
            <div key={e.label}>
              <dt>{e.label}</dt>
              <dd>{e.value}</dd>
            </div>
          ))}
        </dl>
        {alert.series && (
          <AnalyticsChart
            chart={{
              type: 'line',
              title: alert.series.title,
              labels: alert.series.labels,
              series: [{ label: alert.series.title, data: alert.series.data }],
              percent: alert.series.unit === '%',
            }}
          />
        )}
        {alert.table && (
          <table className={styles.table}>
            <thead>
              <tr>
                {alert.table.columns.map((c) => (
                  <th key={c}>{c}</th>
                ))}
              </tr>
            </thead>
            <tbody>
              {alert.table.rows.map((row, r) => (
                <tr key={r}>
                  {row.map((cell, c) => (
                    <td key={c}>{cell}</td>
                  ))}
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </section>
      <section>
        <h3>Possible explanation</h3>
        {alert.explanations.length ? (
          <ul>
            {alert.explanations.map((e) => (
              <li key={e.text}>
                {e.text} <span className={styles.basis}>From: {e.basis}</span>
              </li>
            ))}
          </ul>
        ) : (
          <p>The records don&apos;t point to a reason. It needs asking about.</p>
        )}
      </section>
      <section>
        <h3>What this can&apos;t tell you</h3>
        <ul>
          {alert.dataNotes.map((n) => (
            <li key={n}>{n}</li>
          ))}
        </ul>
      </section>
      {alert.healthReportIssues.length > 0 && (
        <section>
          <h3>In the monthly health report</h3>
          <ul>
            {alert.healthReportIssues.map((issue) => (
              <li key={`${issue.reportId}-${issue.rank}`}>
                {issue.label}, issue {issue.rank}: {issue.title}{' '}
                <KitButton kind="ghost" onClick={() => openReport(issue.year, issue.month)}>
                  Open report
                </KitButton>
              </li>
            ))}
          </ul>
        </section>
      )}
      <section>
        <h3>Suggested next step</h3>
        <ul>
          {alert.actions.map((action) => {
            const href = isAdmin ? actionHref(action.target) : null;
            return (
              <li key={action.text}>
                {action.text}{' '}
                {href && (
                  <KitButton kind="ghost" onClick={() => navigate(href)}>
                    Open
                  </KitButton>
                )}
              </li>
            );
          })}
        </ul>
      </section>
      <details>
        <summary>How this is worked out</summary>
        <p>{alert.howWorkedOut}</p>
      </details>
      {alert.note && (
        <p className={styles.note}>
          Note{alert.handledByName ? ` from ${alert.handledByName}` : ''}: {alert.note}
        </p>
      )}
      {alert.status !== 'RESOLVED' && (
        <div className={styles.buttons}>
          {alert.status === 'OPEN' && (
            <KitButton disabled={busy} onClick={onAcknowledge}>
              Mark as seen
            </KitButton>
          )}
          {alert.status === 'DISMISSED' ? (
            <KitButton kind="ghost" disabled={busy} onClick={onReopen}>
              Reopen
            </KitButton>
          ) : (
            <KitButton kind="ghost" disabled={busy} onClick={onDismiss}>
              Dismiss
            </KitButton>
          )}
        </div>
      )}
    </div>
  );
}
