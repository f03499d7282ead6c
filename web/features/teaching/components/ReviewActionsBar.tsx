import { KitButton } from '@/core/ui/compact/kit';
import type { SchemeOfWork } from '../utils/schemeOfWork';
import { conflictHint } from '../utils/schemeReview';
import { SmallSpinner } from './AssignmentBadges';
import styles from './CurriculumReview.module.css';

/** The open scheme's progress and its approval, or what became of it. */
export function ReviewActionsBar({
  scheme,
  approving,
  onApprove,
}: {
  scheme: SchemeOfWork;
  approving: boolean;
  onApprove: () => void;
}) {
  const conflicts = scheme.openConflictCount ?? 0;
  return (
    <div className={styles.bar}>
      <span>
        {scheme.completedWeeks ?? 0} of {scheme.totalWeeks ?? 0} weeks completed
      </span>
      {scheme.status === 'PENDING_ADMIN_APPROVAL' ? (
        conflicts > 0 ? (
          <>
            <span className={styles.flagText}>{conflictHint(conflicts)}</span>
            <KitButton disabled>Resolve Conflicts First</KitButton>
          </>
        ) : (
          <KitButton disabled={approving} onClick={onApprove}>
            {approving ? (
              <>
                <SmallSpinner /> Approving…
              </>
            ) : (
              'Approve Scheme'
            )}
          </KitButton>
        )
      ) : (
        <span className={styles.muted}>
          {scheme.status === 'APPROVED'
            ? 'Approved. The teachers have been told.'
            : 'Sent back to the teachers for changes.'}
        </span>
      )}
    </div>
  );
}
