/**
 * The change log (`sync_log`): one row per local change the server has not
 * confirmed, with its status, failure kind and retry schedule. Payloads of
 * stores encrypted for the role are sealed like their rows.
 */
import { nowIso, type DataContext } from './context';
import { errorText, isLockError } from './errors';
import { isKeyMismatch, isSealedBlob, openBlob, sealBlob } from './crypto/sealing';
import { normaliseForServer } from './mapping/normaliseForServer';
import type { DataRecord } from './mapping/rowMapping';
import { quoteIdentifier, type BatchStatement, type SqlValue } from './sqlBridge';
import { tableNameOrSelf } from './storeMap';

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

interface ChangeRow {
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
const DEFAULT_DEFER_REASON = 'Waiting for a related record.';
const UNREADABLE_PAYLOAD_MESSAGE = 'The queued change could not be read and was set aside.';

/** Seconds until the next attempt after a transient failure, by the failures before it. */
export function retryDelaySeconds(failuresBefore: number): number {
  if (failuresBefore >= 4) return 3600;
  return [60, 120, 300, 900][Math.max(0, failuresBefore)];
}

// The schedule from the page's own time (bound as the first value), in the
// same text form as the page's ISO times.
const NEXT_ATTEMPT_SQL = `strftime('%Y-%m-%dT%H:%M:%fZ', ?, '+' || (CASE
    WHEN COALESCE(retry_count, 0) >= 4 THEN 3600
    WHEN retry_count = 3 THEN 900
    WHEN retry_count = 2 THEN 300
    WHEN retry_count = 1 THEN 120
    ELSE 60 END) || ' seconds')`;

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

function cut(text: string): string {
  return text.length > MAX_ERROR_LENGTH ? text.slice(0, MAX_ERROR_LENGTH) : text;
}

function parseOrNull(text: string | null): DataRecord | null {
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

async function toChangeRecord(ctx: DataContext, row: ChangeRow): Promise<ChangeRecord> {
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

// ---- What the sync engine sends -----------------------------------------

/**
 * When each change that failed in this session is due again, on a clock that never goes back
 * (`performance.now`), with the failure count it was set for. The stored `next_attempt_at` is
 * wall-clock time, which the user or the network may move by hours: a change is due once either
 * says so, and a stored time further away than the whole wait means the clock went back since
 * the failure, so the wait is over. A clock set back therefore never holds a change longer than
 * its wait; one set forward only lets it go sooner.
 */
const retryClocks = new WeakMap<DataContext, Map<string, { due: number; retryCount: number }>>();

/** The clock retries are measured on; a test may stand in its own. */
export const retryTimer = { now: (): number => globalThis.performance.now() };

function retryClockOf(ctx: DataContext): Map<string, { due: number; retryCount: number }> {
  let clock = retryClocks.get(ctx);
  if (!clock) retryClocks.set(ctx, (clock = new Map()));
  return clock;
}

function forgetRetries(ctx: DataContext, changeIds: readonly string[]): void {
  const clock = retryClocks.get(ctx);
  if (clock) for (const id of changeIds) clock.delete(id);
}

interface QueueScanRow {
  id: string;
  record_id: string;
  status: ChangeStatus;
  retry_count: number | null;
  next_attempt_at: string | null;
}

function isDue(ctx: DataContext, row: QueueScanRow, nowMs: number): boolean {
  if (row.status === 'pending') return true;
  const retryCount = Number(row.retry_count ?? 0);
  const timed = retryClocks.get(ctx)?.get(row.id);
  if (timed && timed.retryCount === retryCount && retryTimer.now() >= timed.due) return true;
  if (!row.next_attempt_at) return true;
  const at = Date.parse(row.next_attempt_at);
  if (Number.isNaN(at) || at <= nowMs) return true;
  // Further away than the whole wait: the clock went back since the failure.
  return at - nowMs > retryDelaySeconds(Math.max(0, retryCount - 1)) * 1000;
}

/** Milliseconds until the row's wait is over (0 when due), on the steady clock when this session set it. */
function waitLeftMs(ctx: DataContext, row: QueueScanRow, nowMs: number): number {
  if (isDue(ctx, row, nowMs)) return 0;
  const timed = retryClocks.get(ctx)?.get(row.id);
  const steady = timed && timed.retryCount === Number(row.retry_count ?? 0) ? timed.due - retryTimer.now() : Infinity;
  const wall = row.next_attempt_at ? Date.parse(row.next_attempt_at) - nowMs : 0;
  return Math.max(0, Math.min(steady, wall));
}

/**
 * Milliseconds until the store's next change waiting for its retry is due (0 when one is due
 * already), or null when none waits: the engine wakes then, so a change never waits longer than
 * its backoff.
 */
export async function nextRetryDelayMs(ctx: DataContext, storeName: string): Promise<number | null> {
  const rows = await ctx.handle().select<QueueScanRow>(
    `SELECT id, record_id, status, retry_count, next_attempt_at FROM sync_log
      WHERE store_name = ? AND status = 'failed' AND COALESCE(failure_kind, 'TRANSIENT') = 'TRANSIENT'`,
    [storeName],
  );
  const nowMs = Date.now();
  let soonest: number | null = null;
  for (const row of rows) {
    const left = waitLeftMs(ctx, row, nowMs);
    if (soonest === null || left < soonest) soonest = left;
  }
  return soonest;
}

/** Rows the scan reads at a time; it stops as soon as it has enough. */
const SCAN_CHUNK = 200;

/**
 * The store's sendable changes (pending, or failed for a passing reason), oldest first, read
 * lightly: `take` is called with each and its due-ness until it answers false.
 */
async function scanQueue(
  ctx: DataContext,
  storeName: string,
  take: (row: QueueScanRow, due: boolean) => boolean,
): Promise<void> {
  const nowMs = Date.now();
  let after: { createdAt: string; id: string } | null = null;
  for (;;) {
    const rows: (QueueScanRow & { created_at: string })[] = await ctx.handle().select(
      `SELECT id, record_id, status, retry_count, next_attempt_at, created_at FROM sync_log
        WHERE store_name = ?
          AND (status = 'pending' OR (status = 'failed' AND COALESCE(failure_kind, 'TRANSIENT') = 'TRANSIENT'))
          ${after ? 'AND (created_at > ? OR (created_at = ? AND id > ?))' : ''}
        ORDER BY created_at ASC, id ASC LIMIT ?`,
      after ? [storeName, after.createdAt, after.createdAt, after.id, SCAN_CHUNK] : [storeName, SCAN_CHUNK],
    );
    for (const row of rows) if (!take(row, isDue(ctx, row, nowMs))) return;
    if (rows.length < SCAN_CHUNK) return;
    const last = rows[rows.length - 1];
    after = { createdAt: last.created_at, id: last.id };
  }
}

/** A change as the push reads it: `held` ones are not to be sent now, but come before later ones of their record. */
export type QueuedChange = ChangeRecord & { held?: boolean };

/**
 * Reads the changes with these ids as the push sends them, in the order given. A change whose
 * payload cannot be read is set aside as REJECTED (listed for attention) instead of failing the
 * whole store's push.
 */
async function readQueued(ctx: DataContext, storeName: string, changeIds: readonly string[]): Promise<ChangeRecord[]> {
  const byId = new Map<string, ChangeRow>();
  for (let at = 0; at < changeIds.length; at += 500) {
    const chunk = changeIds.slice(at, at + 500);
    const rows = await ctx
      .handle()
      .select<ChangeRow>(`SELECT * FROM sync_log WHERE id IN (${placeholders(chunk.length)})`, chunk);
    for (const row of rows) byId.set(row.id, row);
  }
  const changes: ChangeRecord[] = [];
  const unreadable: string[] = [];
  for (const id of changeIds) {
    const row = byId.get(id);
    if (!row) continue;
    let payload: DataRecord | null = null;
    if (row.payload !== null) {
      try {
        const text = await plainText(ctx, row.id, 'payload', row.payload);
        payload = JSON.parse(text as string) as DataRecord;
      } catch (error) {
        if (isLockError(error)) throw error;
        if (isKeyMismatch(error)) {
          // Sealed under another password's key (a password change not finished
          // here): the unlock that finishes it makes the change readable again.
          console.warn(`[DB] change ${row.id} of "${storeName}" is sealed under another key; it stays queued`);
          continue;
        }
        console.warn(`[DB] change ${row.id} of "${storeName}" has an unreadable payload:`, errorText(error));
        unreadable.push(row.id);
        continue;
      }
    }
    changes.push({
      changeId: row.id,
      storeName: row.store_name,
      recordId: row.record_id,
      operation: row.operation,
      payload,
      baseVersion: row.base_version ?? null,
      baseUpdatedAt: row.base_updated_at ?? null,
      status: row.status,
      retryCount: row.retry_count as number,
      sentCount: Number(row.sent_count ?? 0),
      createdAt: row.created_at,
    } as ChangeRecord);
  }
  if (unreadable.length > 0) await markFailed(ctx, unreadable, UNREADABLE_PAYLOAD_MESSAGE, 'REJECTED');
  return changes;
}

/** The store's changes due to be sent, oldest first. */
export async function getPendingChanges(ctx: DataContext, storeName: string, limit = 50): Promise<ChangeRecord[]> {
  const due: string[] = [];
  await scanQueue(ctx, storeName, (row, isDueNow) => {
    if (isDueNow) due.push(row.id);
    return due.length < limit;
  });
  return readQueued(ctx, storeName, due);
}

/**
 * One push's worth of the store's changes: up to `limit` due changes not in `handled` (those an
 * earlier push of this run took up), oldest first, and before them every earlier open change of
 * the same records, marked `held`: one waiting for its retry or already taken up by this run. A
 * record's changes reach the server in the order they were made, so a held change keeps the
 * later ones of its record back, or is folded into them.
 */
export async function getPushBatch(
  ctx: DataContext,
  storeName: string,
  limit = 50,
  handled: ReadonlySet<string> = new Set(),
): Promise<QueuedChange[]> {
  const chosen: { id: string; held: boolean }[] = [];
  const earlier = new Map<string, { id: string; held: boolean }[]>();
  const inBatch = new Set<string>();
  let count = 0;
  await scanQueue(ctx, storeName, (row, due) => {
    const recordId = String(row.record_id);
    const sendable = due && !handled.has(row.id);
    if (!sendable) {
      const entry = { id: row.id, held: true };
      if (inBatch.has(recordId)) chosen.push(entry);
      else earlier.set(recordId, [...(earlier.get(recordId) ?? []), entry]);
      return true;
    }
    if (!inBatch.has(recordId)) {
      inBatch.add(recordId);
      chosen.push(...(earlier.get(recordId) ?? []));
      earlier.delete(recordId);
    }
    chosen.push({ id: row.id, held: false });
    return ++count < limit;
  });
  const held = new Set(chosen.filter((c) => c.held).map((c) => c.id));
  const changes = await readQueued(
    ctx,
    storeName,
    chosen.map((c) => c.id),
  );
  return changes.map((change) => (held.has(change.changeId) ? { ...change, held: true } : change));
}

function ids(changeIds: readonly string[] | null | undefined): string[] {
  return Array.isArray(changeIds) ? changeIds.filter((id) => typeof id === 'string') : [];
}

export async function markSyncing(ctx: DataContext, changeIds: readonly string[]): Promise<void> {
  const list = ids(changeIds);
  if (list.length === 0) return;
  await ctx
    .handle()
    .execute(
      `UPDATE sync_log SET status = 'syncing', sent_count = COALESCE(sent_count, 0) + 1 WHERE id IN (${placeholders(list.length)})`,
      list,
    );
}

export async function markSynced(
  ctx: DataContext,
  changeIds: readonly string[],
  { kind = null }: { kind?: FailureKind | null } = {},
): Promise<void> {
  const list = ids(changeIds);
  if (list.length === 0) return;
  await ctx.handle().execute(
    `UPDATE sync_log SET status = 'synced', synced_at = ?, failure_kind = ?, next_attempt_at = NULL, last_error = NULL
      WHERE id IN (${placeholders(list.length)})`,
    [nowIso(), kind, ...list],
  );
  forgetRetries(ctx, list);
  ctx.notifyQueue(null);
}

export async function markSuperseded(ctx: DataContext, changeIds: readonly string[]): Promise<void> {
  await markSynced(ctx, changeIds, { kind: 'MERGED' });
}

/**
 * Records a failed attempt. A server copy of an encrypted store is sealed
 * first, so nothing is written when the session is locked.
 */
export async function markFailed(
  ctx: DataContext,
  changeIdOrIds: string | readonly string[],
  error: unknown,
  kind: FailureKind = 'TRANSIENT',
  options: { serverCopy?: unknown } = {},
): Promise<void> {
  const list = ids(typeof changeIdOrIds === 'string' ? [changeIdOrIds] : changeIdOrIds);
  if (list.length === 0) return;
  const handle = ctx.handle();
  const message = cut(error === null || error === undefined ? '' : errorText(error));
  const transient = kind === 'TRANSIENT';
  const schedule = transient ? NEXT_ATTEMPT_SQL : 'NULL';
  const base = `UPDATE sync_log SET status = 'failed', failure_kind = ?, last_error = ?,
      next_attempt_at = ${schedule}, retry_count = COALESCE(retry_count, 0) + 1`;
  const scheduleValues: SqlValue[] = transient ? [nowIso()] : [];
  if (transient) await startRetryWaits(ctx, list);
  else forgetRetries(ctx, list);
  if (options.serverCopy === undefined) {
    await handle.execute(`${base} WHERE id IN (${placeholders(list.length)})`, [
      kind,
      message,
      ...scheduleValues,
      ...list,
    ]);
  } else {
    const stores = await handle.select<{ id: string; store_name: string }>(
      `SELECT id, store_name FROM sync_log WHERE id IN (${placeholders(list.length)})`,
      list,
    );
    const copies: [string, string | null][] = [];
    for (const row of stores) {
      copies.push([row.id, await storedText(ctx, row.store_name, row.id, 'server_copy', options.serverCopy)]);
    }
    for (const [id, copy] of copies) {
      await handle.execute(`${base}, server_copy = ? WHERE id = ?`, [kind, message, ...scheduleValues, copy, id]);
    }
  }
  ctx.notifyQueue(null);
}

/** Starts the wait of each change about to fail once more, on the clock that never goes back. */
async function startRetryWaits(ctx: DataContext, list: readonly string[]): Promise<void> {
  const clock = retryClockOf(ctx);
  const start = retryTimer.now();
  for (let at = 0; at < list.length; at += 500) {
    const chunk = list.slice(at, at + 500);
    const rows = await ctx
      .handle()
      .select<{ id: string; retry_count: number | null }>(
        `SELECT id, retry_count FROM sync_log WHERE id IN (${placeholders(chunk.length)})`,
        chunk,
      );
    for (const row of rows) {
      const before = Number(row.retry_count ?? 0);
      clock.set(row.id, { due: start + retryDelaySeconds(before) * 1000, retryCount: before + 1 });
    }
  }
}

export async function markDeferred(ctx: DataContext, changeIds: readonly string[], reason?: string): Promise<void> {
  const list = ids(changeIds);
  if (list.length === 0) return;
  await ctx
    .handle()
    .execute(
      `UPDATE sync_log SET status = 'pending', failure_kind = 'DEFERRED', last_error = ? WHERE id IN (${placeholders(list.length)})`,
      [cut(reason ?? DEFAULT_DEFER_REASON), ...list],
    );
}

/** Folds changes into one: the kept change takes `payload` (when given), the others become MERGED. */
export async function mergeQueuedChanges(
  ctx: DataContext,
  keptChangeId: string,
  payload: DataRecord | null | undefined,
  supersededIds: readonly string[],
): Promise<void> {
  const handle = ctx.handle();
  if (payload !== undefined) {
    const [row] = await handle.select<{ store_name: string }>('SELECT store_name FROM sync_log WHERE id = ?', [
      keptChangeId,
    ]);
    if (row) {
      await handle.execute('UPDATE sync_log SET payload = ? WHERE id = ?', [
        await storedText(ctx, row.store_name, keptChangeId, 'payload', payload),
        keptChangeId,
      ]);
    }
  }
  const list = ids(supersededIds);
  if (list.length > 0) {
    await handle.execute(
      `UPDATE sync_log SET status = 'synced', synced_at = ?, failure_kind = 'MERGED', next_attempt_at = NULL, last_error = NULL
        WHERE id IN (${placeholders(list.length)})`,
      [nowIso(), ...list],
    );
  }
  ctx.notifyQueue(null);
}

/** Cancels the unsent changes of a record that never reached the server; false once any was sent. */
export async function cancelUnsentTempRecord(ctx: DataContext, storeName: string, recordId: string): Promise<boolean> {
  const handle = ctx.handle();
  const open = await handle.select<{ id: string; sent_count: number | null }>(
    `SELECT id, sent_count FROM sync_log WHERE store_name = ? AND record_id = ? AND status != 'synced'`,
    [storeName, recordId],
  );
  if (open.some((row) => Number(row.sent_count ?? 0) > 0)) return false;
  if (open.length > 0)
    await markSynced(
      ctx,
      open.map((row) => row.id),
      { kind: 'CANCELLED' },
    );
  return true;
}

/**
 * Ids of the store's records whose deletion here the server has not answered yet: a pulled live
 * copy of one must stay away until it has, or the deleted record would come back meanwhile.
 */
export async function getUnansweredDeletionIds(ctx: DataContext, storeName: string): Promise<Set<string>> {
  const rows = await ctx.handle().select<{ record_id: string }>(
    `SELECT DISTINCT record_id FROM sync_log
      WHERE store_name = ? AND operation = 'delete'
        AND (status IN ('pending', 'syncing') OR (status = 'failed' AND COALESCE(failure_kind, 'TRANSIENT') = 'TRANSIENT'))`,
    [storeName],
  );
  return new Set(rows.map((r) => String(r.record_id)));
}

/** The stores with changes not settled yet: pending, being sent or failed, whatever the reason. */
export async function getStoresWithOpenChanges(ctx: DataContext): Promise<Set<string>> {
  const rows = await ctx
    .handle()
    .select<{ store_name: string }>(
      `SELECT DISTINCT store_name FROM sync_log WHERE status IN ('pending', 'syncing', 'failed')`,
    );
  return new Set(rows.map((r) => r.store_name));
}

export async function getUnsentRecordIds(ctx: DataContext, storeName: string): Promise<Set<string>> {
  const rows = await ctx
    .handle()
    .select<{ record_id: string }>(
      `SELECT DISTINCT record_id FROM sync_log WHERE store_name = ? AND status IN ('pending', 'syncing', 'failed')`,
      [storeName],
    );
  return new Set(rows.map((r) => r.record_id));
}

// ---- The Sync Centre's lists -------------------------------------------

const WAITING_WHERE = `(status IN ('pending', 'syncing')
  OR (status = 'failed' AND COALESCE(failure_kind, 'TRANSIENT') = 'TRANSIENT' AND COALESCE(retry_count, 0) < 5))`;
const ATTENTION_WHERE = `(status = 'failed'
  AND (failure_kind IN ('CONFLICT', 'REJECTED', 'DELETED') OR COALESCE(retry_count, 0) >= 5))`;

export type SyncQueueList = 'waiting' | 'attention' | 'sent';

export async function getSyncQueue(
  ctx: DataContext,
  list: SyncQueueList | string,
  limit = 200,
): Promise<ChangeRecord[]> {
  let query: string;
  let values: SqlValue[];
  if (list === 'attention') {
    query = `SELECT * FROM sync_log WHERE ${ATTENTION_WHERE} ORDER BY created_at DESC LIMIT ?`;
    values = [limit];
  } else if (list === 'sent') {
    query = `SELECT * FROM sync_log WHERE status = 'synced' AND COALESCE(synced_at, created_at) >= ?
      ORDER BY COALESCE(synced_at, created_at) DESC LIMIT ?`;
    values = [new Date(Date.now() - SENT_LIST_AGE_MS).toISOString(), limit];
  } else {
    query = `SELECT * FROM sync_log WHERE ${WAITING_WHERE} ORDER BY created_at ASC LIMIT ?`;
    values = [limit];
  }
  const rows = await ctx.handle().select<ChangeRow>(query, values);
  const records: ChangeRecord[] = [];
  for (const row of rows) records.push(await toChangeRecord(ctx, row));
  return records;
}

export async function getSyncQueueCounts(ctx: DataContext): Promise<QueueCounts> {
  const [row] = await ctx.handle().select<{ waiting: number; oldest: string | null; attention: number }>(
    `SELECT
       (SELECT COUNT(*) FROM sync_log WHERE ${WAITING_WHERE}) AS waiting,
       (SELECT MIN(created_at) FROM sync_log WHERE ${WAITING_WHERE}) AS oldest,
       (SELECT COUNT(*) FROM sync_log WHERE ${ATTENTION_WHERE}) AS attention`,
  );
  return {
    waiting: Number(row?.waiting ?? 0),
    oldestWaiting: row?.oldest ?? null,
    attention: Number(row?.attention ?? 0),
  };
}

export async function getSyncChange(ctx: DataContext, changeId: string): Promise<ChangeRecord | null> {
  const [row] = await ctx.handle().select<ChangeRow>('SELECT * FROM sync_log WHERE id = ?', [changeId]);
  return row ? toChangeRecord(ctx, row) : null;
}

/**
 * Gives a change a new id. The server answers a change id it has seen from its record of that
 * change, so a change that is sent again to mean something new (a record restored, a choice
 * after a refusal) must not carry the old one: the server might have applied it, its answer lost,
 * and would answer the new meaning with the old outcome. Sealed columns are bound to the id, so
 * they are sealed again under the new one. Returns the new id, or null when the change is gone.
 */
async function renewChangeId(ctx: DataContext, changeId: string): Promise<string | null> {
  const handle = ctx.handle();
  const [row] = await handle.select<ChangeRow>('SELECT * FROM sync_log WHERE id = ?', [changeId]);
  if (!row) return null;
  const newId = globalThis.crypto.randomUUID();
  const reseal = async (column: 'payload' | 'server_copy', stored: string | null) =>
    stored === null || !isSealedBlob(stored)
      ? stored
      : storedText(ctx, row.store_name, newId, column, parseOrNull(await plainText(ctx, changeId, column, stored)));
  await handle.execute('UPDATE sync_log SET id = ?, payload = ?, server_copy = ? WHERE id = ?', [
    newId,
    await reseal('payload', row.payload),
    await reseal('server_copy', row.server_copy),
    changeId,
  ]);
  return newId;
}

/**
 * Puts a change back in the queue, optionally with a new payload or base. A change the server
 * refused (or that was set aside) goes out under a new id; a transient failure keeps its id, so
 * that the server answers a resend of a change it applied from its record instead of applying
 * it twice.
 */
export async function requeueChange(
  ctx: DataContext,
  changeId: string,
  fields: { payload?: DataRecord | null; baseVersion?: number | null; baseUpdatedAt?: string | null } = {},
): Promise<void> {
  const handle = ctx.handle();
  const [current] = await handle.select<{ status: ChangeStatus; failure_kind: FailureKind | null }>(
    'SELECT status, failure_kind FROM sync_log WHERE id = ?',
    [changeId],
  );
  const refused = current?.status === 'failed' && (current.failure_kind ?? 'TRANSIENT') !== 'TRANSIENT';
  const id = (refused ? await renewChangeId(ctx, changeId) : null) ?? changeId;
  const sets = [
    `status = 'pending'`,
    'failure_kind = NULL',
    'next_attempt_at = NULL',
    'last_error = NULL',
    'retry_count = 0',
  ];
  const values: SqlValue[] = [];
  if (fields.payload !== undefined) {
    const [row] = await handle.select<{ store_name: string }>('SELECT store_name FROM sync_log WHERE id = ?', [id]);
    sets.push('payload = ?');
    values.push(row ? await storedText(ctx, row.store_name, id, 'payload', fields.payload) : null);
  }
  if (fields.baseVersion !== undefined) {
    sets.push('base_version = ?');
    values.push(fields.baseVersion);
  }
  if (fields.baseUpdatedAt !== undefined) {
    sets.push('base_updated_at = ?');
    values.push(fields.baseUpdatedAt);
  }
  await handle.execute(`UPDATE sync_log SET ${sets.join(', ')} WHERE id = ?`, [...values, id]);
  ctx.notifyQueue(null);
}

/**
 * Re-sends a failed change as the creation of a new record; returns its new temporary id. The
 * change gets a new id too: the old one may be the server's record of the change it refers to.
 */
export async function requeueAsNewRecord(ctx: DataContext, changeId: string): Promise<string | null> {
  const handle = ctx.handle();
  const [row] = await handle.select<ChangeRow>('SELECT * FROM sync_log WHERE id = ?', [changeId]);
  if (!row) return null;
  const payload = parseOrNull(await plainText(ctx, changeId, 'payload', row.payload)) ?? {};
  const { id: _id, _id: _serverId, version: _version, ...rest } = payload;
  const newId = newLocalId();
  const newChangeId = globalThis.crypto.randomUUID();
  await handle.execute(
    `UPDATE sync_log SET id = ?, operation = 'create', record_id = ?, payload = ?, status = 'pending', base_version = NULL,
       base_updated_at = NULL, failure_kind = NULL, next_attempt_at = NULL, last_error = NULL, retry_count = 0,
       sent_count = 0, server_copy = NULL
     WHERE id = ?`,
    [newChangeId, newId, await storedText(ctx, row.store_name, newChangeId, 'payload', rest), changeId],
  );
  ctx.notifyQueue(row.store_name);
  return newId;
}

/** Deletes a failed change; the record's row is marked clean when the record is a server record. */
export async function discardFailedChange(ctx: DataContext, changeId: string): Promise<void> {
  const handle = ctx.handle();
  const [row] = await handle.select<{ store_name: string; record_id: string; status: string }>(
    'SELECT store_name, record_id, status FROM sync_log WHERE id = ?',
    [changeId],
  );
  if (!row || row.status !== 'failed') return;
  await handle.execute('DELETE FROM sync_log WHERE id = ?', [changeId]);
  if (!isLocalId(row.record_id)) {
    try {
      await handle.execute(`UPDATE ${quoteIdentifier(tableNameOrSelf(row.store_name))} SET is_dirty = 0 WHERE id = ?`, [
        row.record_id,
      ]);
    } catch {
      // The store may be gone or a view; the change is discarded either way.
    }
  }
  ctx.notifyQueue(row.store_name);
}

export async function hasPendingChanges(ctx: DataContext): Promise<boolean> {
  const rows = await ctx
    .handle()
    .select(`SELECT 1 AS found FROM sync_log WHERE status IN ('pending', 'syncing', 'failed') LIMIT 1`);
  return rows.length > 0;
}

/** How a queued change is listed to the user. */
function changeForViewer(r: ChangeRow) {
  return {
    changeId: r.id,
    storeName: r.store_name,
    recordId: r.record_id,
    operation: r.operation,
    retryCount: Number(r.retry_count ?? 0),
    createdAt: r.created_at,
  };
}

export async function getPendingForViewer(ctx: DataContext, limit = 100) {
  const rows = await ctx
    .handle()
    .select<ChangeRow>(
      `SELECT * FROM sync_log WHERE status IN ('pending', 'syncing') ORDER BY created_at ASC LIMIT ?`,
      [limit],
    );
  return rows.map(changeForViewer);
}

export async function getSyncErrors(ctx: DataContext, limit = 100) {
  const rows = await ctx
    .handle()
    .select<ChangeRow>(`SELECT * FROM sync_log WHERE status = 'failed' ORDER BY created_at DESC LIMIT ?`, [limit]);
  return rows.map((r) => ({ ...changeForViewer(r), lastError: r.last_error ?? null }));
}

/** Deletes synced changes older than `maxAgeMs`; the only way sent changes leave the log. */
export async function purgeSyncLog(ctx: DataContext, maxAgeMs = SENT_LIST_AGE_MS): Promise<{ purged: number }> {
  const cutoff = new Date(Date.now() - maxAgeMs).toISOString();
  const { rowsAffected } = await ctx
    .handle()
    .execute(`DELETE FROM sync_log WHERE status = 'synced' AND COALESCE(synced_at, created_at) < ?`, [cutoff]);
  return { purged: rowsAffected };
}
