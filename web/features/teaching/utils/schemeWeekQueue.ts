/** What the change queue holds of the scheme-of-work weeks, and discarding a week's failed changes. */
import { DB } from '@/core/data/DB';
import { weekQueueStatus, type QueueEntry } from './schemeOfWork';

const QUEUE_LIMIT = 500;

/** The weeks' waiting and failed changes; nothing when the queue cannot be read. */
export async function readWeekQueueStatus(): Promise<ReturnType<typeof weekQueueStatus>> {
  try {
    const [pending, failed] = await Promise.all([
      DB.queue.getPendingForViewer(QUEUE_LIMIT),
      DB.queue.getSyncErrors(QUEUE_LIMIT),
    ]);
    return weekQueueStatus(pending, failed);
  } catch {
    return { pendingOfflineCount: 0, weekEditStatus: {} };
  }
}

/** Deletes a week's failed changes; its stored values stay until a later pull replaces them. */
export async function discardFailedWeekChanges(failedRows: readonly QueueEntry[]): Promise<void> {
  for (const row of failedRows) await DB.queue.discardFailedChange(row.changeId);
}
