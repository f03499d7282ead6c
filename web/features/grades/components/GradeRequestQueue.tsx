import { formatPersonName } from '@/core/format/personName';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useSyncReload } from '@/core/sync/hooks/useSyncReload';
import { Spinner } from '@/core/ui/kit/Spinner';
import { useGradeActions } from '../hooks/useGradeActions';
import { parsedObject, type GradeRecord, type GradeStudent } from '../utils/gradeReview';
import styles from './GradeRequestQueue.module.css';

export type GradeRequestKind = 'deletion' | 'modification';

const KINDS = {
  deletion: {
    filter: { deletionStatus: 'PENDING' },
    title: 'Grade Deletion Requests',
    failed: "Couldn't load deletion requests. Please try again.",
    empty: 'No pending grade-deletion requests.',
    reason: (g: GradeRecord) => g.deletionReason,
  },
  modification: {
    filter: { modificationRequestStatus: 'PENDING' },
    title: 'Grade Modification Requests',
    failed: "Couldn't load modification requests. Please try again.",
    empty: 'No pending grade-modification requests.',
    reason: (g: GradeRecord) => g.modificationRequestReason,
  },
} as const;

/** The grades waiting for the administrator's decision on one kind of request, fifty at a time. */
export function GradeRequestQueue({ kind }: { kind: GradeRequestKind }) {
  const texts = KINDS[kind];
  const { items, loading, error, reload } = useLoadFromDB<GradeRecord>({
    store: 'grade_records_with_details',
    filters: texts.filter,
    pageSize: 50,
  });
  useSyncReload('grade_records', reload);
  const actions = useGradeActions(reload);
  const decide = (grade: GradeRecord, approve: boolean) =>
    kind === 'deletion' ? actions.decideDeletion(grade, approve) : actions.decideModification(grade, approve);

  return (
    <section className={styles.queue}>
      <h2 className={styles.title}>
        {texts.title}
        {items.length > 0 && <span className={styles.pill}>{items.length} pending</span>}
      </h2>
      {error && (
        <p className={styles.error} role="alert">
          {texts.failed}
        </p>
      )}
      {loading && items.length === 0 ? (
        <p className={styles.muted}>
          <Spinner /> Loading requests…
        </p>
      ) : items.length === 0 ? (
        <p className={styles.muted}>{texts.empty}</p>
      ) : (
        items.map((grade) => {
          const student = parsedObject<GradeStudent>(grade.student);
          const subject = parsedObject<{ name?: string }>(grade.subject);
          const reason = texts.reason(grade);
          return (
            <article key={grade.id} className={styles.card} data-testid="grade-request">
              <strong>{formatPersonName(student)}</strong>
              <p className={styles.muted}>
                {subject?.name ?? ''} · {grade.percentage ?? 0}% · {grade.totalPoints ?? '?'} pts
              </p>
              {reason && <p className={styles.reason}>“{reason}”</p>}
              <div className={styles.actions}>
                <button type="button" className={styles.approve} onClick={() => void decide(grade, true)}>
                  Approve
                </button>
                <button type="button" className={styles.reject} onClick={() => void decide(grade, false)}>
                  Reject
                </button>
              </div>
            </article>
          );
        })
      )}
    </section>
  );
}

export const GradeDeletionReviewQueue = () => <GradeRequestQueue kind="deletion" />;
export const GradeModificationReviewQueue = () => <GradeRequestQueue kind="modification" />;
