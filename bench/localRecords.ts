/** Filling a user's database for a benchmark: record ids shaped like the server's, and writes in atomic batches. */
import { randomBytes } from 'node:crypto';
import type { LocalDatabase } from '../web/core/data/DB';

const BATCH = 1_000;

export const randomRecordId = (): string => randomBytes(12).toString('hex');

/** Stores the records clean, a thousand to a transaction. */
export async function writeInBatches(
  db: LocalDatabase,
  store: string,
  records: Array<Record<string, unknown>>,
): Promise<void> {
  for (let at = 0; at < records.length; at += BATCH)
    await db.bulkPutAtomic(store, records.slice(at, at + BATCH), false);
}
