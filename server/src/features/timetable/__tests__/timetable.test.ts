import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from '../../../testing/harness.js';
import {
  constraintChanges,
  normaliseWeek,
  rewriteTimetable,
  type PeriodInput,
  type WeekDay,
} from '../../../shared/constraintWeek.js';

const SELECTION = `category version constraints { day periods { number name timeStart timeEnd fixed events { event note subject { id } teacher { id } facility { id } } } } createdAt updatedAt`;
const ONE = `mutation one($input: TimetableConstraintInput!) { modifyTimetableConstraint(input: $input) { ${SELECTION} } }`;
const ALL = `mutation all($input: TimetableConstraintsInput!) { modifyTimetableConstraints(input: $input) { ${SELECTION} } }`;

const lesson = (subject: string) => ({ event: '', subject: { id: subject } });
const period = (timeStart: string, timeEnd: string, extra: Partial<PeriodInput> = {}): PeriodInput => ({
  name: '',
  timeStart,
  timeEnd,
  fixed: false,
  events: [],
  ...extra,
});
/** Monday: assembly, then two lessons; Tuesday: two lessons. */
const oldTimetable = (): WeekDay[] =>
  normaliseWeek([
    {
      day: 'MONDAY',
      periods: [
        period('08:00 AM', '08:20 AM', { fixed: true, events: [{ event: 'assembly' }] }),
        period('08:20 AM', '09:00 AM'),
        period('09:00 AM', '09:40 AM'),
      ],
    },
    { day: 'TUESDAY', periods: [period('08:00 AM', '08:40 AM'), period('08:40 AM', '09:20 AM')] },
  ]).map((day) => ({
    ...day,
    periods: day.periods.map((p, i) => (p.fixed ? p : { ...p, events: [lesson(`${day.day}-${i}`)] })),
  }));

/** Monday's first lesson period becomes a fixed break, its last is removed; Tuesday gains a period; Wednesday is new. */
const newWeekInput = () => [
  {
    day: 'monday',
    periods: [
      period('07:45 AM', '08:15 AM', { fixed: true, events: [{ event: 'assembly' }] }),
      period('08:15 AM', '08:35 AM', { fixed: true, events: [{ event: 'break' }] }),
    ],
  },
  {
    day: 'TUESDAY',
    periods: [period('08:00 AM', '08:40 AM'), period('08:40 AM', '09:20 AM'), period('09:20 AM', '10:00 AM')],
  },
  { day: 'WEDNESDAY', periods: [period('08:00 AM', '08:40 AM')] },
];

describe('a new week and the class timetables on the old one', () => {
  it('refuses a period without a time or ending before it starts, naming it', () => {
    expect(() =>
      normaliseWeek([{ day: 'WEDNESDAY', periods: [period('08:00 AM', '09:00 AM'), period('09:00 AM', '')] }]),
    ).toThrow('Wednesday period 2 needs a start and an end time.');
    expect(() => normaliseWeek([{ day: 'MONDAY', periods: [period('09:00 AM', '08:00 AM')] }])).toThrow(
      'Monday period 1 must end after it starts.',
    );
  });

  it('numbers periods by position and keeps no events on free periods', () => {
    const [monday] = normaliseWeek([
      { day: 'monday', periods: [period('08:00 AM', '09:00 AM', { number: 7, events: [{ event: '' }] })] },
    ]);
    expect(monday).toEqual({
      day: 'MONDAY',
      periods: [{ number: 0, name: '', timeStart: '08:00 AM', timeEnd: '09:00 AM', fixed: false, events: [] }],
    });
  });

  it('rewriting keeps lessons in their periods unless the period is removed or becomes fixed', () => {
    const rewritten = rewriteTimetable(oldTimetable(), normaliseWeek(newWeekInput()));
    expect(
      rewritten.map((day) => [
        day.day,
        day.periods.map((p) => [p.timeStart, p.fixed, p.events.map((e) => e.subject?.id ?? e.event)]),
      ]),
    ).toEqual([
      [
        'MONDAY',
        [
          ['07:45 AM', true, ['assembly']],
          ['08:15 AM', true, ['break']],
        ],
      ],
      [
        'TUESDAY',
        [
          ['08:00 AM', false, ['TUESDAY-0']],
          ['08:40 AM', false, ['TUESDAY-1']],
          ['09:20 AM', false, []],
        ],
      ],
      ['WEDNESDAY', [['08:00 AM', false, []]]],
    ]);
  });

  it('the changes name each kind and the lessons lost', () => {
    const changes = constraintChanges(oldTimetable(), normaliseWeek(newWeekInput()));
    expect(changes.map((c) => [c.day, c.kind, c.lessonRemoved, c.lesson?.map((e) => e.subject?.id) ?? null])).toEqual([
      ['MONDAY', 'TIME_CHANGED', false, null],
      ['MONDAY', 'BECAME_FIXED', true, ['MONDAY-1']],
      ['MONDAY', 'TIME_CHANGED', false, null],
      ['MONDAY', 'PERIOD_REMOVED', true, ['MONDAY-2']],
      ['TUESDAY', 'PERIOD_ADDED', false, null],
      ['WEDNESDAY', 'DAY_ADDED', false, null],
    ]);
    expect(changes[0].message).toBe('Monday period 1 now runs 07:45 AM – 08:15 AM (it was 08:00 AM – 08:20 AM).');
    expect(changes[1].message).toBe('Monday period 2 is now break for the whole school; the lesson there is removed.');
    expect(changes[3]).toMatchObject({
      period: null,
      previousPeriod: { timeStart: '09:00 AM' },
      message: 'Monday period 3 was removed with the lesson in it.',
    });
  });

  it('a day dropped from the week takes its lessons with it', () => {
    const changes = constraintChanges(oldTimetable(), normaliseWeek([newWeekInput()[0]]));
    expect(changes.at(-1)).toMatchObject({ day: 'TUESDAY', kind: 'DAY_REMOVED', lessonRemoved: true });
  });
});

describe('modifying timetable constraints over HTTP', () => {
  let h: Harness;
  let admin: string;
  let schoolId: string;
  const timetableId = 'timetable-jss1a';

  beforeAll(async () => {
    h = await startHarness();
    admin = (await h.signIn('admin')).token;
    schoolId = h.server.demo!.schoolId;
  });
  afterAll(() => h.close());

  const storage = () => h.server.services.storage;
  const putTimetable = () =>
    storage().saveDocument('timetables', timetableId, schoolId, {
      schoolId,
      school: { id: schoolId },
      class: { id: h.server.demo!.classSectionIds[0] },
      constraints: oldTimetable(),
      status: 'APPROVED',
      syncStatus: 'SYNCED',
    });
  const constraintOf = (category: string) =>
    storage()
      .listLive({ collection: 'timetable_constraints', schoolId, where: [], offset: 0, limit: 100 })
      .items.filter((r) => r.data.category === category);

  it('asks the class teacher to accept the changes when not enforcing', async () => {
    putTimetable();
    const versionBefore = constraintOf('Junior Secondary')[0]?.version ?? 0;
    const answer = await h.gql(
      ONE,
      { input: { school: 'someone-else', category: 'Junior Secondary', enforce: false, constraints: newWeekInput() } },
      admin,
    );
    expect(answer.errors).toBeUndefined();
    const saved = answer.data.modifyTimetableConstraint;
    expect(saved).toMatchObject({ category: 'Junior Secondary', version: versionBefore + 1 });
    expect(saved).not.toHaveProperty('id');
    expect(saved.constraints[0].periods[1]).toMatchObject({
      number: 1,
      fixed: true,
      events: [{ event: 'break', subject: null }],
    });
    // One record per category, in the caller's school whatever the input names.
    expect(constraintOf('Junior Secondary')).toHaveLength(1);
    expect(constraintOf('Junior Secondary')[0].schoolId).toBe(schoolId);

    const timetable = storage().getRecord('timetables', timetableId)!;
    expect(timetable.data.syncStatus).toBe('ADMIN_UPDATED');
    expect(timetable.data.constraints).toEqual(oldTimetable());
    const kinds = (timetable.data.pendingConstraintChanges as Array<{ kind: string }>).map((c) => c.kind);
    expect(kinds).toEqual([
      'TIME_CHANGED',
      'BECAME_FIXED',
      'TIME_CHANGED',
      'PERIOD_REMOVED',
      'PERIOD_ADDED',
      'DAY_ADDED',
    ]);
  });

  it('rewrites the class timetables straight away when enforcing, for every category sent', async () => {
    putTimetable();
    const answer = await h.gql(
      ALL,
      {
        input: {
          enforce: true,
          constraints: [
            { category: 'Junior Secondary', constraints: newWeekInput() },
            { category: 'Senior Secondary', constraints: newWeekInput().slice(0, 1) },
          ],
        },
      },
      admin,
    );
    expect(answer.errors).toBeUndefined();
    expect(answer.data.modifyTimetableConstraints.map((c: { category: string }) => c.category)).toEqual([
      'Junior Secondary',
      'Senior Secondary',
    ]);
    const timetable = storage().getRecord('timetables', timetableId)!;
    expect(timetable.data.constraints).toEqual(rewriteTimetable(oldTimetable(), normaliseWeek(newWeekInput())));
    expect(timetable.data.pendingConstraintChanges).toEqual([]);
    expect(timetable.version).toBeGreaterThan(0);
  });

  it('refuses an incomplete week and stores nothing of the batch', async () => {
    const before = constraintOf('Senior Secondary')[0]?.version;
    const broken = newWeekInput();
    broken[2].periods[0].timeEnd = '';
    const answer = await h.gql(
      ALL,
      {
        input: {
          enforce: false,
          constraints: [
            { category: 'Senior Secondary', constraints: newWeekInput() },
            { category: 'Junior Secondary', constraints: broken },
          ],
        },
      },
      admin,
    );
    expect(answer.errors?.[0]).toMatchObject({
      message: 'Junior Secondary: Wednesday period 1 needs a start and an end time.',
      extensions: { code: 'BAD_USER_INPUT' },
    });
    expect(constraintOf('Senior Secondary')[0]?.version).toBe(before);
  });

  it('is FORBIDDEN to a teacher', async () => {
    const teacher = (await h.signIn('teacher1')).token;
    const answer = await h.gql(ONE, { input: { category: 'Junior Secondary', constraints: newWeekInput() } }, teacher);
    expect(answer.errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });
});

describe('the demo week', () => {
  it('has eight 40-minute lessons from 08:00 with a break, assembly first on Monday and sports last on Friday', async () => {
    const { demoPeriodWeek } = await import('../demoWeek.js');
    const week = demoPeriodWeek();
    expect(week.map((d) => d.day)).toEqual(['MONDAY', 'TUESDAY', 'WEDNESDAY', 'THURSDAY', 'FRIDAY']);
    const [monday] = week;
    expect(monday.periods.map((p) => `${p.timeStart}-${p.timeEnd}${p.fixed ? ` ${p.events[0].event}` : ''}`)).toEqual([
      '08:00 AM-08:40 AM assembly',
      '08:40 AM-09:20 AM',
      '09:20 AM-10:00 AM',
      '10:00 AM-10:40 AM',
      '10:40 AM-11:00 AM break',
      '11:00 AM-11:40 AM',
      '11:40 AM-12:20 PM',
      '12:20 PM-01:00 PM',
      '01:00 PM-01:40 PM',
    ]);
    expect(week[4].periods.at(-1)).toMatchObject({ fixed: true, events: [{ event: 'sports' }] });
    expect(week[2].periods.filter((p) => p.fixed).map((p) => p.name)).toEqual(['break']);
    // The stored week passes the server's own check.
    expect(normaliseWeek(structuredClone(week) as Parameters<typeof normaliseWeek>[0])).toEqual(week);
  });
});
