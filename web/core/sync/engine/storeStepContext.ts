/** What one store step works with: the database, the client, the engine's state and its events. */
import type { SyncAuth } from '../wire';
import type { SyncDatabase, SyncClient } from './ports';
import type { SyncEventPayloads, SyncEventName } from './syncEvents';

export interface StoreStepContext {
  db: SyncDatabase;
  client: SyncClient;
  auth: SyncAuth;
  pageSize: number;
  isOnline(): boolean;
  isStopped(): boolean;
  emit<E extends SyncEventName>(event: E, payload: SyncEventPayloads[E]): void;
  /** Whether the role syncs a store. */
  hasConfig(store: string): boolean;
  /** Runs another store's attempt loop, joining a sync of it already in flight. */
  followUp(store: string): Promise<boolean>;
}

/** `_meta` through the raw handle: the engine's bookkeeping must not count as user activity. */
export async function readMeta(db: SyncDatabase, key: string): Promise<string | null> {
  const handle = db._getDb();
  if (!handle) return null;
  const rows = await handle.select<{ value: string | null }>('SELECT value FROM _meta WHERE key = ?', [key]);
  return rows.length > 0 ? rows[0].value : null;
}

export async function writeMeta(db: SyncDatabase, key: string, value: string | null): Promise<void> {
  const handle = db._getDb();
  if (!handle) throw new Error('The local database is not open');
  if (value === null) await handle.execute('DELETE FROM _meta WHERE key = ?', [key]);
  else await handle.execute('INSERT OR REPLACE INTO _meta (key, value) VALUES (?, ?)', [key, value]);
}
