import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { DemoSchool } from '../../../seed/demo.js';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { approvedLessons } from '../../../shared/schoolDay.js';

let h: Harness;
let demo: DemoSchool;
let admin: { token: string; id: string };
let teacher1: { token: string; id: string };

const OPTIONS = `query($id: ID!) { lessonCoverOptions(periodAttendance: $id) {
  id name teachesSubject lessonsToday coversThisWeek reasons overLimit limitReasons } }`;
const ASSIGN = `mutation($id: ID!, $teacher: ID!, $note: String) {
  assignLessonCover(periodAttendance: $id, teacher: $teacher, note: $note) { id cover { teacherId teacherName } } }`;
const RULES = `{ coverRules { maxCoversPerDay maxCoversPerWeek minFreePeriods allowOtherSubjects updatedByName } }`;
const SET_RULES = `mutation($input: CoverRulesInput!) { updateCoverRules(input: $input) { maxCoversPerDay allowOtherSubjects updatedByName } }`;
const ACCESS = `{ myTimetableRecoveryAccess { canPlan canEditRules } }`;
const ROOM = `{ opsRoom { items { id kind target { id } } } }`;
const CLOSED = `{ opsItems { id status history { action text } } }`;

interface Option {
  id: string;
  name: string;
  teachesSubject: boolean;
  overLimit: boolean;
}

const storage = () => h.server.services.storage;
let lessons: Array<{ itemId: string; lessonId: string }>;

beforeAll(async () => {
  h = await startHarness();
  demo = h.server.demo!;
  [admin, teacher1] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  const room = await h.gql(ROOM, {}, admin.token);
  lessons = room.data.opsRoom.items
    .filter((i: { kind: string }) => i.kind === 'COVER')
    .map((i: { id: string; target: { id: string } }) => ({ itemId: i.id, lessonId: i.target.id }));
});
afterAll(async () => {
  await h?.close();
});

/** The teachers with a lesson of their own at the same time as this one. */
function teachingThen(lessonId: string): string[] {
  const lesson = storage().getRecord('period_attendance', lessonId)!.data;
  return approvedLessons(storage(), demo.schoolId, String(lesson.day))
    .filter((l) => l.period === lesson.period && l.teacherId !== lesson.teacherId)
    .map((l) => l.teacherId);
}

describe('lesson cover', () => {
  it('offers only teachers free then and not away, those teaching the subject first and those over a limit last', async () => {
    const { lessonId } = lessons[0];
    const lesson = storage().getRecord('period_attendance', lessonId)!.data;
    const options: Option[] = (await h.gql(OPTIONS, { id: lessonId }, admin.token)).data.lessonCoverOptions;
    const ids = options.map((o) => o.id);
    expect(ids).not.toContain(lesson.teacherId);
    for (const busy of teachingThen(lessonId)) expect(ids).not.toContain(busy);
    const rank = (o: Option) => (o.overLimit ? 2 : o.teachesSubject ? 0 : 1);
    expect(options.map(rank)).toEqual([...options.map(rank)].sort());
  });

  it('refuses a teacher who teaches then, assigns a free one, closes the item, and never books that teacher twice', async () => {
    const [first, second] = lessons;
    const busy = teachingThen(first.lessonId)[0];
    expect(codeOf(await h.gql(ASSIGN, { id: first.lessonId, teacher: busy }, admin.token))).toBe('CONFLICT');
    const free: Option = (await h.gql(OPTIONS, { id: first.lessonId }, admin.token)).data.lessonCoverOptions[0];
    const assigned = await h.gql(ASSIGN, { id: first.lessonId, teacher: free.id, note: '  ' }, admin.token);
    expect(assigned.data.assignLessonCover).toEqual({
      id: first.lessonId,
      cover: { teacherId: free.id, teacherName: free.name },
    });
    expect(storage().getRecord('period_attendance', first.lessonId)!.data.cover).toMatchObject({ note: null });
    const closed = (await h.gql(CLOSED, {}, admin.token)).data.opsItems.find(
      (i: { id: string }) => i.id === first.itemId,
    );
    expect(closed.status).toBe('RESOLVED');
    expect(closed.history.at(-1)).toMatchObject({ action: 'COVER', text: `${free.name} covers the lesson.` });

    // A second lesson at the same time (same period, another class) cannot have the same teacher.
    const other = storage().getRecord('period_attendance', second.lessonId)!.data;
    const firstData = storage().getRecord('period_attendance', first.lessonId)!.data;
    storage().saveDocument('period_attendance', second.lessonId, demo.schoolId, {
      ...other,
      period: firstData.period,
      timeStart: firstData.timeStart,
      timeEnd: firstData.timeEnd,
    });
    const options: Option[] = (await h.gql(OPTIONS, { id: second.lessonId }, admin.token)).data.lessonCoverOptions;
    expect(options.map((o) => o.id)).not.toContain(free.id);
    expect(codeOf(await h.gql(ASSIGN, { id: second.lessonId, teacher: free.id }, admin.token))).toBe('CONFLICT');
  });

  it.each([
    ['options of an unknown lesson', () => h.gql(OPTIONS, { id: 'no-such-lesson' }, admin.token), 'NOT_FOUND'],
    ['options for a teacher', () => h.gql(OPTIONS, { id: lessons[1].lessonId }, teacher1.token), 'FORBIDDEN'],
    [
      'an assignment by a teacher',
      () => h.gql(ASSIGN, { id: lessons[1].lessonId, teacher: teacher1.id }, teacher1.token),
      'FORBIDDEN',
    ],
    [
      'an unknown teacher',
      () => h.gql(ASSIGN, { id: lessons[1].lessonId, teacher: demo.studentIds[0] }, admin.token),
      'NOT_FOUND',
    ],
    [
      'rules out of range',
      () =>
        h.gql(
          SET_RULES,
          { input: { maxCoversPerDay: 11, maxCoversPerWeek: 5, minFreePeriods: 1, allowOtherSubjects: true } },
          admin.token,
        ),
      'BAD_USER_INPUT',
    ],
    [
      'rules set by a teacher',
      () =>
        h.gql(
          SET_RULES,
          { input: { maxCoversPerDay: 1, maxCoversPerWeek: 5, minFreePeriods: 1, allowOtherSubjects: true } },
          teacher1.token,
        ),
      'FORBIDDEN',
    ],
  ])('refuses %s', async (_, run, code) => {
    expect(codeOf(await run())).toBe(code);
  });

  it('keeps the rules at their defaults until the administrator changes them', async () => {
    expect((await h.gql(RULES, {}, teacher1.token)).data.coverRules).toEqual({
      maxCoversPerDay: 2,
      maxCoversPerWeek: 5,
      minFreePeriods: 1,
      allowOtherSubjects: true,
      updatedByName: null,
    });
    const input = { maxCoversPerDay: 0, maxCoversPerWeek: 5, minFreePeriods: 1, allowOtherSubjects: false };
    const saved = await h.gql(SET_RULES, { input }, admin.token);
    expect(saved.data.updateCoverRules).toEqual({
      maxCoversPerDay: 0,
      allowOtherSubjects: false,
      updatedByName: 'Administrator',
    });
    // With no covers allowed in a day, every option is still offered, marked over a limit.
    const options: Option[] = (await h.gql(OPTIONS, { id: lessons[1].lessonId }, admin.token)).data.lessonCoverOptions;
    expect(options.length).toBeGreaterThan(0);
    expect(options.every((o) => o.overLimit)).toBe(true);
  });

  it.each([
    ['admin', { canPlan: true, canEditRules: true }],
    ['teacher1', { canPlan: false, canEditRules: false }],
    ['staff', { canPlan: false, canEditRules: false }],
  ] as const)('tells %s what they may plan', async (who, access) => {
    const { token } = await h.signIn(who);
    expect((await h.gql(ACCESS, {}, token)).data.myTimetableRecoveryAccess).toEqual(access);
  });
});
