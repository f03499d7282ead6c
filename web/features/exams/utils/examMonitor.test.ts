import { describe, expect, it } from 'vitest';
import {
  formatMinutesSeconds,
  isServerId,
  mergeSessionEvent,
  progressText,
  remainingSecs,
  sessionStatusLabel,
  type MonitorRow,
  type SessionEvent,
} from './examMonitor';

describe('time and progress of a sitting', () => {
  it.each([
    [{ timeAllowedSecs: 3600, extraTimeSecs: 300, timeUsedSecs: 3700 }, 200, '3:20'],
    [{ timeAllowedSecs: 3600, extraTimeSecs: null, timeUsedSecs: null }, 3600, '60:00'],
    [{ timeAllowedSecs: 600, extraTimeSecs: 0, timeUsedSecs: 900 }, 0, '0:00'],
    [{ timeAllowedSecs: null, extraTimeSecs: 300, timeUsedSecs: 10 }, null, '—'],
  ])('%o leaves %s s, shown as %s', (row, seconds, text) => {
    expect(remainingSecs(row)).toBe(seconds);
    expect(formatMinutesSeconds(remainingSecs(row))).toBe(text);
  });

  it.each([
    [{ questionsAnswered: 3, totalQuestions: 8 }, '3/8 (38%)'],
    [{ questionsAnswered: 0, totalQuestions: 0 }, '0/0'],
    [{ questionsAnswered: 2, totalQuestions: null }, '2/?'],
  ])('progress of %o reads %s', (row, text) => expect(progressText(row)).toBe(text));

  it.each([
    ['ACTIVE', 'Active'],
    ['NOT_STARTED', 'Not Started'],
    ['ABANDONED', 'ABANDONED'],
  ])('status %s is labelled %s', (status, label) => expect(sessionStatusLabel(status)).toBe(label));

  it.each([
    ['0123456789abcdef01234567', true],
    ['0123456789ABCDEF01234567', true],
    ['local_1700000000000_ab12', false],
    ['0123456789abcdef0123456', false],
    ['', false],
  ])('%s is a server id: %s', (id, expected) => expect(isServerId(id)).toBe(expected));
});

describe('merging a room event into the rows', () => {
  const listed: MonitorRow[] = [
    {
      id: 's1',
      firstName: 'Ada',
      lastName: 'Obi',
      status: 'ACTIVE',
      questionsAnswered: 1,
      override: { extraTime: 10, attemptLimit: 2, allowAccess: true },
      isExternalCandidate: true,
      examAccessCode: 'K7Q2M9XA',
    },
    { id: 's2', firstName: 'Bayo', lastName: 'Ade', status: 'SUBMITTED' },
  ];
  const session = (fields: NonNullable<SessionEvent['session']>): SessionEvent => ({ session: fields, stats: null });

  it.each<[string, SessionEvent | null, string[]]>([
    ['a deleted known student leaves', session({ studentId: 's1', deleted: true }), ['s2']],
    ['a deleted unknown student changes nothing', session({ studentId: 'zz', deleted: true }), ['s1', 's2']],
    ['an event naming nobody changes nothing', session({ status: 'ACTIVE' }), ['s1', 's2']],
    ['no session changes nothing', { stats: { active: 1 } }, ['s1', 's2']],
    ['nothing at all changes nothing', null, ['s1', 's2']],
    ['a new student is added last', session({ studentId: 's3', status: 'ACTIVE' }), ['s1', 's2', 's3']],
  ])('%s', (_, event, ids) => {
    expect(mergeSessionEvent(listed, event).map((row) => row.id)).toEqual(ids);
  });

  it('replaces a known row from the event, keeping what only the list carries', () => {
    const [first] = mergeSessionEvent(
      listed,
      session({
        studentId: 's1',
        firstName: 'Ada',
        lastName: 'Obi',
        status: 'PAUSED',
        questionsAnswered: 4,
        pausedAt: 'x',
      }),
    );
    expect(first).toMatchObject({
      id: 's1',
      status: 'PAUSED',
      questionsAnswered: 4,
      pausedAt: 'x',
      override: listed[0].override,
      isExternalCandidate: true,
      examAccessCode: 'K7Q2M9XA',
    });
  });

  it('gives a new row no override or code', () => {
    const added = mergeSessionEvent(listed, session({ studentId: 's3', status: 'ACTIVE' })).at(-1);
    expect(added).toMatchObject({ override: null, isExternalCandidate: false, examAccessCode: null });
  });

  it('never lists a student twice when events come out of order', () => {
    let rows = mergeSessionEvent([], session({ studentId: 's3', status: 'SUBMITTED' }));
    rows = mergeSessionEvent(rows, session({ studentId: 's3', status: 'ACTIVE' }));
    rows = mergeSessionEvent(rows, session({ studentId: 's3', status: 'BOGUS' }));
    expect(rows).toHaveLength(1);
    expect(rows[0].status).toBe('BOGUS');
  });
});
