import { afterEach, describe, expect, it } from 'vitest';
import {
  challengeInputOf,
  eventActionsText,
  factInputOf,
  factLevelText,
  newChallengeForm,
  newFactForm,
  newPrizeForm,
  newXpEventForm,
  prizeInputOf,
  recordState,
  stockText,
  toggled,
  utcToday,
} from './rewardsFormat';

describe('days of challenges and events', () => {
  const zone = process.env.TZ;
  afterEach(() => {
    process.env.TZ = zone;
  });

  it.each([
    ['2026-03-02', '2026-03-15', '2026-03-08'],
    ['2026-12-25', '2027-01-07', '2026-12-31'],
    ['2028-02-20', '2028-03-04', '2028-02-26'],
  ])('a new challenge from %s ends %s and a new event %s', (today, challengeEnd, eventEnd) => {
    expect(newChallengeForm(today)).toMatchObject({ startDay: today, endDay: challengeEnd });
    expect(newXpEventForm(today)).toMatchObject({ startDay: today, endDay: eventEnd });
  });

  it('takes today as the UTC day, even just after local midnight far east of UTC', () => {
    process.env.TZ = 'Pacific/Kiritimati';
    const justAfterMidnight = new Date('2026-03-01T10:30:00Z');
    expect(justAfterMidnight.getDate()).toBe(2);
    expect(utcToday(justAfterMidnight)).toBe('2026-03-01');
  });

  it.each([
    ['2026-03-02', '2026-03-05', 'Upcoming'],
    ['2026-02-20', '2026-02-28', 'Ended'],
    ['2026-02-28', '2026-02-28', 'Ended'],
    ['2026-03-01', '2026-03-01', 'Running'],
    ['2026-02-01', '2026-03-01', 'Running'],
  ])('from %s to %s is %s on 2026-03-01', (startDay, endDay, state) => {
    expect(recordState({ startDay, endDay }, '2026-03-01')).toBe(state);
  });
});

describe('what the forms send', () => {
  it.each([
    ['an XP goal sends no activity', { metric: 'XP' as const }, { action: null }],
    ['a counted goal sends its activity', { action: 'QUIZ_RUSH' }, { action: 'QUIZ_RUSH' }],
    [
      'the whole school sends empty lists, whatever was ticked',
      { audienceType: 'SCHOOL' as const, classSections: ['c1'], houses: ['h1'] },
      { audience: { type: 'SCHOOL', classSections: [], houses: [] } },
    ],
    [
      'some houses send only the houses',
      { audienceType: 'HOUSE' as const, classSections: ['c1'], houses: ['h1', 'h2'] },
      { audience: { type: 'HOUSE', classSections: [], houses: ['h1', 'h2'] } },
    ],
    ['numbers as numbers', { target: '12', reward: '40' }, { target: 12, reward: 40 }],
  ])('challenge: %s', (_name, change, expected) => {
    expect(challengeInputOf({ ...newChallengeForm('2026-03-02'), ...change })).toMatchObject(expected);
  });

  it.each([
    ['', null, 'No limit'],
    ['  ', null, 'No limit'],
    ['0', 0, '0'],
    ['25', 25, '25'],
  ])('a prize with "How many to give" of %j saves stock %j and lists %s', (stock, saved, listed) => {
    const input = prizeInputOf({ ...newPrizeForm(), stock });
    expect(input.stock).toBe(saved);
    expect(stockText(input.stock)).toBe(listed);
  });

  it.each([
    ['', null, 'Everyone'],
    ['0', 0, 'Early years'],
    ['2', 2, 'Grades 4\u20136'],
    ['4', 4, 'Grades 10\u201312'],
  ])('a statement for level %j sends %j and lists %s', (level, sent, listed) => {
    expect(factInputOf({ ...newFactForm(), level }).level).toBe(sent);
    expect(factLevelText(sent)).toBe(listed);
  });

  it('lists an unknown level as everyone, and an event with no activity as all learning', () => {
    expect(factLevelText(7)).toBe('Everyone');
    expect(eventActionsText([])).toBe('All learning');
    expect(eventActionsText(['BOOK_COMPLETED', 'BOSS_BATTLE', 'NEW_GAME'])).toBe(
      'Finishing books, Boss Battle, NEW_GAME',
    );
  });

  it('ticks an id once and unticks it', () => {
    expect(toggled(['a'], 'a', true)).toEqual(['a']);
    expect(toggled(['a'], 'b', true)).toEqual(['a', 'b']);
    expect(toggled(['a', 'b'], 'a', false)).toEqual(['b']);
  });
});
