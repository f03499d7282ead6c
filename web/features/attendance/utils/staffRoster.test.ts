import { describe, expect, it } from 'vitest';
import { attendanceTrend } from './figures';
import { mayPlanCover, rosterRows, staffDayFigures, staffTypeLabel } from './staffRoster';

const person = (id: string, lastName: string, staffType: string) => ({ id, firstName: 'A', lastName, staffType });

describe('the day tiles', () => {
  it('with 40 staff and 42 records of the day nobody is not marked', () => {
    const records = Array.from({ length: 42 }, (_, i) => ({ id: `r${i}`, status: 'PRESENT' }));
    expect(staffDayFigures(40, records, null)).toMatchObject({ present: 42, notMarked: 0, presentShare: 105 });
  });

  it('a LATE record is in none of the four status tiles, in the late arrivals when flagged, and marked', () => {
    const figures = staffDayFigures(5, [{ id: 'r', status: 'LATE', late: true }], null);
    expect(figures).toMatchObject({ present: 0, absent: 0, excused: 0, onLeave: 0, lateArrivals: 1, notMarked: 4 });
  });

  it.each<[string, number | null, number]>([
    ["the server's count when its statistics arrived", 7, 7],
    ['the local count when they did not', null, 2],
  ])('late arrivals: %s', (_case, server, shown) => {
    const records = [
      { id: 'a', status: 'PRESENT', late: 1 },
      { id: 'b', status: 'LATE', late: true },
      { id: 'c', status: 'ON_LEAVE', earlyDeparture: true },
    ];
    expect(staffDayFigures(3, records, server)).toMatchObject({ lateArrivals: shown, onLeave: 1, earlyDeparture: 1 });
  });

  it('an empty roster has a present share of 0', () => {
    expect(staffDayFigures(0, [], null).presentShare).toBe(0);
  });
});

describe('the roster rows', () => {
  const staff = [
    person('t1', 'Okafor', 'Teacher'),
    person('n1', 'Adeyemi', 'NonTeachingStaff'),
    person('t2', 'Bello', 'TEACHER'),
    person('x', 'Zubairu', ''),
  ];
  const records = [
    { id: 'r1', staffId: 't2', status: 'ABSENT' },
    { id: 'r2', staff: { id: 'n1' }, status: 'PRESENT' },
  ];

  it.each<['ALL' | 'TEACHERS' | 'NON_TEACHING', string[]]>([
    ['ALL', ['n1', 't2', 't1', 'x']],
    ['TEACHERS', ['t2', 't1']],
    ['NON_TEACHING', ['n1', 'x']],
  ])('%s shows %o, by last name', (filter, ids) => {
    expect(rosterRows(staff, records, filter).map((row) => row.person.id)).toEqual(ids);
  });

  it("pairs each person with their record by staffId, else by the record's staff", () => {
    const rows = rosterRows(staff, records, 'ALL');
    expect(rows.map((row) => row.record?.id ?? null)).toEqual(['r2', 'r1', null, null]);
  });

  it.each([
    ['Teacher', 'Teacher'],
    ['teacher', 'Teacher'],
    ['NonTeachingStaff', 'Non-Teaching'],
    ['', ''],
    [undefined, ''],
  ])('type %s reads %s', (type, label) => {
    expect(staffTypeLabel(type)).toBe(label);
  });
});

it('a trend day with only ABSENT records draws a 3 % bar whose tooltip says 0 %', () => {
  const now = new Date(2025, 2, 14, 12);
  const trend = attendanceTrend(
    [
      { id: 'a', date: '2025-03-10T00:00:00.000Z', status: 'ABSENT' },
      { id: 'b', date: '2025-03-10T00:00:00.000Z', status: 'ABSENT' },
    ],
    now,
  );
  expect(trend).toEqual([{ date: '2025-03-10', percentage: 0, height: 3, tooltip: '2025-03-10: 0% present' }]);
});

describe('"Plan cover"', () => {
  const away = { online: true, canPlan: true, staffType: 'Teacher', status: 'ABSENT' };
  it.each<[string, Partial<typeof away>, boolean]>([
    ['an absent teacher', {}, true],
    ['an excused teacher, type in capitals', { status: 'EXCUSED', staffType: 'TEACHER' }, true],
    ['a teacher on leave', { status: 'ON_LEAVE' }, true],
    ['a present teacher', { status: 'PRESENT' }, false],
    ['a late teacher', { status: 'LATE' }, false],
    ['a teacher without a record', { status: 'NOT_MARKED' }, false],
    ['an absent non-teaching staff member', { staffType: 'NonTeachingStaff' }, false],
    ['offline', { online: false }, false],
    ['without the right to plan cover', { canPlan: false }, false],
  ])('%s: %s', (_case, over, shown) => {
    expect(mayPlanCover({ ...away, ...over })).toBe(shown);
  });
});
