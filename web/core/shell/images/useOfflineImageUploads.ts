import { useEffect } from 'react';
import { DB } from '@/core/data/DB';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { uploadOfflineImages } from './offlineImageUploads';

let running: Promise<unknown> | null = null;

/** Runs one pass at a time; a request while one runs is served by that one. */
export function runOfflineImageUploads(): Promise<unknown> {
  running ??= uploadOfflineImages({ db: DB })
    .catch((error) => console.error('[offlineImageUploads] pass failed:', error))
    .finally(() => {
      running = null;
    });
  return running;
}

/**
 * Inside a role root: after every full sync (at start, when the machine comes back online,
 * after an unlock and every hour) the pictures kept offline are uploaded and their keys replaced.
 * A full sync means the database is open and unlocked and the server is reachable.
 */
export function useOfflineImageUploads(): void {
  const engine = useOptionalSyncEngine();
  useEffect(() => {
    if (!engine) return undefined;
    const onComplete = () => void runOfflineImageUploads();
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
