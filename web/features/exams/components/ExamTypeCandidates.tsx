import { useState } from 'react';
import { titleCase } from '@/core/format/textCase';
import { KitButton } from '@/core/ui/compact/kit';
import { percentText } from '../utils/analyticsRules';
import { examAnalytics, type CandidateRow, type ExamAnalyticsApi } from '../utils/examAnalytics';
import styles from './ExamAnalytics.module.css';
import { ToneBadge } from './ToneBadge';

/** A paper's graded candidates behind a button; read once, when first shown. */
export function ExamTypeCandidates({
  examTypeId,
  api = examAnalytics,
}: {
  examTypeId: string;
  api?: ExamAnalyticsApi;
}) {
  const [open, setOpen] = useState(false);
  const [rows, setRows] = useState<CandidateRow[] | null>(null);
  const toggle = () => {
    setOpen((shown) => !shown);
    if (rows === null && !open) void api.getExamTypeCandidates({ examTypeId }).then(setRows);
  };
  return (
    <div className={styles.candidates}>
      <KitButton onClick={toggle} aria-expanded={open}>
        {open ? 'Hide all candidates' : 'Show all candidates'}
      </KitButton>
      {open &&
        (rows === null ? (
          <p className={styles.muted}>Loading…</p>
        ) : rows.length === 0 ? (
          <p className={styles.muted}>No graded candidates yet.</p>
        ) : (
          <ul className={styles.rows} aria-label="Candidates">
            {rows.map((c) => (
              <li key={c.studentId} className={styles.line} data-testid="candidate-row">
                <strong>{titleCase(`${c.firstName ?? ''} ${c.lastName ?? ''}`.trim())}</strong>
                {c.isExternalCandidate && <ToneBadge tone="gray">External</ToneBadge>}
                <span>{`${c.sample} graded`}</span>
                <span>{`Avg ${percentText(c.avgScore)}`}</span>
                <ToneBadge tone={c.passed ? 'green' : 'red'}>{c.passed ? 'Passed' : 'Failed'}</ToneBadge>
              </li>
            ))}
          </ul>
        ))}
    </div>
  );
}
