/**
 * What the open database holds, read from `sqlite_master`: the base tables behind a store's view,
 * and the wipe that drops every table and view.
 */
import type { CatalogueEntry, DatabaseState } from './databaseState';
import { errorText } from './errors';
import { SCHEMA_SCRIPT_KEY } from './schema/runSchemaScript';
import { quoteIdentifier, type SqlHandle } from './sqlBridge';

/**
 * The base tables `target` (a table or view) reads, following views through views; remembered per
 * open. `handle` is taken only when the catalogue must be read.
 */
export async function baseTablesOf(
  state: DatabaseState,
  handle: () => SqlHandle,
  target: string,
): Promise<ReadonlySet<string>> {
  const cached = state.baseTableCache.get(target);
  if (cached) return cached;
  const catalogue = await readCatalogue(state, handle);
  const result = new Set<string>();
  const visited = new Set<string>();
  const visit = (name: string) => {
    if (visited.has(name)) return;
    visited.add(name);
    const entry = catalogue.get(name);
    if (!entry) return;
    if (entry.type === 'table') {
      result.add(name);
      return;
    }
    for (const token of entry.sql.match(/[A-Za-z_][A-Za-z0-9_]*/g) ?? []) {
      if (catalogue.has(token)) visit(token);
    }
  };
  visit(target);
  state.baseTableCache.set(target, result);
  return result;
}

async function readCatalogue(state: DatabaseState, handle: () => SqlHandle): Promise<Map<string, CatalogueEntry>> {
  if (state.catalogue) return state.catalogue;
  const rows = await handle().select<{ name: string; type: string; sql: string | null }>(
    "SELECT name, type, sql FROM sqlite_master WHERE type IN ('table', 'view')",
  );
  state.catalogue = new Map(rows.map((r) => [r.name, { type: r.type, sql: r.sql ?? '' }]));
  return state.catalogue;
}

/**
 * Drops every view and table of the database behind `handle`, trying them all; answers the
 * failures, one "name: reason" each.
 */
export async function dropEverything(handle: SqlHandle): Promise<string[]> {
  const objects = await handle.select<{ name: string; type: string; sql: string | null }>(
    "SELECT name, type, sql FROM sqlite_master WHERE type IN ('table', 'view')",
  );
  const owned = objects.filter((o) => !o.name.startsWith('sqlite_'));
  const isVirtual = (o: { sql: string | null }) => /^\s*CREATE\s+VIRTUAL\s+TABLE/i.test(o.sql ?? '');
  // Virtual tables go before plain tables, so their own shadow tables are
  // dropped with them rather than from under them.
  const ordered = [
    ...owned.filter((o) => o.type === 'view'),
    ...owned.filter((o) => o.type === 'table' && isVirtual(o)),
    ...owned.filter((o) => o.type === 'table' && !isVirtual(o)),
  ];
  const failures: string[] = [];
  // Should _meta outlive a failed drop, the next open must still rebuild the schema.
  await handle.execute('DELETE FROM _meta WHERE key = ?', [SCHEMA_SCRIPT_KEY]).catch(() => undefined);
  for (const object of ordered) {
    const kind = object.type === 'view' ? 'VIEW' : 'TABLE';
    try {
      await handle.execute(`DROP ${kind} IF EXISTS ${quoteIdentifier(object.name)}`);
    } catch (error) {
      failures.push(`${object.name}: ${errorText(error)}`);
    }
  }
  return failures;
}
