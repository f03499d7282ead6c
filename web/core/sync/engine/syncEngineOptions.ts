/** The sync engine's options, its timings and which failures end a store's retries. */
import { ERROR_CODES, hasErrorCode } from '@/core/data/errors';
import type { SyncAuth, SyncConfig } from '../wire';
import type { SyncClient, SyncDatabase } from './ports';

export const PUSH_DELAY_MS = 5_000;
/**
 * How often an expired token is looked at again while the engine runs. A token only "expires"
 * early when the computer's clock runs ahead; once the clock is put right it is valid again, and
 * the engine must notice that by itself rather than wait for the next hourly run.
 */
export const AUTH_RECHECK_MS = 60_000;
/**
 * The shortest wait before a retry wake-up: a change due already but kept back behind an earlier
 * one of its record must not spin the engine.
 */
export const RETRY_WAKE_MIN_MS = 5_000;
export const DEFAULT_INTERVAL_MS = 300_000;
/** Items asked for per page of an on-demand fetch and changes sent per push. */
export const DEFAULT_PAGE_SIZE = 50;

/** The wait before attempt n + 1 of a store. */
export const backoffDelay = (attempt: number): number => Math.min(1_000 * 2 ** attempt, 30_000);

/** Failures another attempt cannot cure: the lock, the storage, a record the local database refuses, a refused identity. */
const NON_RETRYABLE_CODES = [
  ERROR_CODES.databaseLocked,
  ERROR_CODES.diskFull,
  ERROR_CODES.storageFailed,
  ERROR_CODES.invalidRecord,
  ERROR_CODES.unauthenticated,
  ERROR_CODES.forbidden,
] as const;

/** Whether the engine stops retrying a store after this failure; decided by its code alone. */
export function isNonRetryable(error: unknown): boolean {
  return hasErrorCode(error, ...NON_RETRYABLE_CODES);
}

export interface SyncEngineOptions {
  apolloClient: SyncClient;
  configs: SyncConfig[];
  /** The local database; `DB.background` in the application, so sync work never postpones the idle lock. */
  db: SyncDatabase;
  intervalMs?: number;
  maxRetries?: number;
  pageSize?: number;
  /** Items asked for per pull page (default `DEFAULT_PULL_PAGE_SIZE`). */
  pullPageSize?: number;
  auth?: SyncAuth;
  /** An extra online check; the engine is online only while both agree. */
  isOnline?: (() => boolean) | null;
  /** Local storage, for the "mirevald_last_sync" stamp. */
  storage?: Pick<Storage, 'setItem'> | null;
}
