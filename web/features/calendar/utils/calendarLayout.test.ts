import { describe, expect, it } from 'vitest';
import { useTimeZone } from '@/testing/timeZone';
import { calendarEvent, localTime } from '../testing/calendarEvent';
import { addMonths, eventSpan, monthGrid, offDays, overlapping, parseMonthValue } from './calendarDays';
import { exportLine, exportRange, monthsCovered, NO_RANGE, type ExportFormat } from './exportRange';
import { hoverCardPlace } from './hoverCard';
import { barTime } from './barTime';
import { layoutWeek } from './weekLanes';

// Day keys are UTC days: the same grid, spans and lanes must come out far west and far east of UTC.
describe.each(['America/Los_Angeles', 'Pacific/Kiritimati'])('in %s', (zone) => {
  useTimeZone(zone);

  it.each<[string, number, number, string, string, number]>([
    ['a month whose 1st is a Monday starts on it', 2026, 5, '2026-06-01', '2026-07-05', 5],
    ['February 2027 (starts on a Monday, not a leap year) has four rows', 2027, 1, '2027-02-01', '2027-02-28', 4],
    ['a month needing six rows', 2026, 7, '2026-07-27', '2026-09-06', 6],
    ['a month starting on a Sunday begins the Monday before', 2026, 2, '2026-02-23', '2026-04-05', 6],
  ])('month grid: %s', (_case, year, month, first, last, rows) => {
    const grid = monthGrid(year, month);
    expect(grid).toHaveLength(rows);
    expect(grid[0][0]).toBe(first);
    expect(grid[rows - 1][6]).toBe(last);
    expect(grid.every((row) => row.length === 7)).toBe(true);
  });

  it.each<[string, string, string | null | undefined, { start: string; end: string; days: number } | null]>([
    [
      'one day',
      '2026-03-05T00:00:00.000Z',
      '2026-03-05T00:00:00.000Z',
      { start: '2026-03-05', end: '2026-03-05', days: 1 },
    ],
    ['no end', '2026-03-05T00:00:00.000Z', null, { start: '2026-03-05', end: '2026-03-05', days: 1 }],
    [
      'an end before the start is the start day',
      '2026-03-05T00:00:00.000Z',
      '2026-03-01T00:00:00.000Z',
      { start: '2026-03-05', end: '2026-03-05', days: 1 },
    ],
    [
      'over a month end',
      '2026-03-30T00:00:00.000Z',
      '2026-04-02T00:00:00.000Z',
      { start: '2026-03-30', end: '2026-04-02', days: 4 },
    ],
    ['a start that cannot be read is never shown', 'someday', '2026-03-05T00:00:00.000Z', null],
  ])('span: %s', (_case, startDate, endDate, span) => {
    const result = eventSpan(calendarEvent('2026-01-01', { startDate, endDate }));
    expect(result && { start: result.start, end: result.end, days: result.days }).toEqual(span);
  });

  it('selects what meets a range by start and then title, and leaves out unreadable starts', () => {
    const b = calendarEvent('2026-03-05', { title: 'b' });
    const a = calendarEvent('2026-03-05', { title: 'a' });
    const earlier = calendarEvent('2026-02-27', { endDate: '2026-03-02T00:00:00.000Z' });
    const after = calendarEvent('2026-03-09');
    const broken = calendarEvent('2026-03-05', { startDate: 'not a date' });
    expect(overlapping([b, a, after, broken, earlier], '2026-03-02', '2026-03-08')).toEqual([earlier, a, b]);
  });

  it('lays a Friday-to-Tuesday event as a going-on bar and a continuing one, the time only on the first', () => {
    const trip = calendarEvent('2026-03-06', {
      endDate: '2026-03-10T00:00:00.000Z',
      startTime: localTime('2026-03-06', '08:30'),
      endTime: localTime('2026-03-10', '16:00'),
    });
    const first = layoutWeek([trip], monthGrid(2026, 2)[1], barTime).bars;
    const second = layoutWeek([trip], monthGrid(2026, 2)[2], barTime).bars;
    expect(first).toMatchObject([{ firstColumn: 4, lastColumn: 6, continuing: false, goingOn: true, time: '08:30' }]);
    expect(second).toMatchObject([{ firstColumn: 0, lastColumn: 1, continuing: true, goingOn: false, time: '' }]);
  });

  it('draws three lanes and counts the rest per day, and drops a later event into a free upper lane', () => {
    const week = monthGrid(2026, 2)[1]; // 2 to 8 March
    const sameDay = ['a', 'b', 'c', 'd'].map((title) => calendarEvent('2026-03-04', { title }));
    const four = layoutWeek(sameDay, week, barTime);
    expect(four.bars.map((b) => [b.event.title, b.lane])).toEqual([
      ['a', 0],
      ['b', 1],
      ['c', 2],
    ]);
    expect(four.hidden).toEqual([0, 0, 1, 0, 0, 0, 0]);

    const long = calendarEvent('2026-03-02', { title: 'long', endDate: '2026-03-03T00:00:00.000Z' });
    const short = calendarEvent('2026-03-02', { title: 'short' });
    const later = calendarEvent('2026-03-05', { title: 'later' });
    const lanes = layoutWeek([later, short, long], week, barTime).bars.map((b) => [b.event.title, b.lane]);
    // By start day, longest first: long (lane 0), short (lane 1); "later" starts after long ends, so lane 0.
    expect(lanes).toEqual([
      ['long', 0],
      ['short', 1],
      ['later', 0],
    ]);
  });

  it('shades holidays and breaks inside the grid, and nothing else', () => {
    const holiday = calendarEvent('2026-03-30', { type: 'HOLIDAY', endDate: '2026-04-03T00:00:00.000Z' });
    const brk = calendarEvent('2026-02-20', { type: 'BREAK', endDate: '2026-02-24T00:00:00.000Z' });
    const meeting = calendarEvent('2026-03-10', { type: 'MEETING' });
    const days = offDays([holiday, brk, meeting], '2026-02-23', '2026-04-05');
    expect([...days].sort()).toEqual([
      '2026-02-23',
      '2026-02-24',
      '2026-03-30',
      '2026-03-31',
      '2026-04-01',
      '2026-04-02',
      '2026-04-03',
    ]);
  });
});

describe('months', () => {
  it('steps over year ends and reads the picker', () => {
    expect(addMonths({ year: 2026, month: 0 }, -1)).toEqual({ year: 2025, month: 11 });
    expect(addMonths({ year: 2026, month: 11 }, 1)).toEqual({ year: 2027, month: 0 });
    expect(parseMonthValue('2026-03')).toEqual({ year: 2026, month: 2 });
    expect(parseMonthValue('2026-13')).toBeNull();
    expect(parseMonthValue('')).toBeNull();
  });
});

describe('export range', () => {
  const shown = { year: 2026, month: 1 };
  it.each<[string, Parameters<typeof exportRange>[0], { from: string; to: string; label: string } | null]>([
    ['the shown month', { period: 'MONTH', shown }, { from: '2026-02-01', to: '2026-02-28', label: 'February 2026' }],
    ['the shown year', { period: 'YEAR', shown }, { from: '2026-01-01', to: '2026-12-31', label: '2026' }],
    [
      'a term',
      {
        period: 'TERM',
        shown,
        term: { id: 't', name: 'Second Term', start: '2026-01-05T00:00:00.000Z', end: '2026-04-02T00:00:00.000Z' },
      },
      { from: '2026-01-05', to: '2026-04-02', label: 'Second Term' },
    ],
    ['a term without an end', { period: 'TERM', shown, term: { id: 't', start: '2026-01-05' } }, null],
    [
      'chosen dates',
      { period: 'CUSTOM', shown, from: '2026-03-01', to: '2026-03-09' },
      { from: '2026-03-01', to: '2026-03-09', label: '2026-03-01 to 2026-03-09' },
    ],
    ['To before From', { period: 'CUSTOM', shown, from: '2026-03-09', to: '2026-03-01' }, null],
    ['an empty To', { period: 'CUSTOM', shown, from: '2026-03-09', to: '' }, null],
  ])('%s', (_case, choice, range) => {
    expect(exportRange(choice)).toEqual(range);
  });

  it('counts January 2026 to January 2028 as 25 months, refused only for the calendar PDF', () => {
    const range = { from: '2026-01-01', to: '2028-01-31', label: 'x' };
    expect(monthsCovered(range)).toBe(25);
    expect(monthsCovered({ from: '2026-03-31', to: '2026-03-31' })).toBe(1);
    const lines = (['CALENDAR_PDF', 'TABLE_PDF', 'CSV'] as ExportFormat[]).map((f) => exportLine(f, range, 1));
    expect(lines).toEqual([
      "That's 25 months. A calendar PDF can cover up to 24; choose a shorter period or a table.",
      '1 event in this period.',
      '1 event in this period.',
    ]);
    expect(exportLine('CALENDAR_PDF', { ...range, to: '2027-12-31' }, 3)).toBe('3 events in this period.');
    expect(exportLine('CSV', null, 0)).toBe(NO_RANGE);
  });
});

describe('hover card', () => {
  const view = { width: 1000, height: 700 };
  it.each<[string, { left: number; top: number; bottom: number }, object]>([
    ['below the bar, at its left', { left: 300, top: 100, bottom: 120 }, { left: 300, top: 128 }],
    ['kept 8 px from the left', { left: -40, top: 100, bottom: 120 }, { left: 8 }],
    ['kept 8 px from the right', { left: 900, top: 100, bottom: 120 }, { left: 1000 - 8 - 280 }],
    [
      'above the bar when under 180 px would be left below',
      { left: 300, top: 520, bottom: 540 },
      { left: 300, bottom: 700 - 512 },
    ],
    ['still below with exactly 180 px left', { left: 300, top: 492, bottom: 512 }, { left: 300, top: 520 }],
  ])('%s', (_case, bar, place) => {
    expect(hoverCardPlace(bar, view)).toMatchObject(place);
  });
});
