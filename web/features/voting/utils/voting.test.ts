import { describe, expect, it } from 'vitest';
import {
  VotingRuleError,
  concludedOffline,
  conclusionHint,
  disqualifiedOffline,
  nomineeName,
  tallyVotes,
  visibleSessions,
  voteSessionFromServer,
  withLiveCounts,
  type NomineeEntry,
  type VoteSession,
} from './voting';

const ref = (id: string) => ({ id, model: 'Student' });
/** Nominees a, b, c… with these counts; `out` lists the disqualified ones by index. */
const ballot = (counts: number[], out: number[] = []): NomineeEntry[] =>
  counts.map((voteCount, i) => ({
    id: `n${i}`,
    nominee: ref(String.fromCharCode(97 + i)),
    voteCount,
    isDisqualified: out.includes(i),
  }));

const NOW = Date.parse('2026-03-10T12:00:00Z');
const session = (fields: Partial<VoteSession> = {}): VoteSession => ({
  ...voteSessionFromServer({ id: 's1', title: 'Head Girl', status: 'PENDING', decidedBy: 'VOTES' }, 'school'),
  duration: { start: '2026-03-01T08:00:00Z', end: '2026-03-09T16:00:00Z' },
  nominees: ballot([3, 1]),
  ...fields,
});

describe('tallyVotes', () => {
  it.each([
    ['5, 5, 3 with the second disqualified', ballot([5, 5, 3], [1]), 'a', false],
    ['4, 4 with the first disqualified', ballot([4, 4], [0]), 'b', false],
    ['one nominee with no votes', ballot([0]), 'a', false],
    ['two nominees with no votes', ballot([0, 0]), null, true],
    ['everyone disqualified', ballot([2, 1], [0, 1]), null, false],
    ['a missing count read as none', [{ nominee: ref('a') }, { nominee: ref('b'), voteCount: 1 }], 'b', false],
  ])('%s', (_case, nominees, winner, tie) => {
    const result = tallyVotes(nominees);
    expect([(result.winner as { id?: string } | null)?.id ?? null, result.tie]).toEqual([winner, tie]);
  });
});

describe('the conclusion hint', () => {
  const open = { end: '2026-03-20T16:00:00Z', start: '2026-03-01T08:00:00Z' };
  it.each([
    ['a tie without a pick', session({ nominees: ballot([2, 2]) }), '', true, 'The vote is tied — pick a winner below'],
    ['a tie with a pick, online', session({ nominees: ballot([2, 2]) }), 'a', true, null],
    ['decided by ADMIN without a pick', session({ decidedBy: 'ADMIN' }), '', true, 'Pick a winner below'],
    [
      'offline before the closing time',
      session({ duration: open }),
      '',
      false,
      'Offline conclusion is only allowed after the voting window closes',
    ],
    [
      'offline without a closing time',
      session({ duration: { start: open.start, end: null } }),
      '',
      false,
      'Offline conclusion is only allowed after the voting window closes',
    ],
    ['offline after the closing time', session(), '', false, null],
    ['a session that is not pending', session({ status: 'CANCELLED' }), '', true, 'Session is not pending'],
  ])('%s', (_case, value, picked, online, hint) => {
    expect(conclusionHint(value, picked, online, NOW)).toBe(hint);
  });
});

describe('offline changes', () => {
  const refusal = (work: () => unknown) => {
    try {
      work();
    } catch (error) {
      return error instanceof VotingRuleError ? [error.code, error.message] : error;
    }
    return null;
  };

  it.each([
    ['without a closing time', session({ duration: { start: '2026-03-01T08:00:00Z', end: null } }), ''],
    [
      'before the closing time',
      session({ duration: { start: '2026-03-01T08:00:00Z', end: '2026-03-11T08:00:00Z' } }),
      '',
    ],
  ])('refuses a conclusion %s', (_case, value, picked) => {
    expect(refusal(() => concludedOffline(value, picked, NOW))).toEqual([
      'WINDOW_OPEN',
      'Offline conclusion is only allowed after voting closes',
    ]);
  });

  it('refuses a tie without a pick, and concludes with the pick or the counts’ winner', () => {
    expect(refusal(() => concludedOffline(session({ nominees: ballot([2, 2]) }), '', NOW))).toEqual([
      'TIED',
      'The vote is tied — pick an explicit winner',
    ]);
    for (const [picked, winner] of [
      ['b', 'b'],
      ['', 'a'],
    ]) {
      const done = concludedOffline(session(), picked, NOW);
      expect(done.winner).toEqual(ref(winner));
      expect(done.session).toMatchObject({ status: 'CONCLUDED', result: [{ result: ref(winner) }] });
      expect(done.session.nominees.map((n) => n.isSelected)).toEqual([winner === 'a', winner === 'b']);
    }
  });

  it('disqualifies with the reason before voting starts, and refuses once it has', () => {
    const fresh = session({ nominees: ballot([0, 0]) });
    const done = disqualifiedOffline(fresh, 'b', '  Left the school ', new Date(NOW));
    expect(done.nominees[1]).toMatchObject({
      isDisqualified: true,
      disqualifiedReason: 'Left the school',
      disqualifiedBy: 'ADMIN',
    });
    expect(refusal(() => disqualifiedOffline(session(), 'b', 'x'))).toEqual([
      'VOTING_STARTED',
      'Voting has started — go online to disqualify a nominee',
    ]);
    expect(refusal(() => disqualifiedOffline({ ...fresh, voteRecords: [{ id: 'v' }] }, 'b', 'x'))).not.toBeNull();
  });
});

describe('reading sessions', () => {
  it.each([
    ['a person in the local tables', ref('p1'), 'Ada Obi'],
    ['a person object held in the reference', { _id: 'p2', firstName: 'Bola', lastName: 'Ade' }, 'Bola Ade'],
    [
      'a person object held in place of the id',
      { id: { _id: 'p5', firstName: 'Chidi', lastName: 'Eke' }, model: 'Student' },
      'Chidi Eke',
    ],
    ['a filled-in reference whose person is in the local tables', { id: { _id: 'p1' }, model: 'Student' }, 'Ada Obi'],
    ['a person found nowhere', ref('p3'), 'Unknown'],
    ['an id alone found nowhere', 'p4', 'Unknown'],
  ])('names %s', (_case, nominee, name) => {
    const people = new Map([['p1', { firstName: 'Ada', lastName: 'Obi', image: null }]]);
    expect(nomineeName(nominee, people)).toBe(name);
  });

  it('turns a server session into the stored one, with defaults for what is missing', () => {
    const stored = voteSessionFromServer(
      {
        __typename: 'VoteSession',
        id: 's9',
        title: 'T',
        school: { id: 'x', __typename: 'School' },
        term: { id: 't1' },
      },
      'mine',
    );
    expect(stored).toMatchObject({
      schoolId: 'x',
      sessionId: null,
      termId: 't1',
      status: 'PENDING',
      nominees: [],
      result: [],
      duration: null,
      voteSessionModel: null,
    });
    expect(JSON.stringify(stored)).not.toContain('__typename');
  });

  it('takes a tally message’s counts and keeps the other fields of each nominee', () => {
    const value = session({ nominees: [{ ...ballot([1])[0], disqualifiedReason: null, isSelected: false }] });
    const live = withLiveCounts(value, [{ id: 'n0', nominee: ref('a'), voteCount: 7 }]);
    expect(live.nominees[0]).toMatchObject({ voteCount: 7, isSelected: false });
  });

  it('lists the sessions of a status matching the search, newest change first', () => {
    const list = [
      session({ id: '1', title: 'Captain', updatedAt: '2026-01-01' }),
      session({ id: '2', title: 'Prefect', description: 'captain of the house', updatedAt: '2026-02-01' }),
      session({ id: '3', title: 'Captain', status: 'CANCELLED', updatedAt: '2026-03-01' }),
    ];
    expect(visibleSessions(list, 'PENDING', 'CAPTAIN').map((s) => s.id)).toEqual(['2', '1']);
    expect(visibleSessions(list, 'ALL', '').map((s) => s.id)).toEqual(['3', '2', '1']);
  });
});
