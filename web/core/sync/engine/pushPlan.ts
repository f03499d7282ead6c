/**
 * Which queued changes of a store one push sends: several unsent edits of one record fold into one
 * change, and a record that exists only here and was deleted before it was ever sent is dropped.
 */
import { isLocalId, type ChangeRecord } from '@/core/data/changeLog';
import type { QueuedChange } from '@/core/data/pushQueue';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import type { SyncChange } from '../wire';

export interface PushMerge {
  /** The change that carries the folded payload and is sent. */
  rep: string;
  /** The folded payload; absent when the kept change's own payload stays (a delete). */
  payload?: DataRecord;
  /** The changes folded into it. */
  others: string[];
}

export interface PushPlan {
  send: ChangeRecord[];
  merges: PushMerge[];
  /** Temporary records to cancel: created and deleted here, never sent. */
  cancelTemp: string[];
}

function groupByRecord<T extends ChangeRecord>(changes: readonly T[]): T[][] {
  const groups = new Map<string, T[]>();
  for (const change of changes) {
    const key = String(change.recordId);
    const group = groups.get(key);
    if (group) group.push(change);
    else groups.set(key, [change]);
  }
  // Oldest first within a group; the groups keep the order of their first change.
  return [...groups.values()].map((group) => [...group].sort((a, b) => a.createdAt.localeCompare(b.createdAt)));
}

/** Later values win; a missing payload counts as empty. */
function mergedPayload(group: readonly ChangeRecord[]): DataRecord {
  return Object.assign({}, ...group.map((change) => change.payload ?? {}));
}

function mergeAndSend(plan: PushPlan, group: ChangeRecord[]): void {
  const [first, ...rest] = group;
  if (rest.length === 0) {
    plan.send.push(first);
    return;
  }
  const payload = mergedPayload(group);
  plan.merges.push({ rep: first.changeId, payload, others: rest.map((c) => c.changeId) });
  plan.send.push({ ...first, payload });
}

/**
 * What one push does with the changes read for it, record by record and oldest first. A `held`
 * change (waiting for its retry, or taken up by an earlier push of this run) is never sent here
 * and keeps the later changes of its record back: a record's changes reach the server in the
 * order they were made. A deletion of a server record is the exception: whatever came before it
 * is folded into it, since the record ends deleted whether the server took the earlier ones or not.
 */
export function coalescePendingChanges(changes: readonly QueuedChange[]): PushPlan {
  const plan: PushPlan = { send: [], merges: [], cancelTemp: [] };
  for (const group of groupByRecord(changes)) {
    const first = group[0];
    const temporary = isLocalId(String(first.recordId));
    const deletes = group.filter((c) => c.operation === 'delete');
    if (!temporary && deletes.length > 0) {
      const lastDelete = deletes[deletes.length - 1];
      if (lastDelete.held) continue;
      const others = group.filter((c) => c !== lastDelete).map((c) => c.changeId);
      if (others.length > 0) plan.merges.push({ rep: lastDelete.changeId, others });
      plan.send.push(withoutHeld(lastDelete));
      continue;
    }
    if (first.held) continue;
    if (first.sentCount > 0) {
      // The server may already hold it: resend only that change; later edits wait their turn.
      if (!(temporary && first.operation === 'delete')) plan.send.push(withoutHeld(first));
      continue;
    }
    if (temporary) {
      if (deletes.length > 0) plan.cancelTemp.push(String(first.recordId));
      else mergeAndSend(plan, group.map(withoutHeld));
      continue;
    }
    mergeAndSend(plan, group.map(withoutHeld));
  }
  return plan;
}

function withoutHeld(change: QueuedChange): ChangeRecord {
  if (change.held === undefined) return change;
  const { held: _held, ...rest } = change;
  return rest;
}

/** A queued change as the server receives it. */
export function toSyncChange(change: ChangeRecord): SyncChange {
  const recordId = String(change.recordId);
  const temporary = isLocalId(recordId);
  const sent: SyncChange = {
    changeId: change.changeId,
    id: temporary ? null : recordId,
    operation: change.operation,
    baseVersion: change.baseVersion ?? null,
  };
  if (temporary) sent.tempId = recordId;
  if (change.baseUpdatedAt) sent.baseUpdatedAt = change.baseUpdatedAt;
  const payload = change.payload;
  if (payload) {
    if (payload.updatedAt !== undefined && payload.updatedAt !== null) sent.updatedAt = String(payload.updatedAt);
    if (temporary) {
      const { id: _id, _id: _mongoId, ...rest } = payload;
      sent.data = rest;
    } else {
      sent.data = payload;
    }
  }
  return sent;
}
