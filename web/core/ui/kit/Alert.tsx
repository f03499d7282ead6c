import type { ReactNode } from 'react';
import styles from './Alert.module.css';

export interface AlertProps {
  showForm?: boolean;
  children?: ReactNode;
}

/** A full-window overlay for alerts, above forms and prompts; its children sit in the centre. */
export function Alert({ showForm = false, children }: AlertProps) {
  if (!showForm) return null;
  return <div className={styles.overlay}>{children}</div>;
}
