/**
 * Turns the sync engine's events into the status line and the toasts the user sees, through the
 * notices the application hands in.
 */
import type { SyncNotices } from '../notices';
import { storeLabel } from '../storeLabels';
import type { SyncEngine } from '../engine/SyncEngine';
import type { SyncEventHandler, SyncEventName } from '../engine/syncEvents';

const plural = (count: number) => (count === 1 ? '' : 's');

export const OFFLINE_TOAST =
  'You are offline. Keep working: changes are saved on this computer and sent when you reconnect.';
export const ONLINE_TOAST = 'Back online. Resuming sync…';

/**
 * Registers the handlers; answers a function that removes them. Background runs (the interval,
 * pushes, server notices) stay quiet while they go well: the line speaks of failures, of the first
 * full run after sign-in completing, and of a failure being over. Whoever asks for a sync reports
 * its own result.
 */
export function attachSyncNotices(engine: SyncEngine, notices: SyncNotices): () => void {
  let firstRun = true;
  let showingError = false;
  // "Back online" only answers an "offline" the user was shown.
  let wentOffline = false;
  const status = (result: 'success' | 'error', message: string) => {
    showingError = result === 'error';
    notices.status({ result, message });
  };
  const toast = (result: 'warning' | 'info', message: string) => notices.toast({ result, message });

  const handlers: { [E in SyncEventName]?: SyncEventHandler<E> } = {
    syncError: ({ store, attempt, isLast }) =>
      status(
        'error',
        isLast
          ? `${storeLabel(store)} sync failed after ${attempt + 1} attempts`
          : `${storeLabel(store)} sync failed, retrying…`,
      ),
    syncComplete: (result) => {
      if (result.offline || result.stopped) return;
      if (result.locked) {
        showingError = false;
        notices.status(null);
        return;
      }
      if (result.failed.length > 0) {
        status(
          'error',
          `Sync complete — ${result.failed.length} store(s) failed: ${result.failed.map(storeLabel).join(', ')}`,
        );
      } else if (firstRun || showingError) {
        status('success', 'All data synced');
      }
      firstRun = false;
    },
    offline: () => {
      wentOffline = true;
      toast('warning', OFFLINE_TOAST);
    },
    online: () => {
      if (!wentOffline) return;
      wentOffline = false;
      toast('info', ONLINE_TOAST);
    },
    locked: () => {
      showingError = false;
      notices.status(null);
    },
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
