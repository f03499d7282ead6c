import type { Storage, StoredRecord } from '../../storage/db.js';
import { refId } from '../../sync/projection.js';

/** The collections the terminal reports read. */
export const TERMINAL_REPORTS = 'terminal_reports';

export type Data = Record<string, unknown>;

// Records keep references as the page sent them: `termId`, `term: "…"` or `term: {id}`.
export const refPaths = (name: string) => [`$.${name}Id`, `$.${name}`, `$.${name}.id`];

/** The id a record holds for one reference, whichever way it was stored. */
export const refOf = (record: Data | null | undefined, name: string): string | null =>
  record ? (refId(record[`${name}Id`]) ?? refId(record[name])) : null;

/** A live record of the school, or null. */
export function ownRecord(
  storage: Storage,
  collection: string,
  schoolId: string,
  id: string | null | undefined,
): StoredRecord | null {
  if (!id) return null;
  const record = storage.getRecord(collection, id);
  return record && !record.deleted && record.schoolId === schoolId ? record : null;
}

/** Collections a long generation only reads, which `withCachedReads` reads once. */
const CACHED_READS = new Set(['grade_records', 'attendance', 'assignments', 'subjects']);
let readCache: Map<string, StoredRecord[]> | null = null;

/**
 * Runs `fn` (synchronous) with the read-only collections of a generation read once per school
 * instead of once per student: a school's week is hundreds of students, each otherwise a scan of
 * every grade, register mark and assignment.
 */
export function withCachedReads<T>(fn: () => T): T {
  const outer = readCache;
  readCache = outer ?? new Map();
  try {
    return fn();
  } finally {
    readCache = outer;
  }
}

const holdsRef = (data: Data, ref: string, id: string | undefined) => {
  const value = data[ref];
  return (
    data[`${ref}Id`] === id ||
    value === id ||
    (typeof value === 'object' && value !== null && (value as Data).id === id)
  );
};

/** The school's live records of a collection whose reference `ref` is `id` (every one without `ref`). */
export function liveOf(storage: Storage, collection: string, schoolId: string, ref?: string, id?: string) {
  if (readCache && CACHED_READS.has(collection)) {
    const key = `${collection}\u0000${schoolId}`;
    let all = readCache.get(key);
    if (!all) readCache.set(key, (all = listAll(storage, collection, schoolId, undefined, undefined)));
    return ref ? all.filter((record) => holdsRef(record.data, ref, id)) : all;
  }
  return listAll(storage, collection, schoolId, ref, id);
}

function listAll(storage: Storage, collection: string, schoolId: string, ref?: string, id?: string) {
  return storage.listLive({
    collection,
    schoolId,
    where: ref ? [{ paths: refPaths(ref), value: id }] : [],
    offset: 0,
    limit: 100_000,
  }).items;
}

/**
 * The school's live records of a collection whose reference `ref` is `id` exactly as `refOf` reads
 * it (an `{_id}` form included), filtered in SQL.
 */
export function liveReferring(storage: Storage, collection: string, schoolId: string, ref: string, id: string) {
  return storage
    .pageRecords({
      collection,
      schoolId,
      sinceMs: null,
      untilMs: Number.MAX_SAFE_INTEGER,
      after: null,
      limit: 1_000_000,
      references: [{ anyOf: [{ ref, ids: [id] }] }],
    })
    .filter((record) => !record.deleted);
}

export const dataOf = (record: StoredRecord): Data => ({ ...record.data, id: record.id });

/** Reads the school's live records with their ids: (collection, id) → the data, or null. */
export const ownDataReader =
  (storage: Storage, schoolId: string) =>
  (collection: string, id: string | null): Data | null => {
    const record = ownRecord(storage, collection, schoolId, id);
    return record ? dataOf(record) : null;
  };

export const textOf = (value: unknown): string => (typeof value === 'string' ? value : '');

/** A number, or null for anything that isn't a finite one. */
export function numberOf(value: unknown): number | null {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() ? Number(value) : NaN;
  return Number.isFinite(n) ? n : null;
}

/** The term's CASS components in its own order: its `cassIds` list, else the components naming the term. */
export function termComponents(storage: Storage, schoolId: string, term: StoredRecord): Data[] {
  const listed = Array.isArray(term.data.cassIds) ? term.data.cassIds.map((id) => refId(id)) : [];
  const fromList = listed.flatMap((id) => {
    const record = ownRecord(storage, 'cass', schoolId, id);
    return record ? [dataOf(record)] : [];
  });
  if (fromList.length > 0) return fromList;
  return liveOf(storage, 'cass', schoolId, 'term', term.id).map(dataOf);
}

/** The report of one student for one term, when there is one. */
export function reportOf(storage: Storage, schoolId: string, studentId: string, termId: string): StoredRecord | null {
  return (
    liveOf(storage, TERMINAL_REPORTS, schoolId, 'term', termId).find((r) => refOf(r.data, 'student') === studentId) ??
    null
  );
}
