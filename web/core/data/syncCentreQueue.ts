/**
 * The Sync Centre's side of the change log: its three lists and their counts, putting a change
 * back in the queue (as it was, or as a new record), discarding a failed one, and purging what was
 * sent long ago.
 */
import { type DataContext } from './context';
import {
  isLocalId,
  newLocalId,
  parseOrNull,
  plainText,
  SENT_LIST_AGE_MS,
  storedText,
  toChangeRecord,
  type ChangeRecord,
  type ChangeRow,
  type ChangeStatus,
  type FailureKind,
  type QueueCounts,
} from './changeLog';
import { isSealedBlob } from './crypto/sealing';
import type { DataRecord } from './mapping/rowMapping';
import { quoteIdentifier, type SqlValue } from './sqlBridge';
import { tableNameOrSelf } from './storeMap';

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
