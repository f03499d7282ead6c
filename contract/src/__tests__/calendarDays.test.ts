import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  addDays,
  dayKeyIn,
  daysBetween,
  endOfDayIn,
  formatCalendarDay,
  isDayKey,
  startOfDayIn,
  storedDayKey,
  termSpanIn,
  todayKeyIn,
  utcDayKey,
  weekStartKey,
  weekdayOf,
} from '../calendarDays.js';

// The computer's own zone must change none of these answers: each runs west and east of Greenwich.
describe.each(['America/New_York', 'Africa/Lagos'])('calendar days on a computer in %s', (computerZone) => {
  const before = process.env.TZ;
  beforeAll(() => {
    process.env.TZ = computerZone;
  });
  afterAll(() => {
    process.env.TZ = before;
  });

  it.each<[string, boolean]>([
    ['2031-03-05', true],
    ['2032-02-29', true],
    ['2031-02-29', false],
    ['2031-13-01', false],
    ['2031-3-5', false],
    ['2031-03-05T00:00:00.000Z', false],
  ])('isDayKey(%j) is %s', (text, expected) => expect(isDayKey(text)).toBe(expected));

  it.each<[unknown, string, string]>([
    // 23:30 in Lagos on the 4th is still the 4th there, the 5th in UTC.
    ['2031-03-04T23:30:00.000+01:00', 'Africa/Lagos', '2031-03-04'],
    ['2031-03-04T23:30:00.000+01:00', 'UTC', '2031-03-04'],
    ['2031-03-05T03:00:00.000Z', 'America/New_York', '2031-03-04'],
    ['2031-03-05T03:00:00.000Z', 'Asia/Tokyo', '2031-03-05'],
    [Date.UTC(2031, 2, 5, 23, 30), 'Pacific/Auckland', '2031-03-06'],
    ['2031-03-05', 'America/New_York', '2031-03-05'],
    ['2031-02-30', 'UTC', ''],
    ['soon', 'UTC', ''],
    [null, 'UTC', ''],
    ['', 'UTC', ''],
  ])('dayKeyIn(%j, %s) is %j', (value, zone, key) => expect(dayKeyIn(value as string, zone)).toBe(key));

  it('today is the school zone’s day, not the computer’s', () => {
    const lateEveningInNewYork = Date.UTC(2031, 2, 5, 2);
    expect(todayKeyIn('Africa/Lagos', lateEveningInNewYork)).toBe('2031-03-05');
    expect(todayKeyIn('America/New_York', lateEveningInNewYork)).toBe('2031-03-04');
  });

  it.each<[unknown, string]>([
    ['2031-03-05T00:00:00.000Z', '2031-03-05'],
    ['2031-03-05T12:00:00.000Z', '2031-03-05'],
    ['2031-03-05', '2031-03-05'],
    [new Date(Date.UTC(2031, 2, 5)), '2031-03-05'],
    [{}, ''],
    [undefined, ''],
  ])('the stored calendar day %j is %j', (value, key) => expect(storedDayKey(value)).toBe(key));

  it('utcDayKey is the UTC date of a moment', () => {
    expect(utcDayKey('2031-03-04T23:30:00.000-05:00')).toBe('2031-03-05');
  });

  it.each<[string, number, string]>([
    ['2031-03-05', 1, '2031-03-06'],
    ['2031-02-28', 1, '2031-03-01'],
    ['2032-02-28', 1, '2032-02-29'],
    ['2031-01-01', -1, '2030-12-31'],
    // New York moves its clocks on 9 March 2031: still one day a step.
    ['2031-03-08', 2, '2031-03-10'],
    ['2031-03-05', 0, '2031-03-05'],
    ['not a day', 1, ''],
  ])('addDays(%s, %i) is %j', (key, n, expected) => expect(addDays(key, n)).toBe(expected));

  it.each<[string, string, number]>([
    ['2031-03-05', '2031-03-06', 1],
    ['2031-03-06', '2031-03-05', -1],
    ['2031-03-01', '2031-04-01', 31],
    ['2031-03-08', '2031-03-10', 2],
    ['2031-03-05', 'x', NaN],
  ])('daysBetween(%s, %s) is %d', (a, b, n) => expect(daysBetween(a, b)).toBe(n));

  it.each<[string, number, string, string]>([
    // Wednesday 5 March 2031.
    ['2031-03-05', 3, '2031-03-03', '2031-03-02'],
    ['2031-03-03', 1, '2031-03-03', '2031-03-02'],
    ['2031-03-09', 0, '2031-03-03', '2031-03-09'],
  ])('%s is weekday %i, its Monday week starts %s, its Sunday week %s', (key, weekday, monday, sunday) => {
    expect(weekdayOf(key)).toBe(weekday);
    expect(weekStartKey(key)).toBe(monday);
    expect(weekStartKey(key, 0)).toBe(sunday);
  });

  it.each<[string, string, string, string]>([
    ['2031-03-05', 'Africa/Lagos', '2031-03-04T23:00:00.000Z', '2031-03-05T22:59:59.999Z'],
    ['2031-03-05', 'UTC', '2031-03-05T00:00:00.000Z', '2031-03-05T23:59:59.999Z'],
    // The day New York's clocks go forward is 23 hours long.
    ['2031-03-09', 'America/New_York', '2031-03-09T05:00:00.000Z', '2031-03-10T03:59:59.999Z'],
  ])('the day %s in %s runs from %s to %s', (key, zone, start, end) => {
    expect(startOfDayIn(key, zone)?.toISOString()).toBe(start);
    expect(endOfDayIn(key, zone)?.toISOString()).toBe(end);
  });

  it('a term runs from the start of its first day to the end of its last, in the school’s zone', () => {
    const term = { start: '2031-01-06T00:00:00.000Z', end: '2031-04-04T00:00:00.000Z' };
    expect(termSpanIn(term, 'Africa/Lagos')).toEqual({
      start: new Date('2031-01-05T23:00:00.000Z'),
      end: new Date('2031-04-04T22:59:59.999Z'),
    });
    expect(termSpanIn({ start: term.start }, 'Africa/Lagos')).toBeNull();
    expect(startOfDayIn('2031-02-30', 'UTC')).toBeNull();
  });

  it('a stored calendar day is written as that very day', () => {
    const shown = new Date(2031, 2, 5).toLocaleDateString('en-GB', { dateStyle: 'medium' });
    expect(formatCalendarDay('2031-03-05T00:00:00.000Z', { dateStyle: 'medium' }, 'en-GB')).toBe(shown);
    expect(formatCalendarDay('2031-03-05', { dateStyle: 'medium' }, 'en-GB')).toBe(shown);
    expect(formatCalendarDay('')).toBe('');
  });
});
