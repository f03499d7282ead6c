import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makeRecord } from '../../../testing/factories.js';
import { pullDoc, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';
import { autoScoreOf } from '../assignmentFigures.js';
import { recordSubmission } from '../assignmentSubmissions.js';

const ENTRY = 'id score maxScore percentage feedback student { id } gradeId { id } gradedBy { id }';
const FIELDS = `id title status totalPoints isGraded allowResponses submissionCount gradedCount averageScore
  submissionRate isOverdue dueDate classId class { id section class { name } } teacher { id firstName }
  gradeEntries { ${ENTRY} } submissions { id status autoScore isLate gradeId { id } student { id } teacherComment
  comments { body authorModel } }`;
const GET = `query($id: ID!) { assignment(id: $id) { ${FIELDS} } }`;
const UPDATE = `mutation($input: UpdateAssignmentInput!) { updateAssignment(input: $input) { ${FIELDS} } }`;
const PUBLISH = `mutation($id: ID!) { publishAssignment(id: $id) { status allowResponses } }`;
const CLOSE = `mutation($id: ID!) { closeAssignment(id: $id) { status allowResponses } }`;
const MARK = `mutation($id: ID!) { markAssignmentGraded(id: $id) { isGraded } }`;
const UPSERT = `mutation($a: ID!, $e: GradeEntryInput!) { upsertGradeEntry(assignmentId: $a, entry: $e) { ${ENTRY} } }`;
const BULK = `mutation($a: ID!, $e: [GradeEntryInput!]!) { bulkUpsertGradeEntries(assignmentId: $a, entries: $e) { ${ENTRY} } }`;
const COMMENT = `mutation($input: CommentOnSubmissionInput!) { commentOnSubmission(input: $input) { comments { body authorModel } } }`;
const TEACHER_COMMENT = `mutation($a: ID!, $s: ID!, $c: String!) { setSubmissionTeacherComment(assignmentId: $a, submissionId: $s, comment: $c) { teacherComment } }`;

type Who = { token: string; id: string };
let h: Harness;
let admin: Who;
let teacher1: Who;
let teacher2: Who;

const demo = () => h.server.demo!;
const storage = () => h.server.services.storage;
const live = (collection: string) =>
  storage().listLive({ collection, schoolId: demo().schoolId, where: [], offset: 0, limit: 10_000 }).items;
const codeOf = (answer: { errors?: Array<{ extensions?: { code?: string } }> }) => answer.errors?.[0]?.extensions?.code;
const messageOf = (answer: { errors?: Array<{ message: string }> }) => answer.errors?.[0]?.message;
const sectionA = () => demo().classSectionIds[0];
const studentsOfA = () => live('students').filter((s) => s.data.classId === sectionA() && s.data.status === 'ACTIVE');

const QUESTIONS = [
  {
    id: 'q1',
    question: 'Two plus two',
    questionType: 'MCQ',
    options: ['4', '3', '5', '6'].map((option) => ({ option })),
    answer: '4',
    points: 2,
  },
  { id: 'q2', question: 'The sky is blue', questionType: 'TRUE_FALSE', answer: 'true', points: 3 },
  { id: 'q3', question: 'Explain addition', questionType: 'ESSAY', answer: '', points: 5 },
];

/** A fresh assignment of teacher1 for JSS 1 A with three questions, handed in by two students. */
function newAssignment(overrides: Record<string, unknown> = {}) {
  const record = makeRecord(storage(), demo().schoolId, 'assignments', {
    title: 'Sums',
    classId: sectionA(),
    teacherId: teacher1.id,
    subjectId: demo().subjectIds[0],
    termId: demo().termIds[0],
    status: 'PUBLISHED',
    dueDate: new Date(Date.now() + 86_400_000).toISOString(),
    questions: QUESTIONS,
    submissions: [],
    gradeEntries: [],
    ...overrides,
  });
  const [first, second] = studentsOfA();
  const hand = (studentId: string, answers: Record<string, string>) =>
    recordSubmission(h.server.services, { assignmentId: record.id, studentId, answers }, Date.now());
  hand(first.id, { q1: '4', q2: 'TRUE', q3: 'Because.' });
  hand(second.id, { q1: '5', q2: 'true' });
  return { id: record.id, first: first.id, second: second.id };
}

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher1, teacher2] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('teacher2')]);
});
afterAll(() => h.close());

describe('the demo school', () => {
  it('(before any test adds its own) gives each demo teacher work in every status over two sections, a published one with submissions and marks', async () => {
    for (const who of [teacher1, teacher2]) {
      const own = live('assignments').filter((a) => a.data.teacherId === who.id);
      expect(new Set(own.map((a) => a.data.status))).toEqual(new Set(['CLOSED', 'DRAFT', 'PUBLISHED', 'ARCHIVED']));
      expect(new Set(own.map((a) => a.data.classId)).size).toBe(2);
      expect(own.some((a) => a.data.isOverdue === true)).toBe(true);
      const published = own.find((a) => a.data.status === 'PUBLISHED' && (a.data.questions as unknown[]).length)!
        .data as Record<string, any>;
      const types = new Set(published.questions.map((q: { questionType: string }) => q.questionType));
      expect([...types].sort()).toEqual(['ESSAY', 'MCQ', 'TRUE_FALSE']);
      expect(published.submissionCount).toBeGreaterThan(10);
      expect(published.submissions.some((s: { isLate: boolean }) => s.isLate)).toBe(true);
      expect(published.gradedCount).toBeGreaterThan(0);
    }
  });
});

describe('the automatic score', () => {
  it.each([
    ['every marked answer right, letter case aside', { q1: '4', q2: 'True' }, 5],
    ['a wrong option', { q1: '3', q2: 'true' }, 3],
    ['no answers', {}, 0],
    ['an essay answer counts nothing', { q3: 'x' }, 0],
  ])('%s', (_, answers, score) => {
    expect(autoScoreOf(QUESTIONS, answers)).toBe(score);
  });

  it('is null when no question can be marked by itself', () => {
    expect(autoScoreOf([QUESTIONS[2]], { q3: 'x' })).toBeNull();
  });
});

describe('reading an assignment', () => {
  it('answers the counts, the total from the questions and each submission’s automatic score', async () => {
    const a = newAssignment();
    const answer = await h.gql(GET, { id: a.id }, teacher1.token);
    expect(answer.errors).toBeUndefined();
    const shown = answer.data.assignment;
    expect(shown).toMatchObject({
      totalPoints: 10,
      submissionCount: 2,
      gradedCount: 0,
      averageScore: null,
      submissionRate: Math.round((2 / studentsOfA().length) * 1000) / 10,
      isOverdue: false,
      classId: sectionA(),
      class: { id: sectionA(), section: 'A', class: { name: 'JSS 1' } },
      teacher: { id: teacher1.id, firstName: 'Grace' },
    });
    const scores = Object.fromEntries(shown.submissions.map((s: any) => [s.student.id, s.autoScore]));
    expect(scores).toEqual({ [a.first]: 5, [a.second]: 3 });
  });

  it.each([
    ['another teacher', () => teacher2.token, 'FORBIDDEN'],
    ['a teacher of another school', () => 'stranger', 'NOT_FOUND'],
  ])('is refused to %s', async (_, token, code) => {
    const a = newAssignment();
    const stranger = await h.server.services.tokens.issue({
      userId: teacher1.id,
      role: 'teacher',
      schoolId: 'cccccccccccccccccccccccc',
    });
    const used = token() === 'stranger' ? stranger.token : token();
    expect(codeOf(await h.gql(GET, { id: a.id }, used))).toBe(code);
    expect(codeOf(await h.gql(MARK, { id: a.id }, used))).toBe(code);
  });
});

describe('grading', () => {
  it('replaces a student’s entry in place, works out the percentage, links a grade and marks the submission graded', async () => {
    const a = newAssignment();
    const first = await h.gql(BULK, { a: a.id, e: [{ studentId: a.first, score: 4 }] }, teacher1.token);
    expect(first.errors).toBeUndefined();
    const again = await h.gql(
      BULK,
      { a: a.id, e: [{ studentId: a.first, score: 8, maxScore: 10, feedback: '  Good  ' }] },
      teacher1.token,
    );
    expect(again.data.bulkUpsertGradeEntries[0]).toMatchObject({
      score: 8,
      maxScore: 10,
      percentage: 80,
      feedback: 'Good',
      student: { id: a.first },
      gradedBy: { id: teacher1.id },
    });
    const shown = (await h.gql(GET, { id: a.id }, admin.token)).data.assignment;
    expect(shown.gradeEntries).toHaveLength(1);
    expect(shown).toMatchObject({ gradedCount: 1, averageScore: 80 });
    const gradeId = shown.gradeEntries[0].gradeId.id;
    expect(first.data.bulkUpsertGradeEntries[0].gradeId.id).toBe(gradeId);
    expect(storage().getRecord('grade_records', gradeId)!.data).toMatchObject({ percentage: 80, studentId: a.first });
    const graded = shown.submissions.find((s: any) => s.student.id === a.first);
    expect(graded).toMatchObject({ status: 'graded', gradeId: { id: gradeId } });
    expect(shown.submissions.find((s: any) => s.student.id === a.second).status).toBe('submitted');
  });

  it.each([
    ['above the maximum', 11, 'The score must be between 0 and 10.'],
    ['below 0', -1, 'The score must be between 0 and 10.'],
  ])('refuses a score %s and keeps nothing', async (_, score, message) => {
    const a = newAssignment();
    const answer = await h.gql(UPSERT, { a: a.id, e: { studentId: a.first, score } }, teacher1.token);
    expect(messageOf(answer)).toBe(message);
    expect((await h.gql(GET, { id: a.id }, teacher1.token)).data.assignment.gradeEntries).toEqual([]);
  });

  it('refuses "graded" before any entry, then takes it', async () => {
    const a = newAssignment();
    expect(codeOf(await h.gql(MARK, { id: a.id }, teacher1.token))).toBe('BAD_USER_INPUT');
    await h.gql(UPSERT, { a: a.id, e: { studentId: a.second, score: 3 } }, teacher1.token);
    expect((await h.gql(MARK, { id: a.id }, teacher1.token)).data.markAssignmentGraded.isGraded).toBe(true);
  });
});

describe('status and comments', () => {
  it('closes and reopens, turning responses off and on', async () => {
    const a = newAssignment();
    expect((await h.gql(CLOSE, { id: a.id }, teacher1.token)).data.closeAssignment).toEqual({
      status: 'CLOSED',
      allowResponses: false,
    });
    expect((await h.gql(PUBLISH, { id: a.id }, teacher1.token)).data.publishAssignment).toEqual({
      status: 'PUBLISHED',
      allowResponses: true,
    });
  });

  it('keeps comments with the author’s kind from the token and the teacher’s comment', async () => {
    const a = newAssignment();
    const submission = (await h.gql(GET, { id: a.id }, teacher1.token)).data.assignment.submissions[0];
    const input = { assignmentId: a.id, submissionId: submission.id, body: ' Check question 2. ' };
    const commented = await h.gql(COMMENT, { input }, teacher1.token);
    expect(commented.data.commentOnSubmission.comments).toEqual([
      { body: 'Check question 2.', authorModel: 'Teacher' },
    ]);
    const set = await h.gql(TEACHER_COMMENT, { a: a.id, s: submission.id, c: 'Neat work' }, admin.token);
    expect(set.data.setSubmissionTeacherComment.teacherComment).toBe('Neat work');
  });

  it('updates the questions and the total follows them; a due date in millisecond digits is kept as ISO text', async () => {
    const a = newAssignment();
    const due = Date.UTC(2031, 0, 5, 9);
    const answer = await h.gql(
      UPDATE,
      {
        input: {
          id: a.id,
          title: '  Sums again ',
          dueDate: String(due),
          totalPoints: 50,
          questions: [...QUESTIONS, { question: 'One more', questionType: 'TRUE_FALSE', answer: 'false', points: 4 }],
        },
      },
      teacher1.token,
    );
    expect(answer.errors).toBeUndefined();
    expect(answer.data.updateAssignment).toMatchObject({
      title: 'Sums again',
      totalPoints: 14,
      dueDate: new Date(due).toISOString(),
    });
  });
});

describe('the sync of assignments', () => {
  let seq = 0;
  async function push(who: Who, change: Record<string, unknown>) {
    const answer = await h.gql(
      pushDoc('syncTeacherAssignment'),
      {
        input: {
          storeName: 'assignments',
          changes: [{ changeId: `as-${++seq}`, operation: 'update', ...change }],
          auth: { id: who.id, type: 'teacher' },
        },
      },
      who.token,
    );
    expect(answer.errors).toBeUndefined();
    return answer.data.syncTeacherAssignment as {
      syncedIds: string[];
      conflicts: Array<{ kind: string; reason: string }>;
    };
  }

  it('pulls a teacher’s own assignments only', async () => {
    const a = newAssignment();
    const pulled = async (who: Who) =>
      (
        await h.gql(
          pullDoc('getTeacherAssignmentChanges', 'id'),
          { input: { storeName: 'assignments', limit: 500, auth: { id: who.id, type: 'teacher' } } },
          who.token,
        )
      ).data.getTeacherAssignmentChanges.items.map((i: { id: string }) => i.id);
    expect(await pulled(teacher1)).toContain(a.id);
    expect(await pulled(teacher2)).not.toContain(a.id);
  });

  it.each([
    ['the graded count', () => ({ gradedCount: 7 }), /Only the server sets gradedCount/],
    ['another teacher as owner', () => ({ teacher: teacher2.id }), /another teacher/],
  ])('refuses a teacher’s push setting %s and keeps the record', async (_, data, reason) => {
    const a = newAssignment();
    const before = storage().getRecord('assignments', a.id)!;
    const result = await push(teacher1, { id: a.id, data: { title: 'Changed', ...data() } });
    expect(result.conflicts[0]).toMatchObject({ kind: 'REJECTED' });
    expect(result.conflicts[0].reason).toMatch(reason);
    expect(storage().getRecord('assignments', a.id)!.data).toEqual(before.data);
  });

  it('makes an assignment written offline under a temporary id and answers its server id', async () => {
    const tempId = `local_${Date.now()}_ab12cd34`;
    const answer = await h.gql(
      pushDoc('syncTeacherAssignment'),
      {
        input: {
          storeName: 'assignments',
          changes: [
            {
              changeId: `as-${++seq}`,
              operation: 'create',
              id: tempId,
              data: {
                id: tempId,
                title: 'Written on the bus',
                status: 'DRAFT',
                classId: sectionA(),
                subjectId: demo().subjectIds[0],
                termId: demo().termIds[0],
                teacherId: teacher1.id,
                schoolId: demo().schoolId,
              },
            },
          ],
          auth: { id: teacher1.id, type: 'teacher' },
        },
      },
      teacher1.token,
    );
    expect(answer.errors).toBeUndefined();
    const [mapping] = answer.data.syncTeacherAssignment.idMappings;
    expect(mapping.tempId).toBe(tempId);
    expect(mapping.realId).toMatch(/^[0-9a-f]{24}$/);
    expect(storage().getRecord('assignments', mapping.realId)!.data).toMatchObject({
      title: 'Written on the bus',
      teacherId: teacher1.id,
    });
  });

  it.each([
    ['takes marks given offline over the student’s own, the grader the caller', 8, null],
    ['refuses a mark above the maximum', 11, /The score must be between 0 and 10/],
  ])('%s', async (_, score, refusal) => {
    const a = newAssignment();
    await h.gql(UPSERT, { a: a.id, e: { studentId: a.first, score: 2, maxScore: 10 } }, teacher1.token);
    const entries = [
      { studentId: a.first, score, maxScore: 10, feedback: 'Better' },
      { studentId: a.second, score: 5, maxScore: 10, gradedAt: '2031-01-05T09:00:00.000Z' },
    ];
    const result = await push(teacher1, { id: a.id, data: { gradeEntries: entries } });
    const kept = storage().getRecord('assignments', a.id)!.data as Record<string, any>;
    if (refusal) {
      expect(result.conflicts[0].reason).toMatch(refusal);
      expect(kept.gradeEntries.map((e: { score: number }) => e.score)).toEqual([2]);
      return;
    }
    expect(result.conflicts).toEqual([]);
    expect(kept.gradeEntries).toMatchObject([
      { studentId: a.first, score: 8, percentage: 80, feedback: 'Better', gradedById: teacher1.id },
      { studentId: a.second, score: 5, gradedAt: '2031-01-05T09:00:00.000Z', gradedById: teacher1.id },
    ]);
    expect(kept.gradedCount).toBe(2);
  });

  it('takes a teacher’s edit and works the figures out again', async () => {
    const a = newAssignment({ questions: [QUESTIONS[0]] });
    const result = await push(teacher1, { id: a.id, data: { title: 'Edited', questions: QUESTIONS, totalPoints: 99 } });
    expect(result.conflicts).toEqual([]);
    expect(storage().getRecord('assignments', a.id)!.data).toMatchObject({
      title: 'Edited',
      totalPoints: 10,
      submissionCount: 2,
      teacherId: teacher1.id,
    });
  });
});

describe('creating and deleting', () => {
  const CREATE = `mutation($input: CreateAssignmentInput!) { createAssignment(input: $input) { id title status
    assignmentType weekNumber totalPoints opensAt dueDate instructions classId subject { id } teacher { id } } }`;
  const DELETE = `mutation($id: ID!) { deleteAssignment(id: $id) { success } }`;
  const input = (overrides: Record<string, unknown> = {}) => ({
    title: '  Long division ',
    status: 'PUBLISHED',
    assignmentType: 'ESSAY',
    class: sectionA(),
    subject: demo().subjectIds[0],
    term: demo().termIds[0],
    dueDate: '2031-01-05T08:00:00.000Z',
    opensAt: null,
    weekNumber: null,
    instructions: [' Show working ', ''],
    school: demo().schoolId,
    teacher: teacher1.id,
    ...overrides,
  });
  const byTitle = (title: string) => live('assignments').filter((a) => a.data.title === title);

  it('makes a teacher’s own assignment with the form’s fields, the total from its questions', async () => {
    const answer = await h.gql(CREATE, { input: input({ questions: QUESTIONS }) }, teacher1.token);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.createAssignment).toMatchObject({
      title: 'Long division',
      status: 'PUBLISHED',
      assignmentType: 'ESSAY',
      weekNumber: null,
      opensAt: null,
      totalPoints: 10,
      dueDate: '2031-01-05T08:00:00.000Z',
      instructions: ['Show working'],
      classId: sectionA(),
      teacher: { id: teacher1.id },
    });
    expect(answer.data.createAssignment.id).toMatch(/^[0-9a-f]{24}$/);
  });

  it.each([
    ['another teacher named by a teacher', () => ({ teacher: teacher2.id, title: 'Not mine' }), 'FORBIDDEN'],
    ['another school', () => ({ school: 'cccccccccccccccccccccccc', title: 'Not mine' }), 'FORBIDDEN'],
    ['a status other than draft or published', () => ({ status: 'CLOSED', title: 'Not mine' }), 'BAD_USER_INPUT'],
    ['a week past 20', () => ({ weekNumber: 21, title: 'Not mine' }), 'BAD_USER_INPUT'],
    ['a blank title', () => ({ title: '   ' }), 'BAD_USER_INPUT'],
    ['a section of no school', () => ({ class: 'dddddddddddddddddddddddd', title: 'Not mine' }), 'BAD_USER_INPUT'],
  ])('refuses %s and stores nothing', async (_, overrides, code) => {
    const answer = await h.gql(CREATE, { input: input(overrides()) }, teacher1.token);
    expect(codeOf(answer)).toBe(code);
    expect(byTitle('Not mine')).toEqual([]);
  });

  it('lets the administrator set work for one of the school’s teachers', async () => {
    const answer = await h.gql(CREATE, { input: input({ teacher: teacher2.id, status: 'DRAFT' }) }, admin.token);
    expect(answer.data.createAssignment).toMatchObject({ status: 'DRAFT', teacher: { id: teacher2.id } });
  });

  it('archives on delete, keeping the marks and taking no more submissions', async () => {
    const a = newAssignment({ status: 'CLOSED' });
    await h.gql(UPSERT, { a: a.id, e: { studentId: a.first, score: 6 } }, teacher1.token);
    expect(codeOf(await h.gql(DELETE, { id: a.id }, teacher2.token))).toBe('FORBIDDEN');
    expect((await h.gql(DELETE, { id: a.id }, teacher1.token)).data.deleteAssignment.success).toBe(true);
    const kept = storage().getRecord('assignments', a.id)!;
    expect(kept.deleted).toBe(false);
    expect(kept.data).toMatchObject({ status: 'ARCHIVED', allowResponses: false, gradedCount: 1 });
    const late = recordSubmission(h.server.services, { assignmentId: a.id, studentId: a.second }, Date.now());
    expect(late).toEqual({ error: 'No assignment has that id.' });
    expect(codeOf(await h.gql(DELETE, { id: 'eeeeeeeeeeeeeeeeeeeeeeee' }, teacher1.token))).toBe('NOT_FOUND');
  });
});
