import { useCallback, useEffect, useRef, useState } from 'react';
import { DB } from '@/core/data/DB';
import type { QueueCounts } from '@/core/data/changeLog';
import type { SyncEventName } from '@/core/sync/engine/syncEvents';
import { useOptionalSyncEngine } from '@/core/sync/provider/useOptionalSyncEngine';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';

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

export const RECOUNT_INTERVAL_MS = 30_000;

const ENGINE_STATE_EVENTS: readonly SyncEventName[] = [
  'syncComplete',
  'syncSuccess',
  'syncPartial',
  'syncPushError',
  'syncError',
  'syncConflict',
  'online',
  'offline',
  'authExpired',
  'authRestored',
];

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

/** The local change queue and the engine summed up, for the pill and the Sync Centre. */
export function useSyncStatus(): SyncStatus {
  const engine = useOptionalSyncEngine();
  const online = useOnlineStatus();
  const hasLocalData = Boolean(engine && engine.storeNames.length > 0);
  const [counts, setCounts] = useState<QueueCounts>({ waiting: 0, attention: 0, oldestWaiting: null });
  const [lastFullSync, setLastFullSync] = useState<string | null>(null);
  const [syncing, setSyncing] = useState(false);
  const [authExpired, setAuthExpired] = useState(() => engine?.isAuthExpired() ?? false);
  const [failure, setFailure] = useState<string | null>(() => engine?.lastFailure() ?? null);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  // A full sync announces every store it finishes; recounts asked for while one runs share one
  // follow-up recount instead of each adding two reads to the bridge's queue during the sync.
  const recount = useRef<{ running: Promise<void> | null; again: boolean }>({ running: null, again: false });

  const readCounts = useCallback(async () => {
    try {
      // A background read: the periodic recount must not keep the session unlocked.
      const [nextCounts, fullSync] = await Promise.all([
        DB.background.getSyncQueueCounts(),
        DB.background.getMeta('lastFullSync'),
      ]);
      if (!mounted.current) return;
      setCounts(nextCounts);
      setLastFullSync(fullSync);
    } catch {
      // The last counts stay shown; the next notice or tick tries again.
    }
  }, []);

  const refresh = useCallback(async () => {
    if (!hasLocalData) return;
    const state = recount.current;
    if (state.running) {
      state.again = true;
      return state.running;
    }
    state.running = (async () => {
      do {
        state.again = false;
        await readCounts();
      } while (state.again);
      state.running = null;
    })();
    return state.running;
  }, [hasLocalData, readCounts]);

  useEffect(() => {
    if (!hasLocalData) return undefined;
    void refresh();
    const timer = setInterval(() => void refresh(), RECOUNT_INTERVAL_MS);
    const stopListening = DB.onQueueChange(() => void refresh());
    return () => {
      clearInterval(timer);
      stopListening();
    };
  }, [hasLocalData, refresh]);

  useEffect(() => {
    if (!engine) return undefined;
    setAuthExpired(engine.isAuthExpired());
    setFailure(engine.lastFailure());
    const onStart = () => setSyncing(true);
    const onChange = () => {
      setSyncing(engine.isSyncing());
      setAuthExpired(engine.isAuthExpired());
      setFailure(engine.lastFailure());
      void refresh();
    };
    engine.on('syncStart', onStart);
    for (const event of ENGINE_STATE_EVENTS) engine.on(event, onChange);
    return () => {
      engine.off('syncStart', onStart);
      for (const event of ENGINE_STATE_EVENTS) engine.off(event, onChange);
    };
  }, [engine, refresh]);

  const facts: StatusFacts = { online, syncing, ...counts, lastFullSync, failure, hasLocalData, authExpired };
  return { ...facts, state: syncStateOf(facts), refresh };
}
