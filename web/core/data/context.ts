/**
 * What the record, change-log and key operations need of the `DB` service.
 * Each `DB` call hands its modules one context; a background call's context
 * never restarts the idle period.
 */
import type { KeyRing } from './crypto/keyRing';
import type { DataRecord } from './mapping/rowMapping';
import type { SqlHandle } from './sqlBridge';

export interface DataContext {
  /** The open handle; fails when no database is open. Restarts the idle period unless `background`. */
  handle(): SqlHandle;
  /** Calls of periodic work (sync, status recount, polling) that must not keep the session unlocked. */
  readonly background: boolean;
  readonly keys: KeyRing;
  /** The current key-encryption-key version. */
  readonly keyVersion: number;
  setKeyVersion(version: number): void;
  /** Stores encrypted for the signed-in role. */
  readonly encryptedStores: ReadonlySet<string>;
  isEncrypted(storeName: string): boolean;
  /** Restarts the idle period unless `background`. */
  touchIdle(): void;
  /** Decrypted source rows of views: "<table>:<id>:<updated_at>" to the record, or null for a failure. */
  readonly readCache: Map<string, DataRecord | null>;
  /** Table name to whether it has a `created_at` column. */
  readonly createdAtColumns: Map<string, boolean>;
  /** Tells the queue listeners that the change log changed (null: any store). */
  notifyQueue(storeName: string | null): void;
  /** Whether the web view reports the machine offline (decides a missing offline flag). */
  isOffline(): boolean;
}

/** The read cache holds at most this many decrypted source rows. */
export const READ_CACHE_LIMIT = 3000;

/**
 * Decoding of result rows runs at most this many rows at a time: opening a
 * sealed row is two Web Crypto calls, and a large page overlaps them.
 */
export const DECODE_CONCURRENCY = 64;

/** Maps over items at most `limit` at a time, keeping their order. */
export async function mapLimited<T, R>(
  items: readonly T[],
  limit: number,
  work: (item: T) => Promise<R>,
): Promise<R[]> {
  const results = new Array<R>(items.length);
  let next = 0;
  const worker = async () => {
    while (next < items.length) {
      const at = next++;
      results[at] = await work(items[at]);
    }
  };
  await Promise.all(Array.from({ length: Math.min(limit, items.length) }, worker));
  return results;
}

export function nowIso(): string {
  return new Date().toISOString();
}
