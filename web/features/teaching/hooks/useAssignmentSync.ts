import { useCallback, useEffect, useRef, useState } from 'react';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import { useNoticeDispatch } from '@/core/ui/notices/noticeHooks';
import { clearNotification, notify as noticeOf, setNotification } from '@/core/ui/notices/notificationSlice';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';

/**
 * The sync of an assignment list's stores, in order: one at a time and none offline; the first
 * time the list is open online one runs silently. One the user starts is told in a toast, cleared
 * when the stores return, and a failure says the cached data stays. `after` runs when each sync ends, failed or not.
 */
export function useAssignmentSync({
  stores,
  isOnline,
  logPrefix,
  after,
}: {
  stores: readonly string[];
  isOnline: boolean;
  logPrefix: string;
  after: () => unknown;
}) {
  const engine = useOptionalSyncEngine();
  const notify = useNotify();
  const dispatch = useNoticeDispatch();
  const syncing = useRef(false);
  const [userSyncing, setUserSyncing] = useState(false);
  const autoSynced = useRef(false);
  // A sync outlives the render that started it: when it ends, the list reloads with the filters
  // the user has now, not those of the moment it began.
  const afterRef = useRef(after);
  afterRef.current = after;
  const sync = useCallback(
    async (byUser: boolean) => {
      if (!engine || !isOnline || syncing.current) return;
      syncing.current = true;
      let started: number | null = null;
      if (byUser) {
        setUserSyncing(true);
        const notice = setNotification(noticeOf('info', 'Syncing assignments…'));
        dispatch(notice);
        started = notice.meta.at;
      }
      try {
        for (const store of stores) await engine.syncOne(store);
        // Only our own notice goes: a store's failure the engine reported meanwhile stays shown.
        if (byUser) dispatch(clearNotification(started));
      } catch (error) {
        console.error(`${logPrefix} sync failed:`, error);
        if (byUser) notify('error', 'Sync failed — showing cached data');
      } finally {
        syncing.current = false;
        setUserSyncing(false);
        await afterRef.current();
      }
    },
    [engine, isOnline, notify, dispatch, stores, logPrefix],
  );
  useEffect(() => {
    if (!isOnline || autoSynced.current) return;
    autoSynced.current = true;
    void sync(false);
  }, [isOnline, sync]);
  return { sync, userSyncing, engine };
}

/** Text applied only once typing has paused. */
export function useSettled(text: string, delayMs: number): string {
  const [settled, setSettled] = useState(text);
  useEffect(() => {
    const timer = setTimeout(() => setSettled(text), delayMs);
    return () => clearTimeout(timer);
  }, [text, delayMs]);
  return settled;
}
