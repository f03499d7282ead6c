import { useNavigate } from 'react-router-dom';
import { teacherLinks } from '@/core/app/routes/roleLinks';
import { classNameOf, subjectTitle } from '../utils/teacherHome';
import { HomePanel, PanelPlaceholder } from './HomePanel';
import styles from './StaffHome.module.css';

type AnyRecord = Record<string, unknown>;

const SHOWN = 6;

function dotClass(status: unknown): string {
  if (status === 'APPROVED') return styles.dotOk;
  if (status === 'DISAPPROVED') return styles.dotBad;
  return styles.dot;
}

function subjectOf(set: AnyRecord): string {
  const subject = set.subject as { name?: unknown } | null | undefined;
  return typeof subject?.name === 'string' && subject.name ? subjectTitle(subject.name) : '';
}

const known = (value: unknown) => value !== null && value !== undefined && value !== '';

/** "Question Bank": the sets by status and the first six sets, each opening its page. */
export function QuestionBankPanel({
  items,
  loading,
  counts,
  classes,
}: {
  items: readonly AnyRecord[];
  loading: boolean;
  counts: { approved: number; pending: number; disapproved: number };
  classes: readonly AnyRecord[];
}) {
  const navigate = useNavigate();
  let body;
  if (loading && items.length === 0) body = <PanelPlaceholder rows={3} />;
  else if (items.length === 0) body = <p className={styles.muted}>No question sets authored</p>;
  else
    body = (
      <>
        <div className={styles.figures}>
          <span className={styles.pill}>{`${counts.approved} approved`}</span>
          <span className={styles.pill}>{`${counts.pending} pending`}</span>
          <span className={styles.pill}>{`${counts.disapproved} disapproved`}</span>
        </div>
        <ul className={styles.rows}>
          {items.slice(0, SHOWN).map((set) => {
            const line = [
              subjectOf(set),
              known(set.totalQuestions) ? `· ${String(set.totalQuestions)} Qs` : '',
              known(set.totalPoints) ? `· ${String(set.totalPoints)} pts` : '',
            ].filter(Boolean);
            return (
              <li key={String(set.id)}>
                <button
                  type="button"
                  className={styles.row}
                  onClick={() => navigate(teacherLinks.question(String(set.id)))}
                >
                  <span className={dotClass(set.status)} aria-hidden="true" />
                  <span className={styles.rowMain}>
                    <strong>{`${typeof set.paper === 'string' && set.paper ? set.paper : 'General paper'} - ${classNameOf(set.classNum ?? set.class, classes)}`}</strong>
                    <span className={styles.muted}>{line.join(' ')}</span>
                  </span>
                </button>
              </li>
            );
          })}
        </ul>
      </>
    );
  return (
    <HomePanel title="Question Bank" link={['View all', teacherLinks.questions()]}>
      {body}
    </HomePanel>
  );
}
