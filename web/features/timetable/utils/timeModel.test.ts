import { describe, expect, it } from 'vitest';
import { formatClockTime, parseClockTime, periodRange } from './clockTime';
import { addWindow, daysWithWindows, isAllowedAt, mergeWindows, subtractWindow, windowStatus } from './windows';
import { isTrueFlag, parseConstraintDays, parseJsonList, periodLabel } from './week';
import {
  facilityLessonTimesOf,
  fixedSchedulesOf,
  lessonsOutsideWindows,
  teacherIdOf,
  teacherTimesOf,
  type ClassSubjectLabels,
} from './availability';

const mon = (start: number, end: number) => ({ day: 'MONDAY', start, end });

describe('parseClockTime', () => {
  it.each([
    ['08:30 AM', 510],
    ['8:30', 510],
    ['12:00 AM', 0],
    ['12:15 pm', 735],
    ['1:05PM', 785],
    ['13:00', 780],
    ['08:30:45 am', 510],
    ['  9:05  ', 545],
    ['11:59 PM', 1439],
    ['12:00 PM', 720],
  ])('%j gives %i', (text, minutes) => {
    expect(parseClockTime(text)).toBe(minutes);
  });

  it.each([
    ['13:00 PM'],
    ['24:00'],
    ['8:60'],
    ['8.30'],
    ['830'],
    ['8:5'],
    ['8:30 A'],
    [''],
    [510],
    [null],
    [undefined],
  ])('%j is not a clock text', (value) => {
    expect(parseClockTime(value)).toBeNull();
  });

  it('round-trips through formatClockTime for every minute of the day', () => {
    for (let minutes = 0; minutes < 1440; minutes += 1) {
      expect(parseClockTime(formatClockTime(minutes))).toBe(minutes);
    }
  });
});

describe('formatClockTime', () => {
  it.each([
    [0, '12:00am'],
    [510, '8:30am'],
    [720, '12:00pm'],
    [725, '12:05pm'],
    [1080, '6:00pm'],
    [null, ''],
  ])('%j gives %j', (minutes, text) => {
    expect(formatClockTime(minutes)).toBe(text);
  });
});

describe('periodRange', () => {
  it.each([
    ['a whole period', { timeStart: '08:00 AM', timeEnd: '08:40 AM' }, { start: 480, end: 520 }],
    ['no time at all', { timeStart: '09:00 AM', timeEnd: '09:00 AM' }, null],
    ['an end before the start', { timeStart: '10:00 AM', timeEnd: '09:00 AM' }, null],
    ['no end', { timeStart: '09:00 AM' }, null],
    ['no start', { timeEnd: '09:00 AM' }, null],
    ['an unreadable end', { timeStart: '09:00 AM', timeEnd: '13:00 PM' }, null],
  ])('%s', (_case, period, range) => {
    expect(periodRange(period)).toEqual(range);
  });
});

describe('mergeWindows', () => {
  it.each([
    ['touching windows join', [mon(480, 540), mon(540, 600)], [mon(480, 600)]],
    ['a window inside another disappears', [mon(480, 600), mon(500, 520)], [mon(480, 600)]],
    ['overlapping windows join', [mon(500, 560), mon(480, 520)], [mon(480, 560)]],
    ['gaps stay', [mon(600, 660), mon(480, 540)], [mon(480, 540), mon(600, 660)]],
    ['Saturday and empty windows are dropped', [{ day: 'SATURDAY', start: 1, end: 2 }, mon(600, 600)], []],
    ['inverted windows are dropped', [mon(700, 600)], []],
    [
      'Friday comes after Monday whatever the input order',
      [{ day: 'FRIDAY', start: 60, end: 120 }, mon(480, 540)],
      [mon(480, 540), { day: 'FRIDAY', start: 60, end: 120 }],
    ],
    ['null is empty', null, []],
  ])('%s', (_case, input, output) => {
    expect(mergeWindows(input)).toEqual(output);
  });

  it('carries no other fields and leaves the input alone', () => {
    const input = [{ ...mon(480, 540), note: 'x' }, mon(540, 600)];
    expect(mergeWindows(input)).toEqual([mon(480, 600)]);
    expect(input[0]).toEqual({ ...mon(480, 540), note: 'x' });
  });
});

describe('addWindow and subtractWindow', () => {
  it('adding a touching stretch extends the window', () => {
    expect(addWindow([mon(480, 540)], 'MONDAY', { start: 540, end: 600 })).toEqual([mon(480, 600)]);
  });

  it.each([
    ['a middle range splits the window', [mon(480, 720)], { start: 540, end: 600 }, [mon(480, 540), mon(600, 720)]],
    ['a covering range leaves nothing', [mon(480, 720)], { start: 420, end: 780 }, []],
    ['the start is cut', [mon(480, 720)], { start: 420, end: 540 }, [mon(540, 720)]],
    ['a touching range changes nothing', [mon(480, 540)], { start: 540, end: 600 }, [mon(480, 540)]],
    [
      'another day is never touched',
      [{ day: 'TUESDAY', start: 480, end: 720 }],
      { start: 540, end: 600 },
      [{ day: 'TUESDAY', start: 480, end: 720 }],
    ],
  ])('%s', (_case, windows, range, output) => {
    expect(subtractWindow(windows, 'MONDAY', range)).toEqual(output);
  });
});

describe('windowStatus and isAllowedAt', () => {
  const windows = [mon(480, 600)];
  it.each([
    ['MONDAY', { start: 500, end: 560 }, 'OPEN'],
    ['MONDAY', { start: 480, end: 600 }, 'OPEN'],
    ['MONDAY', { start: 570, end: 630 }, 'PARTLY'],
    ['MONDAY', { start: 420, end: 500 }, 'PARTLY'],
    ['MONDAY', { start: 600, end: 660 }, 'CLOSED'],
    ['MONDAY', { start: 420, end: 480 }, 'CLOSED'],
    ['TUESDAY', { start: 500, end: 560 }, 'CLOSED'],
    ['MONDAY', null, 'CLOSED'],
  ])('%s %j is %s', (day, range, status) => {
    expect(windowStatus(windows, day, range)).toBe(status);
  });

  it('a window that holds the period is OPEN even after a partial one', () => {
    expect(windowStatus([mon(480, 520), mon(400, 700)], 'MONDAY', { start: 500, end: 560 })).toBe('OPEN');
  });

  const lesson = { timeStart: '08:20 AM', timeEnd: '09:00 AM' };
  it.each([
    ['no times', null, lesson, true],
    ['unrestricted times, even without period times', { restricted: false, windows: [] }, {}, true],
    ['restricted with no windows', { restricted: true, windows: [] }, lesson, false],
    ['restricted, period inside', { restricted: true, windows }, lesson, true],
    [
      'restricted, period ends at the window end',
      { restricted: true, windows },
      { timeStart: '09:00 AM', timeEnd: '10:00 AM' },
      true,
    ],
    [
      'restricted, period overhangs',
      { restricted: true, windows },
      { timeStart: '09:30 AM', timeEnd: '10:30 AM' },
      false,
    ],
    ['restricted, period without times', { restricted: true, windows }, { timeStart: '09:00 AM' }, false],
  ])('%s', (_case, times, period, allowed) => {
    expect(isAllowedAt(times, 'MONDAY', period)).toBe(allowed);
  });

  it('daysWithWindows lists the days in week order', () => {
    expect(daysWithWindows([{ day: 'FRIDAY', start: 1, end: 2 }, mon(1, 2), mon(3, 4)])).toEqual(['MONDAY', 'FRIDAY']);
  });
});

describe('record readers', () => {
  it.each([
    [undefined, []],
    [null, []],
    ['', []],
    ['not json', []],
    ['null', []],
    ['[1,2]', [1, 2]],
    [[3], [3]],
    [{ a: 1 }, { a: 1 }],
  ])('parseJsonList(%j)', (value, result) => {
    expect(parseJsonList(value)).toEqual(result);
  });

  it.each([
    [true, true],
    [1, true],
    ['1', true],
    ['true', true],
    [false, false],
    [0, false],
    ['0', false],
    ['yes', false],
    ['TRUE', false],
    [null, false],
  ])('isTrueFlag(%j) is %s', (value, flag) => {
    expect(isTrueFlag(value)).toBe(flag);
  });

  it.each([
    [{ teacher: { id: 't1' }, teacherId: 't2' }, 't1'],
    [{ teacherId: 't2', teacher_id: 't3' }, 't2'],
    [{ teacher_id: 't3' }, 't3'],
    [{ teacher: 't4' }, 't4'],
    [{}, null],
    [null, null],
  ])('teacherIdOf(%j)', (record, id) => {
    expect(teacherIdOf(record)).toBe(id);
  });

  const windowsText = JSON.stringify([mon(540, 600), mon(480, 540)]);
  it.each([
    ['1 and JSON text', { timesRestricted: 1, timesWindows: windowsText }, true, [mon(480, 600)]],
    ['"1" and a list', { timesRestricted: '1', timesWindows: [mon(480, 540)] }, true, [mon(480, 540)]],
    ['"true" in snake case', { times_restricted: 'true', times_windows: windowsText }, true, [mon(480, 600)]],
    ['true with malformed JSON', { timesRestricted: true, timesWindows: '[{"day":' }, true, []],
    ['0', { timesRestricted: 0, timesWindows: windowsText }, false, [mon(480, 600)]],
    ['no record', null, false, []],
  ])('teacherTimesOf with %s', (_case, record, restricted, windows) => {
    expect(teacherTimesOf(record)).toEqual({ restricted, windows });
  });

  it('facilityLessonTimesOf reads the lesson fields in either spelling', () => {
    expect(facilityLessonTimesOf({ lesson_restricted: 1, lesson_windows: windowsText })).toEqual({
      restricted: true,
      windows: [mon(480, 600)],
    });
    expect(facilityLessonTimesOf({ lessonRestricted: false })).toEqual({ restricted: false, windows: [] });
  });

  it.each([
    ['a list', { constraints: [{ day: 'MONDAY', periods: [] }] }, [{ day: 'MONDAY', periods: [] }]],
    ['JSON text', { constraints: '[{"day":"MONDAY","periods":[]}]' }, [{ day: 'MONDAY', periods: [] }]],
    ['malformed JSON', { constraints: '[{' }, []],
    ['an object, not a list', { constraints: { day: 'MONDAY' } }, []],
    ['JSON text of an object', { constraints: '{"day":"MONDAY"}' }, []],
    ['nothing', {}, []],
  ])('parseConstraintDays of %s', (_case, record, days) => {
    expect(parseConstraintDays(record)).toEqual(days);
  });

  it.each([
    [
      'a fixed period with an event',
      { fixed: true, name: 'x', events: [{ event: 'morning assembly' }] },
      0,
      'Morning Assembly',
    ],
    [
      'a fixed period without event text',
      { fixed: true, name: 'long break', events: [{ event: '' }] },
      0,
      'Long Break',
    ],
    ['a free period with a name', { fixed: false, name: 'first lesson', events: [{ event: 'x' }] }, 1, 'First Lesson'],
    ['a free period without a name', { fixed: false, name: '' }, 2, 'Period 3'],
    ['nothing', null, 0, 'Period 1'],
  ])('periodLabel of %s', (_case, period, index, label) => {
    expect(periodLabel(period, index)).toBe(label);
  });
});

describe('fixed lessons outside the windows', () => {
  const labels: ClassSubjectLabels = {
    section: (id) => (id === 'cs1' ? 'JSS 1 A' : null),
    subject: (id) => (id === 's1' ? 'Mathematics' : null),
  };
  const entry = (overrides: Record<string, unknown>) => ({
    day: 'MONDAY',
    period: 1,
    timeStart: '08:40 AM',
    timeEnd: '09:20 AM',
    subject: { id: 's1' },
    class: { id: 'cs1' },
    sourceTimetable: { id: 'tt1' },
    ...overrides,
  });
  const record = {
    fixedSchedules: JSON.stringify([
      entry({}),
      entry({ period: 2, timeStart: '09:20 AM', timeEnd: '10:00 AM', subject: 's9', event: 'Club', class: 'cs9' }),
      entry({ period: 3, timeStart: '', timeEnd: '' }),
      entry({ day: '', period: 4 }),
      entry({ period: 5, sourceTimetable: null }),
      entry({ period: 6, sourceTimetable: 'tt2', timeStart: '01:00 PM', timeEnd: '01:40 PM' }),
    ]),
  };

  it('fixedSchedulesOf keeps entries with a day and a source timetable', () => {
    expect(fixedSchedulesOf(record).map((e) => e.period)).toEqual([1, 2, 3, 6]);
    expect(fixedSchedulesOf({ fixedSchedules: '{"day":"MONDAY"}' })).toEqual([]);
    expect(fixedSchedulesOf({ fixed_schedules: 'nonsense' })).toEqual([]);
  });

  it('unrestricted times list nothing, even with fixed lessons', () => {
    expect(lessonsOutsideWindows(record, { restricted: false, windows: [] }, labels)).toEqual([]);
    expect(lessonsOutsideWindows(record, null, labels)).toEqual([]);
  });

  it('restricted times list partly covered, uncovered and untimed lessons in stored order', () => {
    // 08:00-09:30 holds period 1 whole, period 2 only partly.
    const times = { restricted: true, windows: [mon(480, 570)] };
    expect(lessonsOutsideWindows(record, times, labels)).toEqual([
      { key: 'tt1:MONDAY:2', classLabel: null, subjectName: 'Club', day: 'MONDAY', period: 2, start: 560, end: 600 },
      {
        key: 'tt1:MONDAY:3',
        classLabel: 'JSS 1 A',
        subjectName: 'Mathematics',
        day: 'MONDAY',
        period: 3,
        start: null,
        end: null,
      },
      {
        key: 'tt2:MONDAY:6',
        classLabel: 'JSS 1 A',
        subjectName: 'Mathematics',
        day: 'MONDAY',
        period: 6,
        start: 780,
        end: 820,
      },
    ]);
  });
});
