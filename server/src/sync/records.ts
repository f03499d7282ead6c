import { badInput } from '../graphql/errors.js';
import type { Storage, StoredRecord } from '../storage/db.js';
import { refId } from './projection.js';
import { STORES, WHOLE_RECORD_BOOKKEEPING, WHOLE_RECORD_COLUMNS, type StoreDef, type SyncOp } from './stores.js';

/** The store an operation serves, checked against the `storeName` the page sent. */
export function storeOfOperation(op: SyncOp, storeName: unknown): StoreDef {
  if (typeof storeName !== 'string' || !STORES.has(storeName)) {
    throw badInput(`Unknown store "${String(storeName).slice(0, 80)}".`);
  }
  if (storeName !== op.store) throw badInput(`The store "${storeName}" is not served by ${op.field}.`);
  return STORES.get(storeName)!;
}

/** An ISO time from server milliseconds. */
export const iso = (ms: number) => new Date(ms).toISOString();

/** Marks a record deleted now: a tombstone the next pulls hand out, keeping its data for the server. */
export function markDeleted(storage: Storage, record: StoredRecord): void {
  const now = storage.stamp();
  storage.putRecord({
    ...record,
    deleted: true,
    updatedMs: now,
    data: { ...record.data, deletedAt: iso(now), updatedAt: iso(now) },
  });
}

/**
 * The item a stored record becomes on the wire: the record, or a tombstone when deleted. Both
 * name the temporary id the record was created under, when the server kept one.
 */
export function toItem(rec: StoredRecord): Record<string, unknown> {
  const created = rec.tempId ? { tempId: rec.tempId } : {};
  if (rec.deleted) {
    return {
      id: rec.id,
      _deleted: true,
      deletedAt: rec.data.deletedAt ?? iso(rec.updatedMs),
      updatedAt: iso(rec.updatedMs),
      ...created,
    };
  }
  const { tempId: _stored, ...data } = rec.data;
  return { ...data, id: rec.id, updatedAt: iso(rec.updatedMs), ...created };
}

/** The full stored copy sent as a conflict's `serverVersion`. */
export function fullCopy(rec: StoredRecord): Record<string, unknown> {
  const copy: Record<string, unknown> = { ...rec.data, id: rec.id, updatedAt: iso(rec.updatedMs) };
  if (rec.version !== null) copy.version = rec.version;
  if (rec.deleted) copy._deleted = true;
  return copy;
}

/**
 * A whole record cut down to the page's local columns, references given as `<name>Id`, so the
 * page can write it without meeting columns it does not have.
 */
export function toWholeItem(store: string, rec: StoredRecord): Record<string, unknown> {
  const item = toItem(rec);
  if (rec.deleted) return item;
  const out: Record<string, unknown> = {};
  for (const col of [...(WHOLE_RECORD_COLUMNS[store] ?? []), ...WHOLE_RECORD_BOOKKEEPING]) {
    let value = item[col];
    if (value === undefined && col.length > 2 && col.endsWith('Id')) value = refId(item[col.slice(0, -2)]) ?? undefined;
    if (value !== undefined) out[col] = value;
  }
  if (rec.tempId) out.tempId = rec.tempId;
  if (rec.version !== null && (WHOLE_RECORD_COLUMNS[store] ?? []).includes('version')) out.version = rec.version;
  return out;
}

const FILTER_KEY = /^[A-Za-z][A-Za-z0-9_]{0,63}$/;

/** A filter on a record's JSON: any of the paths holds the value, or, with `op`, compares so with it. */
export interface RecordFilter {
  paths: string[];
  value: unknown;
  op?: '>=' | '<';
}

/**
 * Day windows a screen asks for by the record's `date`: from `dateFrom` (included) to `dateTo`
 * (excluded), each an ISO time or a "YYYY-MM-DD" day, compared as 00:00 UTC ISO texts the way the
 * records carry their days.
 */
const DATE_RANGE = { dateFrom: '>=', dateTo: '<' } as const;

function dateBound(key: keyof typeof DATE_RANGE, value: unknown): RecordFilter {
  const ms = typeof value === 'string' && value.length <= 40 ? Date.parse(value) : NaN;
  if (Number.isNaN(ms)) throw badInput(`${key} must be a date.`);
  return { paths: ['$.date'], value: new Date(ms).toISOString(), op: DATE_RANGE[key] };
}

/**
 * JSON equality filters from a filters object: `classId: "x"` (or `class: "x"`) matches a record
 * whose `classId`, `class` or `class.id` is "x"; `dateFrom` and `dateTo` bound its `date`. Keys must be plain names and values plain scalars; `school`
 * filters are dropped because the school always comes from the token.
 */
export function equalityFilters(filters: unknown, skip: string[] = []): RecordFilter[] {
  if (filters == null) return [];
  if (typeof filters !== 'object' || Array.isArray(filters)) throw badInput('filters must be an object.');
  const out: RecordFilter[] = [];
  for (const [key, value] of Object.entries(filters)) {
    if (skip.includes(key) || key === 'school' || key === 'schoolId' || value === undefined || value === null) continue;
    if (key in DATE_RANGE) {
      out.push(dateBound(key as keyof typeof DATE_RANGE, value));
      continue;
    }
    if (!FILTER_KEY.test(key)) throw badInput(`"${key.slice(0, 64)}" is not a filter this server knows.`);
    if (!['string', 'number', 'boolean'].includes(typeof value)) continue;
    const paths = [`$.${key}`];
    if (key.endsWith('Id') && key.length > 2) {
      const base = key.slice(0, -2);
      paths.push(`$.${base}`, `$.${base}.id`);
    } else if (typeof value === 'string') {
      // A reference asked for by its name (`class: "x"`, as the on-demand fetch sends it) is stored as
      // `class: {id}` or `classId` as often as `class: "x"`.
      paths.push(`$.${key}.id`, `$.${key}Id`);
    }
    out.push({ paths, value });
  }
  return out;
}

/** True when the record carries every required field (a reference as `xId` or `x`). */
export function missingRequired(store: StoreDef, data: Record<string, unknown>): string[] {
  return store.required.filter((field) => {
    if (data[field] !== undefined && data[field] !== null) return false;
    if (field.endsWith('Id')) {
      const ref = data[field.slice(0, -2)];
      if (ref !== undefined && ref !== null && (typeof ref !== 'object' || refId(ref) !== null)) return false;
    }
    return true;
  });
}
