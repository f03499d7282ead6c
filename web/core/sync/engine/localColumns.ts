/**
 * Keeps pulled fields that have no column in the store's table out of the row: a field the local
 * schema does not know would make the engine refuse the whole statement, and with it the page.
 * Encrypted stores keep every field, because their sealed payload holds the whole record; the
 * record write leaves their unknown fields out of the plain columns itself.
 */
import { recordToRow, type DataRecord } from '@/core/data/mapping/rowMapping';
import type { SyncDatabase } from './ports';

export async function dropFieldsWithoutColumn(
  db: SyncDatabase,
  store: string,
  items: DataRecord[],
): Promise<DataRecord[]> {
  if (items.length === 0 || db.encryptedStores.has(store) || !db.isOpen()) return items;
  const table = db._tableName(store);
  const columns = await db.columnsOf(store);
  if (columns.size === 0) return items;
  const keep = new Map<string, boolean>();
  const dropped: string[] = [];
  const fits = (field: string, value: unknown) => {
    let known = keep.get(field);
    if (known === undefined) {
      known = Object.keys(recordToRow(table, { [field]: value })).every((column) => columns.has(column));
      keep.set(field, known);
      if (!known) dropped.push(field);
    }
    return known;
  };
  const out = items.map((item) => {
    const kept: DataRecord = {};
    for (const [field, value] of Object.entries(item)) if (fits(field, value)) kept[field] = value;
    return kept;
  });
  if (dropped.length > 0)
    console.info(`[SyncEngine] "${store}": fields without a local column left out: ${dropped.join(', ')}`);
  return out;
}
