import type { DesktopSystem } from '@/features/structure';
import { describe, expect, it } from 'vitest';
import { useTimeZone } from '@/testing/timeZone';
import {
  historyList,
  historyQuery,
  isGeofenceRadiusError,
  isLocationRequiredError,
  LOCATION_ACCURACY_NOTE,
  locationAccuracyNote,
  monthGrid,
  myFigures,
  NO_HISTORY_FILTERS,
  ntsSessionOptions,
  shiftMonth,
  signInFailureText,
  staffStatusOf,
  todaysRecord,
  todayState,
  type StaffRecord,
} from './staffAttendance';

const rec = (status: string, over: Partial<StaffRecord> = {}): StaffRecord => ({
  id: `${status}-${Math.random()}`,
  status,
  ...over,
});

describe('the figures of the year', () => {
  it.each<[string, StaffRecord[], Record<string, number | null>]>([
    [
      'late records count whichever way they are late; the rate ignores NOT_MARKED',
      [rec('PRESENT'), rec('PRESENT', { late: true }), rec('LATE'), rec('ABSENT'), rec('NOT_MARKED')],
      { present: 2, late: 2, excusedOrLeave: 0, absent: 1, rate: 50 },
    ],
    [
      'excused and on leave share a tile',
      [rec('EXCUSED'), rec('ON_LEAVE'), rec('PRESENT')],
      { present: 1, late: 0, excusedOrLeave: 2, absent: 0, rate: 33 },
    ],
    [
      'a status the table does not know is not marked',
      [rec('PRESENT'), rec('HOLIDAY')],
      { present: 1, late: 0, excusedOrLeave: 0, absent: 0, rate: 100 },
    ],
    ['only NOT_MARKED records: no rate', [rec('NOT_MARKED'), rec('NOT_MARKED')], { present: 0, rate: null }],
    ['no records (a failed read): zeros and no rate', [], { present: 0, late: 0, absent: 0, rate: null }],
  ])('%s', (_case, records, expected) => {
    expect(myFigures(records)).toMatchObject(expected);
  });

  it.each([
    ['PRESENT', 'PRESENT'],
    ['ON_LEAVE', 'ON_LEAVE'],
    ['SICK', 'NOT_MARKED'],
    [null, 'NOT_MARKED'],
    ['toString', 'NOT_MARKED'],
  ])('status %s reads as %s', (status, shown) => {
    expect(staffStatusOf(status)).toBe(shown);
  });
});

describe.each(['America/Los_Angeles', 'Pacific/Kiritimati'])('today in %s', (zone) => {
  useTimeZone(zone);
  const day = rec('PRESENT', { date: '2025-03-14T00:00:00.000Z' });
  const before = rec('ABSENT', { date: '2025-03-13T00:00:00.000Z' });

  it.each([
    ['early on the 14th', '2025-03-14T00:30:00.000Z', day],
    ['late on the 14th', '2025-03-14T23:30:00.000Z', day],
    ['on the 15th', '2025-03-15T00:30:00.000Z', null],
  ])('%s (UTC) the record of the 14th is %s', (_case, now, expected) => {
    expect(todaysRecord([before, day], new Date(now))).toBe(expected);
  });

  it('the month grid is UTC: March 2025 starts on a Saturday and has 31 days', () => {
    const grid = monthGrid(2025, 2);
    expect(grid.slice(0, 6)).toEqual([null, null, null, null, null, null]);
    expect(grid[6]).toEqual({ day: 1, key: '2025-03-01' });
    expect(grid.at(-1)).toEqual({ day: 31, key: '2025-03-31' });
    expect(grid).toHaveLength(37);
  });
});

it.each([
  [{ year: 2025, month: 11 }, 1, { year: 2026, month: 0 }],
  [{ year: 2025, month: 0 }, -1, { year: 2024, month: 11 }],
  [{ year: 2025, month: 5 }, 1, { year: 2025, month: 6 }],
])('the month after %o by %i is %o', (from, step, to) => {
  expect(shiftMonth(from, step)).toEqual(to);
});

it.each<[StaffRecord | null, string]>([
  [null, 'none'],
  [rec('PRESENT', { signInTime: '2025-03-14T07:00:00Z' }), 'signedIn'],
  [rec('PRESENT', { signInTime: '2025-03-14T07:00:00Z', signOutTime: '2025-03-14T15:00:00Z' }), 'complete'],
  [rec('ON_LEAVE'), 'marked'],
])("today's record %o is %s", (record, state) => {
  expect(todayState(record)).toBe(state);
});

describe('a refused sign-in', () => {
  it.each<[string, boolean, boolean]>([
    ['Your location is required to sign in', true, false],
    ['LOCATION IS REQUIRED', true, false],
    ['You must be within 100 meters of the school', false, true],
    ['you must be within 1.5 km or 200 meters', false, true],
    ['You must be within range', false, false],
    ['Already signed in today', false, false],
  ])('"%s": location required %s, out of range %s', (message, required, radius) => {
    expect(isLocationRequiredError(message)).toBe(required);
    expect(isGeofenceRadiusError(message)).toBe(radius);
  });

  const BLOCKED = 'Location access was blocked. Allow it in Windows Settings.';
  it.each<[string | null, string | null, string]>([
    ['Your location is required to sign in', BLOCKED, `Your school needs your location to sign you in. ${BLOCKED}`],
    // With a fix the server asked for it all the same: its own words.
    ['Your location is required to sign in', null, 'Your location is required to sign in'],
    [
      'You must be within 100 meters of the school',
      null,
      `You must be within 100 meters of the school. ${LOCATION_ACCURACY_NOTE}`,
    ],
    ['You have already signed in today', BLOCKED, 'You have already signed in today'],
    [null, null, 'Sign in failed'],
    ['', BLOCKED, 'Sign in failed'],
  ])('"%s" after the fix error %s reads "%s"', (message, fixError, toast) => {
    expect(signInFailureText(message, fixError)).toBe(toast);
  });
});

it('the session choices of the server: newest first, current term by index, else the first', () => {
  const options = ntsSessionOptions([
    { id: 's-old', year: 2023, currentTerm: 2, terms: [{ id: 'a', name: 'First' }] },
    { id: 's-none', year: null, terms: null },
    {
      id: 's-now',
      year: 2024,
      currentTerm: 1,
      terms: [{ id: 'b', name: 'First' }, null, { id: 'c', name: 'Second' }],
    },
  ]);
  expect(options).toEqual([
    {
      id: 's-now',
      year: 2024,
      label: '2024/2025',
      terms: [
        { id: 'b', name: 'First' },
        { id: 'c', name: 'Second' },
      ],
      currentTermId: 'c',
    },
    { id: 's-old', year: 2023, label: '2023/2024', terms: [{ id: 'a', name: 'First' }], currentTermId: 'a' },
    { id: 's-none', year: null, label: 'Session', terms: [], currentTermId: '' },
  ]);
});

describe('the history query', () => {
  const base = { limit: 365, page: 1, sortOrder: 'DESC' };
  it.each<[string, Partial<typeof NO_HISTORY_FILTERS>, Record<string, unknown> | null]>([
    ['no filter: none', {}, null],
    ['only "To"', { dateTo: '2025-03-10' }, { ...base, dateTo: '2025-03-10' }],
    ['a session', { sessionId: 's1' }, { ...base, session: 's1' }],
    ['a term wins over its session', { sessionId: 's1', termId: 't1' }, { ...base, term: 't1' }],
    [
      'both dates',
      { dateFrom: '2025-03-01', dateTo: '2025-03-10' },
      { ...base, dateFrom: '2025-03-01', dateTo: '2025-03-10' },
    ],
  ])('%s', (_case, filters, query) => {
    expect(historyQuery({ ...NO_HISTORY_FILTERS, ...filters })).toEqual(query);
  });

  const year = Array.from({ length: 40 }, (_, i) =>
    rec('PRESENT', { date: new Date(Date.UTC(2025, 0, 1 + i)).toISOString() }),
  );
  const filtered = [year[3], year[9], year[5]];

  it('with only "To" set the list is the filtered answer, newest first, titled History', () => {
    const list = historyList({ ...NO_HISTORY_FILTERS, dateTo: '2025-01-20' }, year, filtered);
    expect(list.title).toBe('History');
    expect(list.items).toEqual([year[9], year[5], year[3]]);
  });

  it('cleared, the list is the latest thirty of the year, titled Recent History', () => {
    const list = historyList(NO_HISTORY_FILTERS, year, filtered);
    expect(list.title).toBe('Recent History');
    expect(list.items).toHaveLength(30);
    expect(list.items[0]).toBe(year[39]);
    expect(list.items[29]).toBe(year[10]);
  });
});

describe('locationAccuracyNote', () => {
  it.each<[DesktopSystem, RegExp]>([
    ['Linux', /^Computers don't have GPS, so Linux estimates your location/],
    ['Windows', /^Computers don't have GPS, so Windows estimates your location/],
    [null, /^Computers don't have GPS, so your computer estimates your location/],
  ])('on %s names that system only', (system, start) => {
    const note = locationAccuracyNote(system);
    expect(note).toMatch(start);
    if (system !== 'Windows') expect(note).not.toMatch(/Windows/);
  });
});
