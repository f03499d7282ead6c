/** What one store step works with: the database, the client, the engine's state and its events. */
import type { SyncAuth } from '../wire';
import type { SyncDatabase, SyncClient } from './ports';
import type { SyncEventPayloads, SyncEventName } from './syncEvents';

export interface StoreStepContext {
  db: SyncDatabase;
  client: SyncClient;
  auth: SyncAuth;
  /** Items per page of an on-demand fetch, and changes sent per push. */
  pageSize: number;
  /** Items asked for per pull page. */
  pullPageSize: number;
  isOnline(): boolean;
  isStopped(): boolean;
  emit<E extends SyncEventName>(event: E, payload: SyncEventPayloads[E]): void;
  /** Whether the role syncs a store. */
  hasConfig(store: string): boolean;
  /** Runs another store's attempt loop, joining a sync of it already in flight. */
  followUp(store: string): Promise<boolean>;
  /** Told as a store's pull asks the server for a page: what the server changes later may be missing from it. */
  pullSent?(store: string): void;
  /** Told before a step sends the store's changes: the server's answers to other stores may change with them. */
  willSend?(): void;
}

/** `_meta` as bookkeeping: the engine's own reads and writes must not count as user activity. */
export function readMetaMany(db: SyncDatabase, keys: readonly string[]): Promise<Record<string, string | null>> {
  return db.getMetaManyQuietly(keys);
}

export function writeMeta(db: SyncDatabase, key: string, value: string | null): Promise<void> {
  return db.setMetaQuietly(key, value);
}
