import { describe, expect, it } from 'vitest';
import { storeLabel } from './storeLabels';
import { LABELS_OF_OTHER_NAMES, TABLES_BY_STORE } from './testSupport/storeTables.fixture';
import { storeNamesInTables, tablesOf } from './testSupport/storeTables';

describe('the per-store tables', () => {
  it.each(Object.keys(TABLES_BY_STORE))('%s: every table holds what it held', (store) => {
    expect(tablesOf(store)).toEqual(TABLES_BY_STORE[store]);
  });

  it('no table gained a store', () => {
    expect(storeNamesInTables()).toEqual(Object.keys(TABLES_BY_STORE).sort());
  });

  it.each(Object.entries(LABELS_OF_OTHER_NAMES))('a name that is no store, %s, still reads "%s"', (name, label) => {
    expect(storeLabel(name)).toBe(label);
  });
});
