import { useState } from 'react';
import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import type { ReviewItem } from '../api/timetableReview';
import { busyWord, reviewClassLabel, statusBadge, syncBadge, updatedDate } from '../utils/timetableReview';
import type { TimetableDay } from '../utils/week';
import { AvailabilityConflictQueue } from './AvailabilityConflictQueue';
import { PeriodDiffGrid } from './PeriodDiffGrid';
import { ScheduleChangesSummary } from './ScheduleChangesSummary';
import styles from './TimetableReview.module.css';

/** The school's periods a timetable was built on, when this computer has them. */
export interface ReviewBaseline {
  id: string;
  category?: string | null;
  constraints: TimetableDay[];
}

type Confirmable = 'APPROVED' | 'DISAPPROVED';

const CONFLICT_BANNER =
  'A teacher on this timetable is booked by another class at the same time. Choose which class keeps the teacher; the other class teacher is told to pick someone else.';

/**
 * One submitted timetable: who and what it is, its status, the comparison with the school's current
 * periods when they changed after it was built, and the actions. Approve and disapprove ask for a
 * confirmation first; the status operation carries no note, so the card offers no comment box.
 */
export function TimetableReviewCard({
  timetable,
  baseline,
  onApplyChanges,
  onApprove,
  onDisapprove,
  onReset,
  onConflictResolved,
  saving,
  savingAction,
  classNames,
}: {
  timetable: ReviewItem;
  baseline: ReviewBaseline | null;
  onApplyChanges: () => Promise<boolean>;
  onApprove: () => Promise<boolean>;
  onDisapprove: () => Promise<boolean>;
  onReset: () => Promise<boolean>;
  onConflictResolved: () => void;
  saving: boolean;
  savingAction: string | null;
  classNames: readonly string[];
}) {
  const [open, setOpen] = useState(false);
  const [showChanges, setShowChanges] = useState(false);
  const [waiting, setWaiting] = useState<Confirmable | null>(null);
  const label = reviewClassLabel(timetable.class, classNames);
  const status = timetable.status ?? 'PENDING';
  const pending = timetable.pendingConstraintChanges;
  const changes = pending?.hasChanges ? pending.changes : [];
  const category = timetable.basedOn?.category ?? pending?.category ?? null;
  const teacher = timetable.class?.classTeacher;

  const confirm = async () => {
    const done = await (waiting === 'APPROVED' ? onApprove() : onDisapprove());
    if (done) setWaiting(null);
  };

  return (
    <article className={styles.card} aria-label={`${label} timetable`}>
      <div className={styles.cardHead}>
        <div>
          <h3 className={styles.cardTitle}>{label}</h3>
          {teacher && <p className={styles.meta}>{`Class teacher: ${formatPersonName(teacher)}`}</p>}
          {timetable.basedOn?.category && (
            <p className={styles.meta}>
              {`Based on: ${titleCase(timetable.basedOn.category)} constraints · v${timetable.basedOn.version ?? 1}`}
            </p>
          )}
        </div>
        <div className={styles.badges}>
          {saving && (
            <span className={styles.meta} role="status">
              {busyWord(savingAction)}
            </span>
          )}
          <KitBadge tone={status === 'APPROVED' ? 'ok' : status === 'DISAPPROVED' ? 'bad' : 'muted'}>
            {statusBadge(status)}
          </KitBadge>
          <KitBadge
            tone={
              timetable.syncStatus === 'CONFLICT' ? 'bad' : timetable.syncStatus === 'ADMIN_UPDATED' ? 'warn' : 'muted'
            }
          >
            {syncBadge(timetable.syncStatus)}
          </KitBadge>
          <span className={styles.meta}>{`Updated ${updatedDate(timetable.updatedAt)}`}</span>
        </div>
      </div>

      <div className={styles.actions}>
        <div className={styles.actionGroup}>
          <KitButton kind="ghost" onClick={() => setOpen((was) => !was)}>
            {open ? 'Hide timetable' : 'View timetable'}
          </KitButton>
          {changes.length > 0 && (
            <KitButton
              kind="ghost"
              onClick={() => {
                if (!showChanges) setOpen(true);
                setShowChanges((was) => !was);
              }}
            >
              {showChanges ? 'Hide changes' : `Show changes (${changes.length})`}
            </KitButton>
          )}
        </div>
        <div className={styles.actionGroup}>
          {status !== 'APPROVED' && (
            <KitButton disabled={saving} onClick={() => setWaiting('APPROVED')}>
              Approve
            </KitButton>
          )}
          {status !== 'DISAPPROVED' && (
            <KitButton kind="danger" disabled={saving} onClick={() => setWaiting('DISAPPROVED')}>
              Disapprove
            </KitButton>
          )}
          {status !== 'PENDING' && (
            <KitButton kind="ghost" disabled={saving} onClick={() => void onReset()}>
              Reset to pending
            </KitButton>
          )}
        </div>
      </div>

      {waiting && (
        <div className={styles.confirm}>
          <KitButton disabled={saving} onClick={() => void confirm()}>
            {saving ? busyWord(savingAction) : waiting === 'APPROVED' ? 'Confirm approval' : 'Confirm disapproval'}
          </KitButton>
          <KitButton kind="ghost" onClick={() => setWaiting(null)}>
            Cancel
          </KitButton>
        </div>
      )}

      {open && (
        <div className={styles.list}>
          {timetable.syncStatus === 'CONFLICT' && (
            <>
              <p className={styles.banner}>{CONFLICT_BANNER}</p>
              <AvailabilityConflictQueue timetableId={timetable.id} onResolved={onConflictResolved} />
            </>
          )}
          <ScheduleChangesSummary timetable={timetable} />
          {showChanges && changes.length > 0 ? (
            <>
              <h4 className={styles.groupTitle}>
                {`The school's periods${category ? ` (${titleCase(category)})` : ''} have changed since this timetable was built`}
              </h4>
              <ul className={styles.changes}>
                {changes.map((change, index) => (
                  <li key={index}>{`${titleCase(change.day)}: ${change.message}`}</li>
                ))}
              </ul>
              <div>
                <KitButton disabled={saving} onClick={() => void onApplyChanges()}>
                  {saving && savingAction === 'APPLY' ? 'Applying…' : 'Apply to this timetable'}
                </KitButton>
              </div>
              <div className={styles.compare}>
                <div>
                  <h5 className={styles.groupTitle}>{`This timetable (v${timetable.version ?? 1})`}</h5>
                  <PeriodDiffGrid constraints={timetable.constraints} changes={changes} side="previous" />
                </div>
                <div>
                  <h5 className={styles.groupTitle}>The school&apos;s periods</h5>
                  {baseline ? (
                    <PeriodDiffGrid constraints={baseline.constraints} changes={changes} side="next" />
                  ) : (
                    <p className={styles.meta}>Not on this computer yet. Sync, then open this again.</p>
                  )}
                </div>
              </div>
            </>
          ) : (
            <PeriodDiffGrid constraints={timetable.constraints} side="previous" />
          )}
        </div>
      )}
    </article>
  );
}
