import { KitBadge, KitTable } from '@/core/ui/compact/kit';
import type { HealthFollowUp, HealthIndicator, SchoolHealthReport } from '../types';
import { ACTION_STATUSES, COMPLETENESS, VERDICTS, changeText, formatValue, wordsOf } from '../utils/healthFormat';
import styles from './Health.module.css';

type Row<T> = T & Record<string, unknown>;

const breakdownText = (i: HealthIndicator) =>
  i.breakdown
    .map((b) => `${b.label}: ${i.unit === 'MONEY' ? formatValue(b.value, 'MONEY') : String(b.value ?? '')}`)
    .join(' · ');

/** "Compared with": the baseline's label, its value and the change, or why there is nothing. */
export function comparedWith(i: HealthIndicator): string {
  const b = i.baseline;
  if (b.value === null || b.value === undefined) return b.label || 'Nothing to compare with';
  const change = changeText(b.delta, i.unit, i.direction);
  return `${b.label}: ${formatValue(b.value, i.unit)}${change ? ` ${change}` : ''}`;
}

/** The indicators, one table per group in the report's order, then what the records cannot show. */
export function HealthIndicators({ report }: { report: SchoolHealthReport }) {
  return (
    <>
      {report.groups.map((group) => {
        const rows = report.indicators.filter((i) => i.group === group.key);
        if (rows.length === 0) return null;
        return (
          <section key={group.key}>
            <h3>{group.title}</h3>
            <KitTable<Row<HealthIndicator>>
              rowKey="key"
              rows={rows as Array<Row<HealthIndicator>>}
              columns={[
                {
                  head: 'Indicator',
                  cell: (i) => (
                    <>
                      <div>{i.label}</div>
                      {i.breakdown.length > 0 && <div className={styles.muted}>{breakdownText(i)}</div>}
                    </>
                  ),
                },
                { head: 'Value', cell: (i) => <strong>{formatValue(i.value, i.unit)}</strong> },
                { head: 'Period', cell: (i) => i.period.label },
                { head: 'Compared with', cell: comparedWith },
                {
                  head: 'Records',
                  cell: (i) => {
                    const [text, tone] = wordsOf(COMPLETENESS, i.completeness.level);
                    return (
                      <>
                        <KitBadge tone={tone}>{text}</KitBadge>
                        {i.completeness.note && <div className={styles.muted}>{i.completeness.note}</div>}
                      </>
                    );
                  },
                },
              ]}
            />
          </section>
        );
      })}
      {report.dataNotes.length > 0 && (
        <section>
          <h3>About the records</h3>
          <ul>
            {report.dataNotes.map((note) => (
              <li key={note}>{note}</li>
            ))}
          </ul>
        </section>
      )}
    </>
  );
}

/** Last month's actions and what their numbers did. */
export function FollowUpTable({ rows }: { rows: HealthFollowUp[] }) {
  if (rows.length === 0) return <p className={styles.muted}>The report before this one set no actions.</p>;
  return (
    <KitTable<Row<HealthFollowUp>>
      rowKey="actionId"
      rows={rows as Array<Row<HealthFollowUp>>}
      columns={[
        {
          head: "Last month's action",
          cell: (f) => (
            <>
              <div>{f.title}</div>
              {f.ownerName && <div className={styles.muted}>Given to {f.ownerName}</div>}
            </>
          ),
        },
        {
          head: 'Action',
          cell: (f) => {
            const [text, tone] = wordsOf(ACTION_STATUSES, f.status);
            return <KitBadge tone={tone}>{text}</KitBadge>;
          },
        },
        {
          head: 'What happened',
          cell: (f) => (
            <>
              {f.text}
              {f.outcome && <div className={styles.muted}>Note: {f.outcome}</div>}
            </>
          ),
        },
        {
          head: 'The number',
          cell: (f) => {
            const [text, tone] = wordsOf(VERDICTS, f.verdict);
            return (
              <>
                <KitBadge tone={tone}>{text}</KitBadge>
                {f.goalMet && <div className={styles.muted}>Aim reached</div>}
              </>
            );
          },
        },
      ]}
    />
  );
}
