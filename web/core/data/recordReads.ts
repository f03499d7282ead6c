/**
 * Reads of records: by id, by ids, by one column, whole stores, pages and
 * text searches. Rows are decoded (decrypted, overlaid or mapped) at most 8
 * at a time; list reads leave out rows that are absent or do not open.
 */
import { placeholders } from './changeLog';
import { DECODE_CONCURRENCY, mapLimited, type DataContext } from './context';
import { buildFtsQuery } from './ftsQuery';
import type { DataRecord, Row } from './mapping/rowMapping';
import { decodeRow, isDecryptionFailure, isPlainRow } from './recordCrypto';
import { quoteIdentifier, type SqlValue } from './sqlBridge';
import { isViewStore, tableOfStore } from './storeMap';
import { errorText } from './errors';
import { rowidMapOf } from './schema/search';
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
const IDENTIFIER = /^[A-Za-z_][A-Za-z0-9_]*$/;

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

function emptyPage(total: number): PageResult {
  return { items: [], total, hasMore: false, consumed: 0 };
}

function hasClause(where: WhereClause | null | undefined): where is WhereClause {
  return !!where && typeof where.clause === 'string' && where.clause.trim().length > 0;
}

async function requireKeyFor(ctx: DataContext, storeName: string): Promise<void> {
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
async function rowsToDecode(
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
  const decoded = await mapLimited(rows, DECODE_CONCURRENCY, (row) => decodeRow(ctx, storeName, table, row));
  return decoded.filter((r): r is DataRecord => r !== null && !isDecryptionFailure(r));
}

/** The page of `rows` read at `offset` out of `total` matching rows, decoded. */
async function decodedPage(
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

/**
 * What a pull weighs its records against, one entry per local row: `id`, `isDirty`, `updatedAt`
 * and, where the table keeps it, `version`. A pull runs for every store many times a day, so it
 * reads these columns as stored instead of opening every sealed payload; only the sealed rows with
 * unsent edits are opened, since their version may live in the payload alone, and those that do
 * not open are left out as a full read leaves them out.
 *
 * `scope` narrows the read: the rows of some ids (the records a pulled page carries), or the rows
 * under a temporary id (records made here the server has not numbered yet). A catch-up pull reads
 * only those, so its cost follows what changed rather than the size of the store.
 */
export async function getMergeFacts(
  ctx: DataContext,
  storeName: string,
  columns: ReadonlySet<string>,
  scope?: MergeFactsScope,
): Promise<DataRecord[]> {
  const table = tableOfStore(storeName);
  await requireKeyFor(ctx, storeName);
  const withVersion = columns.has('version');
  const select = `SELECT id, is_dirty, updated_at${withVersion ? ', version' : ''} FROM ${quoteIdentifier(table)}`;
  const handle = ctx.handle();
  let rows: Row[];
  if (scope === undefined) {
    rows = await handle.select<Row>(select);
  } else if ('temporary' in scope) {
    rows = await handle.select<Row>(`${select} WHERE ${TEMPORARY_ID_SQL}`);
  } else {
    rows = [];
    const ids = [...new Set(scope.ids)];
    for (let at = 0; at < ids.length; at += 900) {
      const chunk = ids.slice(at, at + 900);
      rows.push(...(await handle.select<Row>(`${select} WHERE id IN (${placeholders(chunk.length)})`, chunk)));
    }
  }
  const facts = rows.map((row): DataRecord => {
    const fact: DataRecord = { id: row.id, isDirty: Number(row.is_dirty) === 1 ? 1 : 0, updatedAt: row.updated_at };
    if (withVersion) fact.version = row.version;
    return fact;
  });
  if (!ctx.isEncrypted(storeName)) return facts;
  const dirtyIds = facts.filter((fact) => fact.isDirty === 1).map((fact) => String(fact.id));
  if (dirtyIds.length === 0) return facts;
  const opened = new Map((await getMany(ctx, storeName, dirtyIds)).map((record) => [String(record.id), record]));
  return facts.flatMap((fact) =>
    fact.isDirty === 1 ? (opened.has(String(fact.id)) ? [opened.get(String(fact.id))!] : []) : [fact],
  );
}

/** Which rows `getMergeFacts` reads; all of the store when not given. */
export type MergeFactsScope = { ids: readonly string[] } | { temporary: true };

/** Rows under a temporary id: a server id is 24 hexadecimal characters, anything else was made here (see isLocalId). */
const TEMPORARY_ID_SQL = `id <> '' AND (length(id) <> 24 OR id GLOB '*[^0-9a-fA-F]*')`;

/** What a sync step of a store looks at before anything else (see `getSyncStepFacts`). */
export interface SyncStepFacts {
  /** The `_meta` values asked for, null where absent. */
  meta: Record<string, string | null>;
  /** The store's changes not settled yet: pending, being sent or failed, whatever the reason. */
  openChanges: number;
  /** Whether a row of the store is under a temporary id. */
  temporaryRows: boolean;
}

/**
 * In one statement, what a sync step of a store needs to know before it reads anything else: the
 * `_meta` values of `metaKeys` (its pull mark), whether it has any change to settle, and whether
 * any of its rows was made here and not yet numbered by the server. A step for a store with
 * neither, the usual case many times a day, then needs no other read. Throws the lock error for a
 * sealed store while locked, as its other reads do.
 */
export async function getSyncStepFacts(
  ctx: DataContext,
  storeName: string,
  metaKeys: readonly string[],
): Promise<SyncStepFacts> {
  const table = tableOfStore(storeName);
  await requireKeyFor(ctx, storeName);
  const columns = [
    ...metaKeys.map((_, i) => `(SELECT value FROM _meta WHERE key = ?) AS meta${i}`),
    `(SELECT COUNT(*) FROM sync_log WHERE store_name = ? AND status IN ('pending', 'syncing', 'failed')) AS open_changes`,
    `EXISTS (SELECT 1 FROM ${quoteIdentifier(table)} WHERE ${TEMPORARY_ID_SQL}) AS temporary_rows`,
  ];
  const [row] = await ctx.handle().select<Row>(`SELECT ${columns.join(', ')}`, [...metaKeys, storeName]);
  const meta: Record<string, string | null> = {};
  metaKeys.forEach((key, i) => {
    const value = row?.[`meta${i}`];
    meta[key] = value === null || value === undefined ? null : String(value);
  });
  return {
    meta,
    openChanges: Number(row?.open_changes ?? 0),
    temporaryRows: Number(row?.temporary_rows ?? 0) === 1,
  };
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

/** Whether the database has the table, answered from the connection's column catalogue (no query once it is read). */
async function tableExists(ctx: DataContext, name: string): Promise<boolean> {
  try {
    return (await columnsOfTable(ctx.handle(), name)).size > 0;
  } catch {
    return false;
  }
}

/**
 * A full-text page of a table, counted and chosen in one query. The filter narrows the matches to
 * the ids it keeps before any match meets its row: the filter's index gives those ids from the
 * table alone, where joining every match to its stored row first read one sealed row per match (a
 * common word with a class filter read thousands to keep fifty). Ties on the rank keep rowid order,
 * and only the page's rows are read whole.
 */
async function fullTextTablePage(
  ctx: DataContext,
  storeName: string,
  table: string,
  fts: string,
  match: string,
  where: WhereClause | null | undefined,
  pageSize: number,
  offset: number,
): Promise<PageResult> {
  const source = quoteIdentifier(table);
  const search = quoteIdentifier(fts);
  const narrowed = hasClause(where) ? ` AND id IN (SELECT id FROM ${source} WHERE ${where.clause})` : '';
  const values = [match, ...(hasClause(where) ? (where.params ?? []) : [])];
  const matches = `(SELECT id AS match_id, rank AS match_rank FROM ${search} WHERE ${search} MATCH ?${narrowed}) AS m
    JOIN ${source} AS s ON s.id = m.match_id`;
  const handle = ctx.handle();
  let total = 0;
  const rows = await rowsToDecode(
    ctx,
    storeName,
    table,
    async (columns) => {
      const found = await handle.select<Row>(
        `SELECT ${columns}, p.page_total FROM (SELECT page_rowid, page_total, row_number() OVER () AS page_position FROM
           (SELECT s.rowid AS page_rowid, COUNT(*) OVER () AS page_total FROM ${matches}
            ORDER BY m.match_rank, s.rowid LIMIT ? OFFSET ?)) AS p
         JOIN ${source} AS t ON t.rowid = p.page_rowid ORDER BY p.page_position`,
        [...values, pageSize, offset],
      );
      total = Number(found[0]?.page_total ?? 0);
      for (const row of found) delete row.page_total;
      return found;
    },
    't.',
  );
  if (rows.length === 0 && offset > 0) {
    // Past the last match the page is empty and carries no count.
    const [counted] = await handle.select<{ total: number }>(`SELECT COUNT(*) AS total FROM ${matches}`, values);
    total = Number(counted?.total ?? 0);
  }
  if (rows.length === 0) return emptyPage(total);
  return decodedPage(ctx, storeName, table, rows, total, offset);
}

/**
 * Searches a store. With a full-text table the text and the filter narrow
 * the rows in one query, before counting and paging, so `total` and the
 * pages agree; without one, the fallback fields are matched with LIKE.
 */
export async function searchPage(
  ctx: DataContext,
  storeName: string,
  text: string,
  fallbackFields?: readonly string[] | null,
  pageSize = 20,
  offset = 0,
  searchStore?: string | null,
  where?: WhereClause | null,
): Promise<PageResult> {
  const table = tableOfStore(storeName);
  await requireKeyFor(ctx, storeName);
  const trimmed = typeof text === 'string' ? text.trim() : '';
  if (!trimmed) return getPage(ctx, storeName, pageSize, offset, where);
  const fts = `${searchStore ? tableOfStore(searchStore) : table}_fts`;
  const filter = hasClause(where) ? ` WHERE ${where.clause}` : '';
  const params = hasClause(where) ? [...(where.params ?? [])] : [];
  const handle = ctx.handle();

  if (await tableExists(ctx, fts)) {
    const match = buildFtsQuery(trimmed);
    if (match === null) return emptyPage(0);
    if (!isViewStore(storeName)) return fullTextTablePage(ctx, storeName, table, fts, match, where, pageSize, offset);
    const joined = `${quoteIdentifier(table)} AS t JOIN (SELECT id AS _fts_id, rank AS _fts_rank FROM ${quoteIdentifier(fts)}
        WHERE ${quoteIdentifier(fts)} MATCH ?) AS m ON m._fts_id = t.id${filter}`;
    const [counted] = await handle.select<{ total: number }>(`SELECT COUNT(*) AS total FROM ${joined}`, [
      match,
      ...params,
    ]);
    const total = Number(counted?.total ?? 0);
    if (total === 0 || offset >= total) return emptyPage(total);
    const rows = await rowsToDecode(
      ctx,
      storeName,
      table,
      (columns) =>
        handle.select<Row>(`SELECT ${columns} FROM ${joined} ORDER BY m._fts_rank LIMIT ? OFFSET ?`, [
          match,
          ...params,
          pageSize,
          offset,
        ]),
      't.',
    );
    return decodedPage(ctx, storeName, table, rows, total, offset);
  }

  const fields = Array.isArray(fallbackFields) ? fallbackFields : [];
  if (fields.length === 0) {
    console.warn(`[DB] searchPage("${storeName}"): no FTS table and no fallback fields — returning empty`);
    return emptyPage(0);
  }
  for (const field of fields) {
    if (!IDENTIFIER.test(field)) throw new Error(`[DB] searchPage("${storeName}"): invalid search field "${field}"`);
  }
  const pattern = `%${trimmed.replace(/[%_]/g, '')}%`;
  const likeGroup = `(${fields.map((f) => `${quoteIdentifier(f)} LIKE ?`).join(' OR ')})`;
  const condition = hasClause(where) ? `${likeGroup} AND (${where.clause})` : likeGroup;
  const values = [...fields.map(() => pattern), ...params];
  const [counted] = await handle.select<{ total: number }>(
    `SELECT COUNT(*) AS total FROM ${quoteIdentifier(table)} WHERE ${condition}`,
    values,
  );
  const total = Number(counted?.total ?? 0);
  if (total === 0 || offset >= total) return emptyPage(total);
  const rows = await rowsToDecode(ctx, storeName, table, (columns) =>
    handle.select<Row>(
      `SELECT ${columns} FROM ${quoteIdentifier(table)} WHERE ${condition} ORDER BY updated_at DESC LIMIT ? OFFSET ?`,
      [...values, pageSize, offset],
    ),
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

const FTS_BACKFILLS: readonly { fts: string; source: string; columns: readonly string[] }[] = [
  { fts: 'exams_fts', source: 'exams', columns: ['id', 'name'] },
  { fts: 'students_fts', source: 'students', columns: ['id', 'first_name', 'last_name', 'student_id', 'email'] },
  { fts: 'staff_fts', source: 'staff', columns: ['id', 'first_name', 'last_name', 'email'] },
  { fts: 'teachers_fts', source: 'teachers', columns: ['id', 'first_name', 'last_name', 'email'] },
];

/** Adds the source rows missing from four full-text tables; reports rows added per source. */
export async function populateFts(ctx: DataContext): Promise<Record<string, number>> {
  const handle = ctx.handle();
  const added: Record<string, number> = {};
  for (const { fts, source, columns } of FTS_BACKFILLS) {
    try {
      const list = columns.join(', ');
      const { rowsAffected } = await handle.execute(
        `INSERT OR IGNORE INTO ${fts} (${list}) SELECT ${list} FROM ${source} WHERE id NOT IN (SELECT id FROM ${fts})`,
      );
      added[source] = rowsAffected;
    } catch (error) {
      console.warn(`[DB] populateFts: failed for ${fts}:`, errorText(error));
      added[source] = 0;
    }
  }
  return added;
}

/**
 * Gives a full-text entry to the weekly reports that were stored before their students and so
 * were left out of `weekly_reports_fts`: a pull can bring the reports first, and without this
 * no name search would ever find them. Answers how many reports gained an entry.
 */
export async function indexWeeklyReportsOfArrivedStudents(ctx: DataContext): Promise<number> {
  const handle = ctx.handle();
  const fts = 'weekly_reports_fts';
  const map = rowidMapOf(fts);
  const [last] = await handle.select<{ top: number | null }>(`SELECT MAX(rowid) AS top FROM ${fts}`);
  const { rowsAffected } = await handle.execute(
    `INSERT INTO ${fts} (id, student_name)
       SELECT w.id, st.first_name || ' ' || st.last_name
       FROM ${map} AS m JOIN weekly_reports AS w ON w.id = m.id JOIN students AS st ON st.id = w.student_id
       WHERE m.fts_rowid IS NULL`,
  );
  if (rowsAffected === 0) return 0;
  // The new entries follow every earlier one, so their rowids are the ones past the old highest.
  await handle.execute(`INSERT OR REPLACE INTO ${map} (id, fts_rowid) SELECT id, rowid FROM ${fts} WHERE rowid > ?`, [
    Number(last?.top ?? 0),
  ]);
  return rowsAffected;
}
