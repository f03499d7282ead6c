import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { pullDoc, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';

const CREATE = `mutation($input: CreateExamInput!) { createExam(input: $input) {
  id name acceptResponses isFinalized examCategory targetClass
  cass { id name } session { id year } term { id name } school { id name }
  event { id title type category startDate endDate ref createdBy term { id name } }
} }`;
const DELETE = `mutation($id: ID!) { deleteExam(id: $id) { success message id } }`;
const ACTIVE = `mutation($input: UpdateActiveExamInput!) { updateActiveExam(input: $input) { id name acceptResponses updatedAt } }`;

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let sessionId: string;
let termIds: string[];
let previousTermId: string;

const storage = () => h.server.services.storage;
const cassOf = (termId: string, name: string) =>
  (storage().getRecord('terms', termId)!.data.cassIds as string[]).find(
    (id) => storage().getRecord('cass', id)!.data.name === name,
  )!;

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
  teacher = await h.signIn('teacher1');
  const demo = h.server.demo!;
  sessionId = demo.sessionId;
  termIds = demo.termIds;
  previousTermId = (storage().getRecord('sessions', demo.previousSessionId)!.data.termIds as string[])[0];
});
afterAll(() => h.close());

const input = (fields: Record<string, unknown> = {}) => ({
  name: 'Second Continuous Test',
  school: 'ignored',
  session: sessionId,
  term: termIds[1],
  cass: null,
  examCategory: 'INTERNAL',
  targetClass: null,
  event: { startDate: '2026-11-20T00:00:00.000Z', endDate: '2026-11-20T00:00:00.000Z' },
  ...fields,
});

let seq = 0;
/** Pushes one new record of a store as the demo administrator or teacher. */
async function pushAs(who: 'admin' | 'teacher', field: string, store: string, data: Record<string, unknown>) {
  const account = who === 'admin' ? admin : teacher;
  const change = { changeId: `exam-${++seq}`, tempId: `local_${Date.now()}_${seq}`, operation: 'create', data };
  return h.gql(
    pushDoc(field),
    { input: { storeName: store, changes: [change], auth: { id: account.id, type: who } } },
    account.token,
  );
}
const pushExam = (who: 'admin' | 'teacher', data: Record<string, unknown>) => pushAs(who, 'syncExam', 'exams', data);

describe('createExam', () => {
  it('makes the exam and its linked event, answering the expanded references', async () => {
    const cass = cassOf(termIds[1], 'Second CA');
    const answer = await h.gql(CREATE, { input: input({ name: '  Mock Test ', cass }) }, admin.token);
    expect(answer.errors).toBeUndefined();
    const exam = answer.data.createExam;
    expect(exam).toMatchObject({
      name: 'Mock Test',
      acceptResponses: true,
      isFinalized: false,
      examCategory: 'INTERNAL',
      cass: { id: cass, name: 'Second CA' },
      session: { id: sessionId },
      term: { id: termIds[1], name: 'Second Term' },
      school: { id: admin.id, name: 'Mirevald Demo College' },
      event: {
        title: 'Mock Test',
        type: 'EXAM',
        category: 'ASSESSMENT',
        startDate: '2026-11-20T00:00:00.000Z',
        ref: { id: exam.id, model: 'Exam' },
        createdBy: { id: admin.id, model: 'School' },
        term: { id: termIds[1], name: 'Second Term' },
      },
    });
    expect(storage().getRecord('exams', exam.id)!.data.eventId).toBe(exam.event.id);
  });

  it('gives an entrance exam no CASS component even when one is sent', async () => {
    const answer = await h.gql(
      CREATE,
      {
        input: input({
          name: 'Entrance 2',
          cass: cassOf(termIds[1], 'First CA'),
          examCategory: 'ENTRANCE',
          targetClass: 0,
        }),
      },
      admin.token,
    );
    expect(answer.errors).toBeUndefined();
    expect(answer.data.createExam).toMatchObject({ cass: null, examCategory: 'ENTRANCE', targetClass: 0 });
  });

  it.each([
    ['a blank name', { name: '   ' }, 'Assessment name is required'],
    ['a 300-character name', { name: 'x'.repeat(300) }, 'An assessment name has at most 200 characters.'],
    [
      'a name taken in the term, by case and blanks',
      { name: ' MOCK test' },
      'An assessment named "MOCK test" already exists in this term.',
    ],
    ['a term of another session', { term: 'PREVIOUS' }, 'That term belongs to another session.'],
    ['an unknown category', { examCategory: 'FINAL' }, 'An assessment type is INTERNAL or ENTRANCE.'],
    ['a cleared date', { event: { startDate: '' } }, 'Assessment date is required'],
    ['no event', { event: null }, 'Assessment date is required'],
  ])('refuses %s', async (_, fields, message) => {
    const sent = input(fields);
    if (sent.term === 'PREVIOUS') sent.term = previousTermId;
    const answer = await h.gql(CREATE, { input: sent }, admin.token);
    expect(answer.errors?.[0]).toMatchObject({ message, extensions: { code: 'BAD_USER_INPUT' } });
  });

  it('refuses a CASS component another exam already feeds, naming that exam', async () => {
    const cass = cassOf(termIds[1], 'Second CA');
    const answer = await h.gql(CREATE, { input: input({ name: 'Another', cass }) }, admin.token);
    expect(answer.errors?.[0].message).toBe(
      'This CASS component is already linked to "Mock Test". Each CASS component can only be assigned to one assessment.',
    );
  });

  it('accepts the same name in another term', async () => {
    const answer = await h.gql(CREATE, { input: input({ name: 'Mock Test', term: termIds[2] }) }, admin.token);
    expect(answer.errors).toBeUndefined();
  });

  it('is the administrator’s alone', async () => {
    const answer = await h.gql(CREATE, { input: input({ name: 'By a teacher' }) }, teacher.token);
    expect(answer.errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });
});

describe('pushes of exams', () => {
  it('refuses a teacher’s push of an exam', async () => {
    const answer = await pushExam('teacher', {
      name: 'Teacher exam',
      session: sessionId,
      term: termIds[1],
    });
    const result = answer.data?.syncExam;
    expect(result?.conflicts ?? answer.errors).toEqual([expect.objectContaining({ kind: 'REJECTED' })]);
  });

  it.each([
    ['a taken name', { name: 'mock test ' }, 'An assessment named "mock test" already exists in this term.'],
    [
      'an entrance exam with a CASS component',
      { name: 'E3', examCategory: 'ENTRANCE', cass: 'CASS:First CA' },
      "Entrance exams can't be linked to a CASS component — their results must not count toward internal reports.",
    ],
    ['a term of another session', { name: 'Old', term: 'PREVIOUS' }, 'That term belongs to another session.'],
  ])('refuses an offline-made exam with %s as createExam does', async (_, fields, reason) => {
    const data: Record<string, unknown> = { session: sessionId, term: termIds[1], ...fields };
    if (data.cass === 'CASS:First CA') data.cass = cassOf(termIds[1], 'First CA');
    if (data.term === 'PREVIOUS') data.term = previousTermId;
    const answer = await pushExam('admin', data);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.syncExam.conflicts).toEqual([expect.objectContaining({ kind: 'REJECTED', reason })]);
  });

  it('stores a valid offline-made exam', async () => {
    const answer = await pushExam('admin', {
      name: 'Offline quiz',
      session: sessionId,
      term: termIds[1],
      acceptResponses: true,
    });
    expect(answer.data.syncExam).toMatchObject({ success: true, conflicts: [] });
  });

  it.each(['syncStudentExamSession', 'syncExamAccessCode'])('refuses every push of %s', async (field) => {
    const store = field === 'syncStudentExamSession' ? 'student_exam_sessions' : 'exam_access_codes';
    const data =
      store === 'student_exam_sessions'
        ? { studentId: 'a'.repeat(24), examId: 'b'.repeat(24), examTypeId: 'c'.repeat(24) }
        : { examTypeId: 'c'.repeat(24), code: 'ABC123' };
    const answer = await pushAs('admin', field, store, data);
    expect(answer.errors).toBeUndefined();
    expect(answer.data[field].conflicts).toEqual([expect.objectContaining({ kind: 'REJECTED' })]);
  });
});

describe('what a teacher pulls', () => {
  it('gets the demo papers, each with two of the school’s teachers watching over it', async () => {
    const answer = await h.gql(
      pullDoc('getTeacherExamTypeChanges', 'id type invigilators { id }'),
      { input: { storeName: 'exam_types', limit: 200 } },
      teacher.token,
    );
    expect(answer.errors).toBeUndefined();
    const papers = answer.data.getTeacherExamTypeChanges.items as Array<{
      type: string;
      invigilators: Array<{ id: string }>;
    }>;
    expect(papers.length).toBeGreaterThan(1);
    const teachers = new Set(h.server.demo!.teacherIds);
    for (const paper of papers) {
      expect(paper.invigilators).toHaveLength(2);
      expect(paper.invigilators.every((t) => teachers.has(t.id))).toBe(true);
    }
    expect(papers.some((p) => p.invigilators.some((t) => t.id === teacher.id))).toBe(true);
  });
});

describe('updateActiveExam and deleteExam', () => {
  const demoExam = (name: string) =>
    storage()
      .listLive({ collection: 'exams', schoolId: admin.id, where: [], offset: 0, limit: 100 })
      .items.find((e) => e.data.name === name)!;

  it('toggles an exam and refuses to activate a finalised one', async () => {
    const exam = demoExam('Mid-Term Test');
    const on = await h.gql(ACTIVE, { input: { id: exam.id, status: true } }, admin.token);
    expect(on.data.updateActiveExam).toMatchObject({ id: exam.id, acceptResponses: true });
    const off = await h.gql(ACTIVE, { input: { id: exam.id, status: false } }, admin.token);
    expect(off.data.updateActiveExam.acceptResponses).toBe(false);

    storage().putRecord({ ...exam, data: { ...exam.data, isFinalized: true } });
    const refused = await h.gql(ACTIVE, { input: { id: exam.id, status: true } }, admin.token);
    expect(refused.errors?.[0].message).toBe("Finalized exams can't be activated — un-finalize first.");
    const byTeacher = await h.gql(ACTIVE, { input: { id: exam.id, status: false } }, teacher.token);
    expect(byTeacher.errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });

  it('removes the exam with its papers, their codes and its event', async () => {
    const exam =
      demoExam(`${storage().getRecord('terms', h.server.demo!.termIds[0])!.data.name} Examination`) ??
      demoExam('First Term Examination');
    const typeIds = exam.data.typeIds as string[];
    expect(typeIds.length).toBeGreaterThan(0);
    const code = storage().saveDocument('exam_access_codes', 'd'.repeat(24), admin.id, {
      schoolId: admin.id,
      code: 'ZX81',
      examTypeId: typeIds[0],
    });
    const answer = await h.gql(DELETE, { id: exam.id }, admin.token);
    expect(answer.data.deleteExam).toEqual({ success: true, message: 'Assessment deleted', id: exam.id });
    expect(storage().getRecord('exams', exam.id)!.deleted).toBe(true);
    expect(typeIds.every((id) => storage().getRecord('exam_types', id)!.deleted)).toBe(true);
    expect(storage().getRecord('exam_access_codes', code.id)!.deleted).toBe(true);
    expect(storage().getRecord('events', exam.data.eventId as string)!.deleted).toBe(true);

    const again = await h.gql(DELETE, { id: exam.id }, admin.token);
    expect(again.errors?.[0].extensions?.code).toBe('NOT_FOUND');
  });
});
