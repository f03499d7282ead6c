import type { FocusEventHandler, MouseEventHandler, ReactNode, Ref } from 'react';
import styles from './Card.module.css';

export interface CardProps {
  id?: string;
  className?: string;
  onClick?: MouseEventHandler<HTMLDivElement>;
  myRef?: Ref<HTMLDivElement>;
  onBlur?: FocusEventHandler<HTMLDivElement>;
  children?: ReactNode;
}

export function Card({ id, className, onClick, myRef, onBlur, children }: CardProps) {
  return (
    <div
      id={id}
      ref={myRef}
      className={[styles.card, className].filter(Boolean).join(' ')}
      onClick={onClick}
      onBlur={onBlur}
    >
      {children}
    </div>
  );
}
