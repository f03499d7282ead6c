import { describe, expect, it } from 'vitest';
import {
  attendanceChart,
  birthdayGroups,
  calendarDaysBetween,
  classTabPath,
  dueText,
  eventDateText,
  eventTimeText,
  inThisReportWeek,
  mondayOf,
  upcomingAssignments,
  weeklyReportCounts,
  weeklyReportText,
} from './classDashboard';

const HOUR = 3_600_000;
const at = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min);
const student = (id: string, dob: unknown) => ({ id, firstName: 'Ada', lastName: 'Obi', dob });

describe('birthdayGroups', () => {
  const now = at(2026, 12, 14, 21, 30);
  it.each([
    ['today', '2012-12-14', 'today'],
    ['tomorrow, late in the evening', '2012-12-15', 'upcoming'],
    ['in fourteen days', '2012-12-28', 'upcoming'],
    ['in fifteen days', '2012-12-29', null],
    ['yesterday', '2012-12-13', 'recent'],
    ['seven days ago', '2012-12-07', 'recent'],
    ['eight days ago', '2012-12-06', null],
    ['early January (this year, long past)', '2013-01-02', null],
    ['an ISO time of the day', '2012-12-14T00:00:00.000Z', 'today'],
    ['no date of birth', null, null],
    ['an unreadable date', 'soon', null],
  ])('puts a birthday %s in %s', (_case, dob, group) => {
    const groups = birthdayGroups([student('s1', dob)], now);
    const found = (['today', 'upcoming', 'recent'] as const).filter((g) => groups[g].length > 0);
    expect(found).toEqual(group ? [group] : []);
  });

  it('dates each birthday in this year, 29 February on 1 March when the year has none', () => {
    const groups = birthdayGroups([student('s1', '2012-02-29')], at(2026, 2, 27, 9));
    expect(groups.upcoming).toEqual([
      { id: 's1', firstName: 'Ada', lastName: 'Obi', dob: 'Sun Mar 01', dayMonth: '01 Mar' },
    ]);
  });

  it('keeps a birthday in Today all day', () => {
    expect(birthdayGroups([student('s1', '2010-06-03')], at(2026, 6, 3, 0, 0)).today).toHaveLength(1);
    expect(birthdayGroups([student('s1', '2010-06-03')], at(2026, 6, 3, 23, 59)).today).toHaveLength(1);
  });
});

describe('the weekly-report window', () => {
  // Wednesday 16 December 2026; its Monday is the 14th.
  const monday = mondayOf(at(2026, 12, 16, 15));
  it('starts on Monday at local midnight', () => {
    expect(monday).toEqual(at(2026, 12, 14));
    expect(mondayOf(at(2026, 12, 20, 23))).toEqual(at(2026, 12, 14));
  });
  it.each([
    ['6 hours before this Monday', monday.getTime() - 6 * HOUR, true],
    ['13 hours before this Monday', monday.getTime() - 13 * HOUR, false],
    ['this Monday as a date text', at(2026, 12, 14).toISOString(), true],
    ['6 days 23 hours after Monday', monday.getTime() + (6 * 24 + 23) * HOUR, true],
    ['next Monday', monday.getTime() + 7 * 24 * HOUR, false],
    ['milliseconds as text', String(monday.getTime() + HOUR), true],
    ['an unreadable date', 'last week', false],
  ])('%s counts: %s', (_case, weekStart, counted) => {
    expect(inThisReportWeek(weekStart, monday)).toBe(counted);
  });

  it('counts students with a report and those whose report is written', () => {
    const now = at(2026, 12, 16, 10);
    const week = at(2026, 12, 14).getTime();
    const reports = [
      { studentId: 'a', weekStart: week, status: 'SUBMITTED' },
      { studentId: 'a', weekStart: week, status: 'DRAFT' },
      { student: { id: 'b' }, weekStart: week, status: 'DRAFT' },
      { studentId: 'c', weekStart: week, status: 'REVIEWED', _deleted: true },
      { studentId: 'd', weekStart: week - 7 * 24 * HOUR, status: 'ACKNOWLEDGED' },
      { studentId: 'x', weekStart: week, status: 'SUBMITTED' },
    ];
    const counts = weeklyReportCounts(reports, ['a', 'b', 'c', 'd'], now);
    expect(counts).toEqual({ withReport: 2, submitted: 1, total: 4 });
    expect(weeklyReportText(counts)).toBe('2 of 4 students have a report this week · 1 submitted.');
    expect(weeklyReportText({ withReport: 0, submitted: 0, total: 4 })).toBe('No reports for this week yet.');
    expect(weeklyReportText({ withReport: 0, submitted: 0, total: 0 })).toBe('No students in this class yet.');
  });
});

describe('dueText', () => {
  const clean = (text: string) => text.replace(/\s/g, ' ');
  it.each([
    ['later today', at(2026, 12, 14, 9), at(2026, 12, 14, 15, 30), 'Today 3:30 PM', true],
    ['tomorrow morning, within a day', at(2026, 12, 14, 20), at(2026, 12, 15, 19), 'Tomorrow', true],
    ['tomorrow, more than a day away', at(2026, 12, 14, 8), at(2026, 12, 15, 9), 'Tomorrow', false],
    ['in three days', at(2026, 12, 14, 8), at(2026, 12, 17, 8), 'In 3 days', false],
    ['in six days', at(2026, 12, 14, 8), at(2026, 12, 20, 8), 'In 6 days', false],
    ['in a week', at(2026, 12, 14, 8), at(2026, 12, 21, 8), '21 Dec', false],
  ])('%s', (_case, now, due, text, soon) => {
    const result = dueText(due.getTime(), now);
    expect({ ...result, text: clean(result.text) }).toEqual({ text, soon });
  });

  it('due in 23 hours reads by calendar day and is soon either way', () => {
    const morning = at(2026, 12, 14, 0, 30);
    expect(dueText(morning.getTime() + 23 * HOUR, morning).text).toMatch(/^Today/);
    const evening = at(2026, 12, 14, 20);
    expect(dueText(evening.getTime() + 23 * HOUR, evening)).toEqual({ text: 'Tomorrow', soon: true });
  });
});

describe('upcomingAssignments', () => {
  it('keeps published ones not yet due, earliest first, and drops unreadable dates', () => {
    const now = at(2026, 12, 14, 12);
    const list = upcomingAssignments(
      [
        { id: 'late', status: 'PUBLISHED', title: 'Late', dueDate: at(2026, 12, 20).toISOString() },
        {
          id: 'soon',
          status: 'PUBLISHED',
          title: 'Soon',
          dueDate: at(2026, 12, 15).getTime(),
          subject: { name: 'Maths' },
        },
        { id: 'draft', status: 'DRAFT', title: 'Draft', dueDate: at(2026, 12, 16).toISOString() },
        { id: 'past', status: 'PUBLISHED', title: 'Past', dueDate: at(2026, 12, 13).toISOString() },
        { id: 'bad', status: 'PUBLISHED', title: 'Bad', dueDate: 'someday' },
      ],
      now,
    );
    expect(list.map((a) => [a.id, a.subjectName])).toEqual([
      ['soon', 'Maths'],
      ['late', null],
    ]);
  });
});

describe('attendanceChart', () => {
  const value = (chart: Array<{ name: string; value: number }>, name: string) =>
    chart.find((item) => item.name === name)?.value;

  it('counts a PRESENT record flagged late as Late, and students without a record as Not marked', () => {
    const records = [
      ...Array.from({ length: 20 }, (_, i) => ({ student: { id: `p${i}` }, status: 'PRESENT', late: false })),
      { student: { id: 'l1' }, status: 'PRESENT', late: true },
      { student: { id: 'l2' }, status: 'LATE' },
      { student: { id: 'a1' }, status: 'ABSENT' },
      { student: { id: 'e1' }, status: 'EXCUSED' },
      { student: { id: 's1' }, status: 'SUSPENDED' },
      { student: { id: 'n1' }, status: 'NOT_MARKED' },
      { student: { id: 'n2' }, status: null },
    ];
    const chart = attendanceChart(records, 30);
    expect(chart.map((item) => item.name)).toEqual(['Present', 'Late', 'Absent', 'Excused', 'Suspended', 'Not marked']);
    expect(Object.fromEntries(chart.map((item) => [item.name, item.value]))).toEqual({
      Present: 20,
      Late: 2,
      Absent: 1,
      Excused: 1,
      Suspended: 1,
      'Not marked': 5,
    });
  });

  it('never counts below zero when records outnumber the students', () => {
    expect(value(attendanceChart([{ status: 'PRESENT' }, { status: 'ABSENT' }], 1), 'Not marked')).toBe(0);
  });
});

describe('the side panel and tab texts', () => {
  it.each([
    [null, '—'],
    ['', '—'],
    ['2027-01-05', '05 Jan 2027'],
    ['not a date', 'not a date'],
  ])('event date %s reads %s', (input, text) => {
    expect(eventDateText(input)).toBe(text);
  });

  it.each([
    ['9:00 am', '9:00 am'],
    ['2:30 PM', '2:30 PM'],
    [at(2026, 12, 14, 14, 5).toISOString(), '14:05'],
    [null, ''],
  ])('event time %s reads %s', (input, text) => {
    expect(eventTimeText(input)).toBe(text);
  });

  it.each([
    ['/admin/classes/abc', '/admin/classes/abc/students'],
    ['/admin/classes/abc/', '/admin/classes/abc/students'],
    ['/teacher/class/abc/dashboard', '/teacher/class/abc/students'],
    ['/teacher/class/abc/dashboard//', '/teacher/class/abc/students'],
  ])('"See all" from %s leads to %s', (path, target) => {
    expect(classTabPath(path, 'students')).toBe(target);
  });

  it('counts calendar days, not 24-hour spans', () => {
    expect(calendarDaysBetween(at(2026, 3, 1, 23), at(2026, 3, 2, 1))).toBe(1);
    expect(calendarDaysBetween(at(2026, 3, 2, 1), at(2026, 3, 1, 23))).toBe(-1);
  });
});
