import styles from './Exam.module.css';

/** An exam's state at a glance: finalised, open to responses, or closed. */
export function ExamStatusBadge({ finalized, accepting }: { finalized: boolean; accepting: boolean }) {
  if (finalized) return <span className={`${styles.badge} ${styles.finalized}`}>Finalized</span>;
  return accepting ? (
    <span className={`${styles.badge} ${styles.open}`}>Open</span>
  ) : (
    <span className={`${styles.badge} ${styles.closed}`}>Closed</span>
  );
}
