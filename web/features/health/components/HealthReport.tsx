import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import { KitButton, KitTabs } from '@/core/ui/compact/kit';
import { downloadBase64Pdf, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { GENERATE_SCHOOL_HEALTH_REPORT_PDF, HEALTH_REPORT_ACTIONS } from '../api/healthOperations';
import type { SchoolHealthReport } from '../types';
import { HealthActionsTable } from './HealthActionsTable';
import { FollowUpTable, HealthIndicators } from './HealthIndicators';
import { HealthIssues } from './HealthIssues';
import styles from './Health.module.css';

type Tab = 'SUMMARY' | 'INDICATORS' | 'ACTIONS';

/** One month's report: its issues and follow-up, its indicators and, once final, its actions. */
export function HealthReport({ report, online = true }: { report: SchoolHealthReport; online?: boolean }) {
  const client = useApolloClient();
  const run = useRunMutation();
  const final = !report.provisional;
  const withActions = final && online;
  const [tab, setTab] = useState<Tab>('SUMMARY');
  const [makingPdf, setMakingPdf] = useState(false);
  const actions = useQuery(HEALTH_REPORT_ACTIONS, {
    variables: { year: report.year, month: report.month },
    skip: !withActions,
    fetchPolicy: 'network-only',
  });
  const tabs: Array<readonly [Tab, string]> = [
    ['SUMMARY', 'Summary'],
    ['INDICATORS', 'Indicators'],
    ...(withActions ? [['ACTIONS', 'Actions'] as const] : []),
  ];
  const shown = tab === 'ACTIONS' && !withActions ? 'SUMMARY' : tab;

  const downloadPdf = async () => {
    setMakingPdf(true);
    const answer = await run(
      client.mutate({
        mutation: GENERATE_SCHOOL_HEALTH_REPORT_PDF,
        variables: { year: report.year, month: report.month },
      }),
    );
    setMakingPdf(false);
    const file = answer && 'generateSchoolHealthReportPdf' in answer ? answer.generateSchoolHealthReportPdf : null;
    if (file) downloadBase64Pdf(file.base64, file.filename);
  };

  return (
    <div>
      <div className={styles.monthBar}>
        <KitTabs tabs={tabs} value={shown} onChange={setTab} />
        <KitButton kind="ghost" disabled={!online || makingPdf} onClick={() => void downloadPdf()}>
          {makingPdf ? 'Making the PDF…' : 'Download PDF'}
        </KitButton>
      </div>
      {report.provisional && (
        <p className={styles.banner}>
          This month is not final yet. The figures still change, and actions are set when the report is made on the
          school’s report day.
        </p>
      )}
      {shown === 'SUMMARY' && (
        <>
          <h2>What needs attention</h2>
          <HealthIssues
            issues={report.issues}
            actions={actions.data?.healthReportActions ?? []}
            provisional={report.provisional}
          />
          <h2>Last month’s actions: what happened</h2>
          <FollowUpTable rows={report.followUp} />
        </>
      )}
      {shown === 'INDICATORS' && <HealthIndicators report={report} />}
      {shown === 'ACTIONS' && (
        <HealthActionsTable year={report.year} month={report.month} onChanged={() => void actions.refetch()} />
      )}
    </div>
  );
}
