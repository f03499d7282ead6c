import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makeRecord } from '../../../testing/factories.js';
import { pageFeed } from '../../../shared/feed.js';
import { pushDoc, startHarness, type Harness } from '../../../testing/harness.js';

const SET_TEACHER = `mutation($input: SetTeacherAvailabilityInput!) { setTeacherAvailability(input: $input) {
  teacher restricted windows { day start end } lessonsOutside { timetable classLabel subjectName day period start end } } }`;
const SET_FACILITY = `mutation($input: SetFacilityAvailabilityInput!) { setFacilityAvailability(input: $input) {
  id name restricted windows { day start end } } }`;
const SUBMIT = `mutation($id: ID!) { submitClassTimetable(id: $id) { id status } }`;

type Who = { token: string; id: string };
type Data = Record<string, any>;

let h: Harness;
let admin: Who;
let teacher: Who;

const storage = () => h.server.services.storage;
const schoolId = () => h.server.demo!.schoolId;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId: schoolId(), where: [], offset: 0, limit: 1000 }).items;
const availabilityOf = (teacherId: string) =>
  live('teacher_availability').filter((r) => r.data.teacherId === teacherId);

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
});
afterAll(() => h.close());

/** A demo teacher whose fixed schedule holds lessons of an approved timetable, and one such lesson. */
function teacherWithLessons() {
  for (const record of live('teacher_availability')) {
    const entries = (record.data.fixedSchedules ?? []) as Data[];
    if (entries.length > 0) return { teacherId: record.data.teacherId as string, lesson: entries[0] };
  }
  throw new Error('the demo school has no approved lessons');
}

describe('setTeacherAvailability', () => {
  it('lists the approved lessons the new times leave out, tells the class teacher and holds back submission', async () => {
    const { teacherId, lesson } = teacherWithLessons();
    const sectionId = lesson.class.id as string;
    const section = storage().getRecord('class_sections', sectionId)!;
    const classTeacher = live('teachers').find((t) => t.data.classSectionId === sectionId)!.id;
    const before = pageFeed(storage(), { recipientId: classTeacher, limit: 50 }).total;

    // Open only on Friday evening: every school-day lesson falls outside.
    const answer = await h.gql(
      SET_TEACHER,
      { input: { teacher: teacherId, restricted: true, windows: [{ day: 'FRIDAY', start: 1080, end: 1140 }] } },
      admin.token,
    );
    expect(answer.errors).toBeUndefined();
    const saved = answer.data!.setTeacherAvailability;
    expect(saved).toMatchObject({
      teacher: teacherId,
      restricted: true,
      windows: [{ day: 'FRIDAY', start: 1080, end: 1140 }],
    });
    expect(saved.lessonsOutside).toContainEqual(
      expect.objectContaining({ timetable: lesson.sourceTimetable.id, day: lesson.day, period: lesson.period }),
    );
    const label = saved.lessonsOutside.find((l: Data) => l.timetable === lesson.sourceTimetable.id).classLabel;
    expect(label).toContain(section.data.section);

    const feed = pageFeed(storage(), { recipientId: classTeacher, limit: 50 });
    expect(feed.total).toBeGreaterThan(before);
    expect(feed.items[0].message).toContain(label);

    // The record keeps its fixed schedule: only the times changed.
    const [record] = availabilityOf(teacherId);
    expect(record.data.fixedSchedules).toContainEqual(
      expect.objectContaining({ day: lesson.day, period: lesson.period }),
    );

    const refused = await h.gql(SUBMIT, { id: lesson.sourceTimetable.id }, admin.token);
    expect(refused.errors?.[0].extensions?.code).toBe('CONFLICT');
    expect((refused.errors?.[0].extensions as { conflicts?: unknown } | undefined)?.conflicts).toContainEqual({
      day: lesson.day,
      period: lesson.period,
    });

    // Unrestricted again: nothing outside, and the timetable may be submitted.
    const freed = await h.gql(
      SET_TEACHER,
      { input: { teacher: teacherId, restricted: false, windows: [] } },
      admin.token,
    );
    expect(freed.data!.setTeacherAvailability.lessonsOutside).toEqual([]);
    const submitted = await h.gql(SUBMIT, { id: lesson.sourceTimetable.id }, admin.token);
    expect(submitted.errors).toBeUndefined();
  });

  it('creates the record of a teacher who has none, with merged windows', async () => {
    const free = makeRecord(storage(), schoolId(), 'teachers', { firstName: 'New', lastName: 'Teacher' });

    const answer = await h.gql(
      SET_TEACHER,
      {
        input: {
          teacher: free.id,
          restricted: true,
          windows: [
            { day: 'TUESDAY', start: 540, end: 600 },
            { day: 'MONDAY', start: 480, end: 540 },
            { day: 'MONDAY', start: 540, end: 600 },
          ],
        },
      },
      admin.token,
    );
    const merged = [
      { day: 'MONDAY', start: 480, end: 600 },
      { day: 'TUESDAY', start: 540, end: 600 },
    ];
    expect(answer.data!.setTeacherAvailability).toMatchObject({
      restricted: true,
      windows: merged,
      lessonsOutside: [],
    });
    const records = availabilityOf(free.id);
    expect(records).toHaveLength(1);
    expect(records[0].data).toMatchObject({ timesRestricted: true, timesWindows: merged });
    expect(records[0].id).toMatch(/^[0-9a-f]{24}$/);
  });
});

describe('refusals', () => {
  const facilityId = () => live('facilities')[0]?.id ?? 'none';
  const cases: Array<[string, () => [string, Data, string], string]> = [
    [
      'a teacher may not set availability',
      () => [SET_TEACHER, { teacher: teacher.id, restricted: false, windows: [] }, teacher.token],
      'FORBIDDEN',
    ],
    [
      'a teacher may not set facility times',
      () => [SET_FACILITY, { id: facilityId(), restricted: false, windows: [] }, teacher.token],
      'FORBIDDEN',
    ],
    [
      'a weekend window',
      () => [
        SET_TEACHER,
        { teacher: teacher.id, restricted: true, windows: [{ day: 'SATURDAY', start: 480, end: 540 }] },
        admin.token,
      ],
      'BAD_USER_INPUT',
    ],
    [
      'an inverted window',
      () => [
        SET_FACILITY,
        { id: facilityId(), restricted: true, windows: [{ day: 'MONDAY', start: 600, end: 540 }] },
        admin.token,
      ],
      'BAD_USER_INPUT',
    ],
    [
      'an unknown teacher',
      () => [SET_TEACHER, { teacher: 'f'.repeat(24), restricted: false, windows: [] }, admin.token],
      'NOT_FOUND',
    ],
  ];
  it.each(cases)('%s', async (_name, make, code) => {
    const [query, input, token] = make();
    const answer = await h.gql(query, { input }, token);
    expect(answer.errors?.[0].extensions?.code).toBe(code);
  });
});

describe('setFacilityAvailability', () => {
  it('sets only the lesson times of the facility', async () => {
    const facility = live('facilities')[0];
    expect(facility).toBeDefined();
    const windows = [
      { day: 'MONDAY', start: 480, end: 720 },
      { day: 'WEDNESDAY', start: 480, end: 720 },
    ];
    const answer = await h.gql(SET_FACILITY, { input: { id: facility.id, restricted: true, windows } }, admin.token);
    expect(answer.data!.setFacilityAvailability).toMatchObject({ id: facility.id, restricted: true, windows });
    const stored = storage().getRecord('facilities', facility.id)!;
    expect(stored.data).toMatchObject({ name: facility.data.name, lessonRestricted: true, lessonWindows: windows });
  });
});

describe('times saved offline, pushed', () => {
  const PUSH = pushDoc('syncTeacherAvailability');
  const push = (who: Who, change: Data) =>
    h.gql(
      PUSH,
      { input: { storeName: 'teacher_availability', changes: [{ changeId: `c-${Math.random()}`, ...change }] } },
      who.token,
    );

  it('sets the times alone: the fixed schedule stays the server’s', async () => {
    const { teacherId } = teacherWithLessons();
    const [record] = availabilityOf(teacherId);
    const schedule = record.data.fixedSchedules;
    const answer = await push(admin, {
      id: record.id,
      operation: 'update',
      data: {
        teacherId,
        timesRestricted: 1,
        timesWindows: JSON.stringify([{ day: 'TUESDAY', start: 480, end: 560 }]),
        fixedSchedules: '[]',
      },
    });
    expect(answer.data!.syncTeacherAvailability.success).toBe(true);
    const stored = storage().getRecord('teacher_availability', record.id)!;
    expect(stored.data).toMatchObject({
      timesRestricted: true,
      timesWindows: [{ day: 'TUESDAY', start: 480, end: 560 }],
      fixedSchedules: schedule,
    });
  });

  it.each([
    [
      'a teacher',
      () => teacher,
      () => ({
        id: availabilityOf(teacherWithLessons().teacherId)[0].id,
        operation: 'update',
        data: { timesRestricted: true },
      }),
    ],
    [
      'a second record for one teacher',
      () => admin,
      () => ({
        id: 'a'.repeat(24),
        operation: 'create',
        data: { teacherId: teacherWithLessons().teacherId, timesRestricted: true, timesWindows: '[]' },
      }),
    ],
  ])('refuses %s', async (_, who, change) => {
    const answer = await push(who(), change());
    expect(answer.errors).toBeUndefined();
    expect(answer.data!.syncTeacherAvailability.conflicts).toEqual([expect.objectContaining({ kind: 'REJECTED' })]);
  });
});
