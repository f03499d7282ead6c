import { checkAuthMatches, requireIdentity, type Context, type Identity } from '../graphql/context.js';
import { badInput } from '../graphql/errors.js';
import type { StoredRecord, Storage } from '../storage/db.js';
import { isServerId, newId } from '../storage/ids.js';
import { refId } from './projection.js';
import { fullCopy, iso, markDeleted, missingRequired, storeOfOperation } from './records.js';
import { newRecordOwner, teacherScopeProblem, withoutOwnerFields } from './ownership.js';
import { foreignReferenceProblem, referenceTargetProblem } from './references.js';
import type { StoreDef, SyncOp } from './stores.js';
import type { AppliedChange, PushRule } from './pushRules.js';
import { refusedFields } from './writableFields.js';
import { endSessions, STAFF_COLLECTIONS } from '../shared/sessions.js';

/** One change as the page sends it. */
export interface SyncChange {
  changeId: string;
  id?: string | null;
  tempId?: string | null;
  operation: string;
  baseVersion?: number | null;
  baseUpdatedAt?: string | null;
  updatedAt?: string | null;
  data?: unknown;
}

export interface SyncMutationInput {
  storeName: string;
  changes: SyncChange[];
  auth?: { id?: string | null; type?: string | null } | null;
}

export type ConflictKind = 'CONFLICT' | 'REJECTED' | 'DELETED' | 'DEFERRED';

export interface SyncConflict {
  id: string;
  kind: ConflictKind;
  reason: string;
  serverVersion: Record<string, unknown> | null;
  clientVersion: unknown;
}

export interface IdMapping {
  tempId: string;
  realId: string;
}

export interface SyncMutationResult {
  success: boolean;
  syncedIds: string[];
  conflicts: SyncConflict[];
  idMappings: IdMapping[];
}

export const MAX_CHANGES = 50;

/** Fields the page keeps for itself; never stored. */
const BOOKKEEPING = [
  'isDirty',
  'encPayload',
  'dekIv',
  'dekCipher',
  '_deleted',
  'Deleted',
  '__typename',
  'password',
  'passwordHash',
  'tempId',
];

/** What an applied change left behind, kept per change id so a resend is answered, not reapplied. */
interface AppliedOutcome {
  recordId: string;
  mapping: IdMapping | null;
}

/** Outcome of one change: applied, or a conflict entry. */
type ChangeOutcome = { applied: AppliedOutcome } | { conflict: SyncConflict };

const LOCAL_REF = /^local_(?!img_)/;

/**
 * Applies a push: each change on its own, in order, inside its own transaction. Refusals are
 * conflict entries of the change (never a whole-request error); only a malformed request (wrong
 * store, too many changes, another user's `auth`) fails as a whole, before anything is stored.
 * Announces the changed collection to the school's subscribers.
 */
export function applyPush(ctx: Context, op: SyncOp, input: SyncMutationInput): SyncMutationResult {
  const identity = requireIdentity(ctx);
  checkAuthMatches(identity, input.auth);
  const store = storeOfOperation(op, input.storeName);
  if (input.changes.length > MAX_CHANGES) {
    throw badInput(`A push carries at most ${MAX_CHANGES} changes; this one has ${input.changes.length}.`);
  }
  const storage = ctx.services.storage;
  const rule = ctx.services.pushRules.get(store.store);
  const result: SyncMutationResult = { success: true, syncedIds: [], conflicts: [], idMappings: [] };
  let changed = false;
  const watchers = ctx.services.pushWatchers?.get(store.store) ?? [];
  const watch: Watch = (applied) => {
    for (const watcher of watchers) watcher(ctx.services, { identity, store: store.store, ...applied });
  };
  for (const change of input.changes) {
    const outcome = storage.transaction(() => applyChange(storage, identity, op, store, change, rule, watch));
    if ('conflict' in outcome) {
      result.conflicts.push(outcome.conflict);
      continue;
    }
    changed = true;
    result.syncedIds.push(outcome.applied.recordId);
    if (outcome.applied.mapping) {
      result.idMappings.push(outcome.applied.mapping);
      rule?.afterCreate?.(ctx.services, identity, outcome.applied.recordId);
    }
  }
  result.success = result.conflicts.length === 0;
  if (changed) ctx.services.bus.publish({ schoolId: identity.schoolId, collections: [store.collection] });
  // A teacher or staff member whose record is deleted is signed out wherever they still are.
  if (STAFF_COLLECTIONS.includes(store.collection)) {
    const deleted = input.changes
      .filter((c) => c.operation === 'delete')
      .flatMap((c) => (isServerId(c.id) && result.syncedIds.includes(c.id) ? [c.id] : []));
    endSessions(ctx.services, deleted);
  }
  return result;
}

/** Tells the store's watchers about a change just stored, inside its transaction. */
type Watch = (applied: Omit<AppliedChange, 'identity' | 'store'>) => void;

/** Decides and applies one change. Runs inside a transaction. */
function applyChange(
  storage: Storage,
  identity: Identity,
  op: SyncOp,
  store: StoreDef,
  change: SyncChange,
  rule: PushRule | undefined,
  watch: Watch,
): ChangeOutcome {
  const tempId = change.tempId ?? (change.id && !isServerId(change.id) ? change.id : null);
  const entryId = change.id ?? tempId ?? change.changeId;
  const refuse = (kind: ConflictKind, reason: string, server: StoredRecord | null = null): ChangeOutcome => ({
    conflict: {
      id: entryId,
      kind,
      reason,
      serverVersion: server ? fullCopy(server) : null,
      clientVersion: change.data ?? null,
    },
  });

  const earlier = storage.db
    .prepare('SELECT result FROM applied_changes WHERE school_id = ? AND change_id = ?')
    .get(identity.schoolId, change.changeId) as { result: string } | undefined;
  if (earlier) return { applied: JSON.parse(earlier.result) as AppliedOutcome };

  if (identity.role !== op.role) return refuse('REJECTED', `Your account may not change ${store.store}.`);
  if (!['create', 'update', 'delete'].includes(change.operation)) {
    return refuse('REJECTED', `Unknown operation "${String(change.operation).slice(0, 20)}".`);
  }
  if (change.data != null && (typeof change.data !== 'object' || Array.isArray(change.data))) {
    return refuse('REJECTED', 'The change data must be an object.');
  }
  const data = stripBookkeeping((change.data ?? {}) as Record<string, unknown>);
  if (rule?.schoolFromToken) {
    delete data.school;
    delete data.schoolId;
  }
  const dataSchool = refId(data.school) ?? refId(data.schoolId);
  if (dataSchool && dataSchool !== identity.schoolId && store.collection !== 'schools') {
    return refuse('REJECTED', 'This record belongs to another school.');
  }

  // The record the change is about: its server id, or the id an earlier push gave its temporary id.
  let targetId = isServerId(change.id) ? change.id : null;
  let mappedFromTemp = false;
  if (!targetId && tempId) {
    const mapped = storage.db
      .prepare('SELECT real_id FROM id_mappings WHERE school_id = ? AND collection = ? AND temp_id = ?')
      .get(identity.schoolId, store.collection, tempId) as { real_id: string } | undefined;
    targetId = mapped?.real_id ?? null;
    mappedFromTemp = Boolean(mapped);
  }
  const existing = targetId ? storage.getRecord(store.collection, targetId) : null;
  if (existing && existing.schoolId !== identity.schoolId)
    return refuse('REJECTED', 'This record belongs to another school.');
  const scopeProblem = teacherScopeProblem(identity, store, rule?.owner, existing, change.operation, data);
  if (scopeProblem) return refuse('REJECTED', scopeProblem);

  if (change.operation === 'delete') {
    if (!existing || existing.deleted)
      return applied(storage, identity, change, existing?.id ?? targetId ?? entryId, null);
    const stale = staleness(store, existing, change);
    if (stale)
      return stale === 'bad-time'
        ? refuse('REJECTED', 'baseUpdatedAt is not a valid time.')
        : refuse('CONFLICT', stale, existing);
    const invalid = rule?.validate?.({
      identity,
      store: store.store,
      operation: 'delete',
      data: {},
      stored: existing,
      record: existing.data,
      storage,
    });
    if (invalid) return refuse('REJECTED', invalid, existing);
    markDeleted(storage, existing);
    watch({ operation: 'delete', id: existing.id, before: existing.data, after: null });
    return applied(storage, identity, change, existing.id, null);
  }

  if (Object.values(data).some(holdsLocalReference)) {
    return refuse('DEFERRED', 'Waiting for a related record to reach the server first.');
  }
  const foreign =
    foreignReferenceProblem(storage, identity.schoolId, data) ??
    referenceTargetProblem(storage, identity.schoolId, rule?.refs, data);
  if (foreign) return refuse('REJECTED', foreign);
  if (targetId && !existing) return refuse('REJECTED', 'This record does not exist on the server.');
  if (existing?.deleted) return refuse('DELETED', 'This record was deleted on another computer.', existing);
  let keptStale = false;
  if (existing) {
    const stale = staleness(store, existing, change);
    if (stale === 'bad-time') return refuse('REJECTED', 'baseUpdatedAt is not a valid time.');
    if (stale && !rule?.keepStale) return refuse('CONFLICT', stale, existing);
    keptStale = stale !== null;
  }
  if (!existing && identity.role === 'teacher' && store.store === 'teachers') {
    return refuse('REJECTED', 'Teachers may change only their own profile.');
  }
  if (store.collection === 'schools' && (existing?.id ?? targetId) !== identity.schoolId) {
    return refuse('REJECTED', 'Only your own school record can be changed.');
  }
  const owned = withoutOwnerFields(identity, rule?.owner, data);
  const fieldProblem = refusedFields(
    identity.role,
    store.store,
    owned,
    existing?.data ?? null,
    rule?.fields?.[identity.role],
  );
  if (fieldProblem) return refuse('REJECTED', fieldProblem);

  let merged: Record<string, unknown> = {
    ...(existing?.data ?? {}),
    ...keepingStoredSignature(store.collection, owned, existing),
    ...(existing ? {} : newRecordOwner(identity, rule?.owner)),
  };
  const missing = missingRequired(store, merged);
  if (missing.length) return refuse('REJECTED', `Missing required fields: ${missing.join(', ')}.`);
  const ruleChange = {
    identity,
    store: store.store,
    operation: existing ? ('update' as const) : ('create' as const),
    data: owned,
    stored: existing,
    record: merged,
    storage,
    baseVersion: change.baseVersion ?? null,
  };
  const invalid = rule?.validate?.(ruleChange);
  if (invalid) return refuse('REJECTED', invalid, existing);
  if (keptStale && rule?.keepStale) merged = rule.keepStale(ruleChange);

  const id = existing?.id ?? newId();
  const now = storage.stamp();
  merged.id = id;
  merged.updatedAt = iso(now);
  if (!merged.createdAt) merged.createdAt = iso(now);
  if (store.collection !== 'schools' && !refId(merged.school) && !merged.schoolId) merged.schoolId = identity.schoolId;
  const version = store.versioned ? (existing?.version ?? 0) + 1 : null;
  if (version !== null) merged.version = version;
  storage.putRecord({
    collection: store.collection,
    id,
    schoolId: identity.schoolId,
    updatedMs: now,
    deleted: false,
    version,
    data: merged,
    tempId: existing ? null : tempId,
  });
  watch({ operation: existing ? 'update' : 'create', id, before: existing?.data ?? null, after: merged });

  let mapping: IdMapping | null = null;
  if (tempId) {
    mapping = { tempId, realId: id };
    if (!mappedFromTemp) {
      storage.db
        .prepare('INSERT OR IGNORE INTO id_mappings (school_id, collection, temp_id, real_id) VALUES (?, ?, ?, ?)')
        .run(identity.schoolId, store.collection, tempId, id);
    }
  }
  return applied(storage, identity, change, id, mapping);
}

function applied(
  storage: Storage,
  identity: Identity,
  change: SyncChange,
  recordId: string,
  mapping: IdMapping | null,
): ChangeOutcome {
  const outcome: AppliedOutcome = { recordId, mapping };
  storage.db
    .prepare('INSERT OR IGNORE INTO applied_changes (school_id, change_id, result) VALUES (?, ?, ?)')
    .run(identity.schoolId, change.changeId, JSON.stringify(outcome));
  return { applied: outcome };
}

/**
 * Why a change was made on an older copy than the stored one (the text of the CONFLICT), or null
 * when it is current. Versioned stores compare `baseVersion`; every store compares `baseUpdatedAt`.
 */
function staleness(store: StoreDef, existing: StoredRecord, change: SyncChange): string | 'bad-time' | null {
  if (store.versioned && change.baseVersion != null && change.baseVersion !== (existing.version ?? 0)) {
    return `The record is at version ${existing.version ?? 0}; the change was made on version ${change.baseVersion}.`;
  }
  if (change.baseUpdatedAt) {
    const base = Date.parse(change.baseUpdatedAt);
    if (Number.isNaN(base)) return 'bad-time';
    if (base < existing.updatedMs) return 'Someone else changed this record first.';
  }
  return null;
}

/**
 * Where a collection keeps its owner's signature: inside the named object field (the school's in its
 * branding), or on the record itself (null) for teachers and non-teaching staff.
 */
const SIGNATURE_HOLDER: Readonly<Record<string, string | null>> = {
  schools: 'branding',
  teachers: null,
  non_teaching_staff: null,
};

/**
 * The pushed data with the stored signature in place of whatever the push says about it. A
 * signature is recorded only through `setMySignature`, so a queued profile or branding change made
 * on an older copy (or by another user who pulled the record) can neither replace nor clear it, and
 * a new record never brings one. Collections without a signature get the data as it came.
 */
function keepingStoredSignature(
  collection: string,
  data: Record<string, unknown>,
  existing: StoredRecord | null,
): Record<string, unknown> {
  if (!(collection in SIGNATURE_HOLDER)) return data;
  const holder = SIGNATURE_HOLDER[collection];
  if (holder === null) return withStoredSignature(data, existing?.data.signature) as Record<string, unknown>;
  // A push that leaves the holder out leaves it as stored.
  if (!(holder in data)) return data;
  const stored = (existing?.data[holder] as Record<string, unknown> | null | undefined)?.signature;
  return { ...data, [holder]: withStoredSignature(data[holder], stored) };
}

/**
 * `pushed` with `stored` as its signature, whatever it said itself; without a stored one, without a
 * signature. The holder is replaced whole by the merge, so leaving the signature out would drop it.
 */
function withStoredSignature(pushed: unknown, stored: unknown): unknown {
  const isObject = typeof pushed === 'object' && pushed !== null && !Array.isArray(pushed);
  if (!isObject) return stored == null ? pushed : { signature: stored };
  const { signature: _ignored, ...rest } = pushed as Record<string, unknown>;
  return stored == null ? rest : { ...rest, signature: stored };
}

function stripBookkeeping(data: Record<string, unknown>): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(data)) {
    if (!BOOKKEEPING.includes(key) && key !== 'id' && key !== '_id') out[key] = value;
  }
  return out;
}

/** True when a value (at any depth) still names a record that exists only on the page. */
function holdsLocalReference(value: unknown): boolean {
  if (typeof value === 'string') return LOCAL_REF.test(value);
  if (Array.isArray(value)) return value.some(holdsLocalReference);
  if (value && typeof value === 'object') return Object.values(value).some(holdsLocalReference);
  return false;
}
