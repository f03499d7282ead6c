import type { Assignment } from '../types';
import { assignmentTypeIcon, formatOpensLabel, isOverdue } from '../utils/assignments';
import { cardScore, classDueLabel, submissionOf } from '../utils/assignmentViews';
import { AssignmentStatusBadge, SubmissionStatusBadge } from './AssignmentBadges';
import styles from './AdminAssignments.module.css';

export interface AssignmentViewCardProps {
  assignment: Assignment;
  /** With a student, the card shows that student's submission and score; without, the class's figures. */
  studentId?: string | null;
  onOpen: (assignment: Assignment) => void;
}

/** One assignment of the class view as a card; a click opens it. */
export function AssignmentViewCard({ assignment: a, studentId, onOpen }: AssignmentViewCardProps) {
  const now = Date.now();
  const overdue = isOverdue(a, now);
  const score = cardScore(a, studentId);
  const opens = formatOpensLabel(a.opensAt, now);
  const due = classDueLabel(a.dueDate, now);
  const submission = submissionOf(a, studentId);
  return (
    <button
      type="button"
      className={`${styles.viewCard} ${overdue ? styles.viewCardOverdue : ''}`}
      onClick={() => onOpen(a)}
    >
      <span className={styles.row}>
        <span aria-hidden="true">{assignmentTypeIcon(a.assignmentType)}</span>
        <AssignmentStatusBadge status={a.status} />
        {score && <strong style={{ color: score.colour }}>{`${score.percentage}%`}</strong>}
      </span>
      <strong>{a.title}</strong>
      <span className={styles.row}>
        {a.subject?.name && <span className={styles.chip}>{`📚 ${a.subject.name}`}</span>}
        {due && <span className={`${styles.chip} ${overdue ? styles.red : ''}`}>{`🗓 ${due}`}</span>}
        {opens && (
          <span className={styles.chip} title="Students see it from then">
            {`🔒 ${opens}`}
          </span>
        )}
      </span>
      <span className={styles.row}>
        {studentId ? (
          <>
            <SubmissionStatusBadge status={submission?.status ?? 'pending'} />
            {score && <span style={{ color: score.colour }}>{`${score.score} / ${score.total}`}</span>}
          </>
        ) : (
          // The class page has no one student: it shows the class's figures instead.
          <span className={styles.sub}>{`${a.submissionCount ?? 0} submitted · ${a.gradedCount ?? 0} graded`}</span>
        )}
      </span>
    </button>
  );
}
