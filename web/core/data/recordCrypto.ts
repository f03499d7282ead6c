/**
 * Encrypted rows: sealing a record into a row, opening a stored row back into
 * a record, and laying decrypted fields over the rows of views.
 */
import { READ_CACHE_LIMIT, type DataContext } from './context';
import { DB_LOCKED_ERROR } from './crypto/keyRing';
import { errorText, isLockError } from './errors';
import { BatchSealer, openRecordText, sealRecord, type SealedColumnParts } from './crypto/sealing';
import { SENSITIVE_COLUMNS, VIEW_SOURCE_STORES } from './encryptedStores';
import { COLUMN_OVERRIDES, ownEntry } from './mapping/mappingTables';
import { rowToRecord, toCamelCase, type DataRecord, type Row } from './mapping/rowMapping';
import { quoteIdentifier, SqlCell } from './sqlBridge';
import { tableNameOrSelf } from './storeMap';

/** What a list read leaves out and a single read returns for a row that does not open. */
export interface DecryptionFailedMarker {
  id: unknown;
  _decryptionFailed: true;
  updatedAt: unknown;
}

export function isDecryptionFailure(record: unknown): record is DecryptionFailedMarker {
  return (
    typeof record === 'object' &&
    record !== null &&
    (record as { _decryptionFailed?: unknown })._decryptionFailed === true
  );
}

function present(value: unknown): boolean {
  return value !== null && value !== undefined && value !== '';
}

/** Whether a row of a sealed table holds a plain record: none of the three encryption columns is set. */
export function isPlainRow(row: Row): boolean {
  return !present(row.enc_payload) && !present(row.dek_iv) && !present(row.dek_cipher);
}

/** A sealer for the records of one batch write, under the session's key; the lock error without one. */
export async function batchSealer(ctx: DataContext): Promise<BatchSealer> {
  const kek = ctx.keys.key;
  if (!kek) throw DB_LOCKED_ERROR;
  return BatchSealer.create(kek, ctx.keyVersion);
}

/**
 * Seals `record` into `row` (which becomes an encrypted row): sets the three
 * encryption columns and blanks every sensitive column of the table, so no
 * sensitive value is left readable from an earlier plain write. Records of
 * one batch write share its `sealer`; without one the record gets a data key
 * of its own.
 */
export async function sealIntoRow(
  ctx: DataContext,
  table: string,
  id: string,
  record: DataRecord,
  row: Row,
  sealer?: BatchSealer,
): Promise<Row> {
  const kek = ctx.keys.key;
  if (!kek) throw DB_LOCKED_ERROR;
  ctx.touchIdle();
  Object.assign(
    row,
    sealer
      ? sealedCells(await sealer.sealRecordParts(table, id, record))
      : await sealRecord(kek, ctx.keyVersion, table, id, record),
  );
  for (const column of ownEntry(SENSITIVE_COLUMNS, table) ?? []) row[column] = null;
  return row;
}

/**
 * The three encryption columns of a batch write, worked out by the database from base64: the same
 * stored text as `sealRecord`'s, a third of the size on the way there. A first sync sends thousands.
 */
function sealedCells(parts: SealedColumnParts): Row {
  return {
    enc_payload: new SqlCell(`'{"v":' || ? || ',"iv":' || byte_list(?) || ',"cipher":' || byte_list(?) || '}'`, [
      parts.v,
      parts.iv,
      parts.cipher,
    ]),
    dek_iv: new SqlCell('byte_list(?)', [parts.dekIv]),
    dek_cipher: new SqlCell('byte_list(?)', [parts.dekCipher]),
  };
}

/**
 * Opens the record held in a stored encrypted row; throws on any failure
 * (the lock error when no key is in memory).
 */
export async function openStoredRecord(ctx: DataContext, table: string, row: Row): Promise<DataRecord> {
  const kek = await ctx.keys.requireKey();
  const { text } = await openRecordText(
    kek,
    table,
    String(row.id),
    { enc_payload: row.enc_payload, dek_iv: row.dek_iv, dek_cipher: row.dek_cipher },
    ctx.keyVersion,
  );
  return JSON.parse(text) as DataRecord;
}

async function markDirty(ctx: DataContext, store: string, table: string, id: unknown): Promise<void> {
  try {
    await ctx.handle().execute(`UPDATE ${quoteIdentifier(table)} SET is_dirty = 1 WHERE id = ?`, [String(id)]);
  } catch (error) {
    console.error(`[DB] Could not mark ${store}/${String(id)} dirty:`, errorText(error));
  }
}

/**
 * An encrypted store's stored row as a record: the decrypted record with the
 * row's `updatedAt` and `isDirty`; null for an incomplete row; the failure
 * marker for a row that does not open. Fails with the lock error without a key.
 */
async function decryptRow(ctx: DataContext, store: string, table: string, row: Row): Promise<DataRecord | null> {
  const kek = await ctx.keys.requireKey();
  ctx.touchIdle();
  if (isPlainRow(row)) return rowToRecord(table, row);
  if (!present(row.enc_payload) || !present(row.dek_iv) || !present(row.dek_cipher)) {
    console.warn(`[DB] ${store}/${String(row.id)} has an incomplete encrypted form — reading it as absent`);
    return null;
  }
  try {
    const { text, version } = await openRecordText(
      kek,
      table,
      String(row.id),
      { enc_payload: row.enc_payload, dek_iv: row.dek_iv, dek_cipher: row.dek_cipher },
      ctx.keyVersion,
    );
    if (version < ctx.keyVersion) {
      console.warn(
        `[DB] ${store}/${String(row.id)} at kek_version=${version} (current=${ctx.keyVersion}) — will re-encrypt on next write`,
      );
    }
    const record = JSON.parse(text) as DataRecord;
    return { ...record, updatedAt: row.updated_at, isDirty: Number(row.is_dirty) === 1 };
  } catch (error) {
    if (isLockError(error)) throw error;
    console.error(`[DB] Decryption failed for ${store}/${String(row.id)}:`, errorText(error));
    // Until the unlock is confirmed a failure may only mean a wrong password:
    // marking rows then would flag the whole database for nothing.
    if (!ctx.keys.awaitingConfirmation) await markDirty(ctx, store, table, row.id);
    return { id: row.id, _decryptionFailed: true, updatedAt: row.updated_at };
  }
}

/** The encrypted store of the session that keeps its rows in `table`, or null. */
export function encryptedStoreOfTable(ctx: DataContext, table: string): string | null {
  for (const store of ctx.encryptedStores) {
    if (tableNameOrSelf(store) === table) return store;
  }
  return null;
}

function cacheDecrypted(ctx: DataContext, key: string, record: DataRecord | null): void {
  if (ctx.readCache.size >= READ_CACHE_LIMIT) ctx.readCache.clear();
  ctx.readCache.set(key, record);
}

/** The rows of a view's sealed source tables read at once for a list: the ids asked for, and table -> id -> row. */
export interface SourceRows {
  ids: ReadonlySet<string>;
  tables: ReadonlyMap<string, ReadonlyMap<string, Row>>;
}

const SOURCE_CHUNK = 900;

/**
 * The source rows of the view rows `ids`, one read per source table and chunk instead of one per
 * row: a list of a few hundred students asked the bridge for each student's row in turn. Null when
 * no overlay will be made (no key, not such a view) or a read failed, so each row goes its own way.
 */
export async function sourceRowsOf(ctx: DataContext, view: string, ids: readonly string[]): Promise<SourceRows | null> {
  if (ids.length === 0 || !Object.hasOwn(VIEW_SOURCE_STORES, view)) return null;
  if (!(await ctx.keys.currentKey())) return null;
  const unique = [...new Set(ids)];
  const tables = new Map<string, Map<string, Row>>();
  try {
    for (const source of VIEW_SOURCE_STORES[view] ?? []) {
      if (!encryptedStoreOfTable(ctx, source)) continue;
      const rows = new Map<string, Row>();
      for (let at = 0; at < unique.length; at += SOURCE_CHUNK) {
        const chunk = unique.slice(at, at + SOURCE_CHUNK);
        const found = await ctx
          .handle()
          .select<Row>(
            `SELECT * FROM ${quoteIdentifier(source)} WHERE id IN (${chunk.map(() => '?').join(', ')})`,
            chunk,
          );
        for (const row of found) rows.set(String(row.id), row);
      }
      tables.set(source, rows);
    }
  } catch {
    return null;
  }
  return { ids: new Set(unique), tables };
}

/**
 * Lays the decrypted sensitive fields of a view row's source record over it.
 * A view row never fails with the lock error: locked, it stays as it is.
 * A source table not encrypted for this role is passed over for the next one
 * (a staff member's own row in the `staff` view comes from the second table).
 */
async function overlayViewRow(
  ctx: DataContext,
  view: string,
  record: DataRecord,
  read: SourceRows | null,
): Promise<DataRecord> {
  if (!present(record.id)) return record;
  const kek = await ctx.keys.currentKey();
  if (!kek) return record;
  for (const source of VIEW_SOURCE_STORES[view] ?? []) {
    const store = encryptedStoreOfTable(ctx, source);
    if (!store) continue;
    let sourceRow: Row | undefined;
    const readRows = read?.ids.has(String(record.id)) ? read.tables.get(source) : undefined;
    if (readRows) {
      sourceRow = readRows.get(String(record.id));
    } else {
      try {
        [sourceRow] = await ctx
          .handle()
          .select<Row>(`SELECT * FROM ${quoteIdentifier(source)} WHERE id = ?`, [String(record.id)]);
      } catch {
        return record;
      }
    }
    if (!sourceRow) continue;
    const cacheKey = `${source}:${String(sourceRow.id)}:${String(sourceRow.updated_at)}`;
    let decrypted = ctx.readCache.get(cacheKey);
    if (decrypted === undefined) {
      try {
        const result = await decryptRow(ctx, store, source, sourceRow);
        decrypted = result && !isDecryptionFailure(result) ? result : null;
      } catch {
        decrypted = null;
      }
      cacheDecrypted(ctx, cacheKey, decrypted);
    }
    if (!decrypted) return record;
    const overlaid: DataRecord = { ...record };
    // A column stored under another name holds the record's own field (a terminal report's
    // `attendance` lives in attendance_summary); the view row names it after the column.
    const renamed = new Map(
      Object.entries(ownEntry(COLUMN_OVERRIDES, source) ?? {}).map(([field, column]) => [column, field]),
    );
    for (const column of ownEntry(SENSITIVE_COLUMNS, source) ?? []) {
      const field = toCamelCase(column);
      const value = decrypted[renamed.get(column) ?? field];
      if (Object.hasOwn(overlaid, field) && value !== undefined) overlaid[field] = value;
    }
    return overlaid;
  }
  return record;
}

/**
 * A stored row of a store as the record screens see: decrypted for the
 * role's encrypted stores, mapped (and overlaid, for views) otherwise.
 */
export async function decodeRow(
  ctx: DataContext,
  store: string,
  table: string,
  row: Row,
  sourceRows: SourceRows | null = null,
): Promise<DataRecord | null> {
  if (ctx.isEncrypted(store)) return decryptRow(ctx, store, table, row);
  const record = rowToRecord(table, row);
  if (!record || !Object.hasOwn(VIEW_SOURCE_STORES, table)) return record;
  return overlayViewRow(ctx, table, record, sourceRows);
}
