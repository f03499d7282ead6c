/**
 * Removals of records and the settling of their queued changes: a local deletion queued with its row's
 * removal, rows the server reported gone (their open edits fail as deleted elsewhere), and clearing
 * the dirty mark of rows the server has taken.
 */
import { changeStatement, DELETED_ELSEWHERE_MESSAGE, placeholders } from './changeLog';
import { nowIso, type DataContext } from './context';
import { quoteIdentifier, type BatchStatement } from './sqlBridge';
import { writableTableOfStore } from './storeMap';
import { chunksOf } from './writeStatements';

/** Queues the deletion and deletes the row in one transaction. Every removal is sent to the server. */
export async function remove(ctx: DataContext, storeName: string, id: string): Promise<void> {
  const table = writableTableOfStore(storeName);
  const handle = ctx.handle();
  await handle.batch([
    await changeStatement(ctx, storeName, { id }, 'delete', null),
    { query: `DELETE FROM ${quoteIdentifier(table)} WHERE id = ?`, values: [String(id)] },
  ]);
  ctx.notifyQueue(storeName);
}

/**
 * Deletes rows, and settles their queued changes in the same batch: with
 * `remoteDelete` (the server reported them gone) their open edits fail as
 * DELETED, unless this computer deleted the record after them (then they were
 * superseded by that deletion), and their open deletions count as done;
 * otherwise every change of them counts as done.
 */
export async function removeMany(
  ctx: DataContext,
  storeName: string,
  idList: readonly string[] | null | undefined,
  { remoteDelete = false }: { remoteDelete?: boolean } = {},
): Promise<void> {
  if (!Array.isArray(idList) || idList.length === 0) return;
  const handle = ctx.handle();
  const table = writableTableOfStore(storeName);
  const statements: BatchStatement[] = [];
  for (const chunk of chunksOf(idList.map(String))) {
    statements.push({
      query: `DELETE FROM ${quoteIdentifier(table)} WHERE id IN (${placeholders(chunk.length)})`,
      values: chunk,
    });
    const inList = `record_id IN (${placeholders(chunk.length)})`;
    const open = `status IN ('pending', 'syncing', 'failed')`;
    if (remoteDelete) {
      statements.push(
        {
          // Changes made before this computer's own deletion of the record: that deletion
          // superseded them, and the tombstone is its answer, not news from elsewhere.
          query: `UPDATE sync_log SET status = 'synced', synced_at = ?, failure_kind = 'MERGED', next_attempt_at = NULL,
              last_error = NULL
            WHERE ${inList} AND ${open} AND operation != 'delete' AND store_name = ?
              AND EXISTS (SELECT 1 FROM sync_log AS own WHERE own.store_name = sync_log.store_name
                AND own.record_id = sync_log.record_id AND own.operation = 'delete'
                AND own.created_at >= sync_log.created_at)`,
          values: [nowIso(), ...chunk, storeName],
        },
        {
          query: `UPDATE sync_log SET status = 'failed', failure_kind = 'DELETED', next_attempt_at = NULL, last_error = ?
          WHERE ${inList} AND ${open} AND operation != 'delete'`,
          values: [DELETED_ELSEWHERE_MESSAGE, ...chunk],
        },
        {
          query: `UPDATE sync_log SET status = 'synced', synced_at = ? WHERE ${inList} AND ${open} AND operation = 'delete'`,
          values: [nowIso(), ...chunk],
        },
      );
    } else {
      statements.push({ query: `UPDATE sync_log SET status = 'synced' WHERE ${inList}`, values: chunk });
    }
  }
  await handle.batch(statements);
}

export async function clearDirty(ctx: DataContext, storeName: string, idList: readonly string[] | null | undefined) {
  if (!Array.isArray(idList) || idList.length === 0) return;
  const table = writableTableOfStore(storeName);
  await ctx.handle().batch(
    chunksOf(idList.map(String)).map((chunk) => ({
      query: `UPDATE ${quoteIdentifier(table)} SET is_dirty = 0 WHERE id IN (${placeholders(chunk.length)})`,
      values: chunk,
    })),
  );
}
