import { describe, expect, it } from 'vitest';
import type { SportsMeet, SportsStanding } from '../api/sportsTypes';
import {
  datesProblem,
  digitsOnly,
  leadingStanding,
  settingsChanged,
  settingsInput,
  settingsOf,
  withLastPlaceRemoved,
  withPlaceAdded,
} from './meetSettings';

const meet = (overrides: Partial<SportsMeet> = {}) =>
  ({
    id: 'm1',
    name: 'Inter-House Sports 2026',
    description: null,
    status: 'UPCOMING',
    startDate: '2026-03-04T00:00:00.000Z',
    endDate: null,
    venue: 'School field',
    coverImage: null,
    programme: '<p>Opening</p>',
    pointsTable: [10, 8, 6],
    countsTowardHouseCup: true,
    isPublic: false,
    ...overrides,
  }) as SportsMeet;

const standing = (name: string, totalPoints: number) =>
  ({ rank: 1, totalPoints, gold: 0, silver: 0, bronze: 0, house: { id: name, name } }) as SportsStanding;

describe('the settings form', () => {
  it('maps the meet to field texts, empty where the meet has nothing', () => {
    expect(settingsOf(meet())).toEqual({
      name: 'Inter-House Sports 2026',
      description: '',
      status: 'UPCOMING',
      startDate: '2026-03-04',
      endDate: '',
      venue: 'School field',
      coverImage: '',
      programme: '<p>Opening</p>',
      pointsTable: ['10', '8', '6'],
      countsTowardHouseCup: true,
      isPublic: false,
    });
  });

  it('is changed only while it differs from the server, and not once the edit is undone', () => {
    const form = settingsOf(meet());
    expect(settingsChanged(form, meet())).toBe(false);
    expect(settingsChanged({ ...form, venue: 'Stadium' }, meet())).toBe(true);
    expect(settingsChanged({ ...form, venue: 'School field' }, meet())).toBe(false);
  });

  it('sends each place as a number, a cleared place as 0, and no end day as null', () => {
    const form = { ...settingsOf(meet()), pointsTable: ['10', '', '6'], name: '  Sports Day ' };
    expect(settingsInput(form)).toMatchObject({
      name: 'Sports Day',
      pointsTable: [10, 0, 6],
      startDate: '2026-03-04T00:00:00.000Z',
      endDate: null,
    });
  });

  it('keeps the table between one and twelve places', () => {
    const twelve = Array.from({ length: 12 }, (_, i) => String(12 - i));
    expect(withPlaceAdded(twelve)).toHaveLength(12);
    expect(withPlaceAdded(['5'])).toEqual(['5', '0']);
    expect(withLastPlaceRemoved(['5'])).toEqual(['5']);
    expect(withLastPlaceRemoved(twelve)).toHaveLength(11);
  });

  it.each([
    ['12', '12'],
    ['1a2', '12'],
    ['abc', ''],
    ['-3.5', '35'],
  ])('keeps only the digits of %j', (typed, kept) => expect(digitsOnly(typed)).toBe(kept));

  it.each([
    ['', '', 'Choose the day the meet starts.'],
    ['2026-03-04', '2026-03-03', "The meet can't end before it starts."],
    ['2026-03-04', '2026-03-04', null],
    ['2026-03-04', '', null],
  ])('dates %j to %j: %s', (start, end, problem) => expect(datesProblem(start, end)).toBe(problem));
});

describe('the leading house', () => {
  it('is the first house with points, and none while every house has 0', () => {
    expect(leadingStanding([standing('Red', 0), standing('Blue', 0)])).toBeNull();
    expect(leadingStanding([standing('Blue', 12), standing('Red', 3)])?.house.name).toBe('Blue');
    expect(leadingStanding([])).toBeNull();
  });
});
