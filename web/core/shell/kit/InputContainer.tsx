import type { ReactNode } from 'react';
import styles from './InputContainer.module.css';

export interface InputContainerProps {
  showInput?: boolean;
  children?: ReactNode;
}

/** A full-window overlay for a screen's inline input dialogs; its children sit in the centre. */
export function InputContainer({ showInput = false, children }: InputContainerProps) {
  if (!showInput) return null;
  return <div className={styles.overlay}>{children}</div>;
}
