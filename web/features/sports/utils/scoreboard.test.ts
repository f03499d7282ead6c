import { describe, expect, it } from 'vitest';
import { eventOf, house, standing } from '../testing/sportsFactories';
import type { SportsResult } from '../api/sportsTypes';
import { bigScreenSlides, featuredEvent, medalTable, tallyShare } from './scoreboard';

const medals = (name: string, gold: number, silver: number, bronze: number, rank = 1) => ({
  ...standing(house(name), 0, rank),
  gold,
  silver,
  bronze,
});
const result: SportsResult = { id: 'r1', entryId: 'e1', position: 1, value: 12, pointsEarned: 10, medal: 'GOLD' };

describe('medalTable', () => {
  it('orders by gold, then silver, then bronze, keeping standings order for houses equal on all three', () => {
    const rows = medalTable([
      medals('Red', 1, 0, 5),
      medals('Blue', 2, 0, 0),
      medals('Green', 1, 2, 0),
      medals('Gold', 1, 0, 5),
      medals('Violet', 1, 0, 6),
    ]);
    expect(rows.map((r) => `${r.house.name} ${r.total}`)).toEqual(['Blue 2', 'Green 3', 'Violet 7', 'Red 6', 'Gold 6']);
  });
});

describe('featuredEvent and the slides', () => {
  const withResults = (id: string, status: string) => eventOf({ id, name: id, status, results: [result] });
  it.each([
    [
      'in progress over completed',
      [withResults('a', 'COMPLETED'), withResults('b', 'IN_PROGRESS'), withResults('c', 'IN_PROGRESS')],
      'b',
    ],
    [
      'the last completed',
      [withResults('a', 'COMPLETED'), withResults('b', 'COMPLETED'), withResults('c', 'UPCOMING')],
      'b',
    ],
    [
      'the last with results when none is running or done',
      [withResults('a', 'UPCOMING'), withResults('b', 'CANCELLED')],
      'b',
    ],
    ['none without results', [eventOf({ id: 'a', status: 'IN_PROGRESS' })], null],
  ])('features %s', (_case, events, expected) => {
    expect(featuredEvent(events)?.id ?? null).toBe(expected);
  });

  it('has two slides without a featured event and a third named after it', () => {
    expect(bigScreenSlides(null).map((s) => s.title)).toEqual(['House standings', 'Medal table']);
    const featured = eventOf({ name: '100m', gender: 'FEMALE', division: 'Junior', results: [result] });
    expect(bigScreenSlides(featured).map((s) => s.title)).toEqual([
      'House standings',
      'Medal table',
      '100m · Girls · Junior',
    ]);
  });
});

describe('tallyShare', () => {
  it.each([
    [0, 0, 0],
    [1, 3, 33],
    [2, 3, 67],
    [5, 5, 100],
  ])('%i of %i votes is %i%%', (count, total, share) => {
    expect(tallyShare(count, total)).toBe(share);
  });
});
