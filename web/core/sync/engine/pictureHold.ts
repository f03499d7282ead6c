/** Changes that must not reach the server yet because they name a picture still kept on this computer. */
import { localImageKeys } from '../pictures/offlineImageUploads';
import type { PushPlan } from './pushPlan';
import type { StoreStepContext } from './storeStepContext';

export const PICTURE_WAIT_REASON = 'Waiting for its picture to upload.';

/**
 * Keeps back from `plan` the changes that name a picture kept on this computer (a "local_img_"
 * key): the server must get the picture's address, never the key. The upload pass places the
 * address in the record, which folds into the held change and queues it again. A change the
 * server may already hold (sent before) goes as it was, so a later edit is never stuck behind it.
 */
export async function holdBackLocalPictures(ctx: StoreStepContext, plan: PushPlan): Promise<void> {
  const waiting = plan.send.filter((c) => c.sentCount === 0 && localImageKeys(c.payload).length > 0);
  if (waiting.length === 0) return;
  await ctx.db.markDeferred(
    waiting.map((c) => c.changeId),
    PICTURE_WAIT_REASON,
  );
  const held = new Set(waiting);
  plan.send = plan.send.filter((c) => !held.has(c));
}
