import { describe, expect, it } from 'vitest';
import {
  attendanceTrend,
  dayFigures,
  frequentAbsenceNotes,
  noRecordsText,
  rosterFigures,
  shownStatus,
  studentChipTone,
  studentCounts,
  withLiveRecords,
} from './figures';
import { useTimeZone } from '@/testing/timeZone';

const rec = (status: string, over: Record<string, unknown> = {}) => ({
  id: `${status}-${Math.random()}`,
  status,
  ...over,
});

describe.each(['America/Los_Angeles', 'Pacific/Kiritimati'])('in %s', (zone) => {
  useTimeZone(zone);

  // Noon UTC: the local date differs from the UTC one in Kiritimati, never the UTC day of a record.
  const NOW = new Date('2025-03-14T12:00:00.000Z');
  const LIVE = { total: 10, present: 6, absent: 1, late: 2, excused: 0, presentPercentage: 80 };
  const records = [
    rec('PRESENT'),
    rec('PRESENT', { late: true }),
    rec('LATE'),
    rec('ABSENT'),
    rec('EXCUSED'),
    rec('SUSPENDED'),
    rec('NOT_MARKED'),
    rec('PRESENT'),
  ];

  it.each<[string, string, typeof LIVE | null, Record<string, number>, string]>([
    [
      'today with live statistics',
      '2025-03-14',
      LIVE,
      { Present: 6, Late: 2, Absent: 1, Excused: 0, 'Not marked': 1 },
      '80%',
    ],
    [
      'today before any live statistics',
      '2025-03-14',
      null,
      { Present: 2, Late: 2, Absent: 1, Excused: 1, Suspended: 1, 'Not marked': 1 },
      '50%',
    ],
    [
      'a past day, even with live statistics',
      '2025-03-13',
      LIVE,
      { Present: 2, Late: 2, Absent: 1, Excused: 1, Suspended: 1, 'Not marked': 1 },
      '50%',
    ],
  ])('%s', (_case, day, live, chart, rate) => {
    const figures = dayFigures(records, day, live, NOW);
    expect(Object.fromEntries(figures.chart.map((c) => [c.name, c.value]))).toEqual(chart);
    expect(figures.bars.map((b) => b.title)).toEqual(['Present', 'Absent', 'Late', 'Excused', 'Attendance rate']);
    expect(figures.bars[4].text).toBe(rate);
  });

  it('gives the rate to one decimal, its bar rounded, other bars floored, and no rate without records', () => {
    const three = [rec('PRESENT'), rec('LATE'), rec('ABSENT')];
    const bars = dayFigures(three, '2025-03-10', null, NOW).bars;
    expect(bars.map((b) => [b.title, b.width, b.text])).toEqual([
      ['Present', 33, '1 / 3'],
      ['Absent', 33, '1 / 3'],
      ['Late', 33, '1 / 3'],
      ['Excused', 0, '0 / 3'],
      ['Attendance rate', 67, '66.7%'],
    ]);
    expect(dayFigures([], '2025-03-10', null, NOW).bars.map((b) => b.title)).not.toContain('Attendance rate');
  });

  it('marks a trend day from its date text and counts only the last 30 days', () => {
    const trend = attendanceTrend(
      [
        rec('PRESENT', { date: '2025-03-14T00:00:00.000Z' }),
        rec('ABSENT', { date: '2025-03-14T00:00:00.000Z' }),
        rec('ABSENT', { date: '2025-03-10T00:00:00.000Z' }),
        rec('LATE', { date: '2025-03-12T00:00:00.000Z' }),
        rec('PRESENT', { date: '2025-01-01T00:00:00.000Z' }),
      ],
      NOW,
    );
    expect(trend).toEqual([
      { date: '2025-03-10', percentage: 0, height: 3, tooltip: '2025-03-10: 0% present' },
      { date: '2025-03-12', percentage: 0, height: 3, tooltip: '2025-03-12: 0% present' },
      { date: '2025-03-14', percentage: 50, height: 50, tooltip: '2025-03-14: 50% present' },
    ]);
  });

  it('notes three absences in 30 days, not two', () => {
    const absent = (student: string, date: string) => rec('ABSENT', { student: { id: student }, date });
    const notes = frequentAbsenceNotes(
      [
        absent('three', '2025-03-03T00:00:00.000Z'),
        absent('three', '2025-03-04T00:00:00.000Z'),
        absent('three', '2025-03-05T00:00:00.000Z'),
        absent('two', '2025-03-03T00:00:00.000Z'),
        absent('two', '2025-03-04T00:00:00.000Z'),
        absent('two', '2025-01-04T00:00:00.000Z'),
        rec('PRESENT', { studentId: 'two', date: '2025-03-05T00:00:00.000Z' }),
      ],
      NOW,
    );
    expect([...notes]).toEqual([['three', ' · 3 absences in 30 days']]);
  });
});

describe('live records', () => {
  it('replaces a record in place and appends a new one', () => {
    const given = [
      { id: 'a', status: 'ABSENT' },
      { id: 'b', status: 'PRESENT' },
    ];
    const live = new Map([
      ['c', { id: 'c', status: 'LATE' }],
      ['a', { id: 'a', status: 'PRESENT' }],
    ]);
    expect(withLiveRecords(given, live)).toEqual([
      { id: 'a', status: 'PRESENT' },
      { id: 'b', status: 'PRESENT' },
      { id: 'c', status: 'LATE' },
    ]);
  });
});

describe('a student over a term', () => {
  it('counts a late PRESENT as late, and other statuses only in the total', () => {
    const records = [
      rec('PRESENT'),
      rec('PRESENT', { late: 1 }),
      rec('LATE'),
      rec('ABSENT'),
      rec('EXCUSED'),
      rec('SUSPENDED'),
    ];
    expect(studentCounts(records)).toEqual({ present: 1, late: 2, absent: 1, excused: 1, rate: 50 });
    expect(studentCounts([]).rate).toBeNull();
    expect(records.map(shownStatus)).toEqual(['PRESENT', 'LATE', 'LATE', 'ABSENT', 'EXCUSED', 'SUSPENDED']);
  });

  it.each<[boolean, string]>([
    [false, 'No attendance recorded.'],
    [true, 'No attendance recorded for this term.'],
  ])('the empty text with a term chosen: %s', (chosen, text) => {
    expect(noRecordsText(chosen)).toBe(text);
  });
});

describe('a class day for the administrator', () => {
  it.each<[string, number, Array<Record<string, unknown>>, Record<string, number>]>([
    [
      'a LATE record is in no status tile but marked',
      4,
      [rec('PRESENT'), rec('LATE', { late: true }), rec('ABSENT')],
      { present: 1, absent: 1, excused: 0, late: 1, notMarked: 1, presentShare: 25 },
    ],
    [
      'more records than students',
      1,
      [rec('PRESENT'), rec('PRESENT')],
      { present: 2, absent: 0, excused: 0, late: 0, notMarked: 0, presentShare: 200 },
    ],
    ['no students', 0, [], { present: 0, absent: 0, excused: 0, late: 0, notMarked: 0, presentShare: 0 }],
  ])('%s', (_case, people, records, expected) => {
    expect(rosterFigures(people, records)).toEqual(expected);
  });

  it.each([
    ['PRESENT', 'ok'],
    ['ABSENT', 'bad'],
    ['EXCUSED', 'teal'],
    ['NOT_MARKED', 'muted'],
    ['SUSPENDED', 'muted'],
  ])('a %s chip is %s', (status, tone) => {
    expect(studentChipTone(status)).toBe(tone);
  });
});
