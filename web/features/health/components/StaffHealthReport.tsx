import { useQuery } from '@apollo/client';
import { useState } from 'react';
import { useSearchParams } from 'react-router-dom';
import { KitButton, KitPage, KitTabs } from '@/core/ui/compact/kit';
import { GET_SCHOOL_HEALTH_REPORT, MY_HEALTH_REPORT_ACCESS } from '../api/healthOperations';
import {
  currentMonth,
  monthFromParams,
  monthTitle,
  nextMonth,
  previousMonth,
  sameMonth,
  type MonthKey,
} from '../utils/healthMonths';
import { HealthActionsTable } from './HealthActionsTable';
import { HealthReport } from './HealthReport';
import styles from './Health.module.css';

type Tab = 'REPORT' | 'MINE';

function ReportTab({ initial }: { initial: MonthKey }) {
  const now = currentMonth();
  const [month, setMonth] = useState(initial);
  const { data, loading, error } = useQuery(GET_SCHOOL_HEALTH_REPORT, {
    variables: month,
    fetchPolicy: 'no-cache',
    errorPolicy: 'all',
  });
  const report = data?.schoolHealthReport ?? null;
  const isCurrent = sameMonth(month, now);
  let body;
  if (error && !report) body = <p role="alert">{error.message}</p>;
  else if (loading && !report) body = <p className={styles.muted}>Loading…</p>;
  else if (!report) body = <p>No report for this month.</p>;
  else if ((report.version ?? 0) < 2)
    body = <p>This month’s report was made before indicators and actions were added.</p>;
  else body = <HealthReport key={`${report.year}-${report.month}`} report={report} />;
  return (
    <>
      <div className={styles.monthBar}>
        <h2>{monthTitle(month)}</h2>
        <KitButton kind="ghost" onClick={() => setMonth(previousMonth(month))}>
          ‹ Earlier
        </KitButton>
        <KitButton kind="ghost" disabled={isCurrent} onClick={() => !isCurrent && setMonth(nextMonth(month))}>
          Later ›
        </KitButton>
      </div>
      {body}
    </>
  );
}

/** The health report as staff see it: the report for those allowed, and always the actions given to them. */
export function StaffHealthReport() {
  const [params] = useSearchParams();
  const [tab, setTab] = useState<Tab>('REPORT');
  const access = useQuery(MY_HEALTH_REPORT_ACCESS, { fetchPolicy: 'network-only' });
  const a = access.data?.myHealthReportAccess;
  const initial = monthFromParams(params) ?? previousMonth(currentMonth());
  let body;
  if (access.error && !a) body = <p role="alert">{access.error.message}</p>;
  else if (!a) body = <p className={styles.muted}>Loading…</p>;
  else if (!a.seesReport && !a.seesFinance) body = <HealthActionsTable mine onChanged={() => void access.refetch()} />;
  else
    body = (
      <>
        <KitTabs
          tabs={[
            ['REPORT', 'Report'],
            ['MINE', `Given to me${a.myOpenActions > 0 ? ` (${a.myOpenActions})` : ''}`],
          ]}
          value={tab}
          onChange={setTab}
        />
        {tab === 'REPORT' ? (
          <ReportTab initial={initial} />
        ) : (
          <HealthActionsTable mine onChanged={() => void access.refetch()} />
        )}
      </>
    );
  return (
    <KitPage
      title="School Health Report"
      hint="Each month: where the school's records stand, the three things that most need attention, and what happened to last month's actions."
    >
      {body}
    </KitPage>
  );
}
