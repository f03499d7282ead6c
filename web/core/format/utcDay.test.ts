import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { addUtcDays, atClockTime, isSameUtcDay, startOfUtcDay, toClockHHMM, toUtcDayKey, utcDayDiff } from './utcDay';

// The same UTC answers must come out whatever the computer's zone: west of UTC, just east of it, and
// fourteen hours ahead, where the local date is a day ahead of the UTC one for most of the day.
describe.each(['America/Los_Angeles', 'Africa/Lagos', 'Pacific/Kiritimati'])('in %s', (zone) => {
  const previousZone = process.env.TZ;
  beforeAll(() => {
    process.env.TZ = zone;
  });
  afterAll(() => {
    process.env.TZ = previousZone;
    vi.useRealTimers();
  });

  it('runs in that zone', () => {
    const offset = { 'America/Los_Angeles': 480, 'Africa/Lagos': -60, 'Pacific/Kiritimati': -840 }[zone];
    expect(new Date('2026-01-15T12:00:00Z').getTimezoneOffset()).toBe(offset);
  });

  it.each<[string, unknown, string]>([
    ['a time with an offset, by its UTC day', '2025-03-14T23:30:00-02:00', '2025-03-15'],
    ['UTC midnight', '2025-03-14T00:00:00.000Z', '2025-03-14'],
    ['the last instant of a UTC day', '2025-03-14T23:59:59.999Z', '2025-03-14'],
    ['a millisecond count', Date.UTC(2025, 0, 2, 23), '2025-01-02'],
    ['a Date', new Date(Date.UTC(2025, 11, 31, 23, 59)), '2025-12-31'],
    ['null', null, ''],
    ['undefined', undefined, ''],
    ['empty text', '', ''],
    ['0', 0, ''],
    ['unparseable text', 'soon', ''],
  ])('toUtcDayKey: %s', (_case, value, expected) => {
    expect(toUtcDayKey(value as string)).toBe(expected);
  });

  it.each<[string, string, string, number]>([
    ['across UTC midnight', '2025-03-14T23:59:00Z', '2025-03-15T00:01:00Z', 1],
    ['the same instants reversed', '2025-03-15T00:01:00Z', '2025-03-14T23:59:00Z', -1],
    ['within one UTC day', '2025-03-14T00:00:00Z', '2025-03-14T23:59:59Z', 0],
    ['over a daylight-saving change', '2025-03-08T12:00:00Z', '2025-03-10T12:00:00Z', 2],
  ])('utcDayDiff: %s', (_case, a, b, expected) => {
    expect(utcDayDiff(a, b)).toBe(expected);
  });

  it('starts a UTC day at 00:00 UTC of its own day', () => {
    expect(startOfUtcDay('2025-03-14T23:30:00-02:00').toISOString()).toBe('2025-03-15T00:00:00.000Z');
    expect(Number.isNaN(startOfUtcDay('soon').getTime())).toBe(true);
  });

  it('compares with today when an argument is missing', () => {
    vi.useFakeTimers({ now: new Date('2026-06-01T23:30:00Z'), toFake: ['Date'] });
    expect(startOfUtcDay().toISOString()).toBe('2026-06-01T00:00:00.000Z');
    expect(isSameUtcDay('2026-06-01T00:00:00.000Z')).toBe(true);
    expect(isSameUtcDay('2026-06-02T00:00:00.000Z')).toBe(false);
    expect(utcDayDiff(undefined, '2026-06-03T00:00:00.000Z')).toBe(2);
    vi.useRealTimers();
  });

  it('shows and sets clock times in local time', () => {
    const day = new Date(2025, 2, 14, 15, 40);
    expect(toClockHHMM(new Date(2025, 2, 14, 7, 5))).toBe('07:05');
    const at = atClockTime('07:05', day);
    expect(at && [at.getFullYear(), at.getMonth(), at.getDate(), at.getHours(), at.getMinutes()]).toEqual([
      2025, 2, 14, 7, 5,
    ]);
    expect(at?.getSeconds()).toBe(0);
    expect(at?.getMilliseconds()).toBe(0);
    expect(day.getHours()).toBe(15);
  });

  it.each<[string, unknown, unknown]>([
    ['no minute part', '7', new Date()],
    ['letters', 'ab:cd', new Date()],
    ['an empty minute', '07:', new Date()],
    ['an invalid day', '07:05', 'soon'],
    ['no day', '07:05', null],
    ['not text', 705, new Date()],
  ])('atClockTime gives null for %s', (_case, clock, day) => {
    expect(atClockTime(clock, day as Date)).toBeNull();
  });

  it.each<[string, string, number, string]>([
    ['into the next month', '2026-01-30', 3, '2026-02-02'],
    ['back over a year end', '2026-01-01', -1, '2025-12-31'],
    ['to a leap day', '2028-02-28', 1, '2028-02-29'],
    ['over the March clock change', '2026-03-28', 2, '2026-03-30'],
    ['no step', '2026-07-04', 0, '2026-07-04'],
    ['a key it cannot read', 'soon', 1, ''],
  ])('addUtcDays: %s', (_case, key, n, expected) => {
    expect(addUtcDays(key, n)).toBe(expected);
  });

  it('shows nothing for a clock time it cannot read', () => {
    expect(toClockHHMM(null)).toBe('');
    expect(toClockHHMM('soon')).toBe('');
  });
});
