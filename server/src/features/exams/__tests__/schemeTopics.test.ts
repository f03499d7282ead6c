import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';

const WEEK = 'id weekNumber objective done doneBy markedByMe topics { title strand objective }';
const TOPICS = `query($subject: ID!, $classGrade: Int!, $term: ID) {
  schemeTopicsForQuestions(subject: $subject, classGrade: $classGrade, term: $term) { approved schemeId currentWeek weeks { ${WEEK} } }
}`;
const MARK = `mutation($week: ID!, $done: Boolean!) { markSchemeWeekDone(week: $week, done: $done) { ${WEEK} } }`;

let h: Harness;
let admin: { token: string; id: string };
let teacher1: { token: string; id: string };
let teacher2: { token: string; id: string };
const live = (collection: string) =>
  h.server.services.storage.listLive({
    collection,
    schoolId: h.server.demo!.schoolId,
    where: [],
    offset: 0,
    limit: 1000,
  }).items;
const subjectId = (name: string) => live('subjects').find((s) => s.data.name === name)!.id;

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher1, teacher2] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('teacher2')]);
});
afterAll(() => h.close());

describe('schemeTopicsForQuestions', () => {
  it('gives the demo scheme’s twelve weeks of two topics, the first four taught', async () => {
    const answer = await h.gql(
      TOPICS,
      { subject: subjectId('Mathematics'), classGrade: 0, term: null },
      teacher1.token,
    );
    expect(answer.errors).toBeUndefined();
    const scheme = answer.data.schemeTopicsForQuestions;
    expect(scheme.approved).toBe(true);
    expect(scheme.weeks.map((w: { weekNumber: number }) => w.weekNumber)).toEqual([
      1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
    ]);
    expect(scheme.weeks[0]).toMatchObject({
      done: true,
      doneBy: ['MARKED'],
      markedByMe: true,
      topics: [
        { title: 'Whole numbers', strand: 'Number' },
        { title: 'Use of symbols', strand: 'Algebra' },
      ],
    });
    expect(scheme.weeks.filter((w: { done: boolean }) => w.done)).toHaveLength(4);
  });

  it.each([
    ['a class level with no scheme', 'Mathematics', 3, null],
    ['a term of no school', 'Mathematics', 0, 'nope'],
  ] as Array<[string, string, number, string | null]>)(
    'answers no weeks for %s',
    async (_, subject, classGrade, term) => {
      const answer = await h.gql(TOPICS, { subject: subjectId(subject), classGrade, term }, teacher1.token);
      expect(answer.data.schemeTopicsForQuestions).toEqual({
        approved: false,
        schemeId: null,
        currentWeek: null,
        weeks: [],
      });
    },
  );

  it('is a teacher’s, and only of a subject they teach', async () => {
    const vars = { subject: subjectId('English Language'), classGrade: 0 };
    expect(codeOf(await h.gql(TOPICS, vars, teacher1.token))).toBe('FORBIDDEN');
    expect(codeOf(await h.gql(TOPICS, vars, admin.token))).toBe('FORBIDDEN');
    expect((await h.gql(TOPICS, vars, teacher2.token)).data.schemeTopicsForQuestions.approved).toBe(true);
  });
});

describe('markSchemeWeekDone', () => {
  it('marks and unmarks a week for the calling teacher, and refuses a teacher of another subject', async () => {
    const maths = (await h.gql(TOPICS, { subject: subjectId('Mathematics'), classGrade: 0 }, teacher1.token)).data
      .schemeTopicsForQuestions;
    const week = maths.weeks[6];
    const marked = await h.gql(MARK, { week: week.id, done: true }, teacher1.token);
    expect(marked.data.markSchemeWeekDone).toMatchObject({
      weekNumber: 7,
      done: true,
      doneBy: ['MARKED'],
      markedByMe: true,
    });
    expect(codeOf(await h.gql(MARK, { week: week.id, done: false }, teacher2.token))).toBe('FORBIDDEN');
    const unmarked = await h.gql(MARK, { week: week.id, done: false }, teacher1.token);
    expect(unmarked.data.markSchemeWeekDone).toMatchObject({ done: false, doneBy: [], markedByMe: false });
    expect(codeOf(await h.gql(MARK, { week: 'nope', done: true }, teacher1.token))).toBe('NOT_FOUND');
  });
});
