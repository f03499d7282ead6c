import { useEffect, useRef } from 'react';
import { useStore } from 'react-redux';
import { loadedOnUse, useLoadedOnUse } from '@/core/sync/loadedOnUse';
import { useNoticeDispatch, useNoticeSelector, type NoticesState } from '@/core/ui/notices/noticeHooks';
import { resetNotification, type NotificationState } from '@/core/ui/notices/notificationSlice';
import { Alert } from './Alert';
import { Button } from './Button';
import styles from './NotificationPortal.module.css';
import type { ToastResult } from './Toasts';

const TOAST_RESULTS = new Set<string>(['success', 'error', 'warning', 'info'] satisfies ToastResult[]);

// The toast library (some 30 KB) loads when the portal first mounts rather than with the script the
// window starts with; toasts raised before it is there wait for it.
const toastModule = loadedOnUse(() => import('./Toasts'));

/** Draws the current notification: a toast, the busy overlay or the alert card. */
export function NotificationPortal() {
  const dispatch = useNoticeDispatch();
  const store = useStore<NoticesState>();
  const { id, message, notify, result, header } = useNoticeSelector((state) => state.notification);
  // Two notices set in one moment (an offline save and its outcome) reach the screen as one render;
  // each is kept as it is set so that the first is not lost behind the second.
  const waiting = useRef<Pick<NotificationState, 'id' | 'message' | 'result'>[]>([]);
  const shown = useRef<number | null>(null);
  const toastLibrary = useLoadedOnUse(toastModule, 'The toasts');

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
      toastLibrary?.dismissToasts();
      return;
    }
    // Until the library is there, the notices set meanwhile wait their turn.
    if (!toastLibrary) return;
    const due = waiting.current.some((n) => n.id === id)
      ? waiting.current
      : [...waiting.current, { id, message, result }];
    waiting.current = [];
    for (const n of due) {
      if (n.id === shown.current || !TOAST_RESULTS.has(n.result)) continue;
      toastLibrary.showToast(n.result as ToastResult, n.message);
    }
    shown.current = id;
  }, [id, message, notify, result, toastLibrary]);

  return (
    <>
      {notify && toastLibrary && <toastLibrary.ToastShelf />}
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
