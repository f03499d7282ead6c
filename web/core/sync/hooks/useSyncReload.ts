import { useEffect } from 'react';
import type { SyncEventPayloads } from '@/core/sync/engine/syncEvents';
import { useSyncEngine } from '@/core/sync/provider/useSyncEngine';

/** Calls `reload` whenever a sync brought or sent changes for `store`. */
export function useSyncReload(store: string | null | undefined, reload: () => unknown): void {
  const engine = useSyncEngine();
  useEffect(() => {
    if (!store) return undefined;
    const onSuccess = (event: SyncEventPayloads['syncSuccess']) => {
      if (event.store === store && (event.pushed !== 0 || event.pulled !== 0)) reload();
    };
    engine.on('syncSuccess', onSuccess);
    return () => {
      engine.off('syncSuccess', onSuccess);
    };
  }, [engine, store, reload]);
}
