import { useNavigate } from 'react-router-dom';
import { KitBadge } from '@/core/ui/compact/kit';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import type { HealthIssue, HealthRelatedAlert, HealthReportAction } from '../types';
import { ACTION_STATUSES, ALERT_STATUSES, SEVERITIES, formatValue, wordsOf } from '../utils/healthFormat';
import styles from './Health.module.css';

/** Where an alert opens: the alert centre beside this screen, on that alert. */
export const alertLink = (id: string) => `../alerts?alert=${encodeURIComponent(id)}`;

function RelatedAlerts({ alerts }: { alerts: HealthRelatedAlert[] }) {
  const navigate = useNavigate();
  if (alerts.length === 0) return null;
  return (
    <div>
      <div className={styles.muted}>Early-warning alerts behind this</div>
      <div className={styles.alerts}>
        {alerts.map((alert) => {
          const [severity, tone] = wordsOf(SEVERITIES, alert.severity);
          return (
            <button
              key={alert.id}
              type="button"
              className={styles.alertButton}
              data-href={alertLink(alert.id)}
              onClick={() => navigate(alertLink(alert.id), { relative: 'path' })}
            >
              <KitBadge tone={tone}>{severity}</KitBadge>
              <span>{alert.title}</span>
              <span className={styles.muted}>
                {ALERT_STATUSES[alert.status] ?? alert.status}
                {alert.firstDetectedAt && ` · first seen ${formatDate(alert.firstDetectedAt)}`}
              </span>
            </button>
          );
        })}
      </div>
    </div>
  );
}

function ActionBox({
  issue,
  action,
  provisional,
}: {
  issue: HealthIssue;
  action?: HealthReportAction;
  provisional: boolean;
}) {
  const unit = issue.unit ?? '';
  return (
    <div className={styles.actionBox} aria-label="Action" role="group">
      <strong>{action?.title ?? issue.suggestedAction}</strong>
      <div className={styles.muted}>
        {action ? (
          <>
            Given to {action.ownerName}. Due {formatDate(action.dueAt)}.
            {action.carriedMonths > 0 && ' Carried forward from an earlier report.'}
          </>
        ) : provisional ? (
          "The action is set when the month's report is final."
        ) : (
          'No action was set for this issue.'
        )}
        {issue.goalTo !== null &&
          issue.goalTo !== undefined &&
          ` Aim by the next report: ${formatValue(issue.goalTo, unit)} (now ${formatValue(issue.goalFrom, unit)}).`}
      </div>
      {action && (
        <KitBadge tone={wordsOf(ACTION_STATUSES, action.status)[1]}>
          {wordsOf(ACTION_STATUSES, action.status)[0]}
        </KitBadge>
      )}
    </div>
  );
}

/** The ranked issues of a report, each with why, evidence, alerts and its action. */
export function HealthIssues({
  issues,
  actions,
  provisional,
}: {
  issues: HealthIssue[];
  actions: HealthReportAction[];
  provisional: boolean;
}) {
  if (issues.length === 0) {
    return (
      <p className={styles.muted}>
        Nothing in this month’s records crossed the line for an action. The Indicators tab shows where each figure
        stands.
      </p>
    );
  }
  return (
    <>
      {issues.map((issue) => (
        <article key={issue.key} className={styles.issue}>
          <h3 className={styles.issueHead}>
            <span>{issue.rank}.</span>
            <span>{issue.title}</span>
            {issue.records && <KitBadge tone="warn">Records</KitBadge>}
          </h3>
          {issue.why && <p>{issue.why}</p>}
          {issue.evidence.length > 0 && (
            <ul>
              {issue.evidence.map((line) => (
                <li key={line}>{line}</li>
              ))}
            </ul>
          )}
          <RelatedAlerts alerts={issue.relatedAlerts ?? []} />
          <ActionBox issue={issue} action={actions.find((a) => a.issueKey === issue.key)} provisional={provisional} />
        </article>
      ))}
    </>
  );
}
