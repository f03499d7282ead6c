import { describe, expect, it } from 'vitest';
import { useTimeZone } from '@/testing/timeZone';
import type { TermChoice } from '../api/teachingQuality';
import {
  canClose,
  followUpOwnerOf,
  lessonNoteLine,
  nextLevel,
  observationBadge,
  SIGNAL_TONES,
  TAUGHT_LABELS,
  sessionOptions,
  shownDay,
  termOfSession,
  termOptionLabel,
  weekMarkInput,
} from './teachingQuality';

const term = (id: string, sessionId: string, current = false): TermChoice => ({
  id,
  name: `Term ${id}`,
  current,
  sessionId,
  sessionLabel: `Session ${sessionId}`,
});

describe('the term choice', () => {
  const terms = [term('a1', 'A'), term('a2', 'A', true), term('b1', 'B'), term('b2', 'B'), term('a3', 'A')];

  it('offers each session once, in the order of its first term', () => {
    expect(sessionOptions(terms)).toEqual([
      ['A', 'Session A'],
      ['B', 'Session B'],
    ]);
  });

  it.each([
    ['A', 'a2', 'the current term'],
    ['B', 'b1', 'the first term when none is current'],
    ['C', null, 'nothing for an unknown session'],
  ])('choosing session %s chooses %s (%s)', (session, chosen, _why) => {
    expect(termOfSession(terms, session)?.id ?? null).toBe(chosen);
  });

  it('labels the current term', () => {
    expect(terms.map(termOptionLabel).slice(0, 2)).toEqual(['Term a1', 'Term a2 · current']);
  });
});

describe('a week mark', () => {
  const week = { id: 'w1' };
  it.each([
    ['TAUGHT', { status: 'TAUGHT', taughtOn: '2025-03-05T12:00:00.000Z' }, 'Week marked'],
    ['PARTLY', { status: 'PARTLY', taughtOn: '2025-03-05T12:00:00.000Z' }, 'Week marked'],
    ['NOT_TAUGHT', { status: 'NOT_TAUGHT', taughtOn: null }, 'Week marked'],
    ['', { status: null, taughtOn: null }, 'Mark removed'],
  ] as const)('choosing %j sends %j', (choice, sent, success) => {
    const made = weekMarkInput(week, 's1', choice, '2025-03-05', 'A note');
    expect(made.input).toEqual({ schemeOfWorkWeekId: 'w1', classSectionId: 's1', note: 'A note', ...sent });
    expect(made.success).toBe(success);
  });
});

describe('labels and lines', () => {
  it.each([
    [1, false, '1 weekly lesson note'],
    [3, false, '3 weekly lesson notes'],
    [0, true, 'Whole-term lesson note'],
    [2, true, 'Whole-term lesson note, 2 weekly lesson notes'],
  ])('%i weekly notes, whole-term %s: %j', (count, term, line) => {
    expect(lessonNoteLine(count, term)).toBe(line);
  });

  it('gives every taught value and signal its tone', () => {
    expect(TAUGHT_LABELS.PARTLY).toEqual(['Partly taught', 'warn']);
    expect(TAUGHT_LABELS.NOT_PLANNED).toEqual(['Not in scheme', 'muted']);
    expect(SIGNAL_TONES).toEqual({
      REVISIT: 'bad',
      TESTED_NOT_TAUGHT: 'warn',
      DUE_NOT_MARKED: 'warn',
      SKIPPED: 'warn',
      OK: 'ok',
    });
  });

  it.each([
    [{ status: 'DRAFT', teacherReply: null }, ['Draft', 'warn']],
    [{ status: 'SHARED', teacherReply: 'Thanks' }, ['Replied', 'ok']],
    [{ status: 'SHARED', teacherReply: null }, ['Shared', 'muted']],
  ] as const)('an observation %j shows %j', (o, badge) => {
    expect(observationBadge(o)).toEqual(badge);
  });
});

describe('ratings and follow-ups', () => {
  it.each([
    [null, 2, 2],
    [1, 2, 2],
    [2, 2, null],
  ])('a rating at %j, choosing %i, becomes %j', (current, chosen, next) => {
    expect(nextLevel(current, chosen)).toBe(next);
  });

  it.each([
    [true, false, 't1', "a lead on another teacher's lesson gives it to that teacher"],
    [true, true, undefined, 'a lead on their own lesson keeps it'],
    [false, true, undefined, 'the observed teacher keeps it'],
  ])('lead %s, about me %s: owner %j (%s)', (isLead, aboutMe, owner, _why) => {
    expect(followUpOwnerOf(isLead, { teacherId: 't1', aboutMe })).toBe(owner);
  });

  it.each([
    ['DROPPED', '', false],
    ['DROPPED', '   ', false],
    ['DROPPED', 'Not needed', true],
    ['DONE', '', true],
  ] as const)('closing as %s with %j may be sent: %s', (status, text, allowed) => {
    expect(canClose(status, text)).toBe(allowed);
  });
});

describe('a picked day, far west of Greenwich', () => {
  // Hawaii is ten hours behind: a day at midnight UTC is the evening before there.
  useTimeZone('Pacific/Honolulu');

  it.each([
    ['noon UTC, as the date box sends it', '2025-03-05T12:00:00.000Z', '05 Mar 2025'],
    ['midnight UTC', '2025-03-05T00:00:00.000Z', '05 Mar 2025'],
    // The server may send a day as millisecond digits.
    ['millisecond digits', String(Date.UTC(2025, 2, 5, 12)), '05 Mar 2025'],
    ['nothing', null, ''],
    ['an empty text', '', ''],
  ])('%s shows as the day picked', (_, value, shown) => {
    expect(shownDay(value)).toBe(shown);
  });
});
