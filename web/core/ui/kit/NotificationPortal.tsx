import { useEffect, useRef, type CSSProperties } from 'react';
import { useStore } from 'react-redux';
import { toast, Toaster } from 'sonner';
import { useNoticeDispatch, useNoticeSelector, type NoticesState } from '@/core/ui/notices/noticeHooks';
import { resetNotification, type NotificationState } from '@/core/ui/notices/notificationSlice';
import { Alert } from './Alert';
import { Button } from './Button';
import styles from './NotificationPortal.module.css';

const TOAST_RESULTS = new Set(['success', 'error', 'warning', 'info']);
export const TOAST_DURATION_MS = 4_000;

/**
 * The toasts' tones in the theme's colours: the toast library's own light tones put
 * their text below a readable contrast on their pale backgrounds (green 4.25:1, amber 3:1).
 */
const TOAST_TONES = {
  '--success-bg': 'var(--ok-soft)',
  '--success-border': 'var(--ok)',
  '--success-text': 'var(--ok)',
  '--info-bg': 'var(--primary-soft)',
  '--info-border': 'var(--primary)',
  '--info-text': 'var(--primary-strong)',
  '--warning-bg': 'var(--warn-soft)',
  '--warning-border': 'var(--warn)',
  '--warning-text': 'var(--warn)',
  '--error-bg': 'var(--bad-soft)',
  '--error-border': 'var(--bad)',
  '--error-text': 'var(--bad)',
} as CSSProperties;

/** Draws the current notification: a toast, the busy overlay or the alert card. */
export function NotificationPortal() {
  const dispatch = useNoticeDispatch();
  const store = useStore<NoticesState>();
  const { id, message, notify, result, header } = useNoticeSelector((state) => state.notification);
  // Two notices set in one moment (an offline save and its outcome) reach the screen as one render;
  // each is kept as it is set so that the first is not lost behind the second.
  const waiting = useRef<Pick<NotificationState, 'id' | 'message' | 'result'>[]>([]);
  const shown = useRef<number | null>(null);

  useEffect(
    () =>
      store.subscribe(() => {
        const now = store.getState().notification;
        if (!now.notify) waiting.current = [];
        else if (now.id !== shown.current && now.id !== waiting.current.at(-1)?.id) waiting.current.push(now);
      }),
    [store],
  );

  useEffect(() => {
    if (!notify) {
      waiting.current = [];
      shown.current = null;
      toast.dismiss();
      return;
    }
    const due = waiting.current.some((n) => n.id === id)
      ? waiting.current
      : [...waiting.current, { id, message, result }];
    waiting.current = [];
    for (const n of due) {
      if (n.id === shown.current || !TOAST_RESULTS.has(n.result)) continue;
      toast[n.result as 'success' | 'error' | 'warning' | 'info'](n.message);
    }
    shown.current = id;
  }, [id, message, notify, result]);

  return (
    <>
      {notify && (
        <Toaster position="top-center" richColors closeButton duration={TOAST_DURATION_MS} style={TOAST_TONES} />
      )}
      {notify && result === 'loading' && (
        <div className={styles.loading} role="alert" aria-busy="true">
          <span className={styles.ring} aria-hidden="true" />
          <p className={styles.loadingText}>{message}</p>
        </div>
      )}
      <Alert showForm={notify && result === 'alert'}>
        <div className={styles.alert} role="alertdialog" aria-modal="true" aria-labelledby="notification-alert-header">
          <h2 id="notification-alert-header" className={styles.alertHeader}>
            {header}
          </h2>
          <p className={styles.alertText}>{message}</p>
          <div className={styles.alertActions}>
            <Button onClick={() => dispatch(resetNotification())}>Ok</Button>
          </div>
        </div>
      </Alert>
    </>
  );
}
