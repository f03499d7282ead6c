import { DB } from '@/core/data/DB';
import { markRecentlySaved, shouldAcceptServerItem, timeOf } from '@/core/sync/engine/mergeRules';
import { stripTypenames } from './reportPreferences';
import { mergeSummary } from './weeklyReport';

type Rec = Record<string, unknown>;

const STORE = 'weekly_reports';

/** An answer read before a later step's answer (a slow list fetch) must not put the old status back. */
function isStale(local: Rec | null, answer: Rec): boolean {
  if (!local) return false;
  if (!shouldAcceptServerItem({ local, serverItem: answer, mergeStrategy: 'LAST_WRITE_WINS' })) return true;
  return timeOf(local.updatedAt) > timeOf(answer.updatedAt);
}

/**
 * The server's answers into the store, clean; a list row (`summary`) is merged into the fuller local
 * copy. Each keeps the server's time and is marked just saved, so neither a pull nor a list fetch
 * already on its way with the copy from before the step can put the old status back.
 */
export async function storeWeeklyReportAnswers(items: readonly Rec[], summary: boolean): Promise<void> {
  for (const answer of items) {
    const item = stripTypenames(answer);
    const id = String(item.id);
    const local = (await DB.get(STORE, id).catch(() => null)) as Rec | null;
    if (isStale(local, item)) continue;
    const updatedAt = typeof item.updatedAt === 'string' ? item.updatedAt : new Date().toISOString();
    await DB.put(STORE, { ...(summary ? mergeSummary(local, item) : item), updatedAt }, false);
    markRecentlySaved(STORE, id, updatedAt);
  }
}
