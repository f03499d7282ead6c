/**
 * Store names as screens, hooks and the sync engine use them, mapped to the
 * table or view that holds each store and its key column. Stores backed by a
 * view are read-only: the engine refuses writes to a view. Read off the store
 * definitions (`stores/storeDefinitions.ts`).
 */
import { STORE_DEFINITIONS, targetOf } from './stores/storeDefinitions';

/** [table or view, key column] */
export type StoreTarget = readonly [target: string, keyColumn: string];

export const STORE_MAP: ReadonlyMap<string, StoreTarget> = new Map<string, StoreTarget>(
  STORE_DEFINITIONS.map((d): [string, StoreTarget] => [d.name, [targetOf(d), d.view?.key ?? 'id']]),
);

/** A store name without an entry in `STORE_MAP`. */
export class UnknownStoreError extends Error {
  readonly code = 'UNKNOWN_STORE';
  readonly storeName: string;

  constructor(storeName: string) {
    super(`Unknown store: "${storeName}". Add its store definition.`);
    this.name = 'UnknownStoreError';
    this.storeName = storeName;
  }
}

/** The table or view of a store; an unknown store throws `UnknownStoreError`. */
export function tableOfStore(storeName: string): string {
  const entry = STORE_MAP.get(storeName);
  if (!entry) throw new UnknownStoreError(storeName);
  return entry[0];
}

const READ_ONLY_STORES: ReadonlySet<string> = new Set(STORE_DEFINITIONS.filter((d) => d.view).map((d) => d.name));

/** A write to a store backed by a view. */
export class ReadOnlyStoreError extends Error {
  readonly code = 'READ_ONLY_STORE';

  constructor(storeName: string) {
    super(`Store "${storeName}" is read-only: it is a view over other stores.`);
    this.name = 'ReadOnlyStoreError';
  }
}

/** Whether a store is backed by a view (read-only, no rowid). */
export function isViewStore(storeName: string): boolean {
  return READ_ONLY_STORES.has(storeName);
}

/** Throws `UnknownStoreError` for an unknown store and `ReadOnlyStoreError` for a view store; else its table. */
export function writableTableOfStore(storeName: string): string {
  const table = tableOfStore(storeName);
  if (READ_ONLY_STORES.has(storeName)) throw new ReadOnlyStoreError(storeName);
  return table;
}

/** The table or view of a store, or the name itself when the map has no entry. Never throws. */
export function tableNameOrSelf(storeName: string): string {
  return STORE_MAP.get(storeName)?.[0] ?? storeName;
}

/**
 * Stores whose contents follow a teacher's classes and subjects; their pull
 * cursors are reset when that scope changes, and they are pulled again in this
 * order: the students first, whom every other one names, then the day's
 * records and reports, then assignments, timetables and discipline.
 */
export const TEACHER_SCOPED_STORES: readonly string[] = STORE_DEFINITIONS.filter((d) => d.teacherScoped !== undefined)
  .sort((a, b) => (a.teacherScoped ?? 0) - (b.teacherScoped ?? 0))
  .map((d) => d.name);
