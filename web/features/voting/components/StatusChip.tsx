import styles from './Voting.module.css';

const STYLE_OF: Record<string, string | undefined> = {
  PENDING: styles.statusPending,
  CONCLUDED: styles.statusConcluded,
};

/** A session's status as it is stored, styled for pending, concluded and the rest. */
export function StatusChip({ status }: { status: string }) {
  return <span className={`${styles.status} ${STYLE_OF[status] ?? ''}`}>{status}</span>;
}
