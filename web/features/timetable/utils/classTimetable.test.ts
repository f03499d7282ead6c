import { describe, expect, it } from 'vitest';
import {
  conflictsOf,
  facilityWarning,
  freshnessText,
  localCommitments,
  optionTeachers,
  serialiseGrid,
  syncedAgo,
  teacherAvailable,
  teacherWarning,
  withEvent,
  type Commitments,
  type FacilityOption,
} from './classTimetable';
import type { TimetableDay } from './week';

/** Monday: period 0 08:00–08:40, period 1 08:40–09:20, period 2 without times. */
const GRID: TimetableDay[] = [
  {
    day: 'MONDAY',
    periods: [
      { number: 0, timeStart: '08:00 AM', timeEnd: '08:40 AM', fixed: false, events: [] },
      { number: 1, timeStart: '08:40 AM', timeEnd: '09:20 AM', fixed: false, events: [] },
      { number: 2, fixed: false, events: [] },
    ],
  },
];

/** Ada is restricted to 08:00–09:00 on Monday; Ben is not restricted. */
const TEACHERS = optionTeachers([
  {
    id: 'maths',
    name: 'Mathematics',
    teachers: [
      {
        id: 'ada',
        firstName: 'Ada',
        lastName: 'Obi',
        restricted: true,
        windows: [{ day: 'MONDAY', start: 480, end: 540 }],
      },
      { id: 'ben', firstName: 'Ben', lastName: 'Eze', restricted: false, windows: [] },
    ],
  },
]);

const commitments = (
  verified: boolean,
  entries: Record<string, { classSection: string | null; subject: string | null }> = {},
): Commitments => ({
  map: new Map(Object.entries(entries)),
  verified,
  asOf: null,
});

describe('teacherAvailable and teacherWarning', () => {
  it.each([
    ['a restricted teacher inside a window', 'ada', 0, true],
    ['a restricted teacher on a PARTLY period', 'ada', 1, false],
    ['a restricted teacher on a period without times', 'ada', 2, false],
    ['a teacher without restriction', 'ben', 1, true],
    ['a local teacher the options do not know', 'carl', 1, true],
  ])('%s', (_, teacher, number, expected) => {
    expect(teacherAvailable(TEACHERS, GRID, teacher, 'MONDAY', number)).toBe(expected);
  });

  const busy = { 'ben:MONDAY:0': { classSection: 'B', subject: 'Mathematics' } };
  it.each([
    ['no teacher', null, 0, commitments(true), null],
    ['outside their times', 'ada', 1, commitments(true, busy), { known: { unavailable: true } }],
    ['a known commitment', 'ben', 0, commitments(true, busy), { known: { classSection: 'B', subject: 'Mathematics' } }],
    ['free, verified', 'ben', 1, commitments(true, busy), null],
    ['free, not verified', 'ben', 1, commitments(false, busy), { unverified: true }],
  ])('warning: %s', (_, teacher, number, known, expected) => {
    expect(teacherWarning(TEACHERS, GRID, known, teacher, 'MONDAY', number)).toEqual(expected);
  });
});

describe('facilityWarning', () => {
  const FACILITIES: FacilityOption[] = [
    { id: 'lab', name: 'Lab', restricted: true, windows: [{ day: 'MONDAY', start: 480, end: 520 }], bookings: [] },
    {
      id: 'hall',
      name: 'Hall',
      restricted: false,
      bookings: [{ day: 'MONDAY', period: 5, start: 520, end: 560, classLabel: 'JSS 2 A' }],
    },
    { id: 'yard', name: 'Yard', restricted: false, bookings: [{ day: 'MONDAY', period: 2, classLabel: 'SS 1 B' }] },
  ];
  it.each([
    ['no facility', null, 0, true, null],
    ['not among the options', 'pool', 0, true, { unverified: true }],
    ['closed for lessons', 'lab', 1, true, { known: { closed: true, classSection: null } }],
    ['open, fresh list', 'lab', 0, true, null],
    [
      'booked by time overlap, whatever the number',
      'hall',
      1,
      true,
      { known: { closed: false, classSection: 'JSS 2 A' } },
    ],
    ['free by time though the number matches nothing', 'hall', 0, true, null],
    ['booked by period number without times', 'yard', 2, true, { known: { closed: false, classSection: 'SS 1 B' } }],
    ['booked, cached list', 'hall', 1, false, { known: { closed: false, classSection: 'JSS 2 A' } }],
    ['free, cached list', 'yard', 0, false, { unverified: true }],
  ])('%s', (_, facility, number, fresh, expected) => {
    expect(facilityWarning(FACILITIES, fresh, GRID, facility, 'MONDAY', number)).toEqual(expected);
  });
});

describe('commitments from the last synced availability records', () => {
  it('never include this timetable, are stale and not verified, as of the newest record', () => {
    const records = [
      {
        teacherId: 'ada',
        updatedAt: '2026-01-02T10:00:00.000Z',
        fixedSchedules: JSON.stringify([
          { day: 'MONDAY', period: 1, sourceTimetable: { id: 'this' }, subject: { name: 'Maths' } },
          { day: 'TUESDAY', period: 3, sourceTimetable: 'other', class: { section: 'B' }, subject: { name: 'Maths' } },
        ]),
      },
      {
        teacher: { id: 'ben' },
        updatedAt: '2026-01-03T10:00:00.000Z',
        fixedSchedules: [{ day: 'MONDAY', period: 1, sourceTimetable: 'this' }],
      },
    ];
    const known = localCommitments(records, 'this');
    expect([...known.map]).toEqual([['ada:TUESDAY:3', { classSection: 'B', subject: 'Maths', stale: true }]]);
    expect(known).toMatchObject({ verified: false, asOf: '2026-01-03T10:00:00.000Z' });
    expect(localCommitments([], 'this')).toMatchObject({ verified: false, asOf: null });
  });
});

describe('editing and sending the week', () => {
  const lesson = (subject: string) => ({ type: 'lecture', subject: { id: subject, name: subject }, teacher: null });

  it('puts, replaces and removes lessons by index, electives side by side', () => {
    let grid = withEvent(GRID, 'MONDAY', 1, lesson('french'));
    grid = withEvent(grid, 'MONDAY', 1, lesson('computing'), 1);
    grid = withEvent(grid, 'MONDAY', 1, lesson('music'), 2);
    expect(grid[0].periods[1].events!.map((e) => (e.subject as { id: string }).id)).toEqual([
      'french',
      'computing',
      'music',
    ]);
    grid = withEvent(grid, 'MONDAY', 1, null, 1);
    expect(grid[0].periods[1].events!.map((e) => (e.subject as { id: string }).id)).toEqual(['french', 'music']);
    // A lesson put past the end leaves no hole.
    grid = withEvent(grid, 'MONDAY', 0, lesson('art'), 3);
    expect(grid[0].periods[0].events).toHaveLength(1);
    expect(GRID[0].periods[1].events).toEqual([]);
  });

  it('sends the ids of objects and null for every missing value', () => {
    const grid: TimetableDay[] = [
      {
        day: 'MONDAY',
        periods: [
          {
            number: 0,
            timeStart: '08:00 AM',
            events: [{ event: 'x', subject: { id: 's1', name: 'S' }, teacher: 't1' }],
          },
        ],
      },
    ];
    expect(serialiseGrid(grid)).toEqual([
      {
        day: 'MONDAY',
        periods: [
          {
            number: 0,
            name: null,
            timeStart: '08:00 AM',
            timeEnd: null,
            fixed: null,
            locked: null,
            events: [{ event: 'x', type: null, note: null, subject: 's1', teacher: 't1', facility: null }],
          },
        ],
      },
    ]);
  });
});

describe('how fresh the checks are', () => {
  const now = Date.parse('2026-03-10T12:00:00.000Z');
  const ago = (minutes: number) => new Date(now - minutes * 60_000).toISOString();
  it.each([
    [null, 'no synced availability data'],
    [ago(1), 'just synced'],
    [ago(5), 'synced 5m ago'],
    [ago(3 * 60), 'synced 3h ago'],
    [ago(2 * 24 * 60), 'synced 2d ago'],
    [ago(10 * 24 * 60), 'synced 10d ago'],
  ])('%s reads %s', (asOf, text) => {
    expect(syncedAgo(asOf, now)).toBe(text);
  });

  it('says the checks are live only when verified', () => {
    expect(freshnessText(true, null, now)).toBe('Availability checked live — warnings are current.');
    expect(freshnessText(false, ago(5), now)).toBe(
      "Offline — warnings use last-synced availability (synced 5m ago). Facility bookings can't be verified offline. Real conflicts are caught at submission.",
    );
  });
});

describe('the clashing cells of a refused submission', () => {
  const conflicts = [
    { day: 'MONDAY', period: 1 },
    { day: 'TUESDAY', period: 2 },
  ];
  it.each([
    ['the first GraphQL error', { graphQLErrors: [{ extensions: { conflicts } }] }, conflicts],
    ['a wrapped error', { message: 'x', cause: { extensions: { conflicts } } }, conflicts],
    ['an error without them', { graphQLErrors: [{ extensions: { code: 'INTERNAL_SERVER_ERROR' } }] }, []],
    ['malformed entries', { graphQLErrors: [{ extensions: { conflicts: [{ day: 1 }, null] } }] }, []],
    ['nothing', null, []],
  ])('%s', (_, error, expected) => {
    expect(conflictsOf(error)).toEqual(expected);
  });
});
