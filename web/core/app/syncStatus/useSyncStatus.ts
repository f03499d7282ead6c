import { useCallback, useMemo, useSyncExternalStore } from 'react';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { RECOUNT_INTERVAL_MS, syncStatusSourceOf } from './syncStatusSource';

export type SyncState =
  'online-only' | 'attention' | 'offline' | 'signin' | 'syncing' | 'failed' | 'waiting' | 'synced' | 'never';

export interface SyncStatus {
  state: SyncState;
  online: boolean;
  syncing: boolean;
  waiting: number;
  attention: number;
  oldestWaiting: string | null;
  lastFullSync: string | null;
  /** Why a store's last sync failed, while one's has; the headline must not claim all is sent then. */
  failure: string | null;
  hasLocalData: boolean;
  authExpired: boolean;
  refresh: () => Promise<void>;
}

export { RECOUNT_INTERVAL_MS };

type StatusFacts = Omit<SyncStatus, 'state' | 'refresh'>;

/** The state the pill shows: the first that applies, in priority order. */
export function syncStateOf(facts: StatusFacts): SyncState {
  if (!facts.hasLocalData) return 'online-only';
  if (facts.attention > 0) return 'attention';
  if (!facts.online) return 'offline';
  if (facts.authExpired) return 'signin';
  if (facts.syncing) return 'syncing';
  if (facts.failure) return 'failed';
  if (facts.waiting > 0) return 'waiting';
  if (facts.lastFullSync) return 'synced';
  return 'never';
}

const NO_ENGINE = (): (() => void) => () => {};

/**
 * The local change queue and the engine summed up, for the pill and the Sync Centre. Every caller
 * under one engine reads the same account of it (`syncStatusSourceOf`), so they never disagree.
 */
export function useSyncStatus(): SyncStatus {
  const engine = useOptionalSyncEngine();
  // Only a role without an engine goes by a flag of its own: the others by the engine's.
  const probedOnline = useOnlineStatus();
  const hasLocalData = Boolean(engine && engine.storeNames.length > 0);
  const source = useMemo(() => (engine && hasLocalData ? syncStatusSourceOf(engine) : null), [engine, hasLocalData]);
  const shared = useSyncExternalStore(source?.subscribe ?? NO_ENGINE, () => source?.getSnapshot() ?? null);
  const refresh = useCallback(async () => {
    await source?.refresh();
  }, [source]);

  const facts: StatusFacts = shared
    ? { ...shared, hasLocalData }
    : {
        online: probedOnline,
        syncing: false,
        waiting: 0,
        attention: 0,
        oldestWaiting: null,
        lastFullSync: null,
        failure: null,
        hasLocalData,
        authExpired: engine?.isAuthExpired() ?? false,
      };
  return { ...facts, state: syncStateOf(facts), refresh };
}
