/**
 * Moves a record created here from its temporary id to the id the server
 * gave it, together with every reference to it: queued changes, columns of
 * other tables, and records sealed in encrypted rows.
 */
import { plainText, storedText } from './changeLog';
import type { DataContext } from './context';
import { isSealedBlob } from './crypto/sealing';
import { isStorageFailure } from './storageFailure';
import type { DataRecord, Row } from './mapping/rowMapping';
import { encryptedStoreOfTable, openStoredRecord, sealIntoRow } from './recordCrypto';
import { errorText } from './errors';
import { quoteIdentifier, type SqlHandle, type SqlValue } from './sqlBridge';
import { STORE_MAP, writableTableOfStore } from './storeMap';

/** Tables (not virtual, not the change log) to their TEXT columns other than `id`; the schema is fixed per page. */
const textColumnsByHandle = new WeakMap<SqlHandle, Map<string, string[]>>();

async function textColumnsOf(handle: SqlHandle): Promise<Map<string, string[]>> {
  const cached = textColumnsByHandle.get(handle);
  if (cached) return cached;
  const tables = await handle.select<{ name: string; sql: string | null }>(
    "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
  );
  const result = new Map<string, string[]>();
  for (const { name, sql } of tables) {
    if (name === 'sync_log' || /^\s*CREATE\s+VIRTUAL/i.test(sql ?? '')) continue;
    const columns = await handle.select<{ name: string; type: string }>('SELECT name, type FROM pragma_table_info(?)', [
      name,
    ]);
    const text = columns.filter((c) => c.name !== 'id' && c.type.toUpperCase() === 'TEXT').map((c) => c.name);
    if (text.length > 0) result.set(name, text);
  }
  textColumnsByHandle.set(handle, result);
  return result;
}

/**
 * A step that may fail alone is logged and skipped, unless the storage itself
 * failed: SQLite may have ended the transaction then, so nothing further may land.
 */
function warnUnlessStorageFailed(what: string, error: unknown): void {
  if (isStorageFailure(error)) throw error;
  console.warn(`[DB] replaceTempId: ${what}`, errorText(error));
}

/** A test that any of `columns` mentions the id bound once per column. */
function mentionsOf(columns: readonly string[]): string {
  return columns.map((c) => `instr(${quoteIdentifier(c)}, ?) > 0`).join(' OR ');
}

/** The statement that replaces `tempId` by `serverId` in every text column of `table` that mentions it. */
function referenceUpdate(table: string, columns: readonly string[], tempId: string, serverId: string) {
  return {
    query: `UPDATE ${quoteIdentifier(table)} SET ${columns.map((c) => `${quoteIdentifier(c)} = replace(${quoteIdentifier(c)}, ?, ?)`).join(', ')}
          WHERE ${mentionsOf(columns)}`,
    values: [...columns.flatMap(() => [tempId, serverId]), ...columns.map(() => tempId)],
  };
}

function replaceAllText(text: string, from: string, to: string): string {
  return text.split(from).join(to);
}

/** The record of an encrypted row re-sealed with every temporary id replaced; null when it cannot be opened. */
async function resealed(ctx: DataContext, table: string, row: Row, rowId: string, tempId: string, serverId: string) {
  if (!ctx.keys.key || row.enc_payload === null || row.enc_payload === undefined) return null;
  try {
    const record = await openStoredRecord(ctx, table, row);
    const replaced = JSON.parse(replaceAllText(JSON.stringify(record), tempId, serverId)) as DataRecord;
    replaced.id = rowId;
    const columns: Row = {};
    await sealIntoRow(ctx, table, rowId, replaced, columns);
    return columns;
  } catch {
    return null;
  }
}

/** Forgets the pull cursors of every store kept in `table`, so the server's copies are pulled again. */
async function pullAgain(handle: SqlHandle, table: string): Promise<void> {
  for (const [store, [target]] of STORE_MAP) {
    if (target === table) await handle.execute('DELETE FROM _meta WHERE key = ?', [`lastSync_${store}`]);
  }
}

async function moveRow(
  handle: SqlHandle,
  table: string,
  tempId: string,
  serverId: string,
  dirty: boolean,
  extra: Row,
): Promise<void> {
  const sets = ['id = ?', 'is_dirty = ?', ...Object.keys(extra).map((c) => `${quoteIdentifier(c)} = ?`)];
  await handle.execute(`UPDATE ${quoteIdentifier(table)} SET ${sets.join(', ')} WHERE id = ?`, [
    serverId,
    dirty ? 1 : 0,
    ...Object.values(extra).map((v) => v as SqlValue),
    tempId,
  ]);
}

/**
 * Whether the user changed the record after the change that created it was sent: an open change
 * of it that was never handed to the server, other than the ones being confirmed.
 */
async function changedSinceSent(
  handle: SqlHandle,
  storeName: string,
  tempId: string,
  confirmed: readonly string[],
): Promise<boolean> {
  const rows = await handle.select<{ id: string }>(
    `SELECT id FROM sync_log WHERE store_name = ? AND record_id = ? AND status != 'synced'
        AND COALESCE(sent_count, 0) = 0`,
    [storeName, tempId],
  );
  const skip = new Set(confirmed);
  return rows.some((row) => !skip.has(row.id));
}

/** Rewrites a queued payload with the ids replaced; null when it stays as it is (sealed and not openable). */
async function rewrittenPayload(
  ctx: DataContext,
  change: { id: string; store_name: string; payload: string | null },
  tempId: string,
  serverId: string,
) {
  if (change.payload === null) return null;
  let text: string | null;
  try {
    text = await plainText(ctx, change.id, 'payload', change.payload);
  } catch (error) {
    console.warn(`[DB] replaceTempId: change ${change.id} could not be opened:`, errorText(error));
    return null;
  }
  if (text === null || !text.includes(tempId)) return null;
  const replaced = replaceAllText(text, tempId, serverId);
  if (!isSealedBlob(change.payload)) return replaced;
  return storedText(ctx, change.store_name, change.id, 'payload', JSON.parse(replaced));
}

/** What moving a record to its server id did. */
export interface RekeyOutcome {
  /** Other stores whose queued changes mentioned the temporary id: they are sent again. */
  stores: Set<string>;
  /** The local copy kept its values over the server's: the user changed it after its creation was sent. */
  localWins: boolean;
  /** The record is deleted here and the deletion is still to be sent. */
  deletedHere: boolean;
}

export async function replaceTempId(
  ctx: DataContext,
  storeName: string,
  tempId: string,
  serverId: string,
): Promise<Set<string>> {
  return (await rekeyRecord(ctx, storeName, tempId, serverId, 'all')).stores;
}

/**
 * Moves a record created here to its server id, whenever that id becomes known: from the push's
 * answer, or from a pulled copy that names the temporary id (the answer was lost).
 *
 * The move never brings a record back and never puts older values over newer ones:
 * - a row is only ever moved, never made: a record deleted here or by a pulled deletion stays gone,
 *   and its queued changes (a delete included) follow the new id all the same;
 * - when a copy is already stored under the server id, it stays, unless the user changed the
 *   record here after its creation was sent; then the local row takes its place, still dirty.
 * `confirmed` are the changes the server has just accepted, which do not count as later edits
 * ('all': every change of the record, as when the caller knows nothing of later edits).
 */
export async function rekeyRecord(
  ctx: DataContext,
  storeName: string,
  tempId: string,
  serverId: string,
  confirmed: readonly string[] | 'all' = [],
): Promise<RekeyOutcome> {
  const table = writableTableOfStore(storeName);
  if (typeof tempId !== 'string' || !tempId || typeof serverId !== 'string' || !serverId) {
    throw new Error('replaceTempId: temporary and server ids are required');
  }
  const handle = ctx.handle();
  const [row] = await handle.select<Row>(`SELECT * FROM ${quoteIdentifier(table)} WHERE id = ?`, [tempId]);
  const [stored] = await handle.select<{ id: string }>(`SELECT id FROM ${quoteIdentifier(table)} WHERE id = ?`, [
    serverId,
  ]);
  const changed = confirmed !== 'all' && (await changedSinceSent(handle, storeName, tempId, confirmed));
  const localWins = Boolean(row) && changed;
  const deletes = await handle.select(
    `SELECT 1 AS found FROM sync_log WHERE store_name = ? AND record_id = ? AND operation = 'delete'
        AND status != 'synced' LIMIT 1`,
    [storeName, tempId],
  );

  // 1. The row itself, in one statement: it is never absent under both ids.
  if (!row) {
    console.warn(`[DB] replaceTempId: ${tempId} not found in ${table}`);
  } else if (stored && !changed) {
    // The stored copy came from the server after the creation: it is at least as new.
    await handle.execute(`DELETE FROM ${quoteIdentifier(table)} WHERE id = ?`, [tempId]);
  } else {
    let extra: Row = {};
    if (ctx.isEncrypted(storeName) && row.enc_payload !== null && row.enc_payload !== undefined) {
      const columns = await resealed(ctx, table, row, serverId, tempId, serverId);
      if (columns) {
        extra = columns;
      } else {
        console.warn(`[DB] replaceTempId: ${table}/${tempId} could not be re-encrypted under ${serverId}`);
        // The payload stays bound to the temporary id and no longer opens;
        // the server holds the record now, so its copy is pulled again.
        await pullAgain(handle, table);
      }
    }
    if (stored) await handle.execute(`DELETE FROM ${quoteIdentifier(table)} WHERE id = ?`, [serverId]);
    await moveRow(handle, table, tempId, serverId, changed, extra);
  }

  // 2. The record's own queued changes.
  const own = await handle.select<{ id: string; store_name: string; payload: string | null }>(
    'SELECT id, store_name, payload FROM sync_log WHERE record_id = ?',
    [tempId],
  );
  for (const change of own) {
    const payload = await rewrittenPayload(ctx, change, tempId, serverId);
    await handle.execute(
      `UPDATE sync_log SET record_id = ?, payload = COALESCE(?, payload),
         base_version = CASE WHEN status = 'synced' THEN base_version ELSE NULL END,
         base_updated_at = CASE WHEN status = 'synced' THEN base_updated_at ELSE NULL END
       WHERE id = ?`,
      [serverId, payload, change.id],
    );
  }

  // 3. Changes of other records that mention the temporary id are sent again.
  const stores = new Set<string>();
  try {
    const others = await handle.select<{ id: string; store_name: string; payload: string | null }>(
      `SELECT id, store_name, payload FROM sync_log
        WHERE record_id != ? AND record_id != ? AND payload IS NOT NULL
          AND (instr(payload, ?) > 0 OR substr(payload, 1, 10) = '{"$sealed"')`,
      [tempId, serverId, tempId],
    );
    for (const change of others) {
      const payload = await rewrittenPayload(ctx, change, tempId, serverId);
      if (payload === null) continue;
      stores.add(change.store_name);
      await handle.execute(
        `UPDATE sync_log SET payload = ?, status = CASE WHEN status = 'synced' THEN 'pending' ELSE status END WHERE id = ?`,
        [payload, change.id],
      );
    }
  } catch (error) {
    warnUnlessStorageFailed('sync_log payload update failed:', error);
  }

  // 4. References in other tables, and the sealed records of encrypted rows that hold them.
  const plainTables: Array<[string, string[]]> = [];
  const sealedTables: Array<[string, string[]]> = [];
  for (const [other, columns] of await textColumnsOf(handle)) {
    if (other === table) continue;
    (encryptedStoreOfTable(ctx, other) ? sealedTables : plainTables).push([other, columns]);
  }
  // Every plain table in one bridge call: a settle runs once per accepted creation, and a statement per
  // table made a push of fifty new records take seconds. Should one table refuse, the batch lands
  // nothing and each table runs on its own, so the others still get the new id.
  const plainUpdates = plainTables.map(([other, columns]) => referenceUpdate(other, columns, tempId, serverId));
  await handle.batch(plainUpdates).catch(async () => {
    for (const [index, update] of plainUpdates.entries()) {
      await handle
        .execute(update.query, update.values)
        .catch((error: unknown) =>
          warnUnlessStorageFailed(`${plainTables[index][0]}.${plainTables[index][1].join(',')}:`, error),
        );
    }
  });
  for (const [other, columns] of sealedTables) {
    const update = referenceUpdate(other, columns, tempId, serverId);
    let noted: Row[] = [];
    try {
      noted = await handle.select<Row>(
        `SELECT * FROM ${quoteIdentifier(other)} WHERE ${mentionsOf(columns)}`,
        columns.map(() => tempId),
      );
      await handle.execute(update.query, update.values);
    } catch (error) {
      warnUnlessStorageFailed(`${other}.${columns.join(',')}:`, error);
      continue;
    }
    for (const child of noted) {
      if (child.enc_payload === null || child.enc_payload === undefined) continue;
      const childId = String(child.id);
      try {
        const sealed = await resealed(ctx, other, child, childId, tempId, serverId);
        if (!sealed) throw new Error('the record could not be opened');
        await handle.execute(
          `UPDATE ${quoteIdentifier(other)} SET enc_payload = ?, dek_iv = ?, dek_cipher = ? WHERE id = ?`,
          [sealed.enc_payload as string, sealed.dek_iv as string, sealed.dek_cipher as string, childId],
        );
      } catch (error) {
        warnUnlessStorageFailed(`re-encrypt ${other}/${childId}:`, error);
      }
    }
  }
  return { stores, localWins, deletedHere: deletes.length > 0 };
}

/**
 * Puts back in the queue the accepted creations whose rows still carry their
 * temporary id: left by a run that stopped between marking them synced and
 * moving them. The server answers the resend from its record of the change,
 * with the same server id, and the push then moves the row. Returns how many.
 */
export async function requeueUnmovedCreations(handle: SqlHandle): Promise<number> {
  const changes = await handle.select<{ id: string; store_name: string; record_id: string }>(
    `SELECT id, store_name, record_id FROM sync_log
      WHERE status = 'synced' AND failure_kind IS NULL AND record_id LIKE 'local\\_%' ESCAPE '\\'`,
  );
  let requeued = 0;
  for (const change of changes) {
    let table: string;
    try {
      table = writableTableOfStore(change.store_name);
    } catch {
      continue;
    }
    const [row] = await handle.select(`SELECT 1 AS present FROM ${quoteIdentifier(table)} WHERE id = ?`, [
      change.record_id,
    ]);
    if (!row) continue;
    await handle.execute("UPDATE sync_log SET status = 'pending', synced_at = NULL WHERE id = ?", [change.id]);
    requeued++;
  }
  if (requeued > 0)
    console.info(
      `[DB] ${requeued} accepted creation(s) still under a temporary id, sent again to learn their server id`,
    );
  return requeued;
}
