import type { ReactNode } from 'react';
import styles from './FormContainer.module.css';

export interface FormContainerProps {
  showForm?: boolean;
  children?: ReactNode;
}

/** A full-window overlay for forms and prompts over a screen; its children sit in the centre. */
export function FormContainer({ showForm = false, children }: FormContainerProps) {
  if (!showForm) return null;
  return <div className={styles.overlay}>{children}</div>;
}
