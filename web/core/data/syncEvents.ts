/**
 * How the sync engine tells lists that a sync brought new data. The engine's
 * provider fills `SyncEventsContext`; outside it nothing refreshes by itself.
 */
import { createContext } from 'react';

export interface SyncSuccessEvent {
  store: string;
  pushed?: number | boolean;
  pulled?: number | boolean;
}

export interface SyncEventSource {
  /** Subscribes to "syncSuccess"; returns the unsubscribe function. */
  on(event: 'syncSuccess', handler: (event: SyncSuccessEvent) => void): () => void;
}

export const SyncEventsContext = createContext<SyncEventSource | null>(null);
