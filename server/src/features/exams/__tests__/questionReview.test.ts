import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';
import { FLAG_RESOLUTIONS } from '../questionReview.js';

const RESOLVE = `mutation($input: ResolveQuestionFlagInput!) { resolveQuestionFlag(input: $input) { success message } }`;
const REVIEW = `mutation($input: ReviewQuestionInput!) { reviewQuestion(input: $input) {
  id status noOfGrades comments { comment date } subject { id name } teacher { id firstName lastName }
} }`;
const QUESTION = `query($id: ID!) { question(id: $id) {
  id status noOfGrades exam { id name session { year } }
  sections { id questions { id hasOpenFlag flags { id comment resolved } } }
  grades { id percentage reviewStatus subject { id name } student { id firstName lastName studentId image class { id section class { id name } } }
    submittedAnswers { id sectionId answer } }
} }`;

let h: Harness;
let admin: { token: string; id: string };
let teacher1: { token: string; id: string };
let teacher2: { token: string; id: string };

const storage = () => h.server.services.storage;
const schoolId = () => h.server.demo!.schoolId;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId: schoolId(), where: [], offset: 0, limit: 1000 }).items;
const setOf = (teacherId: string, status: string) =>
  live('questions').find((q) => q.data.teacherId === teacherId && q.data.status === status)!;
const questionIdsOf = (setId: string) =>
  (storage().getRecord('questions', setId)!.data.sections as Array<{ questions: Array<{ id: string }> }>).flatMap((s) =>
    s.questions.map((q) => q.id),
  );

async function flag(body: Record<string, unknown>) {
  const res = await fetch(`${h.server.controlUrl}/__test/question-flag`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });
  return { status: res.status, body: (await res.json()) as { flag?: { id: string }; error?: string } };
}

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher1, teacher2] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('teacher2')]);
});
afterAll(() => h.close());

describe('students’ flags', () => {
  it('in the demo school: two open and one resolved on the approved Mathematics paper', () => {
    const set = setOf(teacher1.id, 'APPROVED');
    const flags = (set.data.sections as Array<{ questions: Array<{ flags: Array<{ resolved: boolean }> }> }>)
      .flatMap((s) => s.questions)
      .flatMap((q) => q.flags)
      .map((f) => f.resolved);
    expect([set.data.hasOpenFlags, flags]).toEqual([1, [false, false, true]]);
  });

  it('are raised by the flag control and resolved one at a time; the marks clear when none is left open', async () => {
    const set = setOf(teacher1.id, 'DRAFT');
    const [first, second] = questionIdsOf(set.id);
    const a = await flag({ questionSetId: set.id, questionId: first, comment: 'Two answers fit', context: 'Exam' });
    const b = await flag({ questionSetId: set.id, questionId: first, comment: 'Typo', context: 'Exam' });
    expect([a.status, b.status]).toEqual([200, 200]);
    const marks = () => {
      const d = storage().getRecord('questions', set.id)!.data;
      const q = (d.sections as Array<{ questions: Array<{ id: string; hasOpenFlag?: boolean }> }>)
        .flatMap((s) => s.questions)
        .find((x) => x.id === first)!;
      return [d.hasOpenFlags, q.hasOpenFlag];
    };
    expect(marks()).toEqual([1, true]);

    const resolve = (flagId: string, token: string, subQuestionId = first) =>
      h.gql(RESOLVE, { input: { subQuestionId, flagId, resolutionNote: ' Key checked ' } }, token);
    expect(codeOf(await resolve(a.body.flag!.id, teacher1.token))).toBe('FORBIDDEN');
    expect(codeOf(await resolve(a.body.flag!.id, admin.token, second))).toBe('NOT_FOUND');
    expect((await resolve(a.body.flag!.id, admin.token)).data.resolveQuestionFlag.success).toBe(true);
    expect(marks()).toEqual([1, true]);
    await resolve(b.body.flag!.id, admin.token);
    expect(marks()).toEqual([0, false]);
    const kept = storage().listLive({
      collection: FLAG_RESOLUTIONS,
      schoolId: schoolId(),
      where: [],
      offset: 0,
      limit: 10,
    });
    expect(kept.items.map((r) => [r.data.flagId, r.data.resolutionNote])).toEqual([
      [a.body.flag!.id, 'Key checked'],
      [b.body.flag!.id, 'Key checked'],
    ]);
  });

  it('leave a set pulled after a resolution fit to push back', async () => {
    const set = setOf(teacher1.id, 'DRAFT');
    const pulled = await h.gql(
      `query($id: ID!) { question(id: $id) { sections { id name type questions {
        id questionType question options answer points section hasOpenFlag flags { id context comment flaggedAt resolved }
      } } } }`,
      { id: set.id },
      admin.token,
    );
    const answer = await h.gql(
      pushDoc('syncQuestion'),
      {
        input: {
          storeName: 'questions',
          changes: [
            { changeId: 'qr-1', id: set.id, operation: 'update', data: { sections: pulled.data.question.sections } },
          ],
          auth: { id: admin.id, type: 'admin' },
        },
      },
      admin.token,
    );
    expect(answer.data.syncQuestion).toMatchObject({ syncedIds: [set.id], conflicts: [] });
  });

  it.each([
    ['no ids', {}],
    ['an unknown set', { questionSetId: 'nope', questionId: 'x' }],
    ['a question the set does not hold', { questionSetId: 'SET', questionId: 'ghost' }],
  ])('the flag control refuses %s', async (_, body) => {
    const set = setOf(teacher1.id, 'APPROVED');
    const answer = await flag(JSON.parse(JSON.stringify(body).replace('SET', set.id)));
    expect(answer.status).toBe(400);
    expect(answer.body.error).toBeTruthy();
  });
});

describe('reviewQuestion', () => {
  it('is the administrator’s: a teacher is refused', async () => {
    const set = setOf(teacher1.id, 'PENDING');
    const answer = await h.gql(REVIEW, { input: { id: set.id, status: 'APPROVED' } }, teacher1.token);
    expect(codeOf(answer)).toBe('FORBIDDEN');
  });

  it('refuses an approval over blocking findings until a reason comes, and appends the comment', async () => {
    const set = setOf(teacher1.id, 'PENDING');
    const input = { id: set.id, status: 'APPROVED', comment: 'Looks fine' };
    const refused = await h.gql(REVIEW, { input }, admin.token);
    expect(refused.errors?.[0]?.extensions).toMatchObject({ code: 'BAD_USER_INPUT', reason: 'ASSESSMENT_CHECKS' });
    const done = await h.gql(REVIEW, { input: { ...input, overrideReason: 'Key fixed on paper' } }, admin.token);
    expect(done.errors).toBeUndefined();
    expect(done.data.reviewQuestion.status).toBe('APPROVED');
    expect(done.data.reviewQuestion.comments.at(-1).comment).toBe('Looks fine');
  });

  it.each([
    ['a disapproval with a reason of blanks', { status: 'DISAPPROVED', comment: '   ' }],
    ['a status that is not a review', { status: 'DRAFT' }],
  ])('refuses %s', async (_, change) => {
    const set = setOf(teacher2.id, 'SUBMITTED') ?? setOf(teacher1.id, 'DRAFT');
    const answer = await h.gql(REVIEW, { input: { id: set.id, ...change } }, admin.token);
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
  });
});

describe('question', () => {
  it('answers the set with its grade records to the administrator and to its author', async () => {
    const set = setOf(teacher1.id, 'APPROVED');
    for (const token of [admin.token, teacher1.token]) {
      const answer = await h.gql(QUESTION, { id: set.id }, token);
      expect(answer.errors).toBeUndefined();
      const q = answer.data.question;
      expect(q.grades).toHaveLength(q.noOfGrades);
      expect(q.grades[0].student).toMatchObject({
        firstName: expect.any(String),
        class: { class: { name: expect.any(String) } },
      });
      expect(q.grades[0].subject.name).toBe('Mathematics');
    }
  });

  it('refuses another teacher’s set', async () => {
    const set = setOf(teacher1.id, 'APPROVED');
    const answer = await h.gql(QUESTION, { id: set.id }, teacher2.token);
    expect(answer.data?.question ?? null).toBeNull();
    expect(codeOf(answer)).toBe('NOT_FOUND');
  });
});
