import { describe, expect, it } from 'vitest';
import { STORE_DESCRIPTIONS, columnOf, fieldOf, snakeCase, type FieldKind } from '@qen/contract';
import { STORE_DEFINITIONS } from '../stores/storeDefinitions';
import { EXPECTED_DATA_TABLES } from './tables.fixture';

/** The recorded columns of a table, name to declared type. */
function columnTypes(table: string): ReadonlyMap<string, string> {
  const columns = EXPECTED_DATA_TABLES[table]?.columns ?? [];
  return new Map(columns.map((c) => [c.split(' ')[0], c.split(' ')[1]]));
}

const TYPES_OF_KIND: Readonly<Record<FieldKind, readonly string[]>> = {
  text: ['TEXT'],
  reference: ['TEXT'],
  json: ['TEXT'],
  number: ['REAL', 'INTEGER'],
};

const tableStores = STORE_DESCRIPTIONS.filter((d) => d.local !== false && d.table === undefined);

describe('each store description against its recorded table', () => {
  it.each(tableStores.map((d) => [d.name, d] as const))('%s', (name, description) => {
    const types = columnTypes(name);
    expect(types.size, `recorded table "${name}"`).toBeGreaterThan(0);
    const disagreements: string[] = [];
    for (const [field, spec] of Object.entries(description.fields ?? {})) {
      const { kind, payloadOnly } = fieldOf(spec);
      if (payloadOnly) continue;
      const column = columnOf(field, spec);
      const type = types.get(column);
      if (!type) disagreements.push(`${field}: no column "${column}"`);
      else if (!TYPES_OF_KIND[kind].includes(type)) disagreements.push(`${field}: ${kind} in a ${type} column`);
    }
    // A required field is a column of its own or a reference stored as `<field>_id`.
    for (const field of new Set([...(description.required ?? []), ...(description.pullRequired ?? [])])) {
      const spec = description.fields?.[field];
      const candidates = spec ? [columnOf(field, spec)] : [snakeCase(field), `${snakeCase(field)}_id`];
      if (!candidates.some((c) => types.has(c))) disagreements.push(`${field}: required but has no column`);
    }
    expect(disagreements).toEqual([]);
  });
});

describe("each page store's columns against its recorded table", () => {
  const owners = STORE_DEFINITIONS.filter((d) => !d.view && d.table === undefined);
  it.each(owners.map((d) => [d.name, d] as const))('%s', (name, definition) => {
    const types = columnTypes(name);
    const named = [
      ...(definition.json ?? []),
      ...(definition.rawJson ?? []),
      ...(definition.sensitive ?? []),
      ...Object.values(definition.columns ?? {}),
    ];
    expect(named.filter((column) => !types.has(column))).toEqual([]);
  });
});
