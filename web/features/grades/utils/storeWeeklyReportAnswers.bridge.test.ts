// The server's weekly report answers into the store, through the real SQL bridge: a list fetch read
// before an approval and answered after it must not put the old status back, nor overwrite a change
// queued here that is newer than its copy.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DB } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { clearRecentlySaved } from '@/core/sync/engine/mergeRules';
import { storeWeeklyReportAnswers } from './storeWeeklyReportAnswers';

const bridge = useBridgeDatabase();
beforeAll(() => bridge.openUnlocked(DB, 'admin'));
afterAll(() => DB.close());

const report = (id: string, status: string, updatedAt: string) => ({
  __typename: 'WeeklyReport',
  id,
  status,
  updatedAt,
  weekStart: '2031-03-03',
  weekEnd: '2031-03-07',
});
const stored = async (id: string) => (await DB.get('weekly_reports', id)) as Record<string, unknown>;

// Around now: a change queued here carries the time it was made.
const EARLY = new Date(Date.now() - 60_000).toISOString();
const LATE = new Date(Date.now() + 60_000).toISOString();

describe('storing weekly report answers', () => {
  it.each([
    ['a newer answer replaces the stored copy', 'clean', EARLY, LATE, 'REVIEWED'],
    ['an older answer (a slow list fetch) leaves the stored copy', 'clean', LATE, EARLY, 'SUBMITTED'],
    ['an older answer leaves a change queued here', 'queued', LATE, EARLY, 'SUBMITTED'],
  ])('%s', async (_, kind, storedAt, answeredAt, expected) => {
    const id = randomServerId();
    const first = report(id, 'SUBMITTED', storedAt);
    if (kind === 'queued') await DB.put('weekly_reports', first, true);
    else await storeWeeklyReportAnswers([first], true);
    clearRecentlySaved();
    await storeWeeklyReportAnswers([report(id, 'REVIEWED', answeredAt)], true);
    expect(await stored(id)).toMatchObject({ status: expected });
  });

  it('keeps the server’s time, so the list orders and compares by it', async () => {
    const id = randomServerId();
    await storeWeeklyReportAnswers([report(id, 'REVIEWED', LATE)], false);
    expect(await stored(id)).toMatchObject({ status: 'REVIEWED', updatedAt: LATE });
    expect(Boolean((await stored(id)).isDirty)).toBe(false);
  });
});
