import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { makeRecord } from '../../../testing/factories.js';
import { pushDoc, startHarness, type Harness } from '../../../testing/harness.js';

const FIELDS = `id status syncStatus version class { id section class { id name } } basedOn { id }
  pendingConstraintChanges { hasChanges enforced category changes { day kind period previousPeriod lessonRemoved lesson message } }
  constraints { day periods { number name timeStart timeEnd fixed locked events { event type note subject { id name } teacher { id firstName lastName } facility { id name } } } }`;
const GET = `query($classSection: ID!) { classSectionTimetable(classSection: $classSection) { ${FIELDS} } }`;
const CREATE = `mutation($input: GetOrCreateClassTimetableInput!) { getOrCreateClassTimetable(input: $input) { ${FIELDS} } }`;
const SUBJECTS = `query($classSection: ID!) { classTimetableSubjectOptions(classSection: $classSection) { id name category teachers { id firstName restricted windows { day start end } } } }`;
const FACILITIES = `query($classSection: ID!, $excludeTimetableId: ID) { classTimetableFacilityOptions(classSection: $classSection, excludeTimetableId: $excludeTimetableId) { id name restricted bookings { day period start end classLabel } } }`;
const COMMITMENTS = `query($teacherIds: [ID!]!, $excludeTimetableId: ID) { teacherCommitments(teacherIds: $teacherIds, excludeTimetableId: $excludeTimetableId) { teacher day period classSection { id section } subject { id name } } }`;
const SAVE = `mutation($input: SaveClassTimetableInput!) { saveClassTimetable(input: $input) { ${FIELDS} } }`;
const SUBMIT = `mutation($id: ID!) { submitClassTimetable(id: $id) { id status } }`;
const APPLY = `mutation($id: ID!) { applyTimetableConstraintChanges(id: $id) { timetable { ${FIELDS} } conflicts { teacher day period } } }`;
const CONSTRAINT = `mutation($input: TimetableConstraintInput!) { modifyTimetableConstraint(input: $input) { category } }`;

type Week = Array<{ day: string; periods: Array<Record<string, any>> }>;
type Who = { token: string; id: string };

let h: Harness;
let admin: Who;
let grace: Who;
let musa: Who;
let staff: Who;
/** JSS 1 A (led by the first demo teacher) and JSS 1 B (led by the second). */
let sectionA: string;
let sectionB: string;
let maths: string;
let english: string;

const storage = () => h.server.services.storage;
const schoolId = () => h.server.demo!.schoolId;

beforeAll(async () => {
  h = await startHarness();
  [admin, grace, musa, staff] = await Promise.all([
    h.signIn('admin'),
    h.signIn('teacher1'),
    h.signIn('teacher2'),
    h.signIn('staff'),
  ]);
  sectionA = storage().getRecord('teachers', grace.id)!.data.classSectionId as string;
  sectionB = storage().getRecord('teachers', musa.id)!.data.classSectionId as string;
  [maths, english] = h.server.demo!.subjectIds;
});
afterAll(() => h.close());

/** Each test starts from sections without a timetable. */
beforeEach(() => {
  const { items } = storage().listLive({
    collection: 'timetables',
    schoolId: schoolId(),
    where: [],
    offset: 0,
    limit: 1000,
  });
  for (const record of items) storage().putRecord({ ...record, deleted: true });
});

/** Gives a teacher's availability record these times (the demo's record when there is one). */
function setTimes(teacherId: string, restricted: boolean, windows: Array<{ day: string; start: number; end: number }>) {
  const existing = storage()
    .listLive({ collection: 'teacher_availability', schoolId: schoolId(), where: [], offset: 0, limit: 1000 })
    .items.find((record) => record.data.teacherId === teacherId);
  if (!existing) {
    makeRecord(storage(), schoolId(), 'teacher_availability', {
      teacherId,
      timesRestricted: restricted,
      timesWindows: windows,
    });
    return;
  }
  storage().putRecord({ ...existing, data: { ...existing.data, timesRestricted: restricted, timesWindows: windows } });
}

const ok = async (query: string, variables: Record<string, unknown>, who: Who) => {
  const answer = await h.gql(query, variables, who.token);
  expect(answer.errors).toBeUndefined();
  return answer.data;
};
const create = async (section: string, who: Who) =>
  (await ok(CREATE, { input: { classSection: section } }, who)).getOrCreateClassTimetable as {
    id: string;
    version: number;
    constraints: Week;
  };

/** The week as sent: ids for subject, teacher and facility, and the given lessons placed by day and period number. */
function withLessons(week: Week, lessons: Array<[day: string, period: number, event: Record<string, unknown>]>) {
  return week.map((day) => ({
    day: day.day,
    periods: day.periods.map((period) => ({
      number: period.number,
      name: period.name,
      timeStart: period.timeStart,
      timeEnd: period.timeEnd,
      fixed: period.fixed,
      locked: period.locked,
      events: [
        ...period.events.map((e: Record<string, any>) => ({ event: e.event, type: e.type })),
        ...lessons.filter(([d, n]) => d === day.day && n === period.number).map(([, , event]) => event),
      ],
    })),
  }));
}
const lesson = (subject: string, teacher: string, facility?: string) => ({
  type: 'lecture',
  subject,
  teacher,
  facility,
});
const cell = (week: Week, day: string, number: number) =>
  week.find((d) => d.day === day)!.periods.find((p) => p.number === number)!;

describe('who may work on a class timetable', () => {
  it('refuses another class’s teacher and staff, and lets the class teacher and the administrator in', async () => {
    const own = await create(sectionA, grace);
    const cases: Array<[string, string, Record<string, unknown>]> = [
      ['classSectionTimetable', GET, { classSection: sectionA }],
      ['getOrCreateClassTimetable', CREATE, { input: { classSection: sectionA } }],
      ['classTimetableSubjectOptions', SUBJECTS, { classSection: sectionA }],
      ['classTimetableFacilityOptions', FACILITIES, { classSection: sectionA }],
      ['saveClassTimetable', SAVE, { input: { id: own.id, constraints: [] } }],
      ['submitClassTimetable', SUBMIT, { id: own.id }],
      ['applyTimetableConstraintChanges', APPLY, { id: own.id }],
    ];
    for (const [name, query, variables] of cases) {
      for (const who of [musa, staff]) {
        const answer = await h.gql(query, variables, who.token);
        expect(answer.errors?.[0].extensions?.code, `${name} by ${who === musa ? 'teacher' : 'staff'}`).toBe(
          'FORBIDDEN',
        );
      }
    }
    for (const who of [grace, admin]) {
      expect((await ok(GET, { classSection: sectionA }, who)).classSectionTimetable.id).toBe(own.id);
    }
  });
});

describe('a new class timetable', () => {
  it('copies the week of the class’s category with its fixed periods, and is made once', async () => {
    expect((await ok(GET, { classSection: sectionA }, grace)).classSectionTimetable).toBeNull();
    const made = await create(sectionA, grace);
    const monday = made.constraints.find((d) => d.day === 'MONDAY')!;
    expect(monday.periods[0]).toMatchObject({ number: 0, fixed: true, events: [{ event: 'assembly' }] });
    expect(monday.periods[1]).toMatchObject({ number: 1, fixed: false, events: [], timeStart: '08:40 AM' });
    expect(made).toMatchObject({ status: 'PENDING', syncStatus: 'SYNCED', class: { id: sectionA, section: 'A' } });
    expect((await create(sectionA, admin)).id).toBe(made.id);
  });
});

describe('saving a class timetable', () => {
  it('takes only the lessons: times and fixed periods stay the school’s, the version is raised', async () => {
    const made = await create(sectionA, grace);
    const sent = withLessons(made.constraints, [['MONDAY', 1, lesson(maths, grace.id)]]);
    sent[0].periods[1].timeStart = '06:00 AM';
    sent[0].periods[0].events = [{ event: 'free time', type: 'custom' }];
    const saved = (await ok(SAVE, { input: { id: made.id, constraints: sent } }, grace)).saveClassTimetable;
    expect(saved.version).toBe(made.version + 1);
    expect(cell(saved.constraints, 'MONDAY', 0).events).toEqual([expect.objectContaining({ event: 'assembly' })]);
    expect(cell(saved.constraints, 'MONDAY', 1)).toMatchObject({
      timeStart: '08:40 AM',
      events: [
        { type: 'lecture', subject: { id: maths, name: 'Mathematics' }, teacher: { id: grace.id, firstName: 'Grace' } },
      ],
    });
  });
});

describe('the options and commitments the page checks against', () => {
  it('lists the class level’s subjects with their teachers’ times, and other classes’ bookings and lessons', async () => {
    setTimes(musa.id, true, [{ day: 'MONDAY', start: 480, end: 600 }]);
    const lab = makeRecord(storage(), schoolId(), 'facilities', {
      name: 'Lab',
      lessonRestricted: false,
      lessonWindows: [],
    }).id;
    const b = await create(sectionB, musa);
    await ok(
      SAVE,
      { input: { id: b.id, constraints: withLessons(b.constraints, [['TUESDAY', 2, lesson(maths, grace.id, lab)]]) } },
      musa,
    );
    const a = await create(sectionA, grace);

    const subjects = (await ok(SUBJECTS, { classSection: sectionA }, grace)).classTimetableSubjectOptions;
    expect(subjects.find((s: { id: string }) => s.id === english)).toMatchObject({
      name: 'English Language',
      teachers: [{ id: musa.id, restricted: true, windows: [{ day: 'MONDAY', start: 480, end: 600 }] }],
    });
    expect(subjects.find((s: { id: string }) => s.id === maths).teachers[0]).toMatchObject({
      id: grace.id,
      restricted: false,
    });

    const facilities = (await ok(FACILITIES, { classSection: sectionA, excludeTimetableId: a.id }, grace))
      .classTimetableFacilityOptions;
    expect(facilities.find((f: { id: string }) => f.id === lab).bookings).toEqual([
      { day: 'TUESDAY', period: 2, start: 9 * 60 + 20, end: 10 * 60, classLabel: 'JSS 1 B' },
    ]);
    const own = (await ok(FACILITIES, { classSection: sectionB, excludeTimetableId: b.id }, musa))
      .classTimetableFacilityOptions;
    expect(own.find((f: { id: string }) => f.id === lab).bookings).toEqual([]);

    const commitments = (await ok(COMMITMENTS, { teacherIds: [grace.id], excludeTimetableId: a.id }, grace))
      .teacherCommitments;
    expect(commitments).toEqual([
      {
        teacher: grace.id,
        day: 'TUESDAY',
        period: 2,
        classSection: { id: sectionB, section: 'B' },
        subject: { id: maths, name: 'Mathematics' },
      },
    ]);
    expect(
      (await ok(COMMITMENTS, { teacherIds: [grace.id], excludeTimetableId: b.id }, musa)).teacherCommitments,
    ).toEqual([]);
  });
});

describe('submitting a class timetable', () => {
  it('is refused with the clashing cells named, and accepted once they are fixed', async () => {
    const lab = makeRecord(storage(), schoolId(), 'facilities', { name: 'Hall', lessonRestricted: false }).id;
    const b = await create(sectionB, musa);
    await ok(
      SAVE,
      {
        input: {
          id: b.id,
          constraints: withLessons(b.constraints, [
            ['MONDAY', 1, lesson(maths, grace.id)],
            ['TUESDAY', 2, lesson(english, musa.id, lab)],
          ]),
        },
      },
      musa,
    );
    const a = await create(sectionA, grace);
    const clashing = withLessons(a.constraints, [
      ['MONDAY', 1, lesson(maths, grace.id)],
      ['TUESDAY', 2, lesson(maths, grace.id, lab)],
      ['WEDNESDAY', 1, lesson(maths, grace.id)],
    ]);
    await ok(SAVE, { input: { id: a.id, constraints: clashing } }, grace);
    const refused = await h.gql(SUBMIT, { id: a.id }, grace.token);
    expect(refused.errors?.[0].extensions).toMatchObject({
      code: 'CONFLICT',
      conflicts: [
        { day: 'MONDAY', period: 1 },
        { day: 'TUESDAY', period: 2 },
      ],
    });

    const fixed = withLessons(a.constraints, [
      ['MONDAY', 2, lesson(maths, grace.id)],
      ['TUESDAY', 2, lesson(maths, grace.id)],
    ]);
    await ok(SAVE, { input: { id: a.id, constraints: fixed } }, grace);
    expect((await ok(SUBMIT, { id: a.id }, grace)).submitClassTimetable).toEqual({ id: a.id, status: 'PENDING' });
    expect(storage().getRecord('timetables', a.id)!.data.submittedAt).toEqual(expect.any(String));
  });

  it('refuses a lesson outside the teacher’s available times', async () => {
    setTimes(grace.id, true, [{ day: 'MONDAY', start: 8 * 60, end: 9 * 60 + 20 }]);
    const a = await create(sectionA, grace);
    await ok(
      SAVE,
      { input: { id: a.id, constraints: withLessons(a.constraints, [['MONDAY', 2, lesson(maths, grace.id)]]) } },
      grace,
    );
    const refused = await h.gql(SUBMIT, { id: a.id }, grace.token);
    expect((refused.errors?.[0].extensions as { conflicts?: unknown } | undefined)?.conflicts).toEqual([
      { day: 'MONDAY', period: 2 },
    ]);
    setTimes(grace.id, false, []);
  });
});

describe('accepting the school’s period changes', () => {
  it('lists the changes a periods save left and applies them, keeping the lessons', async () => {
    const a = await create(sectionA, grace);
    await ok(
      SAVE,
      { input: { id: a.id, constraints: withLessons(a.constraints, [['TUESDAY', 1, lesson(maths, grace.id)]]) } },
      grace,
    );
    const changed = a.constraints.map((day) => ({
      day: day.day,
      periods: day.periods.map((p) => ({
        name: p.name,
        timeStart: day.day === 'TUESDAY' && p.number === 1 ? '08:45 AM' : p.timeStart,
        timeEnd: p.timeEnd,
        fixed: p.fixed,
        events: p.events.map((e: { event: string }) => ({ event: e.event })),
      })),
    }));
    await ok(CONSTRAINT, { input: { category: 'Junior Secondary', constraints: changed, enforce: false } }, admin);

    const waiting = (await ok(GET, { classSection: sectionA }, grace)).classSectionTimetable;
    expect(waiting.syncStatus).toBe('ADMIN_UPDATED');
    expect(waiting.pendingConstraintChanges).toMatchObject({
      hasChanges: true,
      enforced: false,
      category: 'Junior Secondary',
      changes: [{ day: 'TUESDAY', kind: 'TIME_CHANGED', period: 1, previousPeriod: 1, lessonRemoved: false }],
    });

    const applied = (await ok(APPLY, { id: a.id }, grace)).applyTimetableConstraintChanges;
    expect(applied.conflicts).toEqual([]);
    expect(applied.timetable).toMatchObject({
      syncStatus: 'SYNCED',
      pendingConstraintChanges: { hasChanges: false, changes: [] },
    });
    expect(cell(applied.timetable.constraints, 'TUESDAY', 1)).toMatchObject({
      timeStart: '08:45 AM',
      events: [{ subject: { id: maths } }],
    });
  });
});

describe('offline edits pushed through the sync', () => {
  const PUSH = pushDoc('syncTeacherTimetable');
  const push = (who: Who, id: string, data: Record<string, unknown>) =>
    h.gql(
      PUSH,
      {
        input: {
          storeName: 'timetables',
          changes: [{ changeId: `c-${Math.random()}`, id, operation: 'update', data }],
        },
      },
      who.token,
    );

  it('takes the class teacher’s week as the lessons of the stored one, and nothing else', async () => {
    const a = await create(sectionA, grace);
    const schedule = JSON.stringify(withLessons(a.constraints, [['THURSDAY', 3, lesson(maths, grace.id)]]));
    const answer = await push(grace, a.id, { class: sectionA, schedule });
    expect(answer.data.syncTeacherTimetable.success).toBe(true);
    const stored = storage().getRecord('timetables', a.id)!;
    expect(stored.data.schedule).toBeUndefined();
    expect(cell(stored.data.constraints as Week, 'THURSDAY', 3).events).toEqual([
      { event: '', type: 'lecture', subject: { id: maths }, teacher: { id: grace.id } },
    ]);

    const refusals: Array<[Who, Record<string, unknown>]> = [
      [grace, { status: 'APPROVED' }],
      [grace, { class: sectionB, schedule }],
      [musa, { schedule }],
    ];
    for (const [who, data] of refusals) {
      const refused = await push(who, a.id, data);
      expect(refused.data.syncTeacherTimetable.conflicts[0].kind, JSON.stringify(data)).toBe('REJECTED');
    }
    expect(storage().getRecord('timetables', a.id)!.data).toMatchObject({ status: 'PENDING', class: { id: sectionA } });
  });
});
