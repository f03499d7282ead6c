/**
 * The page's definitions of the synced stores, read off their descriptions in `@qen/contract`: the
 * JSON, whole-list, sealed and renamed columns come from the described fields, the sync roles from
 * the descriptions' sync entries.
 */
import { STORE_DESCRIPTIONS, columnOf, fieldOf, type StoreDescription } from '@qen/contract';
import type { StoreDefinition, StoreSync } from './storeDefinition';

/** A list, or undefined when it would be empty, as the definitions leave out what they lack. */
const nonEmpty = <T>(list: readonly T[]): readonly T[] | undefined => (list.length > 0 ? list : undefined);

function syncOf(description: StoreDescription): StoreDefinition['sync'] {
  const sync: { admin?: StoreSync; teacher?: StoreSync } = {};
  for (const role of ['admin', 'teacher'] as const) {
    const entry = description[role];
    if (entry && !entry.serverOnly) sync[role] = entry.list ? { list: entry.list } : {};
  }
  return sync.admin || sync.teacher ? sync : undefined;
}

/** The page's definition of a described store. */
export function definitionOf(description: StoreDescription): StoreDefinition {
  const fields = Object.entries(description.fields ?? {}).map(([field, spec]) => ({
    ...fieldOf(spec),
    field,
    renamed: fieldOf(spec).column !== undefined,
    column: columnOf(field, spec),
  }));
  const stored = fields.filter((f) => !f.payloadOnly);
  const renamed = fields.filter((f) => f.renamed);
  const columns = Object.fromEntries(renamed.map((f) => [f.field, f.column]));
  return {
    name: description.name,
    table: description.table,
    encrypted: description.sealedFor,
    sensitive: nonEmpty(stored.filter((f) => f.sealed).map((f) => f.column)),
    json: nonEmpty(stored.filter((f) => f.kind === 'json').map((f) => f.column)),
    rawJson: nonEmpty(stored.filter((f) => f.whole).map((f) => f.column)),
    columns: renamed.length > 0 ? columns : undefined,
    required: description.required,
    numeric: nonEmpty(fields.filter((f) => f.kind === 'number' && !f.unchecked).map((f) => f.field)),
    pullRequired: description.pullRequired,
    merge: description.merge,
    label: description.label,
    teacherScoped: description.teacherScoped,
    sync: syncOf(description),
  };
}

/** Every described store the page keeps a table of. */
export const DESCRIBED_STORES: readonly StoreDefinition[] = STORE_DESCRIPTIONS.filter((d) => d.local !== false).map(
  definitionOf,
);
