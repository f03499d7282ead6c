import { KitButton } from '@/core/ui/compact/kit';
import { useClassLevelName } from '@/features/structure';
import type { Assignment } from '../types';
import { formatDueLabel, formatOpensLabel, isOverdue } from '../utils/assignments';
import { AssignmentStatusBadge } from './AssignmentBadges';
import styles from './Assignments.module.css';

export interface AssignmentCardProps {
  assignment: Assignment;
  classGraduated: boolean;
  onOpen: () => void;
  onDelete: () => void;
  onPublish: () => void;
  onClose: () => void;
  onGrade: () => void;
  onSubmissions: () => void;
  publishingId: string | null;
  closingId: string | null;
}

/** One assignment of the teacher's list: status, what and for whom, its counts and the actions its status allows. */
export function AssignmentCard({
  assignment: a,
  classGraduated,
  onOpen,
  onDelete,
  onPublish,
  onClose,
  onGrade,
  onSubmissions,
  publishingId,
  closingId,
}: AssignmentCardProps) {
  const levelName = useClassLevelName(a.class?.class?.classNum ?? null);
  const overdue = isOverdue(a);
  const opens = formatOpensLabel(a.opensAt);
  const publishing = publishingId === a.id;
  return (
    <article className={`${styles.assignmentCard} ${overdue ? styles.overdueCard : ''}`} aria-label={a.title}>
      <div className={styles.meta}>
        <AssignmentStatusBadge status={a.status} />
        {overdue && <span className={styles.overdue}>Overdue</span>}
        <span className={styles.spacer} />
        <span>{a.assignmentType}</span>
      </div>
      <div>
        <strong>{a.title}</strong>
        {a.description && <div className={styles.muted}>{a.description}</div>}
      </div>
      <ul className={styles.chips}>
        {a.subject?.name && <li className={styles.chip}>📚 {a.subject.name}</li>}
        {a.class && (
          <li className={styles.chip}>
            🏫 {levelName} {a.class.section ?? ''}
            {classGraduated ? ' (graduated)' : ''}
          </li>
        )}
        {a.weekNumber ? <li className={styles.chip}>📅 Week {a.weekNumber}</li> : null}
        {a.dueDate ? (
          <li className={`${styles.chip} ${overdue ? styles.red : ''}`}>🗓 {formatDueLabel(a.dueDate)}</li>
        ) : null}
        {opens && (
          <li className={styles.chip} title="Students see it from then">
            🔒 {opens}
          </li>
        )}
      </ul>
      <div className={styles.counts}>
        <span>{a.submissionCount ?? 0} submitted</span>
        <span>{a.gradedCount ?? 0} graded</span>
        {a.averageScore !== null && a.averageScore !== undefined && (
          <span className={styles.average}>avg {a.averageScore}%</span>
        )}
        {a.totalPoints !== null && a.totalPoints !== undefined && <span>{a.totalPoints} pts</span>}
      </div>
      <div className={styles.actions}>
        <KitButton kind="ghost" onClick={onOpen}>
          Open
        </KitButton>
        <KitButton kind="ghost" onClick={onSubmissions}>
          Submissions
        </KitButton>
        <KitButton kind="ghost" onClick={onGrade}>
          Grade
        </KitButton>
        {a.status === 'DRAFT' && (
          <KitButton onClick={onPublish} disabled={publishing}>
            {publishing ? '…' : 'Publish'}
          </KitButton>
        )}
        {a.status === 'PUBLISHED' && (
          <KitButton kind="ghost" onClick={onClose} disabled={closingId === a.id}>
            {closingId === a.id ? '…' : 'Close'}
          </KitButton>
        )}
        {a.status === 'CLOSED' && (
          <KitButton onClick={onPublish} disabled={publishing}>
            {publishing ? '…' : 'Reopen'}
          </KitButton>
        )}
        {(a.status === 'DRAFT' || a.status === 'CLOSED') && (
          <KitButton kind="danger" onClick={onDelete}>
            Delete
          </KitButton>
        )}
      </div>
    </article>
  );
}
