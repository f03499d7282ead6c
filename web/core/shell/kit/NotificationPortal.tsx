import { useEffect } from 'react';
import { toast, Toaster } from 'sonner';
import { useAppDispatch, useAppSelector } from '@/core/shell/store/hooks';
import { resetNotification } from '@/core/shell/store/notificationSlice';
import { Alert } from './Alert';
import { Button } from './Button';
import styles from './NotificationPortal.module.css';

const TOAST_RESULTS = new Set(['success', 'error', 'warning', 'info']);
export const TOAST_DURATION_MS = 4_000;

/** Draws the current notification: a toast, the busy overlay or the alert card. */
export function NotificationPortal() {
  const dispatch = useAppDispatch();
  const { id, message, notify, result, header } = useAppSelector((state) => state.notification);

  useEffect(() => {
    if (!notify) {
      toast.dismiss();
      return;
    }
    if (TOAST_RESULTS.has(result)) toast[result as 'success' | 'error' | 'warning' | 'info'](message);
  }, [id, message, notify, result]);

  return (
    <>
      {notify && <Toaster position="top-center" richColors closeButton duration={TOAST_DURATION_MS} />}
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
