/**
 * Writes of records: one, several, many in few statements, removals. With
 * the offline flag a write is a local change (row dirty, change queued);
 * without it the record is the server's copy, stored clean.
 */
import { changeStatement, DELETED_ELSEWHERE_MESSAGE, placeholders } from './changeLog';
import { getUnansweredDeletionIds } from './pushQueue';
import { mapLimited, nowIso, type DataContext } from './context';
import { DB_LOCKED_ERROR } from './crypto/keyRing';
import { isLockError } from './errors';
import { RecordValidationError, validateRecord, validateWithStoredFallback } from './mapping/recordValidation';
import {
  hasServerOnlyFields,
  recordToRow,
  stripServerOnlyFields,
  type DataRecord,
  type Row,
} from './mapping/rowMapping';
import { batchSealer, decodeRow, openStoredRecord, sealIntoRow } from './recordCrypto';
import { quoteIdentifier, SqlCell, type BatchStatement, type SqlHandle, type SqlValue } from './sqlBridge';
import { writableTableOfStore } from './storeMap';
import { columnsOfTable } from './tableColumns';

/** Statements bind at most this many values. */
export const MAX_BOUND_VALUES = 900;

/** `items` in slices of at most `size`, by default as many as one statement may bind. */
function chunksOf<T>(items: readonly T[], size = MAX_BOUND_VALUES): T[][] {
  const chunks: T[][] = [];
  for (let at = 0; at < items.length; at += size) chunks.push(items.slice(at, at + size));
  return chunks;
}

function resolveOffline(ctx: DataContext, offline: boolean | undefined): boolean {
  return typeof offline === 'boolean' ? offline : ctx.isOffline();
}

function hasId(record: unknown): record is DataRecord & { id: unknown } {
  if (typeof record !== 'object' || record === null) return false;
  const id = (record as DataRecord).id;
  return id !== undefined && id !== null && id !== '';
}

async function hasCreatedAt(ctx: DataContext, handle: SqlHandle, table: string): Promise<boolean> {
  const known = ctx.createdAtColumns.get(table);
  if (known !== undefined) return known;
  const rows = await handle.select("SELECT 1 AS found FROM pragma_table_info(?) WHERE name = 'created_at'", [table]);
  ctx.createdAtColumns.set(table, rows.length > 0);
  return rows.length > 0;
}

/**
 * The table's columns. A sealed row keeps only these: its payload holds the whole record, so a field
 * the local schema does not know (a newer server's) must not fail the write.
 */
const tableColumns = columnsOfTable;

async function keepTableColumns(handle: SqlHandle, table: string, row: Row): Promise<void> {
  const columns = await tableColumns(handle, table);
  if (columns.size === 0) return;
  for (const column of Object.keys(row)) if (!columns.has(column)) delete row[column];
}

/** The change base of a local edit: the stored row's `updated_at` when it is clean, else none. */
function changeBase(stored: Row | undefined): string | null {
  if (!stored || Number(stored.is_dirty) === 1) return null;
  return (stored.updated_at as string | null | undefined) ?? null;
}

/** The record with the bookkeeping the flag decides, mapped to its row. */
function mappedRow(table: string, record: DataRecord, offline: boolean): Row {
  const updatedAt = offline ? nowIso() : (record.updatedAt ?? nowIso());
  return recordToRow(table, record, { updatedAt, isDirty: offline ? 1 : 0 });
}

/**
 * What an encrypted write seals: for a local edit over a row that opens, the
 * stored record overlaid with the edit's defined fields (so a partial edit
 * keeps the rest); otherwise the record as given.
 */
async function recordToSeal(
  ctx: DataContext,
  table: string,
  record: DataRecord,
  stored: Row | undefined,
  merge: boolean,
) {
  if (!merge || !stored || stored.enc_payload === null || stored.enc_payload === undefined) return record;
  let previous: DataRecord;
  try {
    previous = await openStoredRecord(ctx, table, stored);
  } catch (error) {
    if (isLockError(error)) throw error;
    return record;
  }
  const { isDirty: _dirty, updatedAt: _updated, ...rest } = previous;
  const merged: DataRecord = { ...rest };
  for (const [field, value] of Object.entries(record)) if (value !== undefined) merged[field] = value;
  return merged;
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

/** One multi-row insert-or-update of rows that all carry the same columns. */
function upsertStatement(table: string, rows: Row[]): BatchStatement {
  const columns = Object.keys(rows[0]);
  const tuple = `(${placeholders(columns.length)})`;
  return {
    query: `${upsertHead(table, columns)} VALUES ${rows.map(() => tuple).join(', ')} ${upsertTail(columns)}`,
    values: rows.flatMap((row) => columns.map((c) => row[c] as SqlValue)),
  };
}

function upsertHead(table: string, columns: readonly string[]): string {
  return `INSERT INTO ${quoteIdentifier(table)} (${columns.map(quoteIdentifier).join(', ')})`;
}

function upsertTail(columns: readonly string[]): string {
  const updates = columns
    .filter((c) => c !== 'id')
    .map((c) => `${quoteIdentifier(c)} = excluded.${quoteIdentifier(c)}`);
  return `ON CONFLICT(id) DO ${updates.length > 0 ? `UPDATE SET ${updates.join(', ')}` : 'NOTHING'}`;
}

/**
 * The insert-or-update of rows that all carry the same columns, several rows
 * a statement: every statement run flushes the full-text tables its triggers
 * write to, so one run per row costs several times the rows' own work.
 */
function upsertStatements(table: string, rows: readonly Row[]): BatchStatement[] {
  const columns = Object.keys(rows[0]);
  // A computed cell (sealed bytes sent as base64) is the same expression in every row of a group.
  const cellOf = (column: string) => (rows[0][column] instanceof SqlCell ? (rows[0][column] as SqlCell) : null);
  const valuesPerRow = columns.reduce((sum, c) => sum + (cellOf(c)?.values.length ?? 1), 0);
  const perRun = Math.max(1, Math.floor(MAX_BOUND_VALUES / valuesPerRow));
  const tuple = `(${columns.map((c) => cellOf(c)?.sql ?? '?').join(', ')})`;
  // One flat list per statement run, filled in place: a pulled page binds tens of thousands of values.
  const valuesOf = (slice: readonly Row[]) => {
    const values: SqlValue[] = [];
    for (const row of slice) {
      for (const c of columns) {
        const value = row[c];
        if (value instanceof SqlCell) for (const v of value.values) values.push(v);
        else values.push(value as SqlValue);
      }
    }
    return values;
  };
  const statement = (count: number, slices: readonly (readonly Row[])[]): BatchStatement => ({
    query: `${upsertHead(table, columns)} VALUES ${Array.from({ length: count }, () => tuple).join(', ')} ${upsertTail(columns)}`,
    valueSets: slices.map(valuesOf),
  });
  const slices = chunksOf(rows, perRun);
  const last = slices[slices.length - 1];
  if (last.length === perRun) return [statement(perRun, slices)];
  const full = slices.slice(0, -1);
  return [...(full.length > 0 ? [statement(perRun, full)] : []), statement(last.length, [last])];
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
