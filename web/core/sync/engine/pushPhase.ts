/** First half of a store step: send the store's queued changes and settle them by the answer. */
import { isLockError, errorText } from '@/core/data/errors';
import type { ChangeRecord } from '@/core/data/changeLog';
import { isStorageFailure } from '@/core/data/storageFailure';
import type { SyncConfig, SyncMutationResult } from '../wire';
import { holdBackLocalPictures } from './pictureHold';
import { coalescePendingChanges, toSyncChange } from './pushPlan';
import { bucketPushResults } from './pushResults';
import { type StoreStepContext } from './storeStepContext';
import type { SyncConflictEntry } from './syncEvents';

export const DEFAULT_DEFER_REASON = 'Waiting for a related record to reach the server first.';
export const UNCONFIRMED_REASON = 'The server did not confirm this change; it will be sent again.';

const REFUSAL_TEXTS = {
  CONFLICT: 'Someone else changed this record first. Your change was not applied.',
  REJECTED: 'The server refused this change.',
  DELETED: 'This record was deleted on another computer.',
} as const;

export interface PushOutcome {
  pushed: number;
  /** Stores whose rows or queued changes referred to a record that now has its server id. */
  followUpStores: Set<string>;
}

interface NewRecord {
  tempId: string;
  serverId: string;
  changes: ChangeRecord[];
  changeIds: string[];
}

/** The records created here that the server accepted, each with its server id and accepted changes. */
function newRecordsOf(
  sent: readonly ChangeRecord[],
  acceptedIds: readonly string[],
  result: SyncMutationResult | null | undefined,
): NewRecord[] {
  const accepted = new Set(acceptedIds);
  const records: NewRecord[] = [];
  for (const mapping of Array.isArray(result?.idMappings) ? result.idMappings : []) {
    if (!mapping?.tempId || !mapping?.realId) continue;
    const tempId = String(mapping.tempId);
    const changes = sent.filter((c) => String(c.recordId) === tempId && accepted.has(c.changeId));
    records.push({ tempId, serverId: String(mapping.realId), changes, changeIds: changes.map((c) => c.changeId) });
  }
  return records;
}

/**
 * Moves one accepted new record to its server id. When that fails nothing of it
 * landed: its changes go back in the queue, and the server answers the resend
 * with the same id.
 */
async function settleNewRecord(
  ctx: StoreStepContext,
  store: string,
  record: NewRecord,
  outcome: PushOutcome,
): Promise<void> {
  try {
    for (const other of await ctx.db.settleNewRecord(store, record.tempId, record.serverId, record.changeIds)) {
      outcome.followUpStores.add(other);
    }
    outcome.pushed += record.changeIds.length;
  } catch (error) {
    if (isLockError(error)) throw error;
    console.warn(`[SyncEngine] moving ${record.tempId} to ${record.serverId} failed:`, error);
    await ctx.db.markFailed(record.changeIds, errorText(error), 'TRANSIENT');
    ctx.emit('syncPushError', { store, error: errorText(error), count: record.changeIds.length });
  }
}

/**
 * Sends the store's queue until it is empty, one push of at most a page of changes at a time; a
 * failed push ends it (its changes wait for their retry) and so does going offline or stopping.
 */
export async function pushPhase(ctx: StoreStepContext, config: SyncConfig): Promise<PushOutcome> {
  const outcome: PushOutcome = { pushed: 0, followUpStores: new Set() };
  if (!config.syncMutation) return outcome;
  // Changes an earlier push of this run took up: a deferred one is not sent twice in one run.
  const handled = new Set<string>();
  for (;;) {
    const page = await pushPage(ctx, config, handled, outcome);
    if (!page.full || page.failed || !ctx.isOnline() || ctx.isStopped()) return outcome;
  }
}

/** One push request of at most a page of changes; answers whether the page was full and whether it failed. */
async function pushPage(
  ctx: StoreStepContext,
  config: SyncConfig,
  handled: Set<string>,
  outcome: PushOutcome,
): Promise<{ full: boolean; failed: boolean }> {
  const { db, emit } = ctx;
  const store = config.storeName;
  let syncing: ChangeRecord[] = [];
  try {
    const batch = await db.getPushBatch(store, ctx.pageSize, handled);
    const fresh = batch.filter((c) => !c.held);
    for (const change of fresh) handled.add(change.changeId);
    if (fresh.length === 0) return { full: false, failed: false };
    const full = fresh.length >= ctx.pageSize;

    const plan = coalescePendingChanges(batch);
    for (const recordId of plan.cancelTemp) await db.cancelUnsentTempRecord(store, recordId);
    for (const merge of plan.merges) await db.mergeQueuedChanges(merge.rep, merge.payload, merge.others);
    await holdBackLocalPictures(ctx, plan);
    if (plan.send.length === 0) return { full, failed: false };
    await db.markSyncing(plan.send.map((c) => c.changeId));
    syncing = plan.send;

    const answer = await ctx.client.mutate<Record<string, SyncMutationResult>>({
      mutation: config.syncMutation!,
      variables: { input: { storeName: store, changes: plan.send.map(toSyncChange), auth: ctx.auth } },
    });
    const data = answer.data ?? {};
    const firstKey = Object.keys(data)[0];
    const buckets = bucketPushResults(plan.send, firstKey === undefined ? null : data[firstKey]);

    const result = firstKey === undefined ? null : data[firstKey];
    const newRecords = newRecordsOf(plan.send, buckets.cleanChangeIds, result);
    const settledLater = new Set(newRecords.flatMap((r) => r.changeIds));
    const settledNow = new Set(buckets.cleanChangeIds.filter((id) => !settledLater.has(id)));
    await db.settleAccepted(store, [...settledNow], buckets.cleanRecordIds);
    outcome.pushed += settledNow.size;
    syncing = plan.send.filter((c) => !settledNow.has(c.changeId));

    const deferred = buckets.byKind.DEFERRED;
    if (deferred.length > 0) {
      await db.markDeferred(
        deferred.map((e) => e.changeId),
        deferred[0].reason ?? DEFAULT_DEFER_REASON,
      );
    }
    const refused: SyncConflictEntry[] = [];
    for (const kind of ['CONFLICT', 'REJECTED', 'DELETED'] as const) {
      for (const entry of buckets.byKind[kind]) {
        await db.markFailed([entry.changeId], entry.reason ?? REFUSAL_TEXTS[kind], kind, {
          serverCopy: entry.serverVersion ?? null,
        });
        refused.push({ ...entry, kind });
      }
    }
    const unconfirmed = buckets.unconfirmedChangeIds.length > 0;
    if (unconfirmed) {
      await db.markFailed(buckets.unconfirmedChangeIds, UNCONFIRMED_REASON, 'TRANSIENT');
      emit('syncPushError', { store, error: UNCONFIRMED_REASON, count: buckets.unconfirmedChangeIds.length });
    }
    syncing = [];

    if (refused.length > 0) emit('syncConflict', { store, count: refused.length, conflicts: refused });

    for (const record of newRecords) await settleNewRecord(ctx, store, record, outcome);
    // Answers that went missing say the connection is failing: the rest waits for the next run.
    return { full, failed: unconfirmed };
  } catch (error) {
    if (isLockError(error)) throw error;
    if (syncing.length > 0) {
      const message = errorText(error);
      try {
        await db.markFailed(
          syncing.map((c) => c.changeId),
          message,
          'TRANSIENT',
        );
      } catch (markError) {
        if (isLockError(markError)) throw markError;
        console.warn(`[SyncEngine] could not mark the changes of "${store}" failed:`, markError);
      }
      emit('syncPushError', { store, error: message, count: syncing.length });
      console.warn(`[SyncEngine] Push failed for "${store}":`, error);
    } else {
      console.warn(`[SyncEngine] getPendingChanges("${store}") failed:`, error);
    }
    // The pull could not save either: the run fails and the user is told why.
    if (isStorageFailure(error)) throw error;
    return { full: false, failed: true };
  }
}
