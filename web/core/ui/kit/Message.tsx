import type { ReactNode } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import styles from './Message.module.css';

/** The status banner at the bottom right, shown while a status line is set. */
export function Message({ children }: { children?: ReactNode }) {
  const { notify, result } = useAppSelector((state) => state.status);
  if (!notify) return null;
  return (
    <div className={`${styles.banner} ${result === 'error' ? styles.error : ''}`} role="status" aria-live="polite">
      {children}
    </div>
  );
}
