import { KitButton } from '@/core/ui/compact/kit';
import type { Assignment } from '../types';
import { classCell, rowOverdue, teacherName, type ClassOption } from '../utils/adminAssignments';
import { formatOpensLabel, shortDate } from '../utils/assignments';
import { AssignmentStatusBadge } from './AssignmentBadges';
import styles from './AdminAssignments.module.css';

export interface AdminAssignmentsTableProps {
  rows: readonly Assignment[];
  classes: readonly ClassOption[];
  isOnline: boolean;
  onPublish: (a: Assignment) => void;
  onClose: (a: Assignment) => void;
  onDelete: (a: Assignment) => void;
}

const HEADS = ['Title', 'Type', 'Status', 'Subject', 'Teacher', 'Class', 'Due', 'Submitted', 'Avg Score', 'Actions'];

/** The administrator's table of assignments, overdue rows marked. */
export function AdminAssignmentsTable({
  rows,
  classes,
  isOnline,
  onPublish,
  onClose,
  onDelete,
}: AdminAssignmentsTableProps) {
  const now = Date.now();
  return (
    <table className={styles.table}>
      <thead>
        <tr>
          {HEADS.map((head) => (
            <th key={head}>{head}</th>
          ))}
        </tr>
      </thead>
      <tbody>
        {rows.map((a) => {
          const overdue = rowOverdue(a, now);
          const opens = formatOpensLabel(a.opensAt, now);
          return (
            <tr key={a.id} className={overdue ? styles.overdueRow : undefined}>
              <td>
                {a.title}
                {a.description && <span className={styles.sub}>{a.description}</span>}
              </td>
              <td>{a.assignmentType || '—'}</td>
              <td>
                <AssignmentStatusBadge status={a.status} />
                {overdue && <span className={styles.overdueMark}>Overdue</span>}
              </td>
              <td>{a.subject?.name || '—'}</td>
              <td>{teacherName(a) || '—'}</td>
              <td>{classCell(a, classes)}</td>
              <td>
                {shortDate(a.dueDate)}
                {opens && <span className={styles.sub}>{opens}</span>}
              </td>
              <td>{a.submissionCount ?? 0}</td>
              <td>{a.averageScore != null ? `${a.averageScore}%` : '—'}</td>
              <td>
                <span className={styles.rowActions}>
                  {a.status === 'DRAFT' && (
                    <KitButton kind="ghost" disabled={!isOnline} onClick={() => onPublish(a)}>
                      Publish
                    </KitButton>
                  )}
                  {a.status === 'PUBLISHED' && (
                    <KitButton kind="ghost" disabled={!isOnline} onClick={() => onClose(a)}>
                      Close
                    </KitButton>
                  )}
                  <KitButton kind="ghost" aria-label={`Delete ${a.title}`} onClick={() => onDelete(a)}>
                    🗑
                  </KitButton>
                </span>
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
