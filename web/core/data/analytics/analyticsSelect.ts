/**
 * Running an analytics statement: a failing one (a table an older database lacks, a locked
 * database) is logged and reads as no rows, so one figure never breaks a screen.
 */
import type { SqlRow, SqlValue } from '../sqlBridge';
import type { AnalyticsDb } from './analyticsDb';
import type { AnalyticsContext } from './analyticsContext';

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

/** The statement's rows, keyed by the selected aliases; none without a database or on failure. */
export async function analyticsSelect<T = SqlRow>(
  context: Pick<AnalyticsContext, 'db'>,
  statement: string,
  params: readonly SqlValue[] = [],
): Promise<T[]> {
  if (!context.db) return [];
  try {
    return (await context.db.select<T>(statement, params)) ?? [];
  } catch (error) {
    console.warn('[schoolAnalytics] query failed:', messageOf(error));
    return [];
  }
}

/** The first row, or an empty object, so a failed aggregate reads as zeros through `toNumber`. */
export async function analyticsSelectOne<T = SqlRow>(
  context: Pick<AnalyticsContext, 'db'>,
  statement: string,
  params: readonly SqlValue[] = [],
): Promise<Partial<T>> {
  const rows = await analyticsSelect<T>(context, statement, params);
  return rows[0] ?? {};
}

const columnCache = new WeakMap<AnalyticsDb, Map<string, Promise<ReadonlySet<string>>>>();

/**
 * The column names of a local table, asked once per table and connection. `table` comes from code,
 * never from input; it is bound all the same.
 */
export function tableColumns(context: Pick<AnalyticsContext, 'db'>, table: string): Promise<ReadonlySet<string>> {
  const db = context.db;
  if (!db) return Promise.resolve(new Set());
  let tables = columnCache.get(db);
  if (!tables) {
    tables = new Map();
    columnCache.set(db, tables);
  }
  let columns = tables.get(table);
  if (!columns) {
    columns = analyticsSelect<{ name: string }>({ db }, 'SELECT name FROM pragma_table_info(?)', [table]).then(
      (rows) => new Set(rows.map((r) => String(r.name))),
    );
    tables.set(table, columns);
  }
  return columns;
}
