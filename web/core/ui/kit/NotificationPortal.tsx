import { useEffect, type CSSProperties } from 'react';
import { toast, Toaster } from 'sonner';
import { useNoticeDispatch, useNoticeSelector } from '@/core/ui/notices/noticeHooks';
import { resetNotification } from '@/core/ui/notices/notificationSlice';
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
  const { id, message, notify, result, header } = useNoticeSelector((state) => state.notification);

  useEffect(() => {
    if (!notify) {
      toast.dismiss();
      return;
    }
    if (TOAST_RESULTS.has(result)) toast[result as 'success' | 'error' | 'warning' | 'info'](message);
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
