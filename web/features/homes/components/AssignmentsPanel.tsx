import { useNavigate } from 'react-router-dom';
import { teacherLinks } from '@/core/app/routes/roleLinks';
import { HomePanel, PanelPlaceholder } from './HomePanel';
import styles from './StaffHome.module.css';

type AnyRecord = Record<string, unknown>;

const SHOWN = 7;
const DAY_MONTH = new Intl.DateTimeFormat('en-GB', { day: 'numeric', month: 'short' });

function dueText(value: unknown): string {
  if (value == null || value === '') return '';
  const date = new Date(value as string);
  return Number.isNaN(date.getTime()) ? '' : DAY_MONTH.format(date);
}

function dotClass(status: unknown): string {
  if (status === 'PUBLISHED') return styles.dotOk;
  if (status === 'CLOSED' || status === 'ARCHIVED') return styles.dotGrey;
  return styles.dot;
}

/** "Assignments": the teacher's first seven, each opening its page, and how many drafts wait. */
export function AssignmentsPanel({ items, loading }: { items: readonly AnyRecord[]; loading: boolean }) {
  const navigate = useNavigate();
  const drafts = items.filter((a) => a.status === 'DRAFT').length;
  let body;
  if (loading && items.length === 0) body = <PanelPlaceholder rows={4} />;
  else if (items.length === 0) body = <p className={styles.muted}>No assignments yet</p>;
  else
    body = (
      <ul className={styles.rows}>
        {items.slice(0, SHOWN).map((a) => {
          const overdue = a.isOverdue === true || a.isOverdue === 1;
          return (
            <li key={String(a.id)}>
              <button
                type="button"
                className={styles.row}
                onClick={() => navigate(teacherLinks.assignment(String(a.id)))}
              >
                <span className={dotClass(a.status)} aria-hidden="true" />
                <span className={styles.rowMain}>
                  <strong>{String(a.title ?? '')}</strong>
                  <span className={styles.muted}>
                    <span className={overdue ? styles.late : undefined}>{dueText(a.dueDate)}</span>
                    {overdue && <span className={styles.badge}> Overdue</span>}
                  </span>
                </span>
                <span className={styles.muted}>{`${Number(a.submissionCount ?? 0) || 0} submitted`}</span>
              </button>
            </li>
          );
        })}
      </ul>
    );
  return (
    <HomePanel title="Assignments" link={['View all', teacherLinks.assignments()]}>
      {body}
      {drafts > 0 && <p className={styles.muted}>{`${drafts} draft${drafts === 1 ? '' : 's'} not yet published`}</p>}
    </HomePanel>
  );
}
