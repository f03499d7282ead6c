/**
 * Writes of one record, and of several one at a time. With the offline flag a write is a local
 * change (row dirty, change queued); without it the record is the server's copy, stored clean. Many
 * records in few statements are `bulkWrites`' job, removals `recordRemovals`'.
 */
import { changeStatement } from './changeLog';
import { nowIso, type DataContext } from './context';
import { DB_LOCKED_ERROR } from './crypto/keyRing';
import { RecordValidationError, validateWithStoredFallback } from './mapping/recordValidation';
import { stripServerOnlyFields, type DataRecord, type Row } from './mapping/rowMapping';
import { decodeRow, sealIntoRow } from './recordCrypto';
import { quoteIdentifier, type BatchStatement, type SqlHandle, type SqlValue } from './sqlBridge';
import { writableTableOfStore } from './storeMap';
import { upsertStatement } from './writeStatements';
import { changeBase, hasId, keepTableColumns, mappedRow, recordToSeal, resolveOffline } from './writeRows';

async function hasCreatedAt(ctx: DataContext, handle: SqlHandle, table: string): Promise<boolean> {
  const known = ctx.createdAtColumns.get(table);
  if (known !== undefined) return known;
  const rows = await handle.select("SELECT 1 AS found FROM pragma_table_info(?) WHERE name = 'created_at'", [table]);
  ctx.createdAtColumns.set(table, rows.length > 0);
  return rows.length > 0;
}

async function selectRow(handle: SqlHandle, table: string, id: string): Promise<Row | undefined> {
  const [row] = await handle.select<Row>(`SELECT * FROM ${quoteIdentifier(table)} WHERE id = ?`, [id]);
  return row;
}

/** Writes one record; for a local change, queues it in the same transaction as the row. */
export async function put(ctx: DataContext, storeName: string, record: DataRecord, offline?: boolean): Promise<true> {
  if (!hasId(record)) throw new RecordValidationError(`put(${storeName}): object must have an 'id' field`);
  const isLocal = resolveOffline(ctx, offline);
  const table = writableTableOfStore(storeName);
  const stripped = stripServerOnlyFields(record);
  const handle = ctx.handle();
  const id = String(stripped.id);
  const encrypted = ctx.isEncrypted(storeName);
  if (encrypted && !ctx.keys.key) await ctx.keys.requireKey();
  await validateWithStoredFallback(handle, storeName, table, stripped, (s, t, r) => decodeRow(ctx, s, t, r));
  const stored = await selectRow(handle, table, id);
  const base = isLocal ? changeBase(stored) : null;
  const row = mappedRow(table, stripped, isLocal);
  if (encrypted) {
    if (!ctx.keys.key) throw DB_LOCKED_ERROR;
    ctx.touchIdle();
    await sealIntoRow(ctx, table, id, await recordToSeal(ctx, table, stripped, stored, true), row);
    await keepTableColumns(handle, table, row);
  }
  const statements: BatchStatement[] = [];
  if (stored) {
    const columns = Object.keys(row).filter((c) => c !== 'id');
    statements.push({
      query: `UPDATE ${quoteIdentifier(table)} SET ${columns.map((c) => `${quoteIdentifier(c)} = ?`).join(', ')} WHERE id = ?`,
      values: [...columns.map((c) => row[c] as SqlValue), id],
    });
  } else {
    if ((row.created_at === undefined || row.created_at === null) && (await hasCreatedAt(ctx, handle, table))) {
      row.created_at = nowIso();
    }
    statements.push(upsertStatement(table, [{ ...row, id }]));
  }
  // The row and its queued change land in one transaction: a crash between two
  // commits would leave an edit on screen that is never sent.
  if (isLocal) statements.push(await changeStatement(ctx, storeName, stripped, 'update', base));
  await handle.batch(statements);
  if (isLocal) ctx.notifyQueue(storeName);
  if (encrypted) ctx.touchIdle();
  return true;
}

export async function bulkPut(
  ctx: DataContext,
  storeName: string,
  records: DataRecord[] | null | undefined,
  offline?: boolean,
) {
  writableTableOfStore(storeName);
  if (!Array.isArray(records) || records.length === 0) return true;
  for (const record of records) await put(ctx, storeName, record, offline);
  return true as const;
}
