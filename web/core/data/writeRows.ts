/**
 * How a record becomes the row a write stores, shared by single and bulk writes: whether the write is
 * a local change, the bookkeeping columns that decides, the change base a local edit queues, what an
 * encrypted write seals, and the columns a sealed row keeps.
 */
import { nowIso, type DataContext } from './context';
import { isLockError } from './errors';
import { recordToRow, type DataRecord, type Row } from './mapping/rowMapping';
import { openStoredRecord } from './recordCrypto';
import type { SqlHandle } from './sqlBridge';
import { columnsOfTable } from './tableColumns';

export function resolveOffline(ctx: DataContext, offline: boolean | undefined): boolean {
  return typeof offline === 'boolean' ? offline : ctx.isOffline();
}

export function hasId(record: unknown): record is DataRecord & { id: unknown } {
  if (typeof record !== 'object' || record === null) return false;
  const id = (record as DataRecord).id;
  return id !== undefined && id !== null && id !== '';
}

/**
 * The table's columns. A sealed row keeps only these: its payload holds the whole record, so a field
 * the local schema does not know (a newer server's) must not fail the write.
 */
export const tableColumns = columnsOfTable;

export async function keepTableColumns(handle: SqlHandle, table: string, row: Row): Promise<void> {
  const columns = await tableColumns(handle, table);
  if (columns.size === 0) return;
  for (const column of Object.keys(row)) if (!columns.has(column)) delete row[column];
}

/** The change base of a local edit: the stored row's `updated_at` when it is clean, else none. */
export function changeBase(stored: Row | undefined): string | null {
  if (!stored || Number(stored.is_dirty) === 1) return null;
  return (stored.updated_at as string | null | undefined) ?? null;
}

/** The record with the bookkeeping the flag decides, mapped to its row. */
export function mappedRow(table: string, record: DataRecord, offline: boolean): Row {
  const updatedAt = offline ? nowIso() : (record.updatedAt ?? nowIso());
  return recordToRow(table, record, { updatedAt, isDirty: offline ? 1 : 0 });
}

/**
 * What an encrypted write seals: for a local edit over a row that opens, the
 * stored record overlaid with the edit's defined fields (so a partial edit
 * keeps the rest); otherwise the record as given.
 */
export async function recordToSeal(
  ctx: DataContext,
  table: string,
  record: DataRecord,
  stored: Row | undefined,
  merge: boolean,
) {
  if (!merge || !stored || stored.enc_payload === null || stored.enc_payload === undefined) return record;
  let previous: DataRecord;
  try {
    previous = await openStoredRecord(ctx, table, stored);
  } catch (error) {
    if (isLockError(error)) throw error;
    return record;
  }
  const { isDirty: _dirty, updatedAt: _updated, ...rest } = previous;
  const merged: DataRecord = { ...rest };
  for (const [field, value] of Object.entries(record)) if (value !== undefined) merged[field] = value;
  return merged;
}
