import { mdiChevronDown, mdiChevronUp } from '@mdi/js';
import { Icon } from '@mdi/react';
import styles from './Chevron.module.css';

export interface ChevronProps {
  /** Leading icon path. */
  path: string;
  text: string;
  open: boolean;
  onClick: () => void;
}

/** A section header that opens and closes its section. */
export function Chevron({ path, text, open, onClick }: ChevronProps) {
  return (
    <button type="button" className={styles.chevron} aria-expanded={open} onClick={onClick}>
      <Icon path={path} size={0.8} aria-hidden="true" />
      <span className={styles.text}>{text}</span>
      <Icon path={open ? mdiChevronUp : mdiChevronDown} size={0.8} aria-hidden="true" />
    </button>
  );
}
