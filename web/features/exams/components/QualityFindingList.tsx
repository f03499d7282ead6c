import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import { formatDate, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { MARK_ASSESSMENT_FINDING_CHECKED } from '../api/questionBankOperations';
import { severityDisplay, type AssessmentFinding } from '../utils/assessmentQuality';
import styles from './QuestionBank.module.css';

/** The findings of a paper or of results, each with its "Mark as checked" button. */
export function QualityFindingList({
  findings,
  onChanged,
  empty = 'Nothing to check.',
}: {
  findings: readonly AssessmentFinding[] | null | undefined;
  onChanged?: () => unknown;
  empty?: string;
}) {
  const client = useApolloClient();
  const run = useRunMutation();
  const [running, setRunning] = useState<ReadonlySet<string>>(new Set());

  if (!findings || findings.length === 0) return <p className={styles.empty}>{empty}</p>;

  const toggle = async (finding: AssessmentFinding) => {
    const checked = !finding.checked;
    setRunning((keys) => new Set(keys).add(finding.key));
    try {
      const done = await run(
        client.mutate({ mutation: MARK_ASSESSMENT_FINDING_CHECKED, variables: { key: finding.key, checked } }),
        checked ? 'Marked as checked' : 'Marked as not checked',
      );
      if (done) onChanged?.();
    } finally {
      setRunning((keys) => {
        const next = new Set(keys);
        next.delete(finding.key);
        return next;
      });
    }
  };

  return (
    <ul className={styles.findings}>
      {findings.map((finding) => {
        const { tone, label } = severityDisplay(finding.severity);
        return (
          <li
            key={finding.key}
            className={[styles.finding, styles[`finding-${finding.severity}`], finding.checked && styles.findingChecked]
              .filter(Boolean)
              .join(' ')}
          >
            <div className={styles.findingHead}>
              <span>
                {finding.title} <KitBadge tone={tone}>{label}</KitBadge>
              </span>
              <KitButton kind="ghost" disabled={running.has(finding.key)} onClick={() => void toggle(finding)}>
                {finding.checked ? 'Undo checked' : 'Mark as checked'}
              </KitButton>
            </div>
            {finding.detail && <p className={styles.findingDetail}>{finding.detail}</p>}
            {finding.checked && (
              <p className={styles.findingCheck}>
                Checked by {finding.checkedByName || 'someone'} {formatDate(finding.checkedAt, true)}
                {finding.checkNote ? `: ${finding.checkNote}` : ''}
              </p>
            )}
          </li>
        );
      })}
    </ul>
  );
}
