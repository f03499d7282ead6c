import type { CSSProperties, MouseEventHandler, ReactNode } from 'react';
import styles from './Button.module.css';

export interface ButtonProps {
  className?: string;
  onClick?: MouseEventHandler<HTMLButtonElement>;
  type?: 'button' | 'submit' | 'reset';
  style?: CSSProperties;
  disabled?: boolean;
  /** The tooltip, which also says why a disabled button cannot be used. */
  title?: string;
  children?: ReactNode;
}

export function Button({ className, onClick, type = 'button', style, disabled, title, children }: ButtonProps) {
  return (
    <button
      type={type}
      className={[styles.button, className].filter(Boolean).join(' ')}
      onClick={onClick}
      style={style}
      disabled={disabled}
      title={title}
    >
      {children}
    </button>
  );
}
