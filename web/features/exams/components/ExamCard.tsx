import { toUtcDayKey } from '@/core/format/utcDay';
import { sessionLabel } from '@/features/structure';
import styles from './Exam.module.css';
import { ExamStatusBadge } from './ExamStatusBadge';

/** A row of the exams_with_event view. */
export interface ExamRow {
  id: string;
  name?: string;
  acceptResponses?: boolean | number;
  isFinalized?: boolean | number;
  isDirty?: boolean;
  session?: { id?: string; year?: number | null } | null;
  term?: { id?: string; name?: string } | null;
  event?: { startDate?: string | null } | null;
}

export const OFFLINE_ACTIVATE_TITLE = 'Activating an exam requires an internet connection.';
export const FINALIZED_ACTIVATE_TITLE = "Finalized exams can't be activated — un-finalize first.";

interface ExamCardProps {
  exam: ExamRow;
  online: boolean;
  busy: 'deleting' | 'updating' | null;
  onOpen: () => void;
  onToggle: () => void;
  onDelete: () => void;
}

export function ExamCard({ exam, online, busy, onOpen, onToggle, onDelete }: ExamCardProps) {
  const finalized = Boolean(exam.isFinalized);
  const active = Boolean(exam.acceptResponses);
  const day = toUtcDayKey(exam.event?.startDate ?? null);
  const activateTitle = !online ? OFFLINE_ACTIVATE_TITLE : finalized ? FINALIZED_ACTIVATE_TITLE : undefined;
  const stop = (action: () => void) => (event: React.MouseEvent) => {
    event.stopPropagation();
    action();
  };
  return (
    <article className={styles.card} onClick={onOpen} data-testid="exam-card">
      <div className={styles.cardHead}>
        <span className={styles.cardName}>{exam.name}</span>
        <ExamStatusBadge finalized={finalized} accepting={active} />
      </div>
      <span className={styles.meta}>
        {exam.term?.name ?? ''} · {exam.session ? sessionLabel(exam.session) : ''}
      </span>
      {exam.isDirty && (
        <span className={styles.pending} title="Pending server sync">
          ● Offline
        </span>
      )}
      {day && <span className={styles.meta}>◷ {day}</span>}
      <div className={styles.actions}>
        <button
          type="button"
          disabled={!online || finalized || busy !== null}
          title={activateTitle}
          onClick={stop(onToggle)}
        >
          {busy === 'updating' ? 'Updating…' : active ? '● Active' : '○ Activate'}
        </button>
        <button type="button" disabled={busy !== null} onClick={stop(onDelete)}>
          {busy === 'deleting' ? 'Deleting…' : 'Delete'}
        </button>
      </div>
    </article>
  );
}
