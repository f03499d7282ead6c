/**
 * Every store of the local database, each described once (see `StoreDefinition`). A synced store is
 * described in `@qen/contract` (its `stores/` folder), which the school's server reads too, and its
 * definition here is read off that description; a store only the page keeps is added to
 * `tables/localStores.ts`, a view to one of the `views/` lists.
 */
import type { StoreDefinition } from './storeDefinition';
import { DESCRIBED_STORES } from './describedStores';
import { LOCAL_STORES } from './tables/localStores';
import { FACILITIES_VIEW_STORES } from './views/facilities';
import { PEOPLE_VIEW_STORES } from './views/people';
import { STATISTICS_VIEW_STORES } from './views/statistics';
import { TEACHING_VIEW_STORES } from './views/teaching';

export type { StoreDefinition, StoreSync } from './storeDefinition';

/** A store list that contradicts itself; thrown when the page loads, so it never ships. */
export class StoreDefinitionError extends Error {
  readonly code = 'BAD_STORE_DEFINITION';

  constructor(message: string) {
    super(message);
    this.name = 'StoreDefinitionError';
  }
}

/**
 * The list as given, once checked: names are unique; a store that borrows another's table names
 * a store with a table of its own and leaves the table's columns to that store; a view is neither
 * sealed nor synced, and its sources are sealed stores with a table of their own; no two stores
 * take the same place in a teacher's re-pull.
 */
export function checkStoreDefinitions(definitions: readonly StoreDefinition[]): readonly StoreDefinition[] {
  const byName = new Map<string, StoreDefinition>();
  for (const definition of definitions) {
    if (byName.has(definition.name)) throw new StoreDefinitionError(`Store "${definition.name}" is defined twice`);
    byName.set(definition.name, definition);
  }
  const scopePlaces = new Map<number, string>();
  for (const d of definitions) {
    if (d.teacherScoped === undefined) continue;
    const other = scopePlaces.get(d.teacherScoped);
    if (other !== undefined) {
      throw new StoreDefinitionError(`Stores "${other}" and "${d.name}" take the same place in a teacher's re-pull`);
    }
    scopePlaces.set(d.teacherScoped, d.name);
  }
  const ownsTable = (name: string) => {
    const other = byName.get(name);
    return other !== undefined && other.table === undefined && other.view === undefined;
  };
  for (const d of definitions) {
    if (d.table !== undefined) {
      if (!ownsTable(d.table)) throw new StoreDefinitionError(`Store "${d.name}": no store owns table "${d.table}"`);
      if (d.view || d.sensitive || d.json || d.rawJson || d.columns) {
        throw new StoreDefinitionError(`Store "${d.name}": the columns of "${d.table}" belong to that store`);
      }
    }
    if (d.view && (d.encrypted || d.sync || d.sensitive)) {
      throw new StoreDefinitionError(`Store "${d.name}": a view is neither sealed nor synced`);
    }
    for (const source of d.view?.sources ?? []) {
      if (!ownsTable(source) || !byName.get(source)?.encrypted) {
        throw new StoreDefinitionError(
          `Store "${d.name}": source "${source}" is not a sealed store with its own table`,
        );
      }
    }
  }
  return definitions;
}

/** Table stores first (the synced ones, then the page's own), then the views. */
export const STORE_DEFINITIONS: readonly StoreDefinition[] = checkStoreDefinitions([
  ...DESCRIBED_STORES,
  ...LOCAL_STORES,
  ...PEOPLE_VIEW_STORES,
  ...TEACHING_VIEW_STORES,
  ...FACILITIES_VIEW_STORES,
  ...STATISTICS_VIEW_STORES,
]);

const BY_NAME: ReadonlyMap<string, StoreDefinition> = new Map(STORE_DEFINITIONS.map((d) => [d.name, d]));

/** The definition of a store, or undefined for a name that is no store. */
export function storeDefinition(name: string): StoreDefinition | undefined {
  return BY_NAME.get(name);
}

/** The table or view a store's rows live in. */
export const targetOf = (definition: StoreDefinition): string => definition.table ?? definition.name;

/**
 * A per-table value of each store that owns its table or view, keyed by that table: the tables the
 * record mapping reads are keyed by table, not by store name.
 */
export function byTable<T>(pick: (definition: StoreDefinition) => T | undefined): Readonly<Record<string, T>> {
  const out: Record<string, T> = {};
  for (const definition of STORE_DEFINITIONS) {
    const value = definition.table === undefined ? pick(definition) : undefined;
    if (value !== undefined) out[definition.name] = value;
  }
  return out;
}

/** A per-store value, keyed by store name, for each store that has one. */
export function byStore<T>(pick: (definition: StoreDefinition) => T | undefined): Readonly<Record<string, T>> {
  const out: Record<string, T> = {};
  for (const definition of STORE_DEFINITIONS) {
    const value = pick(definition);
    if (value !== undefined) out[definition.name] = value;
  }
  return out;
}
