/**
 * Mounts one sync engine under a role root: feeds it the online status, shows its progress and
 * outcomes, follows the server's notices of changed stores, and stops it when the root unmounts.
 */
import { useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import type { DocumentNode } from 'graphql';
import { DB } from '@/core/data/DB';
import { SyncEventsContext, type SyncEventSource } from '@/core/data/syncEvents';
import { useOnlineStatus } from '../useOnlineStatus';
import { ON_STORES_CHANGED, type StoresChangedMessage } from '../documents/storesChanged';
import type { SyncClient, SyncDatabase } from '../engine/ports';
import { DEFAULT_INTERVAL_MS, SyncEngine } from '../engine/SyncEngine';
import type { SyncAuth, SyncConfig } from '../wire';
import type { SyncNotices } from '../notices';
import { attachSyncNotices } from './syncNotices';
import { SyncEngineContext } from './SyncEngineContext';

interface Subscribable {
  subscribe(options: { query: DocumentNode; variables?: Record<string, unknown> }): {
    subscribe(observer: {
      next?: (message: { data?: StoresChangedMessage | null }) => void;
      error?: (error: unknown) => void;
      complete?: () => void;
    }): { unsubscribe(): void };
  };
}

export interface SyncEngineProviderProps {
  apolloClient: SyncClient & Partial<Subscribable>;
  configs: SyncConfig[];
  auth: SyncAuth;
  school?: string | null;
  intervalMs?: number;
  maxRetries?: number;
  pageSize?: number;
  /** The local database; the background view of `DB` unless a test hands in another. */
  db?: SyncDatabase;
  /** The online status; `useOnlineStatus` unless a test hands in another. */
  useOnline?: () => boolean;
  /** Where the engine's progress and failures are shown: the application's toasts and status line. */
  notices: SyncNotices;
  children?: ReactNode;
}

export function SyncEngineProvider({
  apolloClient,
  configs,
  auth,
  school = null,
  intervalMs = DEFAULT_INTERVAL_MS,
  maxRetries = 3,
  pageSize = 50,
  db,
  useOnline = useOnlineStatus,
  notices,
  children,
}: SyncEngineProviderProps) {
  // Created once per mount: later prop changes do not rebuild the engine.
  const [engine] = useState(
    () => new SyncEngine({ apolloClient, configs, auth, intervalMs, maxRetries, pageSize, db: db ?? DB.background }),
  );
  // The latest notices, without restarting the engine when a parent hands in a new object.
  const noticesRef = useRef(notices);
  noticesRef.current = notices;
  const online = useOnline();

  useEffect(() => {
    engine.setOnline(online);
  }, [engine, online]);

  useEffect(() => {
    const detach = attachSyncNotices(engine, {
      toast: (notice) => noticesRef.current.toast(notice),
      status: (line) => noticesRef.current.status(line),
    });
    engine.start();
    return () => {
      detach();
      engine.stop();
    };
  }, [engine]);

  useEffect(() => {
    if (!school || typeof apolloClient.subscribe !== 'function') return;
    const subscription = apolloClient.subscribe({ query: ON_STORES_CHANGED, variables: { school } }).subscribe({
      next: ({ data }) => {
        for (const store of data?.storesChanged?.stores ?? []) {
          engine
            .syncOne(store)
            .catch((error) => console.warn(`[SyncEngine] push-triggered syncOne("${store}") failed:`, error));
        }
      },
      error: (error) => console.warn('[SyncEngine] storesChanged subscription error:', error),
      complete: () => console.info('[SyncEngine] storesChanged subscription closed'),
    });
    return () => subscription.unsubscribe();
  }, [apolloClient, engine, school]);

  // Store lists listen for "syncSuccess" through the data layer's context.
  const events = useMemo<SyncEventSource>(
    () => ({
      on: (event, handler) => {
        engine.on(event, handler);
        return () => engine.off(event, handler);
      },
    }),
    [engine],
  );

  return (
    <SyncEngineContext.Provider value={engine}>
      <SyncEventsContext.Provider value={events}>{children}</SyncEventsContext.Provider>
    </SyncEngineContext.Provider>
  );
}
