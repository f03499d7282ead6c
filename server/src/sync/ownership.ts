import type { Identity } from '../graphql/context.js';
import type { StoredRecord } from '../storage/db.js';
import { refId } from './projection.js';
import { notificationScopeProblem } from './scope.js';
import type { StoreDef } from './stores.js';

/** The reference a teacher's record is owned through when its store's rule names none. */
const DEFAULT_OWNER = 'teacher';

const ANOTHER_TEACHERS = 'This record belongs to another teacher.';

/**
 * The owner reference a teacher's push of a store is checked against: the rule's (`teacher`,
 * `uploadedBy`…), null for a store whose records are no teacher's own, and `teacher` when the rule
 * says nothing. Only a named owner is strict: a stored record without one is no teacher's to change.
 */
export function ownerReference(owner: string | null | undefined): { ref: string | null; strict: boolean } {
  return owner === undefined ? { ref: DEFAULT_OWNER, strict: false } : { ref: owner, strict: owner !== null };
}

/** The id a record names at an owner reference: `<ref>Id`, else `<ref>` as text or {id}. */
export const ownerOf = (data: Record<string, unknown>, ref: string): string | null =>
  refId(data[`${ref}Id`]) ?? refId(data[ref]);

/**
 * Why a teacher may not make this change, or null. A teacher writes only records of their own:
 * their profile (never deleting it), the notifications addressed to them, and records whose
 * stored owner is them. Who owns a stored record is read from the stored record only, so a push
 * naming the caller as owner takes nothing over; a delete passes the same check as an update
 * (its data is never read); a pushed owner other than the caller is refused, so no push hands a
 * record to someone else. Other roles pass (their school is checked before).
 */
export function teacherScopeProblem(
  identity: Identity,
  store: StoreDef,
  owner: string | null | undefined,
  existing: StoredRecord | null,
  operation: string,
  data: Record<string, unknown>,
): string | null {
  if (identity.role !== 'teacher') return null;
  const pushed = operation === 'delete' ? {} : data;
  if (store.store === 'teachers') {
    if (operation === 'delete') return 'Teachers may not delete a profile.';
    return existing && existing.id !== identity.userId ? 'Teachers may change only their own profile.' : null;
  }
  if (store.store === 'notifications') return notificationScopeProblem(identity, existing, pushed);
  const { ref, strict } = ownerReference(owner);
  if (ref === null) return null;
  if (existing) {
    const storedOwner = ownerOf(existing.data, ref);
    if (storedOwner ? storedOwner !== identity.userId : strict) return ANOTHER_TEACHERS;
  }
  const named = [refId(pushed[ref]), refId(pushed[`${ref}Id`])];
  if (named.some((id) => id !== null && id !== identity.userId)) return ANOTHER_TEACHERS;
  // An owner field that names no one (null, a number) would clear or garble the owner.
  if ([ref, `${ref}Id`].some((field) => field in pushed && refId(pushed[field]) === null)) return ANOTHER_TEACHERS;
  return null;
}

/**
 * The pushed data without its owner fields, once `teacherScopeProblem` has found them naming the
 * caller, for a store whose rule names its owner: the owner is the server's to write, so a field
 * rule need not allow them and a record keeps the form its owner was stored in.
 */
export function withoutOwnerFields(
  identity: Identity,
  owner: string | null | undefined,
  data: Record<string, unknown>,
): Record<string, unknown> {
  const { ref, strict } = ownerReference(owner);
  if (identity.role !== 'teacher' || ref === null || !strict) return data;
  const { [ref]: _owner, [`${ref}Id`]: _ownerId, ...rest } = data;
  return rest;
}

/** The owner fields a teacher's new record of a store with a named owner is stored with. */
export function newRecordOwner(identity: Identity, owner: string | null | undefined): Record<string, unknown> {
  const { ref, strict } = ownerReference(owner);
  if (identity.role !== 'teacher' || ref === null || !strict) return {};
  return { [`${ref}Id`]: identity.userId };
}
