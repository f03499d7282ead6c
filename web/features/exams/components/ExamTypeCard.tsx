import { titleCase } from '@/core/format/textCase';
import { toUtcDayKey } from '@/core/format/utcDay';
import { normaliseExamEvent, secondsToMinutes } from '../utils/examRecords';
import styles from './ExamDetail.module.css';

/** A row of the exam_types_with_questions view. */
export interface ExamTypeRow {
  id: string;
  type?: string | null;
  isActive?: boolean | number | null;
  timeAllowed?: number | null;
  event?: Record<string, unknown> | null;
  questions?: Array<{ id: string }> | null;
  invigilatorIds?: string[] | null;
  isDirty?: boolean;
  [field: string]: unknown;
}

interface ExamTypeCardProps {
  examType: ExamTypeRow;
  onOpen: () => void;
  onDelete: () => void;
  onManageQuestions: () => void;
  onMonitor: () => void;
  onCodes: () => void;
  isDeleting: boolean;
}

const plural = (count: number, word: string) => `${count} ${word}${count === 1 ? '' : 's'}`;

/** One paper of the exam: its questions, time allowed, day and invigilators, and what can be done with it. */
export function ExamTypeCard({
  examType,
  onOpen,
  onDelete,
  onManageQuestions,
  onMonitor,
  onCodes,
  isDeleting,
}: ExamTypeCardProps) {
  const active = Boolean(examType.isActive);
  const minutes = secondsToMinutes(examType.timeAllowed ?? null);
  const start = normaliseExamEvent(examType.event)?.startDate ?? null;
  const day = start ? toUtcDayKey(start) : '';
  const questions = (examType.questions ?? []).filter((q) => q && q.id).length;
  const invigilators = (examType.invigilatorIds ?? []).length;
  const stop = (action: () => void) => (event: React.MouseEvent) => {
    event.stopPropagation();
    action();
  };
  return (
    <article className={styles.card} onClick={onOpen} data-testid="exam-type-card">
      <div className={styles.cardHead}>
        <span aria-hidden="true">{active ? '●' : '○'}</span>
        <strong>{titleCase(examType.type ?? '')}</strong>
        {active && <span>Active</span>}
        {examType.isDirty && <span title="Pending server sync">● Offline</span>}
      </div>
      <div className={styles.meta}>
        <span>{plural(questions, 'question')}</span>
        {minutes !== null && <span>{minutes} min</span>}
        {day && <span>◷ {day}</span>}
        {invigilators > 0 && <span>👤 {plural(invigilators, 'invigilator')}</span>}
      </div>
      <div className={styles.cardActions}>
        <button type="button" onClick={stop(onManageQuestions)}>
          ✎ Questions
        </button>
        <button type="button" onClick={stop(onCodes)}>
          🔑 Codes
        </button>
        <button type="button" onClick={stop(onMonitor)}>
          ○ Monitor
        </button>
        <button type="button" disabled={isDeleting} onClick={stop(onDelete)}>
          {isDeleting ? 'Deleting…' : 'Delete'}
        </button>
      </div>
    </article>
  );
}
