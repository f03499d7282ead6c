import type { ReactNode } from 'react';
import { useNoticeSelector } from '@/core/ui/notices/noticeHooks';
import styles from './Message.module.css';

/** The status banner at the bottom right, shown while a status line is set. */
export function Message({ children }: { children?: ReactNode }) {
  const { notify, result } = useNoticeSelector((state) => state.status);
  if (!notify) return null;
  return (
    <div className={`${styles.banner} ${result === 'error' ? styles.error : ''}`} role="status" aria-live="polite">
      {children}
    </div>
  );
}
