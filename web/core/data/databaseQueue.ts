/**
 * The change-queue side of `DB`: the local changes waiting for the server, their bookkeeping
 * through a push, the settling of accepted changes and new records, and the Sync Centre's reads.
 */
import * as changeLog from './changeLog';
import type { ChangeRecord, FailureKind, QueueCounts } from './changeLog';
import * as outcomes from './changeOutcomes';
import * as pushQueue from './pushQueue';
import * as syncCentre from './syncCentreQueue';
import { DatabaseRecords } from './databaseRecords';
import type { QueueListener } from './databaseState';
import type { DataRecord } from './mapping/rowMapping';
import * as removals from './recordRemovals';
import { rekeyRecord, replaceTempId, type RekeyOutcome } from './replaceTempId';

export class DatabaseQueue extends DatabaseRecords {
  isLocalId(id: unknown): boolean {
    return changeLog.isLocalId(id);
  }

  onQueueChange(listener: QueueListener): () => void {
    this.state.queueListeners.add(listener);
    return () => {
      this.state.queueListeners.delete(listener);
    };
  }

  getPendingChanges(storeName: string, limit?: number): Promise<ChangeRecord[]> {
    return this.run(() => pushQueue.getPendingChanges(this.ctx, storeName, limit));
  }

  getPushBatch(storeName: string, limit?: number, handled?: ReadonlySet<string>): Promise<pushQueue.QueuedChange[]> {
    return this.run(() => pushQueue.getPushBatch(this.ctx, storeName, limit, handled));
  }

  nextRetryDelayMs(storeName: string): Promise<number | null> {
    return this.run(() => pushQueue.nextRetryDelayMs(this.ctx, storeName));
  }

  markSyncing(changeIds: readonly string[]): Promise<void> {
    return this.run(() => outcomes.markSyncing(this.ctx, changeIds));
  }

  markSynced(changeIds: readonly string[], options?: { kind?: FailureKind | null }): Promise<void> {
    return this.run(() => outcomes.markSynced(this.ctx, changeIds, options));
  }

  markFailed(
    changeIds: string | readonly string[],
    error: unknown,
    kind?: FailureKind,
    options?: { serverCopy?: unknown },
  ): Promise<void> {
    return this.run(() => outcomes.markFailed(this.ctx, changeIds, error, kind, options));
  }

  markDeferred(changeIds: readonly string[], reason?: string): Promise<void> {
    return this.run(() => outcomes.markDeferred(this.ctx, changeIds, reason));
  }

  markSuperseded(changeIds: readonly string[]): Promise<void> {
    return this.run(() => outcomes.markSuperseded(this.ctx, changeIds));
  }

  mergeQueuedChanges(keptChangeId: string, payload: DataRecord | null | undefined, supersededIds: readonly string[]) {
    return this.run(() => outcomes.mergeQueuedChanges(this.ctx, keptChangeId, payload, supersededIds));
  }

  cancelUnsentTempRecord(storeName: string, recordId: string): Promise<boolean> {
    return this.run(() => outcomes.cancelUnsentTempRecord(this.ctx, storeName, recordId));
  }

  replaceTempId(storeName: string, tempId: string, serverId: string): Promise<Set<string>> {
    return this.run(() => replaceTempId(this.ctx, storeName, tempId, serverId));
  }

  /**
   * Marks changes the server accepted as synced and their rows clean, in one
   * transaction: a crash leaves the changes queued (the server answers a resend
   * from its record of them) rather than synced over a dirty row.
   */
  settleAccepted(storeName: string, changeIds: readonly string[], recordIds: readonly string[]): Promise<void> {
    return this.inTransaction(async () => {
      await outcomes.markSynced(this.ctx, changeIds);
      await removals.clearDirty(this.ctx, storeName, recordIds);
    });
  }

  /**
   * Moves a record created here to the id the server gave it and marks its
   * accepted changes synced, in one transaction. Resolves to the other stores
   * whose rows or queued changes referred to the temporary id.
   */
  settleNewRecord(
    storeName: string,
    tempId: string,
    serverId: string,
    changeIds: readonly string[],
  ): Promise<Set<string>> {
    return this.inTransaction(async () => {
      const { stores } = await rekeyRecord(this.ctx, storeName, tempId, serverId, changeIds);
      await outcomes.markSynced(this.ctx, changeIds);
      return stores;
    });
  }

  /**
   * Moves a record created here to the server id a pulled copy of it carries (the push's answer
   * was lost), in one transaction, before the copy is written: its changes are then sent as
   * changes of the server's record, and the copy takes the row's place unless the user changed
   * the record since its creation was sent.
   */
  adoptServerId(storeName: string, tempId: string, serverId: string): Promise<RekeyOutcome> {
    return this.inTransaction(() => rekeyRecord(this.ctx, storeName, tempId, serverId));
  }

  getUnansweredDeletionIds(storeName: string): Promise<Set<string>> {
    return this.run(() => pushQueue.getUnansweredDeletionIds(this.ctx, storeName));
  }

  getStoresWithOpenChanges(): Promise<Set<string>> {
    return this.run(() => pushQueue.getStoresWithOpenChanges(this.ctx));
  }

  getUnsentRecordIds(storeName: string): Promise<Set<string>> {
    return this.run(() => pushQueue.getUnsentRecordIds(this.ctx, storeName));
  }

  getSyncQueue(list: string, limit?: number): Promise<ChangeRecord[]> {
    return this.run(() => syncCentre.getSyncQueue(this.ctx, list, limit));
  }

  getSyncQueueCounts(): Promise<QueueCounts> {
    return this.run(() => syncCentre.getSyncQueueCounts(this.ctx));
  }

  getSyncChange(changeId: string): Promise<ChangeRecord | null> {
    return this.run(() => syncCentre.getSyncChange(this.ctx, changeId));
  }

  requeueChange(
    changeId: string,
    fields?: { payload?: DataRecord | null; baseVersion?: number | null; baseUpdatedAt?: string | null },
  ): Promise<void> {
    return this.run(() => syncCentre.requeueChange(this.ctx, changeId, fields));
  }

  requeueAsNewRecord(changeId: string): Promise<string | null> {
    return this.run(() => syncCentre.requeueAsNewRecord(this.ctx, changeId));
  }

  discardFailedChange(changeId: string): Promise<void> {
    return this.run(() => syncCentre.discardFailedChange(this.ctx, changeId));
  }

  hasPendingChanges(): Promise<boolean> {
    return this.run(() => syncCentre.hasPendingChanges(this.ctx));
  }

  getPendingForViewer(limit?: number) {
    return this.run(() => syncCentre.getPendingForViewer(this.ctx, limit));
  }

  getSyncErrors(limit?: number) {
    return this.run(() => syncCentre.getSyncErrors(this.ctx, limit));
  }

  purgeSyncLog(maxAgeMs?: number): Promise<{ purged: number }> {
    return this.run(() => syncCentre.purgeSyncLog(this.ctx, maxAgeMs));
  }
}
