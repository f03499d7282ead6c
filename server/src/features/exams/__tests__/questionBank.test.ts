import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, pullDoc, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';
import { FINDING_CHECKS, OVERRIDE_LEDGER } from '../questionSetRecords.js';

const CHANGE = `mutation($input: ChangeQuestionStatusInput!) { changeQuestionStatus(input: $input) { id status comments { id comment date } } }`;
const DELETE = `mutation($id: ID!) { questionDelete(id: $id) { id } }`;
const QUALITY = `query($questionSet: ID!) { paperQuality(questionSet: $questionSet) {
  paperId label status blocking warnings advice candidates hasScheme note overrideNote
  findings { key code severity title detail questionId checked checkedByName checkedAt }
  items { questionId number type points answered facility discrimination options { text count isKey } }
  topics { topicId }
} }`;
const MARK = `mutation($key: String!, $checked: Boolean, $note: String) { markAssessmentFindingChecked(key: $key, checked: $checked, note: $note) }`;
const DRAFTS = `query($input: QuestionQueryInput!) { questions(input: $input) { total items {
  id status class paper subject { id name } teacher { id title firstName lastName }
} } }`;

let h: Harness;
let admin: { token: string; id: string };
let teacher1: { token: string; id: string };
let teacher2: { token: string; id: string };

const storage = () => h.server.services.storage;
const schoolId = () => h.server.demo!.schoolId;
const live = (collection: string, where: Array<{ paths: string[]; value: unknown }> = []) =>
  storage().listLive({ collection, schoolId: schoolId(), where, offset: 0, limit: 1000 }).items;
const subjectId = (name: string) => live('subjects').find((s) => s.data.name === name)!.id;
/** The seeded set of a subject, class level and paper. */
const seeded = (subject: string, classNum: number, paper = 'paper 1') =>
  live('questions').find(
    (q) => q.data.subjectId === subjectId(subject) && q.data.classNum === classNum && q.data.paper === paper,
  )!;
const gradesOf = (setId: string) => live('grade_records', [{ paths: ['$.questionId'], value: setId }]);

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher1, teacher2] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('teacher2')]);
});
afterAll(() => h.close());

let seq = 0;
async function push(who: { token: string; id: string }, role: 'admin' | 'teacher', change: Record<string, unknown>) {
  const field = role === 'admin' ? 'syncQuestion' : 'syncTeacherQuestion';
  const answer = await h.gql(
    pushDoc(field),
    {
      input: {
        storeName: 'questions',
        changes: [{ changeId: `qb-${++seq}`, ...change }],
        auth: { id: who.id, type: role },
      },
    },
    who.token,
  );
  expect(answer.errors).toBeUndefined();
  return answer.data[field] as { syncedIds: string[]; conflicts: Array<{ kind: string; reason: string }> };
}

describe('the demo school’s question bank', () => {
  it('holds Mathematics and English Language sets of JSS 1 and 2 in every status, and the marked scripts of one', () => {
    const statuses = new Set(live('questions').map((q) => q.data.status));
    expect([...statuses].sort()).toEqual(['APPROVED', 'DISAPPROVED', 'DRAFT', 'PENDING', 'SUBMITTED']);
    const approved = seeded('Mathematics', 0);
    expect(approved.data).toMatchObject({ status: 'APPROVED', teacherId: teacher1.id, noOfGrades: 20 });
    expect(gradesOf(approved.id)).toHaveLength(20);
    expect(seeded('English Language', 0).data.teacherId).toBeNull();
  });
});

describe('paperQuality', () => {
  it('finds the blocking answer of the seeded pending paper, and the advice of a question without a topic', async () => {
    const set = seeded('Mathematics', 1);
    const answer = await h.gql(QUALITY, { questionSet: set.id }, admin.token);
    expect(answer.errors).toBeUndefined();
    const q = answer.data.paperQuality;
    expect(q).toMatchObject({ paperId: set.id, label: 'Mathematics · paper 1', blocking: 1, warnings: 0, advice: 1 });
    expect(q.findings.map((f: { severity: string; title: string }) => [f.severity, f.title])).toEqual([
      ['BLOCKING', 'Question 1: the answer is not one of its options'],
      ['ADVICE', 'Question 3 has no topic'],
    ]);
    expect(q.overrideNote).toMatch(/reason/);
    expect(q.candidates).toBe(0);
    expect(q.items).toEqual([]);
  });

  it('measures each question of the marked paper', async () => {
    const q = (await h.gql(QUALITY, { questionSet: seeded('Mathematics', 0).id }, admin.token)).data.paperQuality;
    expect(q).toMatchObject({ blocking: 0, candidates: 20, overrideNote: null });
    expect(q.items).toHaveLength(6);
    for (const item of q.items) {
      expect(item.facility).toBeGreaterThanOrEqual(0);
      expect(item.facility).toBeLessThanOrEqual(1);
    }
    const first = q.items[0];
    expect(first.options.map((o: { text: string }) => o.text)).toEqual(['54', '56', '64', '48']);
    expect(first.options.find((o: { isKey: boolean }) => o.isKey).text).toBe('56');
    expect(first.options.reduce((n: number, o: { count: number }) => n + o.count, 0)).toBe(20);
  });

  it('hides another teacher’s paper and refuses non-teaching staff', async () => {
    const english = seeded('English Language', 1);
    expect(codeOf(await h.gql(QUALITY, { questionSet: english.id }, teacher1.token))).toBe('NOT_FOUND');
    const staff = await h.signIn('staff');
    expect(codeOf(await h.gql(QUALITY, { questionSet: english.id }, staff.token))).toBe('FORBIDDEN');
  });
});

describe('changeQuestionStatus', () => {
  it('refuses an approval with ASSESSMENT_CHECKS and the finding titles, then accepts it with an override reason', async () => {
    const set = seeded('Mathematics', 1);
    const refused = await h.gql(CHANGE, { input: { id: set.id, status: 'APPROVED' } }, admin.token);
    expect(refused.errors?.[0].extensions).toMatchObject({
      reason: 'ASSESSMENT_CHECKS',
      findings: ['Question 1: the answer is not one of its options'],
    });
    expect(storage().getRecord('questions', set.id)!.data.status).toBe('PENDING');

    const short = await h.gql(
      CHANGE,
      { input: { id: set.id, status: 'APPROVED', overrideReason: '  abcd ' } },
      admin.token,
    );
    expect(codeOf(short)).toBe('BAD_USER_INPUT');

    const reason = 'The key was corrected on the printed paper';
    const done = await h.gql(
      CHANGE,
      { input: { id: set.id, status: 'APPROVED', overrideReason: reason } },
      admin.token,
    );
    expect(done.errors).toBeUndefined();
    expect(done.data.changeQuestionStatus).toMatchObject({ id: set.id, status: 'APPROVED' });
    const ledger = live(OVERRIDE_LEDGER).map((r) => r.data);
    expect(ledger).toContainEqual(
      expect.objectContaining({
        questionId: set.id,
        status: 'APPROVED',
        overrideReason: reason,
        byName: 'Mirevald Demo College',
      }),
    );
  });

  it('refuses the teachers', async () => {
    const own = seeded('Mathematics', 0, 'paper 2');
    const answer = await h.gql(CHANGE, { input: { id: own.id, status: 'APPROVED' } }, teacher1.token);
    expect(codeOf(answer)).toBe('FORBIDDEN');
    expect(storage().getRecord('questions', own.id)!.data.status).toBe('DRAFT');
  });

  it.each([
    ['a disapproval without a reason', { status: 'DISAPPROVED' }],
    ['a disapproval with a blank reason', { status: 'DISAPPROVED', reason: '   ' }],
    ['an unknown status', { status: 'ARCHIVED' }],
    ['a reason of more than 1,000 characters', { status: 'DISAPPROVED', reason: 'x'.repeat(1001) }],
  ])('refuses %s and changes nothing', async (_, fields) => {
    const set = seeded('English Language', 1, 'paper 2');
    const before = storage().getRecord('questions', set.id)!;
    const answer = await h.gql(CHANGE, { input: { id: set.id, ...fields } }, admin.token);
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
    expect(storage().getRecord('questions', set.id)).toEqual(before);
  });

  it('refuses to disapprove a set with grade records', async () => {
    const set = seeded('Mathematics', 0);
    const answer = await h.gql(
      CHANGE,
      { input: { id: set.id, status: 'DISAPPROVED', reason: 'Too easy' } },
      admin.token,
    );
    expect(answer.errors?.[0].message).toMatch(/has responses/);
    expect(storage().getRecord('questions', set.id)!.data.status).toBe('APPROVED');
  });

  it('appends the disapproval reason as a comment', async () => {
    const set = seeded('English Language', 1, 'paper 2');
    const answer = await h.gql(
      CHANGE,
      { input: { id: set.id, status: 'DISAPPROVED', reason: '  Question 2 needs a rubric. ' } },
      admin.token,
    );
    expect(answer.errors).toBeUndefined();
    const comments = answer.data.changeQuestionStatus.comments;
    expect(comments.at(-1)).toMatchObject({ comment: 'Question 2 needs a rubric.' });
    expect(comments.at(-1).id).toMatch(/^[0-9a-f]{24}$/);
  });

  it('lets a checked blocking finding through without a reason', async () => {
    const set = seeded('Mathematics', 1);
    await push(admin, 'admin', { id: set.id, operation: 'update', data: { status: 'PENDING' } });
    const { findings } = (await h.gql(QUALITY, { questionSet: set.id }, admin.token)).data.paperQuality;
    const blocking = findings.find((f: { severity: string }) => f.severity === 'BLOCKING');
    expect(codeOf(await h.gql(MARK, { key: `${set.id}:NOPE:Q1`, checked: true }, admin.token))).toBe('NOT_FOUND');
    expect(
      (await h.gql(MARK, { key: blocking.key, checked: true }, admin.token)).data.markAssessmentFindingChecked,
    ).toBe(true);
    const after = (await h.gql(QUALITY, { questionSet: set.id }, admin.token)).data.paperQuality;
    expect(after.blocking).toBe(0);
    expect(after.findings[0]).toMatchObject({ checked: true, checkedByName: 'Mirevald Demo College' });
    expect(live(FINDING_CHECKS)).toHaveLength(1);
    const done = await h.gql(CHANGE, { input: { id: set.id, status: 'APPROVED' } }, admin.token);
    expect(done.data.changeQuestionStatus.status).toBe('APPROVED');
  });
});

describe('the questions store’s push rules', () => {
  it('rejects a teacher’s push that approves their own set and leaves the record as it was', async () => {
    const own = seeded('Mathematics', 0, 'paper 2');
    const before = storage().getRecord('questions', own.id)!;
    const result = await push(teacher1, 'teacher', { id: own.id, operation: 'update', data: { status: 'APPROVED' } });
    expect(result.conflicts).toEqual([expect.objectContaining({ kind: 'REJECTED' })]);
    expect(storage().getRecord('questions', own.id)).toEqual(before);
  });

  it('lets a teacher submit their draft, and refuses comments, flags and other teachers’ sets', async () => {
    const own = seeded('Mathematics', 0, 'paper 2');
    expect(
      (await push(teacher1, 'teacher', { id: own.id, operation: 'update', data: { status: 'SUBMITTED' } })).syncedIds,
    ).toEqual([own.id]);
    const sections = structuredClone(own.data.sections) as Array<{ questions: Array<Record<string, unknown>> }>;
    sections[0].questions[0].flags = [{ id: 'f1', comment: 'Unclear', resolved: false }];
    for (const data of [{ comments: [{ comment: 'Self-approved', date: '2026-12-01T00:00:00.000Z' }] }, { sections }]) {
      const result = await push(teacher1, 'teacher', { id: own.id, operation: 'update', data });
      expect(result.conflicts[0]?.kind).toBe('REJECTED');
    }
    const theirs = seeded('English Language', 1);
    const other = await push(teacher1, 'teacher', { id: theirs.id, operation: 'update', data: { paper: 'paper 9' } });
    expect(other.conflicts[0]?.kind).toBe('REJECTED');
    const schools = seeded('English Language', 0, 'paper 1');
    for (const change of [{ operation: 'update', data: { paper: 'paper 9' } }, { operation: 'delete' }]) {
      expect((await push(teacher1, 'teacher', { id: schools.id, ...change })).conflicts[0]?.kind).toBe('REJECTED');
    }
    expect(storage().getRecord('questions', schools.id)!.deleted).toBe(false);
    expect(storage().getRecord('questions', own.id)!.data.status).toBe('SUBMITTED');
  });

  it('rejects an administrator’s queued approval while the paper has blocking problems, but takes a disapproval’s comment', async () => {
    const set = seeded('English Language', 0);
    const sections = structuredClone(set.data.sections) as Array<{ questions: Array<Record<string, unknown>> }>;
    sections[0].questions[0].answer = 'not an option';
    await push(admin, 'admin', { id: set.id, operation: 'update', data: { sections } });
    const approve = await push(admin, 'admin', { id: set.id, operation: 'update', data: { status: 'APPROVED' } });
    expect(approve.conflicts[0]).toMatchObject({ kind: 'REJECTED' });
    expect(approve.conflicts[0].reason).toMatch(/problems to check first/);

    const comments = [{ comment: 'Fix the key of question 1', date: '2026-12-14T10:00:00.000Z' }];
    const disapprove = await push(admin, 'admin', {
      id: set.id,
      operation: 'update',
      data: { status: 'DISAPPROVED', comments },
    });
    expect(disapprove.syncedIds).toEqual([set.id]);
    const rewrite = await push(admin, 'admin', { id: set.id, operation: 'update', data: { comments: [] } });
    expect(rewrite.conflicts[0]?.kind).toBe('REJECTED');
  });

  it('pulls only a teacher’s own sets', async () => {
    const answer = await h.gql(
      pullDoc('getTeacherQuestionChanges', 'id teacher { id }'),
      { input: { storeName: 'questions', limit: 100 } },
      teacher2.token,
    );
    expect(answer.errors).toBeUndefined();
    const items = answer.data.getTeacherQuestionChanges.items as Array<{ teacher: { id: string } | null }>;
    expect(items.length).toBeGreaterThan(0);
    expect(items.every((item) => item.teacher?.id === teacher2.id)).toBe(true);
  });
});

describe('the drafts listing', () => {
  it('lists the school’s drafts with their authors for the administrator, and only their own for a teacher', async () => {
    const all = await h.gql(DRAFTS, { input: { status: 'DRAFT', limit: 50 } }, admin.token);
    expect(all.errors).toBeUndefined();
    const draft = seeded('Mathematics', 0, 'paper 2');
    await push(teacher1, 'teacher', { id: draft.id, operation: 'update', data: { status: 'DRAFT' } });
    const items = (await h.gql(DRAFTS, { input: { status: 'DRAFT', limit: 50 } }, admin.token)).data.questions.items;
    expect(items).toContainEqual({
      id: draft.id,
      status: 'DRAFT',
      class: 0,
      paper: 'paper 2',
      subject: { id: subjectId('Mathematics'), name: 'Mathematics' },
      teacher: { id: teacher1.id, title: 'Mrs', firstName: 'Grace', lastName: 'Adebayo' },
    });
    const byType = await h.gql(
      DRAFTS,
      { input: { status: 'DRAFT', limit: 50, examType: draft.data.examTypeId } },
      admin.token,
    );
    expect(byType.data.questions.items.map((i: { id: string }) => i.id)).toEqual([draft.id]);
    const otherType = seeded('English Language', 0).data.examTypeId;
    expect(
      (await h.gql(DRAFTS, { input: { status: 'DRAFT', examType: otherType } }, admin.token)).data.questions.total,
    ).toBe(0);
    expect((await h.gql(DRAFTS, { input: { status: 'DRAFT' } }, teacher2.token)).data.questions.total).toBe(0);
    const mine = await h.gql(DRAFTS, { input: { teacherId: teacher2.id } }, teacher1.token);
    expect(mine.data.questions.items.every((i: { teacher: { id: string } }) => i.teacher.id === teacher1.id)).toBe(
      true,
    );
  });

  it('refuses an unknown status, and reads a search holding %, _ and quotes as nothing but text', async () => {
    expect(codeOf(await h.gql(DRAFTS, { input: { status: 'ARCHIVED' } }, admin.token))).toBe('BAD_USER_INPUT');
    const plain = await h.gql(DRAFTS, { input: { status: 'PENDING' } }, admin.token);
    const odd = await h.gql(DRAFTS, { input: { status: 'PENDING', search: `50%_"' OR 1=1 --` } }, admin.token);
    expect(odd.errors).toBeUndefined();
    expect(odd.data.questions.total).toBe(plain.data.questions.total);
  });
});

describe('questionDelete', () => {
  it('refuses another teacher’s set, and removes a set with its grade records', async () => {
    const set = seeded('Mathematics', 0);
    expect(codeOf(await h.gql(DELETE, { id: set.id }, teacher2.token))).toBe('NOT_FOUND');
    expect(gradesOf(set.id)).toHaveLength(20);
    const answer = await h.gql(DELETE, { id: set.id }, teacher1.token);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.questionDelete).toEqual({ id: set.id });
    expect(storage().getRecord('questions', set.id)!.deleted).toBe(true);
    expect(gradesOf(set.id)).toHaveLength(0);
    expect(codeOf(await h.gql(DELETE, { id: set.id }, admin.token))).toBe('NOT_FOUND');
  });
});
