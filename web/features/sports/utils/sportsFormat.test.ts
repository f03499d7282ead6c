import { describe, expect, it } from 'vitest';
import {
  dayToTime,
  eventTitle,
  formatResultValue,
  formatSportsDate,
  labelOf,
  MEET_STATUSES,
  ordinal,
} from './sportsFormat';

describe('ordinal', () => {
  it.each([
    [1, '1st'],
    [2, '2nd'],
    [3, '3rd'],
    [4, '4th'],
    [11, '11th'],
    [12, '12th'],
    [13, '13th'],
    [21, '21st'],
    [22, '22nd'],
    [101, '101st'],
    [111, '111th'],
    [112, '112th'],
    [122, '122nd'],
  ])('%i is %s', (n, text) => expect(ordinal(n)).toBe(text));
});

describe('formatResultValue', () => {
  it.each([
    [59.999, 'TIME', '60.00s'], // below a minute as recorded, so it stays in seconds
    [12.3, 'TIME', '12.30s'],
    [60, 'TIME', '1:00.00'],
    [65.3, 'TIME', '1:05.30'],
    [125, 'TIME', '2:05.00'],
    [119.999, 'TIME', '2:00.00'], // rounds into the next minute instead of reading 1:60.00
    [4.5, 'DISTANCE', '4.50m'],
    [12, 'POINTS', '12 pts'],
    [null, 'TIME', ''],
    [undefined, 'DISTANCE', ''],
  ])('%s with %s reads %s', (value, unit, text) => expect(formatResultValue(value, unit)).toBe(text));
});

describe('the other display helpers', () => {
  it('joins an event title from its non-empty parts', () => {
    expect(eventTitle({ name: '100m', gender: 'FEMALE', division: 'Under 14' })).toBe('100m · Girls · Under 14');
    expect(eventTitle({ name: 'Tug of war', gender: 'SPECIAL', division: '' })).toBe('Tug of war · SPECIAL');
  });

  it('shows a missing label as the value itself', () => {
    expect(labelOf(MEET_STATUSES, 'LIVE')).toBe('Live');
    expect(labelOf(MEET_STATUSES, 'POSTPONED')).toBe('POSTPONED');
  });

  it('formats days, and nothing for a missing or broken time', () => {
    expect(formatSportsDate('2026-03-04T00:00:00.000Z')).toMatch(/2026/);
    expect(formatSportsDate('2026-03-04T09:05:00.000Z', true)).toMatch(/05/);
    expect(formatSportsDate(null)).toBe('');
    expect(formatSportsDate('not a day')).toBe('');
    expect(dayToTime('2026-03-04')).toBe('2026-03-04T00:00:00.000Z');
    expect(dayToTime('')).toBeNull();
  });
});
