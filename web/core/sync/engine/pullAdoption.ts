/**
 * A pull meets records made here: the server's copy of one created under a temporary id moves the
 * record to its server id, and a record whose deletion here is unanswered stays away.
 */
import { isLocalId } from '@/core/data/changeLog';
import { isLockError } from '@/core/data/errors';
import type { DataRecord } from '@/core/data/mapping/rowMapping';
import type { SyncItem } from '../wire';
import { PULL_CREATION_FIELD } from '../documents/documentBuilders';
import type { StoreStepContext } from './storeStepContext';

/** Whether a pulled item names a record. */
export const hasId = (item: SyncItem) => item.id !== null && item.id !== undefined && item.id !== '';

/** Records whose deletion here the server has not answered; none when the queue cannot be read. */
export async function unansweredDeletions(ctx: StoreStepContext, store: string): Promise<Set<string>> {
  try {
    return await ctx.db.getUnansweredDeletionIds(store);
  } catch (error) {
    if (isLockError(error)) throw error;
    console.warn(`[SyncEngine] reading the deletions queued for "${store}" failed:`, error);
    return new Set();
  }
}

/**
 * The temporary ids of the store's records made here: rows, and records with queued changes only
 * (read unless `queued` says the store has none).
 */
export async function ownTemporaryIds(
  ctx: StoreStepContext,
  store: string,
  local: Map<string, DataRecord>,
  queued: boolean,
): Promise<Set<string>> {
  const own = new Set([...local.keys()].filter((id) => isLocalId(id)));
  if (!queued) return own;
  try {
    for (const id of await ctx.db.getUnsentRecordIds(store)) if (isLocalId(id)) own.add(id);
  } catch (error) {
    if (isLockError(error)) throw error;
  }
  return own;
}

/** A pulled record (or tombstone) that is the server's copy of one created here under a temporary id. */
export function createdHere(item: SyncItem | null | undefined, own: Set<string>): boolean {
  if (!item || !hasId(item)) return false;
  const tempId = item[PULL_CREATION_FIELD];
  return typeof tempId === 'string' && own.has(tempId) && tempId !== String(item.id);
}

/**
 * Moves a record created here to the server id its pulled copy carries, so that the copy takes
 * its place instead of colliding with it, and its queued changes go out as changes of the
 * server's record. A failure leaves the record under its temporary id for the next pull or answer.
 */
export async function adopt(
  ctx: StoreStepContext,
  store: string,
  item: SyncItem,
  own: Set<string>,
  local: Map<string, DataRecord>,
  keepLocal: Set<string>,
  followUpStores: Set<string>,
): Promise<void> {
  const tempId = String(item[PULL_CREATION_FIELD]);
  const serverId = String(item.id);
  let outcome;
  try {
    outcome = await ctx.db.adoptServerId(store, tempId, serverId);
  } catch (error) {
    if (isLockError(error)) throw error;
    console.warn(`[SyncEngine] moving ${tempId} to ${serverId} failed:`, error);
    return;
  }
  own.delete(tempId);
  for (const other of outcome.stores) followUpStores.add(other);
  const row = local.get(tempId);
  local.delete(tempId);
  if (outcome.deletedHere) {
    // Deleted here: the copy stays away until the deletion reaches the server.
    keepLocal.add(serverId);
  } else if (row && outcome.localWins) {
    local.set(serverId, { ...row, id: serverId });
    keepLocal.add(serverId);
  } else if (row && !local.has(serverId)) {
    local.set(serverId, { ...row, id: serverId, isDirty: 0 });
  }
}
