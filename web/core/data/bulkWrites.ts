/**
 * Writes of many records at once (pulled pages, imports): records mapped and sealed many at a time,
 * then sent in one all-or-nothing batch per few thousand records, rows of one shape sharing a
 * statement, and for a local write the queued changes in the same batch as their rows.
 */
import { changeStatement, placeholders } from './changeLog';
import { getUnansweredDeletionIds } from './pushQueue';
import { mapLimited, type DataContext } from './context';
import { DB_LOCKED_ERROR } from './crypto/keyRing';
import { RecordValidationError, validateRecord, validateWithStoredFallback } from './mapping/recordValidation';
import { hasServerOnlyFields, stripServerOnlyFields, type DataRecord, type Row } from './mapping/rowMapping';
import { batchSealer, decodeRow, sealIntoRow } from './recordCrypto';
import { quoteIdentifier, SqlCell, type BatchStatement, type SqlHandle } from './sqlBridge';
import { writableTableOfStore } from './storeMap';
import { chunksOf, upsertStatements } from './writeStatements';
import { changeBase, hasId, mappedRow, recordToSeal, resolveOffline, tableColumns } from './writeRows';

async function storedRowsById(handle: SqlHandle, table: string, idList: string[]): Promise<Map<string, Row>> {
  const found = new Map<string, Row>();
  for (const chunk of chunksOf([...new Set(idList)])) {
    const rows = await handle.select<Row>(
      `SELECT * FROM ${quoteIdentifier(table)} WHERE id IN (${placeholders(chunk.length)})`,
      chunk,
    );
    for (const row of rows) found.set(String(row.id), row);
  }
  return found;
}

/**
 * Records sealed at once: their Web Crypto calls overlap. A whole pulled page in flight keeps the
 * crypto workers busy while the page's thread maps the next records (measured: 32 left them idle).
 */
const SEAL_CONCURRENCY = 256;

/** Records written by one batch call of `bulkPutAtomic`; a larger call is split into several. */
export const RECORDS_PER_BATCH = 4000;

export interface BulkPutOptions {
  /**
   * Settles when an earlier write has landed; the records are mapped and sealed meanwhile, and
   * sent only after it. Its failure fails this write before anything of it is sent.
   */
  after?: PromiseLike<unknown>;
  /**
   * Leaves out the records whose deletion here the server has not answered yet (a pulled copy must
   * not bring one back). They are read once `after` has landed and the records are sealed, just
   * before the batch is sent: as fresh as can be, and without the read waiting behind `after` while
   * the sealing could run.
   */
  leaveOutDeletedHere?: boolean;
}

/**
 * Writes many records (pulled pages, imports) in one batch per 4,000 records:
 * all of a batch lands or none of it. Records are grouped by the columns they
 * carry, so every record writes exactly its own fields: a field one record
 * lacks is neither dropped from the others nor written as NULL over a stored
 * value. Sealing runs many records at a time; a local write queues its
 * changes in the same batch as its rows.
 */
export async function bulkPutAtomic(
  ctx: DataContext,
  storeName: string,
  records: DataRecord[] | null | undefined,
  offline?: boolean,
  { after, leaveOutDeletedHere = false }: BulkPutOptions = {},
): Promise<true> {
  if (!Array.isArray(records) || records.length === 0) {
    await after;
    return true;
  }
  const table = writableTableOfStore(storeName);
  // A record without server-only fields is used as it is: nothing below changes a record, and a
  // copy of every record of a pulled page costs more than its mapping.
  const stripped = records.map((record) => {
    if (!hasId(record)) throw new RecordValidationError(`put(${storeName}): object must have an 'id' field`);
    return hasServerOnlyFields(record) ? stripServerOnlyFields(record) : record;
  });
  if (ctx.isEncrypted(storeName)) await ctx.keys.requireKey();
  let gate = after;
  for (const slice of chunksOf(stripped, RECORDS_PER_BATCH)) {
    await writeBatch(ctx, storeName, table, slice, offline, gate, leaveOutDeletedHere);
    gate = undefined;
  }
  return true;
}

async function writeBatch(
  ctx: DataContext,
  storeName: string,
  table: string,
  records: DataRecord[],
  offline: boolean | undefined,
  after: PromiseLike<unknown> | undefined,
  leaveOutDeletedHere: boolean,
): Promise<void> {
  const isLocal = resolveOffline(ctx, offline);
  // A local write reads the stored rows it merges with: those must be what the earlier write left.
  if (isLocal) await after;
  const handle = ctx.handle();
  const encrypted = ctx.isEncrypted(storeName);
  const ids = records.map((r) => String(r.id));
  const stored = isLocal ? await storedRowsById(handle, table, ids) : new Map<string, Row>();
  for (const record of records) {
    if (isLocal)
      await validateWithStoredFallback(handle, storeName, table, record, (s, t, r) => decodeRow(ctx, s, t, r));
    else validateRecord(storeName, record);
  }
  const columns = encrypted ? await tableColumns(handle, table) : null;
  // One data key for the batch: each record then costs one encryption, not three Web Crypto calls.
  const sealer = encrypted ? await batchSealer(ctx) : undefined;
  const rows = await mapLimited(records, SEAL_CONCURRENCY, async (record) => {
    const id = String(record.id);
    const row = mappedRow(table, record, isLocal);
    if (!encrypted) return row;
    if (!ctx.keys.key) throw DB_LOCKED_ERROR;
    await sealIntoRow(ctx, table, id, await recordToSeal(ctx, table, record, stored.get(id), isLocal), row, sealer);
    if (columns && columns.size > 0)
      for (const column of Object.keys(row)) if (!columns.has(column)) delete row[column];
    return row;
  });

  await after;
  const skipped = leaveOutDeletedHere ? await getUnansweredDeletionIds(ctx, storeName) : null;
  const kept = skipped && skipped.size > 0 ? ids.flatMap((id, i) => (skipped.has(id) ? [] : [i])) : null;
  if (kept?.length === 0) return;
  const pick = <T>(list: T[]): T[] => (kept ? kept.map((i) => list[i]) : list);
  await sendBatch(ctx, storeName, table, pick(records), pick(rows), pick(ids), isLocal, stored);
}

/**
 * Sends one batch of mapped (and sealed) rows with, for a local write, their queued changes. Rows
 * of one shape share a statement; the same record twice with another shape closes the groups so
 * far, keeping the later copy after the earlier.
 */
async function sendBatch(
  ctx: DataContext,
  storeName: string,
  table: string,
  records: DataRecord[],
  rows: Row[],
  ids: string[],
  isLocal: boolean,
  stored: Map<string, Row>,
): Promise<void> {
  const handle = ctx.handle();
  const statements: BatchStatement[] = [];
  const groups = new Map<string, Row[]>();
  const groupOfId = new Map<string, string>();
  const close = () => {
    for (const group of groups.values()) statements.push(...upsertStatements(table, group));
    groups.clear();
    groupOfId.clear();
  };
  // Rows mapped alike list their columns alike: each order met is sorted once, and a row laid out
  // as the one before it (nearly every row of a pulled page) takes its shape without spelling it.
  const shapeOfOrder = new Map<string, string>();
  let before: { row: Row; columns: string[]; shape: string } | null = null;
  rows.forEach((row, i) => {
    const columns = Object.keys(row);
    let shape: string;
    if (before && sameLayout(row, columns, before.row, before.columns)) {
      shape = before.shape;
    } else {
      const order = columns.map((column) => (row[column] instanceof SqlCell ? `${column}()` : column)).join(',');
      shape = shapeOfOrder.get(order) ?? order.split(',').sort().join(',');
      shapeOfOrder.set(order, shape);
    }
    before = { row, columns, shape };
    const earlier = groupOfId.get(ids[i]);
    if (earlier !== undefined && earlier !== shape) close();
    groupOfId.set(ids[i], shape);
    const group = groups.get(shape);
    if (group) group.push(row);
    else groups.set(shape, [row]);
  });
  close();

  // A record given twice queues one change merged in order, as two single writes would; the
  // changes go in the rows' batch, so a crash never keeps a row without its queued change.
  if (isLocal) {
    const editsById = new Map<string, DataRecord[]>();
    records.forEach((record, i) => {
      const edits = editsById.get(ids[i]);
      if (edits) edits.push(record);
      else editsById.set(ids[i], [record]);
    });
    const queued = await Promise.all(
      [...editsById].map(([id, [first, ...later]]) =>
        changeStatement(ctx, storeName, first, 'update', changeBase(stored.get(id)), later),
      ),
    );
    statements.push(...queued);
  }
  await handle.batch(statements);
  if (isLocal) ctx.notifyQueue(storeName);
}

/** Whether two rows list the same columns in the same order, computed (`SqlCell`) in the same places. */
function sameLayout(row: Row, columns: readonly string[], other: Row, otherColumns: readonly string[]): boolean {
  if (columns.length !== otherColumns.length) return false;
  for (let i = 0; i < columns.length; i++) {
    const column = columns[i];
    if (column !== otherColumns[i]) return false;
    if (row[column] instanceof SqlCell !== other[column] instanceof SqlCell) return false;
  }
  return true;
}
