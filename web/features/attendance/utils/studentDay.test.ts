import { describe, expect, it } from 'vitest';
import { checkMarkPresent, dayActions, inTerm, isPastClosing, recordOfDay, twelveHourClock } from './studentDay';
import { useTimeZone } from '@/testing/timeZone';

const TERM = { id: 't1', start: '2025-01-06T00:00:00.000Z', end: '2025-04-04T00:00:00.000Z' };
// Days are written as local calendar parts and made into dates inside each test, once its zone is set.
type Parts = [number, number, number, number?, number?];
const local = (y: number, m: number, d: number, h = 10, min = 0): Parts => [y, m, d, h, min];
const at = ([y, m, d, h = 10, min = 0]: Parts) => new Date(y, m - 1, d, h, min);
const choice = (hour: string, minute: string, period: string) => ({ hour, minute, period });

describe.each(['America/Los_Angeles', 'Pacific/Kiritimati'])('in %s', (zone) => {
  useTimeZone(zone);

  const NOW = local(2025, 3, 12, 10); // a Wednesday, mid-morning

  it.each<[string, Parts, boolean, string[]]>([
    ['a weekday of the term before today', local(2025, 3, 11), false, ['present', 'absent', 'leave']],
    ['today', local(2025, 3, 12, 7), false, ['present', 'absent', 'leave']],
    ['a future weekday', local(2025, 3, 13), false, ['leave']],
    ['a Saturday', local(2025, 3, 8), false, []],
    ['a Sunday', local(2025, 3, 9), false, []],
    ['a day with a record', local(2025, 3, 10), true, []],
    ['a day before the term', local(2025, 1, 3), false, []],
    ['a day after the term', local(2025, 4, 7), false, []],
    ['the last day of the term', local(2025, 4, 4), false, ['leave']],
  ])('%s', (_case, day, hasRecord, actions) => {
    expect(dayActions(at(day), hasRecord, TERM, at(NOW))).toEqual(actions);
  });

  it('finds the record of the local calendar day by its UTC day', () => {
    const records = [
      { date: '2025-03-11T00:00:00.000Z', id: 'a' },
      { date: '2025-03-12T00:00:00.000Z', id: 'b' },
    ];
    expect(recordOfDay(records, at(local(2025, 3, 12, 23, 30)))?.id).toBe('b');
    expect(recordOfDay(records, at(local(2025, 3, 13, 0, 30)))).toBeNull();
  });

  it.each<[string, string, { hour: number; minute: number } | null]>([
    ['12 AM is midnight', '12:00 AM', { hour: 0, minute: 0 }],
    ['12:30 PM is half past noon', '12:30 PM', { hour: 12, minute: 30 }],
    ['PM adds twelve', '2:05 pm', { hour: 14, minute: 5 }],
    ['AM keeps the hour', '07:45 AM', { hour: 7, minute: 45 }],
    ['no period', '14:00', null],
  ])('%s', (_case, text, clock) => {
    expect(twelveHourClock(text)).toEqual(clock);
  });

  it.each<[string, string | null, Parts, boolean]>([
    ['before the default 2 PM', null, local(2025, 3, 12, 13, 59), false],
    ['after the default 2 PM', '', local(2025, 3, 12, 14, 1), true],
    ['after a 12:30 PM close', '12:30 PM', local(2025, 3, 12, 12, 31), true],
    ['before an 11:00 AM close', '11:00 AM', local(2025, 3, 12, 10, 59), false],
  ])('closing time: %s', (_case, close, now, past) => {
    expect(isPastClosing(close, at(now))).toBe(past);
  });

  const day = local(2025, 3, 11);
  const full = choice('07', '30', 'AM');
  it.each<[string, Partial<Omit<Parameters<typeof checkMarkPresent>[0], 'day'>> & { on?: Parts }, string]>([
    [
      'a day outside the term comes first',
      { on: local(2025, 5, 5), timeIn: choice('', '', '') },
      'Date must be in current term',
    ],
    ['a missing hour', { timeIn: choice('', '30', 'AM') }, 'Invalid time in hour'],
    ['a missing minute', { timeIn: choice('07', '', '') }, 'Invalid time in minute'],
    ['a missing period', { timeIn: choice('07', '30', '') }, 'Invalid time in period'],
    ['a missing time out hour', { timeOut: choice('', '', 'PM') }, 'Invalid time out hour'],
    ['a missing time out period', { timeOut: choice('01', '00', '') }, 'Invalid time out period'],
    ['a time out before the time in', { timeOut: choice('07', '00', 'AM') }, 'Timeout must be greater than time in'],
    ['a time out equal to the time in', { timeOut: full }, 'Timeout must be greater than time in'],
  ])('Mark Present refuses %s', (_case, { on = day, ...over }, message) => {
    expect(
      checkMarkPresent({
        day: at(on),
        term: TERM,
        timeIn: full,
        timeOut: choice('01', '00', 'PM'),
        showTimeOut: true,
        ...over,
      }),
    ).toEqual({ error: message });
  });

  it.each<[string, boolean, Parts, Parts | null]>([
    ['with a time out', true, local(2025, 3, 11, 0, 0), local(2025, 3, 11, 12, 30)],
    ['before closing: no time out', false, local(2025, 3, 11, 0, 0), null],
  ])('Mark Present sends %s', (_case, showTimeOut, timein, timeout) => {
    expect(
      checkMarkPresent({
        day: at(day),
        term: TERM,
        timeIn: choice('12', '00', 'AM'),
        timeOut: choice('12', '30', 'PM'),
        showTimeOut,
      }),
    ).toEqual({ timein: at(timein).toISOString(), timeout: timeout ? at(timeout).toISOString() : null });
  });

  it('reads the term dates as UTC calendar dates', () => {
    expect(inTerm(at(local(2025, 1, 6, 0, 5)), TERM)).toBe(true);
    expect(inTerm(at(local(2025, 1, 5, 23, 55)), TERM)).toBe(false);
    expect(inTerm(at(local(2025, 2, 1)), null)).toBe(false);
  });
});
