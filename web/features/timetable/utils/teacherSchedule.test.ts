import { describe, expect, it } from 'vitest';
import {
  hoursBetween,
  loadLevel,
  localClosedDay,
  localTeacherWeek,
  localWeekOfEntries,
  localWorkloadRows,
  noClassesText,
  todaysClassesOf,
  schoolToday,
  workloadStats,
} from './teacherSchedule';
import { useTimeZone } from '@/testing/timeZone';

const EASTER = { title: 'Easter break', startDate: '2025-04-18T00:00:00', endDate: '2025-04-21T00:00:00' };
const ONE_DAY = { title: 'Founders Day', startDate: '2025-05-06T00:00:00' };

describe.each(['America/Los_Angeles', 'Pacific/Kiritimati'])('in %s', (zone) => {
  useTimeZone(zone);
  // Local noon, so the local calendar day is the one named whatever the zone.
  const localNoon = (key: string) => new Date(`${key}T12:00:00`);

  it.each([
    ['a local Saturday', '2025-04-12', [], { reason: 'WEEKEND', label: null }],
    ['a local Sunday', '2025-04-13', [EASTER], { reason: 'WEEKEND', label: null }],
    ['a plain Thursday', '2025-04-17', [EASTER], null],
    ["a holiday's first day", '2025-04-18', [EASTER], { reason: 'HOLIDAY', label: 'Easter break' }],
    ["a holiday's last day", '2025-04-21', [EASTER], { reason: 'HOLIDAY', label: 'Easter break' }],
    ['the day after a holiday', '2025-04-22', [EASTER], null],
    [
      'the start day of a holiday without an end',
      '2025-05-06',
      [ONE_DAY],
      { reason: 'HOLIDAY', label: 'Founders Day' },
    ],
    ['the day after a holiday without an end', '2025-05-07', [ONE_DAY], null],
    ['a deleted holiday', '2025-04-18', [{ ...EASTER, _deleted: true }], null],
  ])('the day closed on this computer: %s', (_name, key, holidays, expected) => {
    expect(localClosedDay(localNoon(key), holidays)).toEqual(expected);
  });

  it.each([
    // The school's clock decides, not UTC's nor this computer's: Lagos is an hour ahead of UTC.
    ['2025-04-18T23:30:00.000Z', 'Africa/Lagos', null, '2025-04-19T00:00:00.000Z'],
    ['2025-04-20T23:30:00.000Z', 'Africa/Lagos', 'MONDAY', '2025-04-21T00:00:00.000Z'],
    ['2025-04-18T22:59:00.000Z', 'Africa/Lagos', 'FRIDAY', '2025-04-18T00:00:00.000Z'],
    ['2025-04-19T02:00:00.000Z', 'America/Los_Angeles', 'FRIDAY', '2025-04-18T00:00:00.000Z'],
    ['2025-04-21T00:30:00.000Z', 'UTC', 'MONDAY', '2025-04-21T00:00:00.000Z'],
  ])("today's school day at %s follows the school's clock in %s", (instant, zone, day, date) => {
    expect(schoolToday(new Date(instant), zone)).toEqual({ day, date });
  });
});

describe('noClassesText', () => {
  it.each([
    ['HOLIDAY', 'Easter break', 'No classes today: Easter break'],
    ['HOLIDAY', null, "No classes today: it's a holiday"],
    ['OUTSIDE_TERM', null, "No classes today: the term isn't running"],
    ['WEEKEND', null, 'No classes on weekends'],
    [null, null, 'No classes on weekends'],
  ])('%s with %s', (reason, label, text) => {
    expect(noClassesText(reason, label)).toBe(text);
  });
});

describe("the teacher's week from the timetables on this computer", () => {
  const lesson = (teacher: string, subject: string) => ({
    event: '',
    subject: { id: subject },
    teacher: { id: teacher },
  });
  const week = (periods: Record<string, Array<[number, string, ReturnType<typeof lesson>]>>) =>
    JSON.stringify(
      Object.entries(periods).map(([day, list]) => ({
        day,
        periods: list.map(([number, start, event]) => ({ number, timeStart: start, timeEnd: null, events: [event] })),
      })),
    );
  const sources = {
    classSections: [
      { id: 's1', classId: 'c1', section: 'A' },
      { id: 's2', class: { id: 'c1' }, section: 'B' },
      { id: 's3', classId: 'c1', section: 'C' },
    ],
    classes: [{ id: 'c1', name: 'JSS 1' }],
    subjects: [{ id: 'maths', name: 'Mathematics' }],
    teacherId: 't1',
  };

  it('keeps approved and status-less timetables, in school-day order with slots by period', () => {
    const schedule = localTeacherWeek({
      ...sources,
      timetables: [
        {
          id: 'tt1',
          classId: 's1',
          status: 'APPROVED',
          schedule: week({
            friday: [[1, '08:40 AM', lesson('t1', 'maths')]],
            MONDAY: [
              [3, '10:00 AM', lesson('t1', 'maths')],
              [0, '08:00 AM', lesson('t1', 'unknown')],
              [1, '08:40 AM', lesson('t2', 'maths')],
            ],
          }),
        },
        { id: 'tt2', class: { id: 's2' }, schedule: week({ MONDAY: [[2, '09:20 AM', lesson('t1', 'maths')]] }) },
        {
          id: 'tt3',
          classId: 's3',
          status: 'DISAPPROVED',
          schedule: week({ MONDAY: [[5, '11:00', lesson('t1', 'maths')]] }),
        },
        { id: 'tt4', classId: 's3', _deleted: 1, schedule: week({ MONDAY: [[6, '12:00', lesson('t1', 'maths')]] }) },
      ],
    });
    expect(schedule.days.map((d) => d.day)).toEqual(['MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY']);
    expect(schedule.days[0].periods.map((s) => [s.period, s.className, s.subject?.name ?? null])).toEqual([
      [0, 'JSS 1 A', null],
      [2, 'JSS 1 B', 'Mathematics'],
      [3, 'JSS 1 A', 'Mathematics'],
    ]);
    expect(schedule.days[0].periods[0].subject).toEqual({ id: 'unknown', name: null });
    expect(schedule.days[4].periods).toHaveLength(1);
    expect(schedule).toMatchObject({ totalPeriods: 4, term: null, fromThisComputer: true, teacher: { id: 't1' } });
  });

  it("pairs today's slots with the day's records by period and class section", () => {
    const schedule = localTeacherWeek({
      ...sources,
      timetables: [
        {
          id: 'tt1',
          classId: 's1',
          schedule: week({
            TUESDAY: [
              [1, '08:40 AM', lesson('t1', 'maths')],
              [2, '09:20 AM', lesson('t1', 'maths')],
            ],
          }),
        },
      ],
    });
    const records = [
      { id: 'r-other-class', period: 1, status: 'PRESENT', classSection: { id: 's2' } },
      { id: 'r1', period: 1, status: 'PRESENT', classSection: { id: 's1' } },
    ];
    const today = todaysClassesOf(schedule, 'TUESDAY', records);
    expect(today.map((c) => [c.slot.period, c.attendance?.id ?? null, c.checkedIn])).toEqual([
      [1, 'r1', true],
      [2, null, false],
    ]);
    expect(todaysClassesOf(schedule, null, records)).toEqual([]);
  });
});

describe('the teaching load from the fixed schedules on this computer', () => {
  const entry = (day: string, period: number, timeStart?: string, timeEnd?: string) => ({
    day,
    period,
    timeStart,
    timeEnd,
    subject: { id: 'maths' },
    sourceTimetable: { id: 'tt' },
  });

  it.each([
    ['12:30 PM', '01:10 PM', 0.67],
    [undefined, undefined, 0],
    ['not a time', '01:10 PM', 0],
    ['01:10 PM', '12:30 PM', 0],
  ])('%s to %s counts one period of %s h', (start, end, hours) => {
    const [row] = localWorkloadRows(
      [{ id: 't1', firstName: 'Ada' }],
      [{ teacherId: 't1', fixedSchedules: [entry('MONDAY', 1, start, end)] }],
    );
    expect(row).toMatchObject({ totalPeriods: 1, totalHours: hours, byDay: [{ day: 'MONDAY', hours }] });
    expect(hoursBetween(start, end)).toBeCloseTo(hours, 2);
  });

  it('ranks teachers by periods, skipping deleted teachers and records, days in order of first appearance', () => {
    const rows = localWorkloadRows(
      [{ id: 't1' }, { id: 't2' }, { id: 't3', _deleted: true }, { firstName: 'No id' }],
      [
        { teacher: { id: 't1' }, fixedSchedules: [entry('TUESDAY', 1, '08:00', '08:40')] },
        {
          teacher_id: 't2',
          fixedSchedules: JSON.stringify([
            entry('WEDNESDAY', 1, '08:00', '09:00'),
            entry('MONDAY', 2, '09:00', '09:30'),
          ]),
        },
        { teacherId: 't1', _deleted: 1, fixedSchedules: [entry('MONDAY', 3, '08:00', '09:00')] },
        { teacherId: 't3', fixedSchedules: [entry('MONDAY', 3, '08:00', '09:00')] },
      ],
    );
    expect(rows.map((r) => [r.teacher.id, r.totalPeriods, r.totalHours, r.byDay.map((d) => d.day)])).toEqual([
      ['t2', 2, 1.5, ['WEDNESDAY', 'MONDAY']],
      ['t1', 1, 0.67, ['TUESDAY']],
    ]);
  });

  const row = (id: string, totalPeriods: number) => ({ teacher: { id }, totalPeriods, totalHours: 0, byDay: [] });

  it('marks over- and under-loaded teachers against the average', () => {
    const rows = [row('a', 10), row('b', 20), row('c', 30)];
    const stats = workloadStats(rows)!;
    expect(stats).toEqual({ teacherCount: 3, avgPeriods: 20, maxPeriods: 30, minPeriods: 10 });
    expect(rows.map((r) => loadLevel(r.totalPeriods, stats.avgPeriods))).toEqual(['under', null, 'over']);
    expect(loadLevel(0, 0)).toBeNull();
    expect(workloadStats([])).toBeNull();
  });

  it("builds a teacher's week from their entries, by period, naming known subjects only", () => {
    const schedule = localWeekOfEntries(
      [
        {
          teacherId: 't1',
          fixedSchedules: [
            entry('MONDAY', 3, '10:00 AM', '10:40 AM'),
            entry('MONDAY', 1, '08:40 AM', '09:20 AM'),
            { ...entry('FRIDAY', 2), subject: { id: 'gone' } },
          ],
        },
        { teacherId: 't2', fixedSchedules: [entry('MONDAY', 0)] },
      ],
      [{ id: 'maths', name: 'Mathematics' }],
      't1',
    );
    expect(schedule.days[0].periods.map((s) => [s.period, s.subject?.name, s.className])).toEqual([
      [1, 'Mathematics', null],
      [3, 'Mathematics', null],
    ]);
    expect(schedule.days[4].periods[0].subject).toBeNull();
    expect(schedule.totalPeriods).toBe(3);
  });
});
