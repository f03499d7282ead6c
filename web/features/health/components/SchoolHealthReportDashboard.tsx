import { useState } from 'react';
import { useSearchParams } from 'react-router-dom';
import { KitButton, KitPage } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import { useSchoolHealthReport } from '../hooks/useSchoolHealthReport';
import {
  currentMonth,
  isAfter,
  monthFromParams,
  monthName,
  monthTitle,
  nextMonth,
  previousMonth,
  sameMonth,
  type MonthKey,
} from '../utils/healthMonths';
import { HeadlineView, ReportExtras } from './HeadlineView';
import { HealthReport } from './HealthReport';
import styles from './Health.module.css';

const OFFLINE_BANNER =
  'You’re offline — showing the last synced data for months you’ve already viewed. Some months may not be available yet.';

/** The administrator's monthly health report, the current month live, earlier months from the server or this computer. */
export function SchoolHealthReportDashboard() {
  const [params] = useSearchParams();
  const notify = useNotify();
  const now = currentMonth();
  const [month, setMonth] = useState<MonthKey>(() => monthFromParams(params) ?? now);
  const hook = useSchoolHealthReport(month);
  const { report, isOnline } = hook;
  const isCurrent = sameMonth(month, now);
  const live = isCurrent || report?.provisional === true;

  const trigger = async () => {
    try {
      await hook.triggerNow();
      notify('success', "Last month's report has been generated and emailed.");
    } catch (error) {
      console.error('triggerNow error:', error);
      notify('error', (error as Error)?.message || 'Failed to generate & email the report. Please try again.');
    }
  };

  const history = hook.history.filter((r) => !sameMonth(r, now));
  return (
    <KitPage title="School Health Report">
      <div className={styles.monthBar}>
        <strong>
          {monthTitle(month)}
          {live ? ' — so far, updates live' : ' — finalized snapshot'}
        </strong>
        <KitButton kind="ghost" aria-label="Previous month" onClick={() => setMonth(previousMonth(month))}>
          ‹
        </KitButton>
        <KitButton
          kind="ghost"
          aria-label="Next month"
          disabled={isCurrent}
          onClick={() => {
            const next = nextMonth(month);
            if (!isAfter(next, now)) setMonth(next);
          }}
        >
          ›
        </KitButton>
        {isCurrent && (
          <KitButton
            disabled={!isOnline || hook.triggering}
            title={!isOnline ? 'Needs a connection' : undefined}
            onClick={() => void trigger()}
          >
            {hook.triggering ? 'Sending…' : 'Generate & email last month now'}
          </KitButton>
        )}
      </div>
      {!isOnline && <p className={styles.banner}>{OFFLINE_BANNER}</p>}
      {isOnline && hook.isShowingCachedReport && (
        <p className={styles.banner}>
          Couldn’t refresh this report{hook.currentError ? '' : ' from the server'} — showing the last synced data
          instead.
        </p>
      )}
      <div className={styles.layout}>
        <nav className={styles.side} aria-label="History">
          <h2>History</h2>
          <ul>
            <li>
              <button
                type="button"
                className={styles.monthButton}
                aria-current={isCurrent}
                onClick={() => setMonth(now)}
              >
                {monthName(now)} {now.year} (current)
              </button>
            </li>
            {hook.loadingHistory && <li className={styles.muted}>Loading…</li>}
            {history.map((r) => (
              <li key={`${r.year}-${r.month}`}>
                <button
                  type="button"
                  className={styles.monthButton}
                  aria-current={sameMonth(r, month)}
                  onClick={() => setMonth({ year: r.year, month: r.month })}
                >
                  {monthTitle(r)}
                </button>
              </li>
            ))}
          </ul>
        </nav>
        <main>
          <MonthBody hook={hook} />
        </main>
      </div>
    </KitPage>
  );
}

function MonthBody({ hook }: { hook: ReturnType<typeof useSchoolHealthReport> }) {
  const { report, isOnline } = hook;
  if (hook.loadingCurrent && !report) return <p className={styles.muted}>Loading…</p>;
  if (!report) {
    if (!isOnline) return <p>No cached data for this month yet — connect to the internet to load it.</p>;
    return (
      <p>
        {hook.currentError
          ? hook.currentError.message || "Couldn't load this report. Try again once you're back online."
          : 'No data for this month yet.'}
      </p>
    );
  }
  if ((report.version ?? 0) < 2) return <HeadlineView report={report} />;
  return (
    <>
      <HealthReport
        key={`${report.year}-${report.month}`}
        report={report}
        online={isOnline && !hook.isShowingCachedReport}
      />
      <ReportExtras report={report} />
    </>
  );
}
