import { useEffect } from 'react';
import { DB } from '@/core/data/DB';
import type { SyncRunResult } from '@/core/sync/engine/syncEvents';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { searchedStores, uploadOfflineImages } from './offlineImageUploads';

let running: Promise<unknown> | null = null;

/**
 * Runs one pass at a time; a request while one runs is served by that one. The pass is
 * background work like the sync itself, so it never postpones the idle lock.
 */
export function runOfflineImageUploads(syncedStores: readonly string[] = []): Promise<unknown> {
  running ??= uploadOfflineImages({ db: DB.background, stores: searchedStores(syncedStores) })
    .catch((error) => console.error('[offlineImageUploads] pass failed:', error))
    .finally(() => {
      running = null;
    });
  return running;
}

/** A run that reached the server with the database open: the pictures can go and their links be placed. */
const reachedServer = (result: SyncRunResult) => !result.offline && !result.locked && !result.authExpired;

/**
 * Inside a role root: after every full sync (at start, when the machine comes back online,
 * after an unlock and every hour) the pictures kept offline are uploaded and their keys replaced.
 * A run cut short by going offline or by the lock is not one: the pass waits for the next.
 */
export function useOfflineImageUploads(): void {
  const engine = useOptionalSyncEngine();
  useEffect(() => {
    if (!engine) return undefined;
    const onComplete = (result: SyncRunResult) => {
      if (reachedServer(result)) void runOfflineImageUploads(engine.storeNames);
    };
    engine.on('syncComplete', onComplete);
    return () => {
      engine.off('syncComplete', onComplete);
    };
  }, [engine]);
}

/** The same as a mountable element, for role roots that render their helpers side by side. */
export function OfflineImageUploads(): null {
  useOfflineImageUploads();
  return null;
}
