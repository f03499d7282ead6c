/**
 * Reads of records: by id, by ids, by one column, whole stores and pages; the
 * text searches build on it in `recordSearch.ts`, the sync step's first reads in
 * `syncReadFacts.ts`. Rows are decoded (decrypted, overlaid or mapped) at most 8
 * at a time; list reads leave out rows that are absent or do not open.
 */
import { placeholders } from './changeLog';
import { DECODE_CONCURRENCY, mapLimited, type DataContext } from './context';
import type { DataRecord, Row } from './mapping/rowMapping';
import { decodeRow, isDecryptionFailure, isPlainRow, sourceRowsOf } from './recordCrypto';
import { quoteIdentifier, type SqlValue } from './sqlBridge';
import { isViewStore, tableOfStore } from './storeMap';
import { columnsOfTable } from './tableColumns';

export interface PageResult<T = DataRecord> {
  items: T[];
  total: number;
  hasMore: boolean;
  /**
   * Rows this read went through, kept or not: the next page starts at offset
   * plus this, so rows left out (undecryptable) are not read twice.
   */
  consumed: number;
}

export interface WhereClause {
  clause: string;
  params?: readonly SqlValue[];
}

export const DEFAULT_ORDER = 'updated_at DESC';
const ORDER_PATTERN = /^\s*[A-Za-z_][A-Za-z0-9_]*(\s+(ASC|DESC))?\s*$/i;
export const IDENTIFIER = /^[A-Za-z_][A-Za-z0-9_]*$/;

export const GET_BY_FIELD_COLUMNS: ReadonlySet<string> = new Set([
  'id',
  'school_id',
  'class_id',
  'teacher_id',
  'student_id',
  'term_id',
  'session_id',
  'subject_id',
  'exam_id',
  'staff_id',
  'is_dirty',
  'updated_at',
  'name',
  'email',
  'status',
  'role',
  'staff_type',
  'is_active',
  'employment_type',
  'class_section_id',
]);

/** The sort order if it is one column with an optional direction, else the default. */
export function acceptedOrder(orderBy: unknown): string {
  return typeof orderBy === 'string' && ORDER_PATTERN.test(orderBy) ? orderBy.trim() : DEFAULT_ORDER;
}

/**
 * `order` with the rowid after it in the same direction, so rows that tie on the sort column keep
 * one order from page to page (an offset then never shows a row twice or skips one), and an index
 * on the column alone gives the whole order: a deep page walks the index instead of sorting every
 * row of the table.
 */
function pageOrder(order: string): string {
  return `${order}, rowid ${/\sDESC\s*$/i.test(order) ? 'DESC' : 'ASC'}`;
}

export function emptyPage(total: number): PageResult {
  return { items: [], total, hasMore: false, consumed: 0 };
}

export function hasClause(where: WhereClause | null | undefined): where is WhereClause {
  return !!where && typeof where.clause === 'string' && where.clause.trim().length > 0;
}

export async function requireKeyFor(ctx: DataContext, storeName: string): Promise<void> {
  if (ctx.isEncrypted(storeName)) await ctx.keys.requireKey();
}

/**
 * The columns that opening a sealed row reads, each as a read asks for it (the byte lists as
 * base64); the row's others are blank or copies of the payload's fields.
 */
const SEALED_ROW_READS: ReadonlyArray<[column: string, read: (alias: string) => string]> = [
  ['id', (alias) => `${alias}id`],
  ['updated_at', (alias) => `${alias}updated_at`],
  ['is_dirty', (alias) => `${alias}is_dirty`],
  ['enc_payload', (alias) => `sealed_payload_base64(${alias}enc_payload) AS enc_payload`],
  ['dek_iv', (alias) => `byte_list_base64(${alias}dek_iv) AS dek_iv`],
  ['dek_cipher', (alias) => `byte_list_base64(${alias}dek_cipher) AS dek_cipher`],
];

/**
 * The rows of a read whose rows are only decoded: `select` is handed the select list (`alias*`, in
 * effect). A sealed table's rows are read as what opening them needs, with the byte lists as
 * base64: read whole, a sealed row was over twice the size (its payload a list of numbers, then
 * every blank column), all of it carried over the bridge and parsed on the page, and a whole
 * store's read took several times what SQLite itself takes. The rare row in a sealed table that
 * holds a plain record is read again whole.
 */
export async function rowsToDecode(
  ctx: DataContext,
  storeName: string,
  table: string,
  select: (columns: string) => Promise<Row[]>,
  alias = '',
): Promise<Row[]> {
  if (!ctx.isEncrypted(storeName) || isViewStore(storeName)) return select(`${alias}*`);
  const columns = await columnsOfTable(ctx.handle(), table);
  if (!SEALED_ROW_READS.every(([column]) => columns.has(column))) return select(`${alias}*`);
  const rows = await select(SEALED_ROW_READS.map(([, read]) => read(alias)).join(', '));
  const plainIds = rows.filter(isPlainRow).map((row) => String(row.id));
  if (plainIds.length === 0) return rows;
  const whole = new Map<string, Row>();
  for (let at = 0; at < plainIds.length; at += 900) {
    const chunk = plainIds.slice(at, at + 900);
    const found = await ctx
      .handle()
      .select<Row>(`SELECT * FROM ${quoteIdentifier(table)} WHERE id IN (${placeholders(chunk.length)})`, chunk);
    for (const row of found) whole.set(String(row.id), row);
  }
  return rows.map((row) => (isPlainRow(row) ? (whole.get(String(row.id)) ?? row) : row));
}

/** Decodes rows in order and drops the absent ones and those that did not open. */
async function decodeList(ctx: DataContext, storeName: string, table: string, rows: Row[]): Promise<DataRecord[]> {
  const sourceRows = ctx.isEncrypted(storeName)
    ? null
    : await sourceRowsOf(
        ctx,
        table,
        rows.flatMap((row) => (row.id === null || row.id === undefined ? [] : [String(row.id)])),
      );
  const decoded = await mapLimited(rows, DECODE_CONCURRENCY, (row) =>
    decodeRow(ctx, storeName, table, row, sourceRows),
  );
  return decoded.filter((r): r is DataRecord => r !== null && !isDecryptionFailure(r));
}

/** The page of `rows` read at `offset` out of `total` matching rows, decoded. */
export async function decodedPage(
  ctx: DataContext,
  storeName: string,
  table: string,
  rows: Row[],
  total: number,
  offset: number,
): Promise<PageResult> {
  return {
    items: await decodeList(ctx, storeName, table, rows),
    total,
    hasMore: offset + rows.length < total,
    consumed: rows.length,
  };
}

export async function get(ctx: DataContext, storeName: string, id: string): Promise<DataRecord | null> {
  const table = tableOfStore(storeName);
  const [row] = await rowsToDecode(ctx, storeName, table, (columns) =>
    ctx.handle().select<Row>(`SELECT ${columns} FROM ${quoteIdentifier(table)} WHERE id = ?`, [String(id)]),
  );
  if (!row) return null;
  if (ctx.isEncrypted(storeName)) ctx.touchIdle();
  return decodeRow(ctx, storeName, table, row);
}

export async function getMany(ctx: DataContext, storeName: string, ids: readonly string[] | null | undefined) {
  if (!Array.isArray(ids) || ids.length === 0) return [];
  const table = tableOfStore(storeName);
  const unique = [...new Set(ids.map(String))];
  const byId = new Map<string, DataRecord>();
  for (let at = 0; at < unique.length; at += 900) {
    const chunk = unique.slice(at, at + 900);
    const rows = await rowsToDecode(ctx, storeName, table, (columns) =>
      ctx
        .handle()
        .select<Row>(
          `SELECT ${columns} FROM ${quoteIdentifier(table)} WHERE id IN (${placeholders(chunk.length)})`,
          chunk,
        ),
    );
    for (const record of await decodeList(ctx, storeName, table, rows)) byId.set(String(record.id), record);
  }
  return ids.map((id) => byId.get(String(id))).filter((r): r is DataRecord => r !== undefined);
}

export async function getByField(ctx: DataContext, storeName: string, column: string, value: unknown) {
  if (value === null || value === undefined) return [];
  const table = tableOfStore(storeName);
  if (!GET_BY_FIELD_COLUMNS.has(column)) {
    throw new Error(`[DB] Invalid column for getByField: "${column}" on table "${table}"`);
  }
  const bound = typeof value === 'boolean' ? (value ? 1 : 0) : (value as SqlValue);
  const rows = await rowsToDecode(ctx, storeName, table, (columns) =>
    ctx
      .handle()
      .select<Row>(`SELECT ${columns} FROM ${quoteIdentifier(table)} WHERE ${column} = ? ORDER BY updated_at DESC`, [
        bound,
      ]),
  );
  return decodeList(ctx, storeName, table, rows);
}

export async function getAll(ctx: DataContext, storeName: string, orderBy?: string): Promise<DataRecord[]> {
  const table = tableOfStore(storeName);
  await requireKeyFor(ctx, storeName);
  const rows = await rowsToDecode(ctx, storeName, table, (columns) =>
    ctx.handle().select<Row>(`SELECT ${columns} FROM ${quoteIdentifier(table)} ORDER BY ${acceptedOrder(orderBy)}`),
  );
  return decodeList(ctx, storeName, table, rows);
}

/** A page of a store, filtered by `where`; `total` counts the matching rows. */
export async function getPage(
  ctx: DataContext,
  storeName: string,
  pageSize = 20,
  offset = 0,
  where?: WhereClause | null,
  orderBy?: string,
): Promise<PageResult> {
  const table = tableOfStore(storeName);
  await requireKeyFor(ctx, storeName);
  const filter = hasClause(where) ? ` WHERE ${where.clause}` : '';
  const params = hasClause(where) ? [...(where.params ?? [])] : [];
  const handle = ctx.handle();
  const [counted] = await handle.select<{ total: number }>(
    `SELECT COUNT(*) AS total FROM ${quoteIdentifier(table)}${filter}`,
    params,
  );
  const total = Number(counted?.total ?? 0);
  if (total === 0 || offset >= total) return emptyPage(total);
  const order = acceptedOrder(orderBy);
  // For a table, the page's rows are chosen first by rowid and only those 50
  // are read whole: sorting whole rows would walk every sealed payload.
  const rows = isViewStore(storeName)
    ? await handle.select<Row>(`SELECT * FROM ${quoteIdentifier(table)}${filter} ORDER BY ${order} LIMIT ? OFFSET ?`, [
        ...params,
        pageSize,
        offset,
      ])
    : await rowsToDecode(
        ctx,
        storeName,
        table,
        (columns) =>
          handle.select<Row>(
            `SELECT ${columns} FROM (SELECT rowid AS page_rowid, row_number() OVER () AS page_position FROM
               (SELECT rowid FROM ${quoteIdentifier(table)}${filter} ORDER BY ${pageOrder(order)} LIMIT ? OFFSET ?)) AS p
             JOIN ${quoteIdentifier(table)} AS t ON t.rowid = p.page_rowid ORDER BY p.page_position`,
            [...params, pageSize, offset],
          ),
        't.',
      );
  return decodedPage(ctx, storeName, table, rows, total, offset);
}

/**
 * The named columns of the rows of a table that match `where`, read as stored and never decrypted:
 * for bookkeeping over a sealed store (which pictures are cached, from which address) without
 * opening every payload. Sensitive columns read blank here, as they are stored.
 */
export async function plainColumns(
  ctx: DataContext,
  storeName: string,
  columns: readonly string[],
  where?: WhereClause | null,
): Promise<Row[]> {
  if (isViewStore(storeName)) throw new Error(`[DB] plainColumns reads tables only, not "${storeName}"`);
  const table = tableOfStore(storeName);
  const known = new Set(
    (await ctx.handle().select<{ name: string }>('SELECT name FROM pragma_table_info(?)', [table])).map((r) => r.name),
  );
  if (columns.length === 0 || columns.some((c) => !IDENTIFIER.test(c) || !known.has(c))) {
    throw new Error(`[DB] plainColumns: unknown column among ${JSON.stringify(columns)} of "${table}"`);
  }
  const filter = hasClause(where) ? ` WHERE ${where.clause}` : '';
  return ctx
    .handle()
    .select<Row>(
      `SELECT ${columns.map(quoteIdentifier).join(', ')} FROM ${quoteIdentifier(table)}${filter}`,
      hasClause(where) ? [...(where.params ?? [])] : [],
    );
}

/** Live rows of a store; all rows when the table has no `_deleted`; null when neither can be counted. */
export async function countLocal(ctx: DataContext, storeName: string): Promise<number | null> {
  let table: string;
  try {
    table = tableOfStore(storeName);
  } catch {
    return null;
  }
  const handle = ctx.handle();
  try {
    const [row] = await handle.select<{ n: number }>(
      `SELECT COUNT(*) AS n FROM ${quoteIdentifier(table)} WHERE _deleted = 0 OR _deleted IS NULL`,
    );
    return Number(row.n);
  } catch {
    try {
      const [row] = await handle.select<{ n: number }>(`SELECT COUNT(*) AS n FROM ${quoteIdentifier(table)}`);
      return Number(row.n);
    } catch {
      return null;
    }
  }
}
