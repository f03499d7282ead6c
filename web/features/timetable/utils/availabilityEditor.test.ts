import { describe, expect, it, vi } from 'vitest';
import { formatClockTime } from './clockTime';
import { teacherTimesOf, lessonsOutsideWindows, type ClassSubjectLabels } from './availability';
import {
  classifyPeriod,
  clickDay,
  clickPeriod,
  editorChanged,
  editorStart,
  everyPeriodWindows,
  facilitySummary,
  initials,
  listedRows,
  partlyPeriods,
  periodCountsText,
  saveButtonText,
  tickAll,
  tickAllLabel,
  timesSummary,
  windowSummaryLines,
  type EditorRow,
  type EditorTimetable,
  type TeacherRow,
} from './availabilityEditor';
import { saveTeacherTimes, saveToasts, type TeacherSaveDeps } from './availabilitySave';
import type { AvailabilityTimes, AvailabilityWindow } from './windows';
import type { TimetableDay, TimetablePeriod } from './week';

const clock = (minutes: number) => formatClockTime(minutes).replace(/(am|pm)$/, (s) => ` ${s.toUpperCase()}`);
const period = (number: number, start: number | null, end: number | null, fixed = false): TimetablePeriod => ({
  number,
  name: '',
  timeStart: start === null ? '' : clock(start),
  timeEnd: end === null ? '' : clock(end),
  fixed,
  locked: false,
  events: [],
});
/** A day of back-to-back periods of one length from 08:00. */
const dayOf = (day: string, minutes: number, count: number): TimetableDay => ({
  day,
  periods: Array.from({ length: count }, (_, i) => period(i, 480 + i * minutes, 480 + (i + 1) * minutes)),
});
const w = (day: string, start: number, end: number): AvailabilityWindow => ({ day, start, end });
const restricted = (windows: AvailabilityWindow[]): AvailabilityTimes => ({ restricted: true, windows });
const ANY: AvailabilityTimes = { restricted: false, windows: [] };
const labels: ClassSubjectLabels = {
  section: (id) => (id === 'sec-a' ? 'JSS 1 A' : null),
  subject: (id) => (id === 'maths' ? 'Mathematics' : null),
};

describe('the week editor', () => {
  const monday = dayOf('MONDAY', 40, 3); // 08:00–08:40, 08:40–09:20, 09:20–10:00
  it.each([
    ['an open period is left out', [w('MONDAY', 480, 600)], 520, 560, [w('MONDAY', 480, 520), w('MONDAY', 560, 600)]],
    ['a partly open period is included whole', [w('MONDAY', 480, 540)], 520, 560, [w('MONDAY', 480, 560)]],
    ['a closed period is included', [w('MONDAY', 480, 520)], 560, 600, [w('MONDAY', 480, 520), w('MONDAY', 560, 600)]],
  ])('%s', (_, windows, start, end, expected) => {
    expect(clickPeriod(windows, 'MONDAY', { start, end })).toEqual(expected);
  });

  it('leaves the windows alone for a period without times', () => {
    const windows = [w('MONDAY', 480, 520)];
    expect(clickPeriod(windows, 'MONDAY', null)).toEqual(windows);
  });

  it.each([
    [
      'every period open: the day is cleared',
      [w('MONDAY', 480, 600), w('TUESDAY', 480, 520)],
      [w('TUESDAY', 480, 520)],
    ],
    ['one period partly open: all are included', [w('MONDAY', 480, 540)], [w('MONDAY', 480, 600)]],
    ['nothing open: all are included', [], [w('MONDAY', 480, 600)]],
  ])('day heading, %s', (_, windows, expected) => {
    expect(clickDay(windows, monday)).toEqual(expected);
  });

  it('a day heading skips periods without times', () => {
    const day: TimetableDay = { day: 'MONDAY', periods: [period(0, 480, 520), period(1, null, null)] };
    expect(clickDay([], day)).toEqual([w('MONDAY', 480, 520)]);
  });

  it('"Every period" covers every timed period of every timetable, fixed ones included', () => {
    const timetables: EditorTimetable[] = [
      {
        id: 'a',
        category: 'junior',
        days: [{ day: 'MONDAY', periods: [period(0, 480, 520, true), period(1, 520, 560)] }],
      },
      { id: 'b', category: 'senior', days: [{ day: 'FRIDAY', periods: [period(0, 600, 640), period(1, null, null)] }] },
    ];
    expect(everyPeriodWindows(timetables)).toEqual([w('MONDAY', 480, 560), w('FRIDAY', 600, 640)]);
  });
});

describe('partly covered periods across timetables', () => {
  const forty: EditorTimetable = { id: 'jss', category: 'junior secondary', days: [dayOf('MONDAY', 40, 4)] };
  const thirtyFive: EditorTimetable = { id: 'sss', category: 'senior secondary', days: [dayOf('MONDAY', 35, 4)] };
  const timetables = [forty, thirtyFive];

  it('including a 40-minute period cuts the 35-minute periods it overlaps', () => {
    // Period 2 of the 40-minute week: 08:40–09:20.
    const windows = clickPeriod([], 'MONDAY', { start: 520, end: 560 });
    const partly = partlyPeriods(timetables, windows);
    // 35-minute periods: 08:35–09:10 and 09:10–09:45 are cut; none of the 40-minute ones is.
    expect(partly.map((p) => [p.timetable.id, p.key, p.range])).toEqual([
      ['sss', 'sss:MONDAY:1', { start: 515, end: 550 }],
      ['sss', 'sss:MONDAY:2', { start: 550, end: 585 }],
    ]);
    const badge = (id: string) => partly.filter((p) => p.timetable.id === id).length;
    expect([badge('jss'), badge('sss')]).toEqual([0, 2]);
    expect(partly[0].label).toBe('Period 2');
  });

  it('"Include whole period" settles it, and "Leave it out" removes its overlap', () => {
    const windows = [w('MONDAY', 520, 560)];
    const [first] = partlyPeriods(timetables, windows);
    expect(partlyPeriods(timetables, clickPeriod(windows, 'MONDAY', first.range)).map((p) => p.key)).not.toContain(
      first.key,
    );
    const left = clickPeriod(clickPeriod(windows, 'MONDAY', first.range), 'MONDAY', first.range);
    expect(partlyPeriods(timetables, left).map((p) => p.key)).not.toContain(first.key);
  });
});

describe('WindowSummary lines', () => {
  it.each([
    ['no windows', [], []],
    [
      'days in the order they come, several windows joined',
      [w('TUESDAY', 480, 540), w('MONDAY', 510, 600), w('TUESDAY', 720, 780)],
      [
        { day: 'Tuesday', text: '8:00am – 9:00am, 12:00pm – 1:00pm' },
        { day: 'Monday', text: '8:30am – 10:00am' },
      ],
    ],
  ])('%s', (_, windows, expected) => {
    expect(windowSummaryLines(windows)).toEqual(expected);
  });
});

describe('the teacher editor', () => {
  const morning = restricted([w('MONDAY', 480, 600)]);
  it.each([
    ['one row: its own times', [morning], true, morning],
    [
      'rows that agree: their times',
      [morning, restricted([w('MONDAY', 480, 540), w('MONDAY', 540, 600)])],
      true,
      morning,
    ],
    ['rows that disagree: restricted, no windows', [morning, ANY], false, restricted([])],
  ])('starts from %s', (_, rows, agree, start) => {
    const got = editorStart(rows);
    expect(got.agree).toBe(agree);
    expect(got.start).toEqual(start);
  });

  it.each([
    ['rows that disagree can be saved at once', [morning, ANY], restricted([]), true],
    ['untouched rows that agree', [morning, morning], morning, false],
    ['an edit of rows that agree', [morning, morning], restricted([w('MONDAY', 480, 520)]), true],
    ['unticking the restriction', [morning], { restricted: false, windows: morning.windows }, true],
  ])('changed: %s', (_, rows, working, changed) => {
    expect(editorChanged(rows, working)).toBe(changed);
  });

  it.each([
    [false, 1, 'Save availability'],
    [false, 3, 'Save for 3 teachers'],
    [true, 3, 'Saving…'],
  ])('save button (saving %s, %i rows) reads %s', (saving, rows, text) => {
    expect(saveButtonText(saving, rows)).toBe(text);
  });
});

describe('the teacher save routine', () => {
  const rows: EditorRow[] = [
    { teacherId: 't1', name: 'A', record: { id: 'rec-1', teacherId: 't1' } },
    { teacherId: 't2', name: 'B', record: null },
    { teacherId: 't3', name: 'C', record: { id: 'rec-3', teacherId: 't3' } },
  ];
  const times = restricted([{ day: 'MONDAY', start: 480, end: 520, extra: 1 } as AvailabilityWindow]);
  const offline = Object.assign(new Error('Failed to fetch'), { networkError: { message: 'Failed to fetch' } });
  const refused = Object.assign(new Error('No teacher of your school has that id.'), {
    graphQLErrors: [{ message: 'No teacher of your school has that id.', extensions: { code: 'NOT_FOUND' } }],
  });

  function deps(answers: Array<'ok' | 'offline' | 'refused'>, online = true) {
    const writes: Array<{ record: Record<string, unknown>; dirty: boolean }> = [];
    const send = vi.fn(async () => {
      const next = answers.shift();
      if (next === 'offline') throw offline;
      if (next === 'refused') throw refused;
      return { restricted: true, windows: [{ day: 'MONDAY', start: 480, end: 520 }] };
    });
    const d: TeacherSaveDeps = {
      online,
      send,
      write: async (record, dirty) => void writes.push({ record, dirty }),
      newId: () => 'new-id',
    };
    return { d, send, writes };
  }

  it('online: every teacher sent and stored clean, a teacher without a record under a new id', async () => {
    const { d, send, writes } = deps(['ok', 'ok', 'ok']);
    const outcome = await saveTeacherTimes(rows, times, d);
    expect(outcome).toEqual({ saved: ['t1', 't2', 't3'], failed: [], offline: false });
    expect(send).toHaveBeenCalledWith({ teacher: 't1', restricted: true, windows: [w('MONDAY', 480, 520)] });
    expect(writes.map((x) => [x.record.id, x.dirty])).toEqual([
      ['rec-1', false],
      ['new-id', false],
      ['rec-3', false],
    ]);
    expect(saveToasts(outcome)).toEqual([{ result: 'success', message: 'Availability saved for 3 teachers' }]);
  });

  it('a refusal for one teacher goes on with the next, and only the first message is shown', async () => {
    const { d, writes } = deps(['refused', 'ok', 'refused']);
    const outcome = await saveTeacherTimes(rows, times, d);
    expect(outcome.saved).toEqual(['t2']);
    expect(outcome.failed.map((f) => f.teacherId)).toEqual(['t1', 't3']);
    expect(writes).toHaveLength(1);
    expect(saveToasts(outcome)).toEqual([
      { result: 'error', message: 'No teacher of your school has that id.' },
      { result: 'success', message: 'Availability saved' },
    ]);
  });

  it('a network failure sends nothing more: that teacher and the rest are kept on this computer', async () => {
    const { d, send, writes } = deps(['ok', 'offline', 'ok']);
    const outcome = await saveTeacherTimes(rows, times, d);
    expect(send).toHaveBeenCalledTimes(2);
    expect(outcome).toEqual({ saved: ['t1', 't2', 't3'], failed: [], offline: true });
    expect(writes.map((x) => x.dirty)).toEqual([false, true, true]);
    expect(writes[2].record).toEqual({
      id: 'rec-3',
      teacherId: 't3',
      timesRestricted: true,
      timesWindows: [w('MONDAY', 480, 520)],
    });
  });

  it('offline from the start: three saves, one warning', async () => {
    const { d, send, writes } = deps([], false);
    const outcome = await saveTeacherTimes(rows, times, d);
    expect(send).not.toHaveBeenCalled();
    expect(writes.every((x) => x.dirty)).toBe(true);
    expect(saveToasts(outcome)).toEqual([
      {
        result: 'warning',
        message: "Availability saved for 3 teachers on this computer. It will be sent when you're back online.",
      },
    ]);
  });

  it('a local write that fails counts that teacher as failed', async () => {
    const { d } = deps([], false);
    let calls = 0;
    d.write = async () => {
      calls += 1;
      if (calls === 2) throw new Error('disk full');
    };
    const outcome = await saveTeacherTimes(rows, times, d);
    expect(outcome.saved).toEqual(['t1', 't3']);
    expect(outcome.failed).toEqual([{ teacherId: 't2', message: 'disk full' }]);
  });

  it('unticking the restriction stores restricted false with the windows kept', async () => {
    const { d, writes } = deps([], false);
    await saveTeacherTimes(rows.slice(0, 1), { restricted: false, windows: times.windows }, d);
    expect(writes[0].record).toMatchObject({ timesRestricted: false, timesWindows: [w('MONDAY', 480, 520)] });
  });
});

const row = (
  id: string,
  name: string,
  times: AvailabilityTimes,
  extra: Partial<TeacherRow> & { employmentType?: string } = {},
): TeacherRow => ({
  id,
  name,
  teacher: { id, employmentType: extra.employmentType ?? 'FULL_TIME' },
  record: extra.record ?? null,
  times,
  outside: extra.outside ?? [],
});

describe('the teacher list', () => {
  const outsideLesson = { key: 'k', classLabel: null, subjectName: null, day: 'MONDAY', period: 1, start: 1, end: 2 };
  const rows = [
    row('1', 'Aisha Danladi', restricted([w('MONDAY', 480, 600)]), { employmentType: 'PART_TIME' }),
    row('2', 'Anne Smith', restricted([]), { outside: [outsideLesson] }),
    row('3', 'Grace Okafor', ANY),
    row('4', 'Claire Annan', restricted([w('FRIDAY', 480, 520)]), { outside: [outsideLesson] }),
  ];
  it.each([
    ['All', { search: '', chip: 'all', contract: '' }, ['1', '2', '3', '4']],
    ['Set times', { search: '', chip: 'limited', contract: '' }, ['1', '2', '4']],
    ['Any time', { search: '', chip: 'any', contract: '' }, ['3']],
    ['Lessons outside with a search', { search: ' ANN ', chip: 'outside', contract: '' }, ['2', '4']],
    ['Lessons outside matching both', { search: 'smith', chip: 'outside', contract: '' }, ['2']],
    ['Part time', { search: '', chip: 'all', contract: 'PART_TIME' }, ['1']],
    ['no match', { search: 'zz', chip: 'all', contract: '' }, []],
  ] as const)('%s', (_, filters, ids) => {
    expect(listedRows(rows, filters).map((r) => r.id)).toEqual(ids);
  });

  it('tick-all under a search ticks only the listed rows and keeps earlier ticks', () => {
    const listed = listedRows(rows, { search: 'ann', chip: 'all', contract: '' });
    expect(tickAll(['3'], listed, true)).toEqual(['3', '2', '4']);
    expect(tickAll(['3', '2', '4'], listed, false)).toEqual(['3']);
    expect([tickAllLabel(0), tickAllLabel(2)]).toEqual(['Tick to change several at once', '2 ticked']);
  });

  it.each([
    ['not restricted', ANY, 'Any time'],
    ['restricted without windows', restricted([]), 'No times yet'],
    ['two days', restricted([w('MONDAY', 480, 600), w('WEDNESDAY', 480, 570)]), 'Mon, Wed · 3.5 h a week'],
  ])('summary when %s', (_, times, text) => {
    expect(timesSummary(times)).toBe(text);
  });

  it.each([
    [{ firstName: 'aisha', lastName: 'danladi' }, 'AD'],
    [{ firstName: 'Grace' }, 'G'],
    [{}, '?'],
  ])('initials of %j', (teacher, text) => {
    expect(initials(teacher)).toBe(text);
  });
});

describe('the school overview', () => {
  // A lesson on another category's timetable, 08:30–09:10.
  const teaching = {
    id: 't',
    timesRestricted: false,
    fixedSchedules: JSON.stringify([
      {
        day: 'MONDAY',
        period: 1,
        timeStart: '08:30 AM',
        timeEnd: '09:10 AM',
        class: { id: 'sec-a' },
        sourceTimetable: { id: 'tt' },
      },
    ]),
  };
  const p = period(1, 520, 560); // 08:40–09:20
  const rows = [
    row('free', 'Free', ANY),
    row('teaching', 'Teaching', teacherTimesOf(teaching), { record: teaching }),
    row('away', 'Away', restricted([w('TUESDAY', 480, 600)])),
  ];

  it('classifies by clock time, lessons of other timetables included', () => {
    const classes = classifyPeriod(rows, 'MONDAY', p, labels);
    expect(classes.free.map((r) => r.id)).toEqual(['free']);
    expect(classes.teaching.map((t) => [t.row.id, t.note])).toEqual([['teaching', 'JSS 1 A']]);
    expect(classes.unavailable.map((r) => r.id)).toEqual(['away']);
    expect(periodCountsText(classes)).toBe('1 free · 1 teaching · 1 not available');
  });

  it('a period nobody is free for reads 0 free', () => {
    const classes = classifyPeriod(rows.slice(1), 'MONDAY', p, labels);
    expect(classes.free).toEqual([]);
    expect(periodCountsText(classes)).toBe('0 free · 1 teaching · 1 not available');
  });

  it('a lesson that only touches the period is not teaching in it', () => {
    const classes = classifyPeriod(rows.slice(1, 2), 'MONDAY', period(2, 550, 590), labels);
    expect(classes.free.map((r) => r.id)).toEqual(['teaching']);
  });

  it('a lesson partly outside restricted times is listed as outside', () => {
    const record = { ...teaching, timesRestricted: 1, timesWindows: JSON.stringify([w('MONDAY', 480, 540)]) };
    expect(lessonsOutsideWindows(record, teacherTimesOf(record), labels)).toHaveLength(1);
  });
});

describe('facility summary', () => {
  it.each([
    [ANY, 'Any period'],
    [restricted([]), 'Set times only — none open yet'],
    [restricted([w('FRIDAY', 480, 520)]), 'Set times only — open on 1 day'],
    [restricted([w('MONDAY', 480, 720), w('WEDNESDAY', 480, 720)]), 'Set times only — open on 2 days'],
  ])('%j reads %s', (times, text) => {
    expect(facilitySummary(times)).toBe(text);
  });
});
