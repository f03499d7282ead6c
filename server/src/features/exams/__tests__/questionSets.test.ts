import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';

const SAVED = `id status classNum paper instructions totalPoints totalQuestions noOfGrades
  exam { id name session { year } } examType { id type } subject { id name } teacher { id firstName lastName }
  grades { id percentage student { id firstName } }
  sections { id type electiveAnswerCount questions { id section questionType points compulsory answer options rubric } }`;
const CREATE = `mutation($input: CreateQuestionInput!) { createQuestion(input: $input) { ${SAVED} } }`;
const MODIFY = `mutation($input: UpdateQuestionInput!) { modifyQuestion(input: $input) { ${SAVED} } }`;

let h: Harness;
let admin: { token: string; id: string };
let teacher1: { token: string; id: string };
let teacher2: { token: string; id: string };

const storage = () => h.server.services.storage;
const schoolId = () => h.server.demo!.schoolId;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId: schoolId(), where: [], offset: 0, limit: 1000 }).items;

const question = (id: string, section: string, extra: Record<string, unknown> = {}) => ({
  id,
  section,
  questionType: 'MCQ',
  question: '<p>What is 2 + 2?</p>',
  options: ['3', '4', '5', '6'],
  answer: '4',
  points: 2,
  ...extra,
});

let place: { exam: string; examType: string; subject: string };

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher1, teacher2] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('teacher2')]);
  const exam = live('exams')[0];
  const type = live('exam_types').find((t) => t.data.examId === exam.id)!;
  place = {
    exam: exam.id,
    examType: type.id,
    subject: live('subjects').find((s) => s.data.name === 'Mathematics')!.id,
  };
});
afterAll(() => h.close());

const sections = [
  {
    __typename: 'Question_sections',
    id: 'S1a1',
    type: 'MCQ',
    electiveAnswerCount: 1,
    questions: [
      { __typename: 'Question_sections_questions', ...question('Q1a1', 'S1a1') },
      question('Q1a2', 'S1a1', { compulsory: false, points: 5 }),
      question('Q1a3', 'S1a1', { compulsory: false, points: 3, flags: [{ id: 'x' }], hasOpenFlag: true }),
    ],
  },
];

async function create(who: { token: string }, input: Record<string, unknown>) {
  return h.gql(CREATE, { input: { class: 0, status: 'DRAFT', sections, ...place, ...input } }, who.token);
}

describe('createQuestion', () => {
  it('takes the school and the author from the token and recomputes the totals', async () => {
    const answer = await create(teacher1, {
      status: 'SUBMITTED',
      school: 'another-school',
      teacher: teacher2.id,
      totalPoints: 999,
      totalQuestions: 99,
    });
    expect(answer.errors).toBeUndefined();
    const saved = answer.data.createQuestion;
    expect(saved).toMatchObject({
      status: 'SUBMITTED',
      classNum: 0,
      totalPoints: 7,
      totalQuestions: 2,
      noOfGrades: 0,
      grades: [],
      teacher: { id: teacher1.id },
      subject: { id: place.subject, name: 'Mathematics' },
      exam: { id: place.exam },
      examType: { id: place.examType },
    });
    const stored = storage().getRecord('questions', saved.id)!;
    expect(stored.schoolId).toBe(schoolId());
    expect(stored.data).toMatchObject({ teacherId: teacher1.id, totalPoints: 7, totalQuestions: 2 });
    // The client's type names and a student's flags never reach the stored set.
    expect(JSON.stringify(stored.data.sections)).not.toContain('__typename');
    expect(JSON.stringify(stored.data.sections)).not.toContain('hasOpenFlag');
  });

  it('writes the administrator’s set without an author', async () => {
    const answer = await create(admin, { status: 'APPROVED' });
    expect(answer.errors).toBeUndefined();
    expect(storage().getRecord('questions', answer.data.createQuestion.id)!.data.teacherId).toBeNull();
  });

  it.each([
    ['no sections', { sections: [] }, 'BAD_USER_INPUT'],
    ['sections that are not a list', { sections: { id: 'S1' } }, 'BAD_USER_INPUT'],
    ['a section without an id', { sections: [{ type: 'MCQ', questions: [] }] }, 'BAD_USER_INPUT'],
    ['a question without an id', { sections: [{ id: 'S1', questions: [{ questionType: 'MCQ' }] }] }, 'BAD_USER_INPUT'],
    ['an unknown status', { status: 'PUBLISHED' }, 'BAD_USER_INPUT'],
    ['a teacher approving their own set', { status: 'APPROVED' }, 'FORBIDDEN'],
    ['a subject of no school', { subject: 'nope' }, 'BAD_USER_INPUT'],
    ['a negative class level', { class: -1 }, 'BAD_USER_INPUT'],
  ])('refuses %s', async (_, input, code) => {
    const before = live('questions').length;
    expect(codeOf(await create(teacher1, input))).toBe(code);
    expect(live('questions')).toHaveLength(before);
  });

  it('needs a signed-in administrator or teacher', async () => {
    expect(codeOf(await h.gql(CREATE, { input: { sections } }))).toBe('UNAUTHENTICATED');
    const staff = await h.signIn('staff');
    expect(codeOf(await create(staff, {}))).toBe('FORBIDDEN');
  });
});

describe('modifyQuestion', () => {
  it('lets a teacher change their own set, and refuses another teacher’s as FORBIDDEN', async () => {
    const own = (await create(teacher1, {})).data.createQuestion;
    const changed = await h.gql(
      MODIFY,
      {
        input: {
          id: own.id,
          status: 'SUBMITTED',
          sections: [{ id: 'S9', type: 'ANY', questions: [question('Q9', 'S9')] }],
        },
      },
      teacher1.token,
    );
    expect(changed.errors).toBeUndefined();
    expect(changed.data.modifyQuestion).toMatchObject({ status: 'SUBMITTED', totalPoints: 2, totalQuestions: 1 });

    const before = storage().getRecord('questions', own.id)!.data;
    const refused = await h.gql(MODIFY, { input: { id: own.id, instructions: 'Mine now' } }, teacher2.token);
    expect(codeOf(refused)).toBe('FORBIDDEN');
    expect(storage().getRecord('questions', own.id)!.data).toEqual(before);
  });

  it('keeps a teacher at or below SUBMITTED, and lets the administrator edit any set', async () => {
    const own = (await create(teacher1, {})).data.createQuestion;
    expect(codeOf(await h.gql(MODIFY, { input: { id: own.id, status: 'PENDING' } }, teacher1.token))).toBe('FORBIDDEN');
    const byAdmin = await h.gql(
      MODIFY,
      { input: { id: own.id, instructions: 'Checked', status: 'APPROVED' } },
      admin.token,
    );
    expect(byAdmin.errors).toBeUndefined();
    expect(byAdmin.data.modifyQuestion).toMatchObject({
      instructions: 'Checked',
      status: 'APPROVED',
      teacher: { id: teacher1.id },
    });
  });

  it('keeps a question’s student flags as the server holds them', async () => {
    const set = live('questions').find((q) => q.data.status === 'APPROVED' && q.data.teacherId === teacher1.id)!;
    const stored = set.data.sections as Array<{ id: string; questions: Array<Record<string, unknown>> }>;
    stored[0].questions[0] = { ...stored[0].questions[0], flags: [{ id: 'f1', resolved: false }], hasOpenFlag: true };
    storage().saveDocument('questions', set.id, schoolId(), { ...set.data, sections: stored });
    const pushed = stored.map((s) => ({
      ...s,
      questions: s.questions.map((q) => ({ ...q, flags: [], hasOpenFlag: false })),
    }));
    const answer = await h.gql(MODIFY, { input: { id: set.id, sections: pushed } }, admin.token);
    expect(answer.errors).toBeUndefined();
    const after = storage().getRecord('questions', set.id)!.data.sections as typeof stored;
    expect(after[0].questions[0]).toMatchObject({ flags: [{ id: 'f1', resolved: false }], hasOpenFlag: true });
  });

  it('answers NOT_FOUND for a set of no school', async () => {
    expect(codeOf(await h.gql(MODIFY, { input: { id: 'nope', status: 'DRAFT' } }, admin.token))).toBe('NOT_FOUND');
  });
});
