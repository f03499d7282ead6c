import type { Storage } from '../storage/db.js';
import { isServerId } from '../storage/ids.js';
import { refId } from './projection.js';

/** Checked on their own: the school comes from the token or is refused as another school's. */
const SCHOOL_FIELDS = new Set(['school', 'schoolId']);

/**
 * The server ids a pushed record names as references, with the field each sits in: a field
 * `<name>Id` or `<name>Ids` (text or list of texts), and any field holding a server id as text or
 * as {id}. Lists of objects are left out: they hold a record's own entries (a question's sections,
 * a club's memberships), whose ids name no record; the stores that keep references there check them
 * in their own rules.
 */
export function pushedReferences(data: Record<string, unknown>): Array<{ field: string; id: string }> {
  const out: Array<{ field: string; id: string }> = [];
  for (const [field, value] of Object.entries(data)) {
    if (SCHOOL_FIELDS.has(field)) continue;
    if (/Ids$/.test(field) && Array.isArray(value)) {
      for (const item of value) if (isServerId(refId(item))) out.push({ field, id: refId(item)! });
      continue;
    }
    const id = refId(value);
    if (isServerId(id) && (/Id$/.test(field) || typeof value === 'object' || isServerId(value)))
      out.push({ field, id });
  }
  return out;
}

/**
 * Why a pushed record's references may not be stored, or null: each must name a record of the
 * caller's school (a deleted one included: a change made offline may name a record removed since).
 * Naming another school's record, or none at all, refuses the change, so no screen that shows a
 * reference's name (the ledger, a report) can be made to read another school's record.
 */
export function foreignReferenceProblem(
  storage: Storage,
  schoolId: string,
  data: Record<string, unknown>,
): string | null {
  const owner = storage.db.prepare('SELECT school_id AS schoolId FROM records WHERE id = ? LIMIT 1');
  for (const { field, id } of pushedReferences(data)) {
    const row = owner.get(id) as { schoolId: string | null } | undefined;
    if (!row || row.schoolId !== schoolId) return `The ${field} names no record of your school.`;
  }
  return null;
}

/** Where a reference of a store must point: one collection, or any of several (staff of either kind). */
export type ReferenceTargets = Readonly<Record<string, string | readonly string[]>>;

/**
 * Why the references a store's rule names may not be stored, or null: each one the push sets
 * (`<name>` as text or {id}, or `<name>Id`) must be a live record of its collection in the caller's
 * school.
 */
export function referenceTargetProblem(
  storage: Storage,
  schoolId: string,
  targets: ReferenceTargets | undefined,
  data: Record<string, unknown>,
): string | null {
  for (const [name, collections] of Object.entries(targets ?? {})) {
    for (const field of [name, `${name}Id`]) {
      const id = refId(data[field]);
      // A reference that names no id ({model} alone, null) names no record: required fields catch it.
      if (id === null) continue;
      const found = [collections].flat().some((collection) => {
        const record = storage.getRecord(collection, id);
        return record !== null && !record.deleted && record.schoolId === schoolId;
      });
      if (!found) return `No ${name} of your school has that id.`;
    }
  }
  return null;
}

// Records keep references as the page sent them: `termId`, `term: "…"` or `term: {id}`.
const refPaths = (name: string) => [`$.${name}Id`, `$.${name}`, `$.${name}.id`];

/** The id a record holds for one reference, whichever way it was stored. */
export const refOf = (record: Record<string, unknown>, name: string): string | null =>
  refId(record[`${name}Id`]) ?? refId(record[name]);

export function liveRecords(storage: Storage, collection: string, schoolId: string, ref: string, id: string) {
  return storage.listLive({
    collection,
    schoolId,
    where: [{ paths: refPaths(ref), value: id }],
    offset: 0,
    limit: 10_000,
  }).items;
}
