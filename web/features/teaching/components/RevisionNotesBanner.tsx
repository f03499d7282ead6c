import type { SchemeRevisionNote } from '../utils/schemeOfWork';
import styles from './SchemeOfWork.module.css';

/** The administrator's unresolved revision requests, one line per week. */
export function RevisionNotesBanner({ revisionNotes }: { revisionNotes: readonly SchemeRevisionNote[] }) {
  const open = revisionNotes.filter((n) => !n.resolved);
  if (open.length === 0) return null;
  return (
    <section className={styles.banner} aria-label="Revision requests">
      <span>Admin requested changes on {open.length === 1 ? '1 week' : `${open.length} weeks`}</span>
      {open.map((n) => (
        <span key={n.id}>
          <strong>Week {n.week}:</strong> {n.comment}
        </span>
      ))}
    </section>
  );
}
