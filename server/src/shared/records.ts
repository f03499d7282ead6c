import { requireIdentity, type Context, type Identity } from '../graphql/context.js';
import { forbidden, notFound } from '../graphql/errors.js';
import type { Storage, StoredRecord } from '../storage/db.js';
import { liveRecords, refOf as storedRef } from '../sync/references.js';

/** The id a record holds for one reference, whichever way it was stored (`classId`, `class` or `class.id`). */
export const refOf = (record: Record<string, unknown> | null | undefined, name: string): string | null =>
  record ? storedRef(record, name) : null;

/** Live records of the school in `collection` that point at `id` through the reference `ref`. */
export const referring = liveRecords;

/** Whether any live record of the school in `collection` points at `id` through `ref`. */
export function isReferred(storage: Storage, collection: string, schoolId: string, ref: string, id: string): boolean {
  return liveRecords(storage, collection, schoolId, ref, id).length > 0;
}

/** Whether a live record of the school in `collection` names `id` anywhere in its document. */
export function mentions(storage: Storage, collection: string, schoolId: string, id: string): boolean {
  const row = storage.db
    .prepare(
      'SELECT 1 FROM records WHERE collection = ? AND school_id = ? AND deleted = 0 AND instr(data, ?) > 0 LIMIT 1',
    )
    .get(collection, schoolId, JSON.stringify(id));
  return row !== undefined;
}

/** A live record of the caller's school; NOT_FOUND when missing or deleted, FORBIDDEN when another school's. */
export function ownRecord(storage: Storage, identity: Identity, collection: string, id: unknown, what: string) {
  const record = typeof id === 'string' && id ? storage.getRecord(collection, id) : null;
  if (!record || record.deleted) throw notFound(`${what} not found.`);
  if (record.schoolId !== identity.schoolId) throw forbidden(`This ${what.toLowerCase()} belongs to another school.`);
  return record;
}

/** The administrator's identity: the structure of a school is theirs alone to change. */
export const adminOnly = (ctx: Context) => requireIdentity(ctx, ['admin']);

/** A record's data with its id, as answers carry it. */
export const withId = (record: StoredRecord) => ({ ...record.data, id: record.id });

/** A person reference as answers carry it: id and names. */
export function personRef(storage: Storage, collection: string, id: string | null) {
  if (!id) return null;
  const record = storage.getRecord(collection, id);
  if (!record || record.deleted) return null;
  return { id, firstName: record.data.firstName ?? null, lastName: record.data.lastName ?? null };
}

/** The class level names of the school's education system. */
export function schoolLevels(storage: Storage, schoolId: string): string[] {
  const school = storage.getRecord('schools', schoolId);
  const system = school?.data.educationSystem as { classes?: unknown } | null | undefined;
  const classes = Array.isArray(system?.classes) ? system.classes : [];
  return classes.map((name) => String(name));
}
