/**
 * Checks made before a record is written: required fields and numeric fields,
 * keyed by the store name as the caller gives it.
 */
import { quoteIdentifier, type SqlHandle } from '../sqlBridge';
import { byStore } from '../stores/storeDefinitions';
import { ownEntry } from './mappingTables';
import { rowToRecord, type DataRecord, type Row } from './rowMapping';

export const REQUIRED_FIELDS: Readonly<Record<string, readonly string[]>> = byStore((d) => d.required);

/** Fields that must be finite numbers when present. */
export const NUMERIC_FIELDS: Readonly<Record<string, readonly string[]>> = byStore((d) => d.numeric);

/** A record refused before it reached the database. */
export class RecordValidationError extends Error {
  readonly code = 'INVALID_RECORD';

  constructor(message: string) {
    super(message);
    this.name = 'RecordValidationError';
  }
}

function isPresent(value: unknown): boolean {
  return value !== null && value !== undefined;
}

/** "studentId" is also satisfied by a `student` id or an embedded student with an id. */
function isSatisfiedByReference(record: DataRecord, field: string): boolean {
  if (field === 'id' || !field.endsWith('Id')) return false;
  const base = field.slice(0, -2);
  const referenceField = base.charAt(0).toLowerCase() + base.slice(1);
  const value = record[referenceField];
  if (!isPresent(value)) return false;
  if (typeof value !== 'object') return true;
  const embedded = value as Record<string, unknown>;
  return isPresent(embedded.id) || isPresent(embedded._id);
}

/** Throws `RecordValidationError` when the record lacks a required field or has a non-numeric amount. */
export function validateRecord(storeName: string, record: DataRecord): void {
  const required = ownEntry(REQUIRED_FIELDS, storeName) ?? [];
  const missing = required.filter((f) => !isPresent(record[f]) && !isSatisfiedByReference(record, f));
  if (missing.length > 0) {
    throw new RecordValidationError(`[DB] put(${storeName}): missing required fields: ${missing.join(', ')}`);
  }
  for (const field of ownEntry(NUMERIC_FIELDS, storeName) ?? []) {
    const value = record[field];
    if (!isPresent(value)) continue;
    if (typeof value !== 'number' || !Number.isFinite(value)) {
      throw new RecordValidationError(
        `[DB] put(${storeName}): field "${field}" must be a finite number, got ${JSON.stringify(value)}`,
      );
    }
  }
}

/** Turns a stored row back into a record: decrypts for encrypted stores, maps otherwise. */
export type StoredRowDecoder = (storeName: string, table: string, row: Row) => Promise<DataRecord | null>;

const mapPlainRow: StoredRowDecoder = async (_store, table, row) => rowToRecord(table, row);

/**
 * Validates a partial update against the stored record: when the record alone
 * fails, the stored copy overlaid with the record's defined fields is checked
 * instead. Without a usable stored copy the first error stands.
 */
export async function validateWithStoredFallback(
  handle: SqlHandle,
  storeName: string,
  table: string,
  record: DataRecord,
  decode: StoredRowDecoder = mapPlainRow,
): Promise<void> {
  try {
    validateRecord(storeName, record);
    return;
  } catch (firstError) {
    const id = record.id;
    if (!isPresent(id)) throw firstError;
    const rows = await handle.select(`SELECT * FROM ${quoteIdentifier(table)} WHERE id = ?`, [String(id)]);
    if (rows.length === 0) throw firstError;
    const stored = await decode(storeName, table, rows[0]);
    if (!stored || stored._decryptionFailed) throw firstError;
    const merged: DataRecord = { ...stored };
    for (const [field, value] of Object.entries(record)) {
      if (value !== undefined) merged[field] = value;
    }
    validateRecord(storeName, merged);
  }
}
