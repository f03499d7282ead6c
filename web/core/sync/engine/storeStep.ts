/** One store step: push the store's queued changes, pull the server's, then sync the stores a new server id touched. */
import { isLockError } from '@/core/data/errors';
import type { SyncStepFacts } from '@/core/data/syncReadFacts';
import type { SyncConfig } from '../wire';
import type { AskedPage } from './pullBundle';
import { pullMarkKey, pullPhase, pullResumeKey } from './pullPhase';
import { pushPhase, type PushOutcome } from './pushPhase';
import type { StoreStepContext } from './storeStepContext';
import type { StoreSyncResult } from './syncEvents';

export interface StoreStepOutcome {
  result: StoreSyncResult;
  /** `_meta` values the step leaves for the attempt loop to save with its own (null deletes). */
  marks: Record<string, string | null>;
  /** The store had no change to settle when the step began, so none can be waiting for a retry after it. */
  nothingOpen: boolean;
}

/**
 * The store's pull mark, open changes and temporary rows in one read, or null when that read
 * fails for another reason than the lock: the step then reads each on its own, as it always can.
 */
async function stepFacts(ctx: StoreStepContext, store: string): Promise<SyncStepFacts | null> {
  try {
    return await ctx.db.getSyncStepFacts(store, [pullMarkKey(store), pullResumeKey(store)]);
  } catch (error) {
    if (isLockError(error)) throw error;
    console.warn(`[SyncEngine] reading what "${store}" has to send failed:`, error);
    return null;
  }
}

/** `takeAhead`: hands over the store's first pull page asked for earlier in the run, if still there. */
export async function syncStore(
  ctx: StoreStepContext,
  config: SyncConfig,
  takeAhead?: () => AskedPage | undefined,
): Promise<StoreStepOutcome> {
  const facts = await stepFacts(ctx, config.storeName);
  const nothingOpen = facts !== null && facts.openChanges === 0;
  // With nothing to send (nothing queued, or a store the role only pulls) the push reads nothing,
  // and nothing before the pull can move what the facts say.
  const sends = config.syncMutation !== null && !nothingOpen;
  let push: PushOutcome = { pushed: 0, followUpStores: new Set() };
  if (sends) {
    ctx.willSend?.();
    push = await pushPhase(ctx, config);
  }
  const pull = sends ? await pullPhase(ctx, config) : await pullPhase(ctx, config, facts, takeAhead);

  if (ctx.isOnline()) {
    for (const other of new Set([...push.followUpStores, ...pull.followUpStores])) {
      if (other === config.storeName || !ctx.hasConfig(other)) continue;
      console.info(`[SyncEngine] follow-up sync for "${other}" (FK corrected by replaceTempId)`);
      try {
        await ctx.followUp(other);
      } catch (error) {
        console.warn(`[SyncEngine] follow-up sync for "${other}" failed:`, error);
      }
    }
  }
  return {
    result: { pushed: push.pushed, pulled: pull.pulled, pages: pull.pages, wentOffline: pull.wentOffline },
    marks: pull.marks,
    nothingOpen,
  };
}
