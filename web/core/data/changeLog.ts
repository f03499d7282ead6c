/**
 * The change log (`sync_log`): one row per local change the server has not
 * confirmed, with its status, failure kind and retry schedule. Payloads of
 * stores encrypted for the role are sealed like their rows. This module holds a
 * change's form, its ids and sealed payloads, and the statement that queues one;
 * the push's reads (`pushQueue.ts`), the outcomes it records (`changeOutcomes.ts`),
 * the retry schedule (`retrySchedule.ts`) and the Sync Centre's lists
 * (`syncCentreQueue.ts`) build on it.
 */
import { nowIso, type DataContext } from './context';
import { isLockError } from './errors';
import { isSealedBlob, openBlob, sealBlob } from './crypto/sealing';
import { normaliseForServer } from './mapping/normaliseForServer';
import type { DataRecord } from './mapping/rowMapping';
import type { BatchStatement } from './sqlBridge';

export type ChangeOperation = 'create' | 'update' | 'delete';
export type ChangeStatus = 'pending' | 'syncing' | 'synced' | 'failed';
export type FailureKind = 'TRANSIENT' | 'CONFLICT' | 'REJECTED' | 'DELETED' | 'DEFERRED' | 'MERGED' | 'CANCELLED';

export interface ChangeRecord {
  changeId: string;
  storeName: string;
  recordId: string;
  operation: ChangeOperation;
  payload: DataRecord | null;
  baseVersion: number | null;
  baseUpdatedAt: string | null;
  status: ChangeStatus;
  kind: FailureKind | null;
  lastError: string | null;
  retryCount: number;
  sentCount: number;
  nextAttemptAt: string | null;
  createdAt: string;
  syncedAt: string | null;
  serverCopy: DataRecord | null;
}

export interface QueueCounts {
  waiting: number;
  oldestWaiting: string | null;
  attention: number;
}

/** A `sync_log` row as stored. */
export interface ChangeRow {
  id: string;
  store_name: string;
  record_id: string;
  operation: ChangeOperation;
  payload: string | null;
  base_version: number | null;
  status: ChangeStatus;
  retry_count: number | null;
  last_error: string | null;
  created_at: string;
  failure_kind: FailureKind | null;
  next_attempt_at: string | null;
  sent_count: number | null;
  synced_at: string | null;
  base_updated_at: string | null;
  server_copy: string | null;
}

export const SENT_LIST_AGE_MS = 604_800_000;
export const MAX_ERROR_LENGTH = 500;
export const DELETED_ELSEWHERE_MESSAGE = 'This record was deleted on another computer.';
const HEX_ID = /^[0-9a-fA-F]{24}$/;

/** True for an id the server has not assigned: any non-empty text but 24 hexadecimal digits. */
export function isLocalId(id: unknown): boolean {
  return typeof id === 'string' && id.length > 0 && !HEX_ID.test(id);
}

export function newLocalId(): string {
  return `local_${globalThis.crypto.randomUUID()}`;
}

/** Text of `?` placeholders for a list. */
export function placeholders(count: number): string {
  return Array.from({ length: count }, () => '?').join(', ');
}

/** An error text cut to the length the log keeps. */
export function cut(text: string): string {
  return text.length > MAX_ERROR_LENGTH ? text.slice(0, MAX_ERROR_LENGTH) : text;
}

/** A stored JSON object, or null when absent or not an object. */
export function parseOrNull(text: string | null): DataRecord | null {
  if (text === null || text === undefined) return null;
  try {
    const parsed: unknown = JSON.parse(text);
    return typeof parsed === 'object' && parsed !== null ? (parsed as DataRecord) : null;
  } catch {
    return null;
  }
}

// ---- Sealed payloads ----------------------------------------------------

function binding(changeId: string, column: 'payload' | 'server_copy'): string {
  return `sync_log:${changeId}:${column}`;
}

/** The stored text of a payload or server copy: sealed when the store is encrypted for the role. */
export async function storedText(
  ctx: DataContext,
  storeName: string,
  changeId: string,
  column: 'payload' | 'server_copy',
  value: unknown,
): Promise<string | null> {
  if (value === null || value === undefined) return null;
  const text = JSON.stringify(value);
  if (!ctx.isEncrypted(storeName)) return text;
  const key = await ctx.keys.requireKey();
  ctx.touchIdle();
  return sealBlob(key, ctx.keyVersion, binding(changeId, column), text);
}

/**
 * The JSON text behind a stored payload: opened when sealed. Fails with the
 * lock error without a key, and with an error when a sealed value does not open.
 */
export async function plainText(
  ctx: DataContext,
  changeId: string,
  column: 'payload' | 'server_copy',
  stored: string | null,
): Promise<string | null> {
  if (stored === null || !isSealedBlob(stored)) return stored;
  const key = await ctx.keys.requireKey();
  return openBlob(key, binding(changeId, column), stored);
}

/** A parsed payload; null when absent, unparseable or unopenable. Only the lock error escapes. */
async function readJson(ctx: DataContext, changeId: string, column: 'payload' | 'server_copy', stored: string | null) {
  try {
    return parseOrNull(await plainText(ctx, changeId, column, stored));
  } catch (error) {
    if (isLockError(error)) throw error;
    return null;
  }
}

/** A stored row as the Sync Centre lists it, payloads opened where they can be. */
export async function toChangeRecord(ctx: DataContext, row: ChangeRow): Promise<ChangeRecord> {
  return {
    changeId: row.id,
    storeName: row.store_name,
    recordId: row.record_id,
    operation: row.operation,
    payload: await readJson(ctx, row.id, 'payload', row.payload),
    baseVersion: row.base_version ?? null,
    baseUpdatedAt: row.base_updated_at ?? null,
    status: row.status,
    kind: row.failure_kind ?? null,
    lastError: row.last_error ?? null,
    retryCount: Number(row.retry_count ?? 0),
    sentCount: Number(row.sent_count ?? 0),
    nextAttemptAt: row.next_attempt_at ?? null,
    createdAt: row.created_at,
    syncedAt: row.synced_at ?? null,
    serverCopy: await readJson(ctx, row.id, 'server_copy', row.server_copy),
  };
}

// ---- Appending ----------------------------------------------------------

/**
 * The statement that queues a change: an edit of a record whose last edit is
 * still unsent merges into that one (its payload takes the new fields, its
 * base and time stay those of the first edit); anything else is a new change.
 * `laterEdits` are further edits of the same record, folded in order as
 * separate writes would fold them. Reads the queue but writes nothing: the
 * caller runs it in one batch with the row it changes, so the row and its
 * change commit together or not at all.
 */
export async function changeStatement(
  ctx: DataContext,
  storeName: string,
  record: DataRecord,
  operation: ChangeOperation,
  baseUpdatedAt: string | null,
  laterEdits: readonly DataRecord[] = [],
): Promise<BatchStatement> {
  const handle = ctx.handle();
  const payload =
    operation === 'delete'
      ? null
      : [record, ...laterEdits].reduce<DataRecord>(
          (merged, edit) => ({ ...merged, ...normaliseForServer(edit, storeName) }),
          {},
        );
  const recordId = String(record.id);
  if (operation === 'update' && record.id !== undefined && record.id !== null) {
    const [open] = await handle.select<{ id: string; payload: string | null }>(
      `SELECT id, payload FROM sync_log
        WHERE store_name = ? AND record_id = ? AND operation = 'update' AND status = 'pending'
          AND COALESCE(sent_count, 0) = 0
        ORDER BY created_at DESC LIMIT 1`,
      [storeName, recordId],
    );
    if (open) {
      const previous = parseOrNull(await plainText(ctx, open.id, 'payload', open.payload)) ?? {};
      const merged = { ...previous, ...(payload as DataRecord) };
      return {
        query: 'UPDATE sync_log SET payload = ? WHERE id = ?',
        values: [await storedText(ctx, storeName, open.id, 'payload', merged), open.id],
      };
    }
  }
  const changeId = globalThis.crypto.randomUUID();
  const version = record.version;
  return {
    query: `INSERT INTO sync_log (id, store_name, record_id, operation, payload, base_version, base_updated_at, status, created_at)
     VALUES (?, ?, ?, ?, ?, ?, ?, 'pending', ?)`,
    values: [
      changeId,
      storeName,
      recordId,
      operation,
      await storedText(ctx, storeName, changeId, 'payload', payload),
      typeof version === 'number' ? version : null,
      baseUpdatedAt,
      nowIso(),
    ],
  };
}
