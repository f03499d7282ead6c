import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';
import { recordTeacherActivity, TEACHER_ACTIVITY } from '../teacherActivity.js';

let h: Harness;
let teacher1: { token: string; id: string };
let teacher2: { token: string; id: string };
let admin: { token: string };
let staff: { token: string };

const LOG = `query($limit: Int) { teacherActivityLog(limit: $limit) { id action entity description createdAt } }`;
type Entry = { id: string; action: string; entity: string; description: string | null; createdAt: string };

const logOf = async (token: string, limit?: number) => {
  const res = await h.gql(LOG, limit === undefined ? {} : { limit }, token);
  expect(res.errors).toBeUndefined();
  return res.data.teacherActivityLog as Entry[];
};

beforeAll(async () => {
  h = await startHarness();
  [teacher1, teacher2, admin, staff] = await Promise.all([
    h.signIn('teacher1'),
    h.signIn('teacher2'),
    h.signIn('admin'),
    h.signIn('staff'),
  ]);
});

afterAll(() => h?.close());

describe('teacherActivityLog', () => {
  it("answers the demo teacher's own question-bank actions of the last three weeks, newest first", async () => {
    const entries = await logOf(teacher1.token);
    expect(entries.length).toBeGreaterThanOrEqual(8);
    const times = entries.map((e) => e.createdAt);
    expect(times).toEqual([...times].sort().reverse());
    const threeWeeksAgo = Date.now() - 22 * 86_400_000;
    expect(entries.every((e) => Date.parse(e.createdAt) > threeWeeksAgo && Date.parse(e.createdAt) <= Date.now())).toBe(
      true,
    );
    expect(new Set(entries.map((e) => e.action))).toEqual(new Set(['CREATED', 'EDITED', 'SUBMITTED', 'APPROVED']));
    expect(entries.every((e) => e.entity === 'QUESTION_SET' && /Mathematics/.test(e.description ?? ''))).toBe(true);
  });

  it("never shows another teacher's actions, and honours the limit", async () => {
    const storage = h.server.services.storage;
    const schoolId = h.server.demo!.schoolId;
    const theirs = recordTeacherActivity(storage, schoolId, {
      teacherId: teacher2.id,
      action: 'CREATED',
      entityId: 'set-x',
      description: 'Created a set of the second teacher',
      createdAt: new Date().toISOString(),
    });
    expect((await logOf(teacher1.token)).map((e) => e.id)).not.toContain(theirs);
    expect((await logOf(teacher2.token, 1)).map((e) => e.id)).toEqual([theirs]);
    // Reading writes nothing.
    const before = storage.listLive({ collection: TEACHER_ACTIVITY, schoolId, where: [], offset: 0, limit: 10_000 });
    await logOf(teacher1.token, 100);
    const after = storage.listLive({ collection: TEACHER_ACTIVITY, schoolId, where: [], offset: 0, limit: 10_000 });
    expect(after.total).toBe(before.total);
  });

  it.each([
    ['the administrator', () => admin.token, 'FORBIDDEN'],
    ['a non-teaching staff member', () => staff.token, 'FORBIDDEN'],
    ['no one signed in', () => null, 'UNAUTHENTICATED'],
  ])('refuses %s', async (_who, token, code) => {
    expect(codeOf(await h.gql(LOG, {}, token()))).toBe(code);
  });

  it.each([0, -1, 101])('refuses a limit of %i', async (limit) => {
    expect(codeOf(await h.gql(LOG, { limit }, teacher1.token))).toBe('BAD_USER_INPUT');
  });
});

describe('the trail of a question set', () => {
  const CREATE = `mutation($input: CreateQuestionInput!) { createQuestion(input: $input) { id } }`;
  const MODIFY = `mutation($input: UpdateQuestionInput!) { modifyQuestion(input: $input) { id } }`;
  const CHANGE = `mutation($input: ChangeQuestionStatusInput!) { changeQuestionStatus(input: $input) { id } }`;
  const sections = [
    {
      id: 'S1',
      type: 'MCQ',
      questions: [
        { id: 'Q1', questionType: 'MCQ', question: '<p>2 + 2?</p>', options: ['3', '4'], answer: '4', points: 1 },
      ],
    },
  ];
  const ok = async (query: string, variables: Record<string, unknown>, token: string) => {
    const answer = await h.gql(query, variables, token);
    expect(answer.errors).toBeUndefined();
    return answer.data;
  };
  const trailOf = (setId: string) =>
    h.server.services.storage
      .listLive({
        collection: TEACHER_ACTIVITY,
        schoolId: h.server.demo!.schoolId,
        where: [{ paths: ['$.entityId'], value: setId }],
        offset: 0,
        limit: 100,
      })
      .items.sort((a, b) => String(a.data.createdAt).localeCompare(String(b.data.createdAt)))
      .map((e) => [e.data.teacherId, e.data.action, e.data.description]);

  it("holds the author's saves online and offline and the administrator's approval, never others' edits", async () => {
    const storage = h.server.services.storage;
    const subject = storage
      .listLive({ collection: 'subjects', schoolId: h.server.demo!.schoolId, where: [], offset: 0, limit: 100 })
      .items.find((s) => s.data.name === 'Mathematics')!.id;
    const { id } = (await ok(CREATE, { input: { class: 0, status: 'DRAFT', subject, sections } }, teacher1.token))
      .createQuestion;
    await ok(MODIFY, { input: { id, instructions: 'Answer all.' } }, teacher1.token);
    // The submission comes from the teacher's offline queue.
    const pushed = await h.gql(
      pushDoc('syncTeacherQuestion'),
      {
        input: {
          storeName: 'questions',
          changes: [{ changeId: 'trail-1', id, operation: 'update', data: { status: 'SUBMITTED' } }],
          auth: { id: teacher1.id, type: 'teacher' },
        },
      },
      teacher1.token,
    );
    expect(pushed.data.syncTeacherQuestion.syncedIds).toEqual([id]);
    await ok(MODIFY, { input: { id, paper: 'paper 2' } }, admin.token);
    await ok(CHANGE, { input: { id, status: 'APPROVED' } }, admin.token);

    const line = (action: string, verb: string) => [teacher1.id, action, `${verb} Mathematics question set`];
    expect(trailOf(id)).toEqual([
      line('CREATED', 'Created'),
      line('EDITED', 'Edited'),
      line('SUBMITTED', 'Submitted'),
      line('APPROVED', 'Approval received for'),
    ]);
  });

  it('leaves no trail for the administrator’s own set', async () => {
    const { id } = (await ok(CREATE, { input: { class: 0, status: 'APPROVED', sections } }, admin.token))
      .createQuestion;
    expect(trailOf(id)).toEqual([]);
  });
});
