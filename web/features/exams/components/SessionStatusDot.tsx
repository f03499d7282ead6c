import { sessionStatusLabel } from '../utils/examMonitor';
import styles from './ExamMonitor.module.css';

/** A sitting's status as a coloured dot; an unknown status takes the light border colour. */
export function SessionStatusDot({ status }: { status: string | null | undefined }) {
  const label = sessionStatusLabel(status);
  return <span className={styles.dot} data-status={status ?? ''} title={label} aria-label={label} role="img" />;
}
