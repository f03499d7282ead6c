/**
 * Turns the sync engine's events into the status line and the toasts the user sees. Handlers only
 * dispatch state-store actions.
 */
import type { UnknownAction } from '@reduxjs/toolkit';
import { notify, setNotification } from '@/core/app/store/notificationSlice';
import { resetStatus, setStatus } from '@/core/app/store/statusSlice';
import { storeLabel } from '../storeLabels';
import type { SyncEngine } from '../engine/SyncEngine';
import type { SyncEventHandler, SyncEventName } from '../engine/syncEvents';

const plural = (count: number) => (count === 1 ? '' : 's');

export const OFFLINE_TOAST = 'You are offline. Keep working: changes are saved on this computer and sent when you reconnect.';
export const ONLINE_TOAST = 'Back online. Resuming sync…';

/** Registers the handlers; answers a function that removes them. */
export function attachSyncNotices(engine: SyncEngine, dispatch: (action: UnknownAction) => unknown): () => void {
  // Until the first run completes online the status speaks of syncing; afterwards of checking.
  let firstRun = true;
  const status = (result: 'loading' | 'success' | 'error', message: string) => dispatch(setStatus({ result, message }));
  const toast = (result: 'warning' | 'info', message: string) => dispatch(setNotification(notify(result, message)));

  const handlers: { [E in SyncEventName]?: SyncEventHandler<E> } = {
    syncStart: ({ store, attempt }) =>
      status('loading', firstRun ? `Syncing ${storeLabel(store)} (attempt ${attempt + 1})…` : `Checking ${storeLabel(store)} for changes…`),
    syncPage: ({ store, total }) => status('loading', `Syncing ${storeLabel(store)}: ${total} item${plural(total)} downloaded`),
    syncSuccess: ({ store, pulled, pushed }) => status('success', `${storeLabel(store)} synced — ↓${pulled} ↑${pushed}`),
    syncError: ({ store, attempt, isLast }) =>
      status(
        'error',
        isLast ? `${storeLabel(store)} sync failed after ${attempt + 1} attempts` : `${storeLabel(store)} sync failed, retrying…`,
      ),
    syncComplete: (result) => {
      if (result.offline) return;
      if (result.locked) {
        dispatch(resetStatus());
        return;
      }
      firstRun = false;
      if (result.failed.length === 0) status('success', 'All data synced');
      else status('error', `Sync complete — ${result.failed.length} store(s) failed: ${result.failed.map(storeLabel).join(', ')}`);
    },
    offline: () => toast('warning', OFFLINE_TOAST),
    online: () => toast('info', ONLINE_TOAST),
    locked: () => dispatch(resetStatus()),
    syncPushError: ({ store, count, error }) => {
      console.warn(`[Sync] Push failed for "${store}" (${count} record(s)):`, error);
      toast(
        'warning',
        `${count} change${plural(count)} to ${storeLabel(store)} didn't reach the server. They are saved on this computer and tried again automatically.`,
      );
    },
    syncConflict: ({ store, count }) =>
      toast(
        'warning',
        `${count} change${plural(count)} to ${storeLabel(store)} need${count === 1 ? 's' : ''} you. Open the Sync Centre (the sync status at the top) to choose what to keep.`,
      ),
  };

  const entries = Object.entries(handlers) as Array<[SyncEventName, SyncEventHandler<SyncEventName>]>;
  for (const [event, handler] of entries) engine.on(event, handler);
  return () => {
    for (const [event, handler] of entries) engine.off(event, handler);
  };
}
