import { mdiCheckCircle } from '@mdi/js';
import { Icon } from '@mdi/react';
import styles from './Step.module.css';

/** One line of a set-up step's checklist. */
export function Step({ text, isValid }: { text: string; isValid: boolean }) {
  return (
    <li className={styles.step} data-valid={isValid || undefined}>
      <Icon path={mdiCheckCircle} size={0.8} className={isValid ? styles.valid : styles.pending} aria-hidden="true" />
      <span>{text}</span>
    </li>
  );
}
