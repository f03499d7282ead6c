/** One store step: push the store's queued changes, pull the server's, then sync the stores a new server id touched. */
import type { SyncConfig } from '../wire';
import { pullPhase } from './pullPhase';
import { pushPhase } from './pushPhase';
import type { StoreStepContext } from './storeStepContext';
import type { StoreSyncResult } from './syncEvents';

export async function syncStore(ctx: StoreStepContext, config: SyncConfig): Promise<StoreSyncResult> {
  const { pushed, followUpStores } = await pushPhase(ctx, config);
  const pull = await pullPhase(ctx, config);

  if (ctx.isOnline()) {
    for (const other of new Set([...followUpStores, ...pull.followUpStores])) {
      if (other === config.storeName || !ctx.hasConfig(other)) continue;
      console.info(`[SyncEngine] follow-up sync for "${other}" (FK corrected by replaceTempId)`);
      try {
        await ctx.followUp(other);
      } catch (error) {
        console.warn(`[SyncEngine] follow-up sync for "${other}" failed:`, error);
      }
    }
  }
  return { pushed, pulled: pull.pulled, pages: pull.pages, wentOffline: pull.wentOffline };
}
