import type { ReactNode } from 'react';
import styles from './FormContainer.module.css';
import { useContainedFocus } from './useContainedFocus';

export interface FormContainerProps {
  showForm?: boolean;
  /** What Escape does; without it Escape does nothing (a form that must be finished, the lock). */
  onEscape?: () => void;
  children?: ReactNode;
}

/**
 * A full-window overlay for forms and prompts over a screen; its children sit in the centre.
 * It covers the screen for the keyboard as it does for the pointer: nothing underneath (the
 * frame behind the lock, a screen behind a prompt) can be reached until it closes.
 */
export function FormContainer({ showForm = false, onEscape, children }: FormContainerProps) {
  const { ref, onKeyDown } = useContainedFocus<HTMLDivElement>(showForm, false, onEscape);
  if (!showForm) return null;
  return (
    <div ref={ref} className={styles.overlay} onKeyDown={onKeyDown}>
      {children}
    </div>
  );
}
