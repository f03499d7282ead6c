import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  htmlToPlainText,
  localDateText,
  localDayOf,
  mergeSummary,
  normaliseWeeklyReport,
  reportAttendancePercent,
  schoolWeekOf,
  weeklyReportTempId,
} from './weeklyReport';

// A zone with a clock change, so the week arithmetic is checked across one (London: 31 March 2024).
const zone = process.env.TZ;
beforeAll(() => {
  process.env.TZ = 'Europe/London';
});
afterAll(() => {
  process.env.TZ = zone;
});

const local = (y: number, m: number, d: number, h = 12) => new Date(y, m - 1, d, h);

describe('schoolWeekOf', () => {
  it.each([
    ['a Wednesday', local(2024, 3, 6), '2024-03-04', '2024-03-08'],
    ['a Sunday: the Monday six days earlier', local(2024, 3, 10), '2024-03-04', '2024-03-08'],
    ['a Saturday: the Monday five days earlier', local(2024, 3, 9), '2024-03-04', '2024-03-08'],
    ['the Sunday the clocks go forward', local(2024, 3, 31, 3), '2024-03-25', '2024-03-29'],
    ['the week after the clocks went forward', local(2024, 4, 3), '2024-04-01', '2024-04-05'],
    ['a Sunday the clocks go back', local(2024, 10, 27, 0), '2024-10-21', '2024-10-25'],
  ])('%s', (_, date, monday, friday) => {
    const { weekStart, weekEnd } = schoolWeekOf(date);
    expect([localDateText(weekStart), localDateText(weekEnd)]).toEqual([monday, friday]);
    expect([weekStart.getHours(), weekStart.getMinutes(), weekStart.getMilliseconds()]).toEqual([0, 0, 0]);
    expect([weekEnd.getHours(), weekEnd.getMinutes(), weekEnd.getSeconds(), weekEnd.getMilliseconds()]).toEqual([
      23, 59, 59, 999,
    ]);
  });
});

describe('localDayOf', () => {
  it.each([
    ['2024-03-04', '2024-03-04'],
    ['2024-03-04T23:30:00.000Z', '2024-03-04'],
    ['2024-02-30', null],
    ['2024-13-01', null],
    ['soon', null],
    [undefined, null],
  ])('%s → %s', (text, expected) => {
    const day = localDayOf(text);
    expect(day ? localDateText(day) : null).toBe(expected);
  });
});

describe('normaliseWeeklyReport', () => {
  const notes = (attendance: Record<string, unknown>) => JSON.stringify({ attendance });

  it.each([
    ['3 of 5 days', { behavioralNotes: notes({ daysPresent: 3, totalSchoolDays: 5 }) }, 60],
    ['no day count: 5 days', { behavioralNotes: notes({ daysPresent: 3 }) }, 60],
    ['a day count of 0: 5 days', { behavioralNotes: notes({ daysPresent: 4, totalSchoolDays: 0 }) }, 80],
    ['the stored percentage wins', { attendancePercentage: 40, behavioralNotes: notes({ daysPresent: 5 }) }, 40],
    ['no notes at all', {}, 0],
  ])('attendance: %s', (_, row, percent) => {
    expect(normaliseWeeklyReport({ id: 'r', ...row })!.attendancePercentage).toBe(percent);
  });

  it('parses JSON text, leaves text that fails to parse and fills the empty forms', () => {
    const row = {
      id: 'r',
      strengths: '["Reading"]',
      areasForImprovement: '[not json',
      student: ' {"id":"s1"}',
      teacherComments: '{curly} but a comment',
    };
    expect(normaliseWeeklyReport(row)).toMatchObject({
      strengths: ['Reading'],
      areasForImprovement: '[not json',
      student: { id: 's1' },
      teacher: {},
      term: null,
      academicProgress: [],
      behavioralNotes: {},
      teacherComments: '{curly} but a comment',
    });
    expect(normaliseWeeklyReport(null)).toBeNull();
  });
});

describe('reportAttendancePercent', () => {
  it.each([
    [{ daysPresent: 4, totalSchoolDays: 5 }, 80],
    [{ daysPresent: 1, totalSchoolDays: 0 }, 100], // against 1 day, not 5
    [{ daysPresent: 3 }, 60],
    [{ daysPresent: -2, totalSchoolDays: 5 }, 0],
  ])('%j → %i %', (attendance, percent) => {
    expect(reportAttendancePercent({ behavioralNotes: { attendance } })).toBe(percent);
  });
});

it('gives one student’s report of one week the same temporary id each time', () => {
  const monday = schoolWeekOf(local(2024, 3, 6)).weekStart;
  const id = weeklyReportTempId('s1', monday);
  expect(id).toBe(`local_s1_${monday.getTime()}`);
  expect(weeklyReportTempId('s1', schoolWeekOf(local(2024, 3, 8)).weekStart)).toBe(id);
});

it('keeps the local notes and attendance a list row lacks', () => {
  const local = {
    behavioralNotes: JSON.stringify({
      attendance: { daysPresent: 2, daysExcused: 1, tardiness: 2, totalSchoolDays: 5 },
      notes: 'Calm week',
      conduct: 'SATISFACTORY',
    }),
  };
  const summary = {
    id: 'r',
    status: 'SUBMITTED',
    behavioralNotes: { attendance: { daysPresent: 4, daysAbsent: 1, totalSchoolDays: 5 }, conduct: 'EXEMPLARY' },
  };
  expect(mergeSummary(local, summary)).toEqual({
    id: 'r',
    status: 'SUBMITTED',
    behavioralNotes: {
      attendance: { daysPresent: 4, daysAbsent: 1, daysExcused: 1, tardiness: 2, totalSchoolDays: 5 },
      conduct: 'EXEMPLARY',
      notes: 'Calm week',
    },
  });
});

describe('htmlToPlainText', () => {
  it.each([
    ['<p>Good</p><p>Works hard</p>', 'Good\nWorks hard'],
    ['One<br>Two<BR/>Three', 'One\nTwo\nThree'],
    ['<ul><li>a</li><li>b</li></ul>', 'a\nb'],
    ['Tom &amp; Ann&nbsp;&lt;3 &gt;', 'Tom & Ann <3 >'],
    ['<p>a</p>\n\n\n\n<p>b</p>', 'a\n\nb'],
    [null, ''],
  ])('%j', (html, text) => {
    expect(htmlToPlainText(html)).toBe(text);
  });
});
