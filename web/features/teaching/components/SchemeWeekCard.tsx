import { KitBadge, KitButton } from '@/core/ui/compact/kit';
import { weekDot, weekTopicsText, type SchemeWeek, type WeekEditStatus } from '../utils/schemeOfWork';
import styles from './SchemeOfWork.module.css';

export interface SchemeWeekCardProps {
  week: SchemeWeek;
  editable: boolean;
  flagged: boolean;
  onOpen: (week: SchemeWeek) => void;
  editStatus?: WeekEditStatus;
  onDiscardFailedEdits?: (weekId: string) => void;
}

/** One week of the grid: its topics, its marks, and a failed change's count with its discard button. */
export function SchemeWeekCard({
  week,
  editable,
  flagged,
  onOpen,
  editStatus,
  onDiscardFailedEdits,
}: SchemeWeekCardProps) {
  const conflict = week.syncStatus === 'CONFLICT';
  const topics = (week.topics ?? []).map((t) => t.topic).concat(week.topics?.length ? [] : [week.topic ?? null]);
  const isNew = topics.some((t) => t?.status === 'PENDING_REVIEW');
  const failed = editStatus?.failed ?? 0;
  const classes = [styles.card, !editable && styles.lockedCard, (flagged || conflict) && styles.flaggedCard]
    .filter(Boolean)
    .join(' ');
  return (
    <div
      role="button"
      tabIndex={0}
      className={classes}
      data-locked={!editable || undefined}
      onClick={() => onOpen(week)}
      onKeyDown={(event) => {
        if (event.target === event.currentTarget && (event.key === 'Enter' || event.key === ' ')) {
          event.preventDefault();
          onOpen(week);
        }
      }}
    >
      <span className={styles.cardHead}>
        <span className={styles.dot} data-status={weekDot(week.status)} aria-hidden="true" />
        Week {week.weekNumber}
      </span>
      <span>{weekTopicsText(week) ?? 'No topic yet'}</span>
      <span className={styles.badges}>
        {conflict ? (
          <KitBadge tone="bad">Conflict — admin review</KitBadge>
        ) : (
          <>
            {isNew && <KitBadge tone="warn">New Entry</KitBadge>}
            {week.lockedBy && <KitBadge>{week.lockedBy.firstName} editing…</KitBadge>}
          </>
        )}
        {failed > 0 && (
          <>
            <KitBadge tone="bad">Couldn&apos;t sync ({failed})</KitBadge>
            {onDiscardFailedEdits && (
              <KitButton
                kind="ghost"
                onClick={(event) => {
                  event.stopPropagation();
                  onDiscardFailedEdits(week.id);
                }}
              >
                Discard
              </KitButton>
            )}
          </>
        )}
      </span>
    </div>
  );
}
