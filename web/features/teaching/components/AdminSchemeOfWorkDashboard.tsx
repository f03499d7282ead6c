import { useState } from 'react';
import { errorText } from '@/core/data/errors';
import { KitBadge, KitButton, KitPage } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import { useSchemeOfWorkReview } from '../hooks/useSchemeOfWorkReview';
import { bulkApprovedToast, bulkApproveQuestion, bulkFailureText, reviewStatusLabel } from '../utils/schemeReview';
import styles from './CurriculumReview.module.css';
import { RequestRevisionDialog } from './RequestRevisionDialog';
import { ReviewActionsBar } from './ReviewActionsBar';
import { ReviewQueue } from './ReviewQueue';
import { WeekReviewCard } from './WeekReviewCard';

/** The administrator's review of signed-off schemes of work: approve one or many, or send a week back. */
export function AdminSchemeOfWorkDashboard() {
  const review = useSchemeOfWorkReview();
  const { queue, activeScheme: scheme, weeks } = review;
  const notify = useNotify();
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set());
  const [revisionWeek, setRevisionWeek] = useState<number | null>(null);

  const bulkApprove = async () => {
    const ids = queue.filter((s) => !s.openConflictCount && selected.has(s.id)).map((s) => s.id);
    if (ids.length === 0) return;
    if (!(await confirmDialog(bulkApproveQuestion(ids.length), { confirmLabel: 'Approve' }))) return;
    try {
      const { approved, failed } = await review.approveSchemes(ids);
      const done = new Set(approved.map((s) => s.id));
      setSelected((current) => new Set([...current].filter((id) => !done.has(id))));
      if (approved.length > 0) notify('success', bulkApprovedToast(approved.length));
      if (failed.length > 0) notify('error', bulkFailureText(failed, queue));
    } catch (error) {
      notify('error', errorText(error, "Couldn't approve these schemes of work."));
    }
  };

  const approve = async () => {
    try {
      const approved = await review.approveScheme();
      if (approved) notify('success', `${approved.displayName ?? ''} approved. The teachers have been told.`);
    } catch (error) {
      notify('error', errorText(error, "Couldn't approve this scheme of work."));
    }
  };

  const sendBack = async (request: { week: number; comment: string }) => {
    try {
      await review.requestRevision(request);
    } catch (error) {
      notify('error', errorText(error, "Couldn't send this scheme back."));
      throw error;
    }
    notify('success', 'Sent back for changes. The teachers have been told.');
    setRevisionWeek(null);
    review.closeScheme();
  };

  return (
    <KitPage title="Scheme of Work Review">
      <div className={styles.split}>
        <section className={styles.panel} aria-label="Awaiting Approval">
          <h2 className={styles.panelTitle}>Awaiting Approval</h2>
          <ReviewQueue
            queue={queue}
            loading={review.queueLoading}
            openId={scheme?.id ?? null}
            selected={selected}
            bulkApproving={review.bulkApproving}
            onOpen={(id) => void review.openScheme(id)}
            onSelect={setSelected}
            onBulkApprove={() => void bulkApprove()}
          />
        </section>
        {scheme ? (
          <section className={styles.panel} aria-label={scheme.displayName ?? 'Scheme of work'}>
            <div className={styles.rowHead}>
              <h2 className={styles.panelTitle}>{scheme.displayName}</h2>
              <KitBadge tone={scheme.status === 'APPROVED' ? 'ok' : 'muted'}>
                {reviewStatusLabel(scheme.status)}
              </KitBadge>
              <KitButton kind="ghost" onClick={review.closeScheme}>
                Close
              </KitButton>
            </div>
            <ReviewActionsBar scheme={scheme} approving={review.approving} onApprove={() => void approve()} />
            {review.weeksLoading ? (
              <p className={styles.muted}>Loading weeks…</p>
            ) : weeks.length === 0 ? (
              <p className={styles.muted}>This scheme has no weeks yet.</p>
            ) : (
              <div className={styles.weeks}>
                {weeks.map((week) => (
                  <WeekReviewCard
                    key={week.id}
                    week={week}
                    onRequestRevision={() => setRevisionWeek(week.weekNumber)}
                  />
                ))}
              </div>
            )}
          </section>
        ) : (
          <p className={styles.muted}>Select a scheme from the queue to review.</p>
        )}
      </div>
      {scheme && revisionWeek !== null && (
        <RequestRevisionDialog
          initialWeek={revisionWeek}
          totalWeeks={scheme.totalWeeks ?? 1}
          sending={review.requestingRevision}
          onSend={sendBack}
          onClose={() => setRevisionWeek(null)}
        />
      )}
    </KitPage>
  );
}
