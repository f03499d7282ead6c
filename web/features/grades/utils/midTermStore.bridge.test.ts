// The server's mid-term reports stored over the copies the page shows, through the real SQL bridge:
// a draft written here for the same student and term gives way (its deletion queued), a copy of
// another term stays, an answer without a report stores nothing, and subject entries stay whole.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DB } from '@/core/data/DB';
import { randomServerId, useBridgeDatabase } from '@/core/data/testing/bridgeDatabase';
import { localMidTermReportId, type MidTermReport } from './midTermReport';
import { MID_TERM_STORE, storeServerMidTermReports } from './midTermStore';

const bridge = useBridgeDatabase();
beforeAll(() => bridge.openUnlocked(DB, 'teacher'));
afterAll(() => DB.close());

const TERM = randomServerId();
const OTHER_TERM = randomServerId();

/** A report as the server answers it, with type names as Apollo leaves them. */
const answer = (id: string, student: string, term = TERM) => ({
  __typename: 'MidTermReport',
  id,
  status: 'AUTO_GENERATED',
  midTermPeriod: { __typename: 'MidTermReport_midTermPeriod', startDate: '2031-01-06', endDate: '2031-02-03' },
  student: { __typename: 'MidTermReport_student', id: student, firstName: 'Ada', lastName: 'Obi' },
  term: { __typename: 'MidTermReport_term', id: term, name: 'First Term' },
  class: { __typename: 'MidTermReport_class', id: 'section-1' },
  academicProgress: [
    {
      __typename: 'MidTermReport_academicProgress',
      id: randomServerId(),
      subject: { id: 'maths' },
      cumulativeAverage: 71,
    },
  ],
});

async function localCopy(id: string, student: string, term: string) {
  await DB.put(MID_TERM_STORE, { id, studentId: student, termId: term, classId: 'section-1', status: 'DRAFT' }, true);
  return { id, studentId: student, termId: term } as MidTermReport;
}

const idsOf = async (student: string) =>
  (await DB.getAll(MID_TERM_STORE)).filter((r) => r.studentId === student).map((r) => [r.id, r.termId]);

describe('storing the server’s mid-term reports', () => {
  it.each([
    ['a draft written here for the same term gives way', (s: string) => localMidTermReportId(s, TERM), TERM, false],
    ['a copy under another server id for the same term gives way', () => randomServerId(), TERM, false],
    ['a copy of another term stays', (s: string) => localMidTermReportId(s, OTHER_TERM), OTHER_TERM, true],
  ])('%s', async (_, idOf, term, stays) => {
    const student = randomServerId();
    const shown = await localCopy(idOf(student), student, term);
    const serverId = randomServerId();
    await storeServerMidTermReports([answer(serverId, student)], [shown]);
    const expected = stays
      ? [
          [shown.id, term],
          [serverId, TERM],
        ]
      : [[serverId, TERM]];
    expect((await idsOf(student)).sort()).toEqual(expected.sort());
  });

  it('stores the window flattened, subject entries whole and clean, and skips an answer without a report', async () => {
    const student = randomServerId();
    const serverId = randomServerId();
    await storeServerMidTermReports([null, undefined, answer(serverId, student)], []);
    const stored = await DB.get(MID_TERM_STORE, serverId);
    expect(stored).toMatchObject({
      midtermPeriodStart: '2031-01-06',
      midtermPeriodEnd: '2031-02-03',
      studentId: student,
      termId: TERM,
      academicProgress: [{ subject: { id: 'maths' }, cumulativeAverage: 71 }],
    });
    expect(JSON.stringify(stored)).not.toContain('__typename');
    const pending = await DB.getPendingForViewer();
    expect(pending.some((change) => change.recordId === serverId)).toBe(false);
  });
});
