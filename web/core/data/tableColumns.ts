/**
 * The column names of a connection's tables and views, read for all of them in one query the first
 * time any is asked for: a first sync asks for dozens, and each read of its own was a round trip.
 */
import type { SqlHandle } from './sqlBridge';

type Catalogue = Map<string, ReadonlySet<string>>;

const catalogues = new WeakMap<SqlHandle, Promise<Catalogue>>();

async function readCatalogue(handle: SqlHandle): Promise<Catalogue> {
  const rows = await handle.select<{ tbl: string; col: string }>(
    "SELECT m.name AS tbl, p.name AS col FROM sqlite_master m JOIN pragma_table_info(m.name) p WHERE m.type IN ('table', 'view')",
  );
  const catalogue = new Map<string, Set<string>>();
  for (const { tbl, col } of rows) {
    const columns = catalogue.get(tbl);
    if (columns) columns.add(col);
    else catalogue.set(tbl, new Set([col]));
  }
  return catalogue;
}

/**
 * A table's or view's columns; empty when it does not exist (not remembered: it may be made later).
 * A table the catalogue lacks is read on its own.
 */
export async function columnsOfTable(handle: SqlHandle, table: string): Promise<ReadonlySet<string>> {
  let catalogue = catalogues.get(handle);
  if (!catalogue) {
    // A view that no longer compiles fails the whole query: each table is then read on its own.
    catalogue = readCatalogue(handle).catch(() => new Map());
    catalogues.set(handle, catalogue);
  }
  const map = await catalogue;
  const known = map.get(table);
  if (known) return known;
  const rows = await handle.select<{ name: string }>('SELECT name FROM pragma_table_info(?)', [table]);
  const columns = new Set(rows.map((r) => r.name));
  if (columns.size > 0) map.set(table, columns);
  return columns;
}

/** After the schema changed on this connection (an open's upgrade, a wipe). */
export function forgetColumns(handle: SqlHandle): void {
  catalogues.delete(handle);
}
