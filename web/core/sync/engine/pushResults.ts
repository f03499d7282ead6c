/**
 * Sorts the server's answer to a push into what was accepted, refused and left unanswered.
 *
 * A change only counts as accepted when the answer says so: a server id listed in `syncedIds`
 * (or a successful answer that names it in no conflict), a temporary id through an id mapping.
 * Anything else — an empty or malformed answer included — stays unconfirmed and is retried; a
 * change wrongly taken as sent would leave its record dirty-free and orphaned, and the next pull
 * would delete it.
 */
import { isLocalId, type ChangeRecord } from '@/core/data/changeLog';
import { conflictKindOf, type ConflictKind, type SyncMutationResult } from '../wire';

export interface BucketEntry {
  changeId: string;
  recordId: string;
  reason: string | null;
  serverVersion?: Record<string, unknown>;
}

export interface PushBuckets {
  cleanChangeIds: string[];
  conflictedChangeIds: string[];
  /** Server ids of accepted changes, whose rows are no longer dirty. */
  cleanRecordIds: string[];
  /** Changes the answer neither accepted nor refused. */
  unconfirmedChangeIds: string[];
  byKind: Record<ConflictKind, BucketEntry[]>;
}

export function bucketPushResults(
  sent: readonly ChangeRecord[],
  result: SyncMutationResult | null | undefined,
): PushBuckets {
  const buckets: PushBuckets = {
    cleanChangeIds: [],
    conflictedChangeIds: [],
    cleanRecordIds: [],
    unconfirmedChangeIds: [],
    byKind: { CONFLICT: [], REJECTED: [], DELETED: [], DEFERRED: [] },
  };
  const answer = result && typeof result === 'object' ? result : {};
  const conflicts = new Map<string, NonNullable<SyncMutationResult['conflicts']>[number]>();
  for (const conflict of Array.isArray(answer.conflicts) ? answer.conflicts : []) {
    if (conflict && conflict.id !== null && conflict.id !== undefined) conflicts.set(String(conflict.id), conflict);
  }
  const syncedIds = new Set((Array.isArray(answer.syncedIds) ? answer.syncedIds : []).map(String));
  const mappedTempIds = new Set(
    (Array.isArray(answer.idMappings) ? answer.idMappings : [])
      .filter((m) => m?.tempId && m?.realId)
      .map((m) => String(m.tempId)),
  );
  const success = answer.success === true;

  for (const change of sent) {
    const recordId = String(change.recordId);
    const conflict = conflicts.get(recordId);
    if (conflict) {
      const entry: BucketEntry = { changeId: change.changeId, recordId, reason: conflict.reason ?? null };
      if (conflict.serverVersion && typeof conflict.serverVersion === 'object')
        entry.serverVersion = conflict.serverVersion;
      buckets.byKind[conflictKindOf(conflict)].push(entry);
      buckets.conflictedChangeIds.push(change.changeId);
      continue;
    }
    const temporary = isLocalId(recordId);
    const accepted = temporary ? mappedTempIds.has(recordId) : syncedIds.has(recordId) || success;
    if (!accepted) {
      buckets.unconfirmedChangeIds.push(change.changeId);
      continue;
    }
    buckets.cleanChangeIds.push(change.changeId);
    if (!temporary) buckets.cleanRecordIds.push(recordId);
  }
  return buckets;
}
