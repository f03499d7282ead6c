/**
 * Text searches of a store (through its full-text table, else LIKE over fallback fields) and the
 * upkeep of the full-text tables.
 */
import type { DataContext } from './context';
import { errorText } from './errors';
import { buildFtsQuery } from './ftsQuery';
import type { Row } from './mapping/rowMapping';
import {
  decodedPage,
  emptyPage,
  getPage,
  hasClause,
  requireKeyFor,
  IDENTIFIER,
  rowsToDecode,
  type PageResult,
  type WhereClause,
} from './recordReads';
import { rowidMapOf } from './schema/search';
import { quoteIdentifier } from './sqlBridge';
import { isViewStore, tableOfStore } from './storeMap';
import { columnsOfTable } from './tableColumns';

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
