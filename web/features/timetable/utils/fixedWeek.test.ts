import { describe, expect, it } from 'vitest';
import {
  addPeriod,
  addPeriodToAll,
  canOpenTime,
  checkedTimes,
  clockChoiceOf,
  DEFAULT_FIXED_WEEK,
  defaultFixedWeek,
  deletePeriod,
  END_BEFORE_START,
  eventLabel,
  LAST_PERIOD,
  missingTimeMessage,
  periodTitle,
  plusOneHour,
  serialiseWeek,
  setPeriodTime,
  stripNulls,
  weekUnchanged,
  withCategoryWeek,
} from './fixedWeek';
import type { TimetableDay, TimetablePeriod } from './week';

const times = (day: TimetableDay) => day.periods.map((p) => `${p.timeStart} - ${p.timeEnd}`);
const period = (timeStart: string, timeEnd: string, extra: Partial<TimetablePeriod> = {}): TimetablePeriod => ({
  name: '',
  events: [{ event: '' }],
  timeStart,
  timeEnd,
  ...extra,
});
const fourPeriodWeek = (): TimetableDay[] =>
  ['MONDAY', 'TUESDAY'].map((day) => ({
    day,
    periods: [
      period('08:00 AM', '08:40 AM', { name: 'first' }),
      period('08:40 AM', '09:20 AM'),
      period('09:20 AM', '10:00 AM'),
      period('10:00 AM', '10:40 AM'),
    ],
  }));

describe('editor time texts', () => {
  it.each([
    ['11:30 AM', '12:30 PM'],
    ['12:30 PM', '01:30 PM'],
    ['11:30 PM', '12:30 AM'],
    ['08:00 AM', '09:00 AM'],
    ['12:00 AM', '01:00 AM'],
  ])('one hour after %s is %s', (text, later) => {
    expect(plusOneHour(text)).toBe(later);
  });

  it.each([
    ['08:00 AM', '08:00 AM', '09:00 AM', END_BEFORE_START],
    ['09:00 AM', '08:30 AM', '10:00 AM', END_BEFORE_START],
    ['11:30 AM', '11:00 AM', '12:30 PM', END_BEFORE_START],
    ['11:30 AM', '12:10 PM', '12:10 PM', undefined],
    ['12:30 PM', '01:00 PM', '01:00 PM', undefined],
  ])('start %s, end %s gives end %s', (start, end, applied, error) => {
    expect(checkedTimes(start, end)).toEqual({ timeStart: start, timeEnd: applied, ...(error ? { error } : {}) });
  });

  it.each([
    ['', { hour: '01', minute: '00', period: 'AM' }],
    ['08:30 PM', { hour: '08', minute: '30', period: 'PM' }],
  ])('the picker reads %j', (text, choice) => {
    expect(clockChoiceOf(text)).toEqual(choice);
  });
});

describe('setting a period time', () => {
  it('Monday 07:45 AM - 08:15 AM re-times every later Monday period and leaves Tuesday alone', () => {
    const week = fourPeriodWeek();
    const { week: next, error } = setPeriodTime(week, 0, 0, '07:45 AM', '08:15 AM');
    expect(error).toBeUndefined();
    expect(times(next[0])).toEqual([
      '07:45 AM - 08:15 AM',
      '08:15 AM - 09:15 AM',
      '09:15 AM - 10:15 AM',
      '10:15 AM - 11:15 AM',
    ]);
    expect(next[1]).toEqual(week[1]);
    // Unnamed periods get "period N"; a named one keeps its name; numbers are kept.
    expect(next[0].periods.map((p) => p.name)).toEqual(['first', 'period 1', 'period 2', 'period 3']);
    expect(week[0].periods[0].timeStart).toBe('08:00 AM');
  });

  it('an end not after the start is corrected to one hour and reported, and the cascade follows', () => {
    const { week, error } = setPeriodTime(fourPeriodWeek(), 1, 2, '11:30 AM', '11:30 AM');
    expect(error).toBe(END_BEFORE_START);
    expect(times(week[1]).slice(2)).toEqual(['11:30 AM - 12:30 PM', '12:30 PM - 01:30 PM']);
  });

  it('a later period opens only once the one before has an end', () => {
    const day: TimetableDay = {
      day: 'MONDAY',
      periods: [period('08:00 AM', '08:40 AM'), period('08:40 AM', ''), period('', '')],
    };
    expect([0, 1, 2].map((i) => canOpenTime(day, i))).toEqual([true, true, false]);
  });
});

describe('period list edits', () => {
  it('deleting the second of three periods gives the third the second’s old times', () => {
    const week: TimetableDay[] = [
      {
        day: 'MONDAY',
        periods: [
          period('08:00 AM', '08:40 AM'),
          period('08:40 AM', '09:20 AM'),
          period('09:30 AM', '10:30 AM', { name: 'third' }),
        ],
      },
    ];
    const { week: next, error } = deletePeriod(week, 0, 1);
    expect(error).toBeUndefined();
    expect(times(next[0])).toEqual(['08:00 AM - 08:40 AM', '08:40 AM - 09:20 AM']);
    expect(next[0].periods[1].name).toBe('third');
  });

  it('deleting a period without times leaves its successor without times', () => {
    const week: TimetableDay[] = [
      { day: 'MONDAY', periods: [period('08:00 AM', '08:40 AM'), { name: '' }, period('09:30 AM', '10:30 AM')] },
    ];
    expect(times(deletePeriod(week, 0, 1).week[0])).toEqual(['08:00 AM - 08:40 AM', ' - ']);
  });

  it('a day’s only period cannot be deleted', () => {
    const week: TimetableDay[] = [{ day: 'MONDAY', periods: [period('08:00 AM', '08:40 AM')] }];
    expect(deletePeriod(week, 0, 0)).toEqual({ week, error: LAST_PERIOD });
  });

  it('"Add to" a day starts the new free period at the day’s last end', () => {
    const next = addPeriod(fourPeriodWeek(), 1);
    expect(next[1].periods.at(-1)).toEqual({ events: [{ event: '' }], name: '', timeStart: '10:40 AM', timeEnd: '' });
    expect(next[0].periods).toHaveLength(4);
  });

  it('"Add to all" lines the new periods up with the longest day; a shorter day gets no start', () => {
    const week: TimetableDay[] = [
      {
        day: 'MONDAY',
        periods: [period('08:00 AM', '08:40 AM'), period('08:40 AM', '09:20 AM'), period('09:20 AM', '10:00 AM')],
      },
      { day: 'TUESDAY', periods: [period('08:00 AM', '09:00 AM')] },
      {
        day: 'WEDNESDAY',
        periods: [period('08:00 AM', '08:40 AM'), period('08:40 AM', '09:20 AM'), period('09:20 AM', '10:10 AM')],
      },
    ];
    const next = addPeriodToAll(week);
    expect(next.map((day) => [day.periods.length, day.periods.at(-1)?.timeStart])).toEqual([
      [4, '10:00 AM'],
      [2, ''],
      [4, '10:10 AM'],
    ]);
  });
});

describe('labels', () => {
  it.each([
    [[{ event: 'short break' }], 'Short Break'],
    [[{ event: 'mathematics' }, { event: 'further maths' }], 'Mat/Fur'],
    [[{ event: '' }], ''],
    [[], ''],
  ])('eventLabel of %j is %j', (events, label) => {
    expect(eventLabel({ events })).toBe(label);
  });

  it.each([
    [{ fixed: true, name: 'fixed period' }, 0, 'Fixed Period'],
    [{ name: 'long break' }, 3, 'Long Break'],
    [{ name: '' }, 3, 'Period 3'],
  ])('periodTitle of %j at %i', (p, index, title) => {
    expect(periodTitle(p, index)).toBe(title);
  });
});

describe('serialising a week', () => {
  it('an "assembly" first event is fixed; an empty event without subject is free with no events', () => {
    const week: TimetableDay[] = [
      {
        day: 'monday',
        periods: [
          {
            name: 'fixed period',
            timeStart: '08:00 AM',
            timeEnd: '08:30 AM',
            events: [{ event: 'assembly', note: '', teacher: null }],
          },
          {
            name: 'x',
            timeStart: '08:30 AM',
            timeEnd: '09:00 AM',
            fixed: true,
            events: [{ event: '', facility: { id: 'f1' } }],
          },
          {
            timeStart: '09:00 AM',
            timeEnd: '10:00 AM',
            locked: true,
            events: [
              { event: '', subject: { id: 's1', name: 'maths' }, teacher: 't1', facility: { id: 'f1' }, note: 'lab' },
            ],
          },
        ],
      },
    ];
    expect(serialiseWeek(week)).toEqual([
      {
        day: 'MONDAY',
        periods: [
          {
            name: 'fixed period',
            number: 0,
            timeStart: '08:00 AM',
            timeEnd: '08:30 AM',
            fixed: true,
            events: [{ event: 'assembly' }],
          },
          { name: 'x', number: 1, timeStart: '08:30 AM', timeEnd: '09:00 AM', fixed: false, events: [] },
          {
            name: '',
            number: 2,
            timeStart: '09:00 AM',
            timeEnd: '10:00 AM',
            fixed: true,
            locked: true,
            events: [{ event: '', note: 'lab', facility: 'f1', subject: 's1', teacher: 't1' }],
          },
        ],
      },
    ]);
  });

  it('stripNulls drops null fields, empty objects left behind and null list items', () => {
    expect(stripNulls({ a: null, b: { c: null }, d: [null, 1, { e: undefined, f: 2 }], g: '' })).toEqual({
      d: [1, { f: 2 }],
      g: '',
    });
  });

  it('a week that went through the server unchanged compares equal; an edit or no baseline does not', () => {
    const saved = serialiseWeek(defaultFixedWeek()).map((day) => ({
      ...day,
      periods: day.periods.map((p) => ({
        ...p,
        locked: null,
        events: p.events?.map((e) => ({ ...e, facility: null, note: null })),
      })),
    }));
    expect(weekUnchanged(defaultFixedWeek(), saved)).toBe(true);
    const edited = setPeriodTime(defaultFixedWeek(), 0, 0, '07:45 AM', '08:15 AM').week;
    expect(weekUnchanged(edited, saved)).toBe(false);
    expect(weekUnchanged(defaultFixedWeek(), null)).toBe(false);
  });

  it('the default week is two periods a day, assembly first', () => {
    expect(DEFAULT_FIXED_WEEK.map((day) => day.day)).toEqual(['MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY']);
    expect(times(DEFAULT_FIXED_WEEK[0])).toEqual(['08:00 AM - 08:30 AM', '08:30 AM - 09:00 AM']);
    expect(Object.isFrozen(DEFAULT_FIXED_WEEK)).toBe(true);
  });
});

describe('saving checks', () => {
  const week = (): TimetableDay[] => [
    { day: 'MONDAY', periods: [period('08:00 AM', '08:40 AM')] },
    {
      day: 'WEDNESDAY',
      periods: [period('08:00 AM', '08:40 AM'), period('08:40 AM', '09:20 AM'), period('09:20 AM', '')],
    },
  ];

  it.each([
    [undefined, 'Please fill in the time for Wednesday Period 3'],
    ['Junior', 'Please fill in the time for Wednesday Period 3 of Junior category constraints'],
  ])('a missing end with category %j', (category, message) => {
    expect(missingTimeMessage(week(), category)).toBe(message);
  });

  it('a complete week has nothing missing', () => {
    expect(missingTimeMessage(defaultFixedWeek())).toBeNull();
  });

  it('withCategoryWeek replaces a category or appends it', () => {
    const list = [{ category: 'Junior', constraints: [] }];
    expect(withCategoryWeek(list, 'Junior', week()).map((e) => e.constraints.length)).toEqual([2]);
    expect(withCategoryWeek(list, 'Senior', week()).map((e) => e.category)).toEqual(['Junior', 'Senior']);
  });
});
