import { useState } from 'react';
import { KitModal, KitTextArea } from '@/core/ui/compact/kit';
import { OVERRIDE_REASON_MAX, overrideReasonReady } from '../utils/assessmentQuality';
import styles from './QuestionBank.module.css';

/** Asks why a change goes ahead despite the paper's problems; answers the trimmed reason, or null. */
export function OverrideReasonDialog({
  findings,
  batchSize,
  onAnswer,
}: {
  findings: readonly string[];
  batchSize: number;
  onAnswer: (reason: string | null) => void;
}) {
  const [reason, setReason] = useState('');
  return (
    <KitModal
      title="Problems to check first"
      onClose={() => onAnswer(null)}
      onSave={() => onAnswer(reason.trim())}
      saveLabel="Go ahead with this reason"
      canSave={overrideReasonReady(reason)}
    >
      {batchSize > 1 && (
        <p>
          Some of the {batchSize} items have problems. The first is shown below. The reason you give is used for each of
          them, and kept in the Ledger with each one. Cancel to skip the items with problems.
        </p>
      )}
      <ul className={styles.blockingList}>
        {findings.map((title) => (
          <li key={title}>{title}</li>
        ))}
      </ul>
      <p>
        These would mark students wrongly. Fix them first, or say why you are going ahead. The reason is kept in the
        Ledger with the change.
      </p>
      <KitTextArea
        aria-label="Reason for going ahead"
        maxLength={OVERRIDE_REASON_MAX}
        placeholder="e.g. The key was corrected on the printed paper"
        value={reason}
        onChange={(event) => setReason(event.target.value)}
      />
    </KitModal>
  );
}
