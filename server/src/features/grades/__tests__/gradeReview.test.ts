import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makeRecord } from '../../../testing/factories.js';
import { pullDoc, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';
import { writtenBeforeLedger } from '../../ledger/index.js';
import { mayReachGrade } from '../gradeAccess.js';
import { gradeTotals, markScript } from '../gradeMarking.js';

const REVIEW = `mutation($input: ReviewGradeInput!) {
  reviewGrade(input: $input) { id reviewStatus percentage teacherTotalScore teacherOverallFeedback modificationLock modificationRequestStatus aiAnswers { questionId teacherAdjustedScore } }
}`;
const REGRADE = `mutation($input: ReGradeResponseInput!) {
  reGradeResponse(input: $input) { id reviewStatus percentage student { id firstName studentId } modificationHistory { action } }
}`;
const REQUEST = `mutation($input: RequestGradeModificationInput!) { requestGradeModification(input: $input) { success id message } }`;
const DELETE = `mutation($id: ID!) { gradeDelete(id: $id) { success deleted message id } }`;
const DECIDE_DELETION = `mutation($input: ReviewGradeDeletionInput!) { reviewGradeDeletion(input: $input) { success deleted message } }`;
const DECIDE_CHANGE = `mutation($input: ReviewGradeModificationRequestInput!) { reviewGradeModificationRequest(input: $input) { success message } }`;
const REQUESTS = `query { gradeChangeRequests { gradeId kind studentName subjectName score total reason requestedByName } }`;
const GRANT =
  'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }';
const PUSH = pushDoc('syncTeacherGradeRecord');

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let staff: { token: string; id: string };
let schoolId: string;
const f = { set: '', subject: '', student: '' };

const QUESTIONS = [
  { id: 'q-mcq', questionType: 'MCQ', answer: 'Abuja', options: ['Lagos', 'Abuja'], points: 2 },
  { id: 'q-essay', questionType: 'ESSAY', answer: 'Rainfall feeds rivers, farms and drinking water', points: 10 },
];

const storage = () => h.server.services.storage;
const stored = (id: string) => storage().getRecord('grade_records', id)!;
/** A marked script of the fixture's set, with `overrides` over it. */
const grade = (overrides: Record<string, unknown> = {}) =>
  makeRecord(storage(), schoolId, 'grade_records', {
    studentId: f.student,
    subjectId: f.subject,
    questionId: f.set,
    type: 'EXAM',
    attempts: 1,
    ...markScript(QUESTIONS, { 'q-mcq': 'Abuja', 'q-essay': 'Rivers need rainfall.' }, f.subject),
    modificationLock: 'OPEN',
    modificationRequestStatus: 'NONE',
    ...overrides,
  }).id;

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher, staff] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('staff')]);
  schoolId = h.server.demo!.schoolId;
  f.subject = makeRecord(storage(), schoolId, 'subjects', { name: 'geography' }).id;
  f.student = h.server.demo!.studentIds[45];
  f.set = makeRecord(storage(), schoolId, 'questions', {
    teacherId: teacher.id,
    subjectId: f.subject,
    status: 'APPROVED',
    sections: [{ id: 's1', name: 'Water', questions: QUESTIONS }],
  }).id;
});

afterAll(() => h?.close());

describe('marking a script', () => {
  it.each([
    ['the key of an MCQ', { 'q-mcq': 'Abuja' }, 'q-mcq', 2],
    ['another option', { 'q-mcq': 'Lagos' }, 'q-mcq', 0],
    [
      'an essay holding every key word',
      { 'q-essay': 'Rainfall feeds the rivers, farms and our drinking water.' },
      'q-essay',
      10,
    ],
    ['an essay holding two of six key words', { 'q-essay': 'Rainfall fills rivers.' }, 'q-essay', 3],
    ['no answer at all', {}, 'q-essay', 0],
  ])('%s', (_, answers, question, score) => {
    const marked = markScript(QUESTIONS, answers, null);
    expect(marked.aiAnswers.find((a) => a.questionId === question)?.aiTotalScore).toBe(score);
    expect(marked).toMatchObject({ reviewStatus: 'PENDING', aiUsed: true, aiMaxPossibleScore: 12 });
  });

  it('totals a grade at the reviewer’s scores where set', () => {
    const aiAnswers = [
      { aiTotalScore: 2, aiMaxPossibleScore: 2 },
      { aiTotalScore: 3, aiMaxPossibleScore: 10, teacherAdjustedScore: 7 },
    ];
    expect(gradeTotals({ aiAnswers })).toEqual({ total: 9, max: 12, percentage: 75 });
  });
});

describe('reviewing a grade', () => {
  it('locks the grade after a teacher’s adjustments, then refuses more of them', async () => {
    const id = grade();
    const adjust = { gradeId: id, adjustments: [{ questionId: 'q-essay', teacherAdjustedScore: 7 }] };
    const first = await h.gql(REVIEW, { input: adjust }, teacher.token);
    expect(first.data.reviewGrade).toMatchObject({
      reviewStatus: 'EDITED',
      teacherTotalScore: 9,
      percentage: 75,
      modificationLock: 'LOCKED',
    });
    const again = await h.gql(REVIEW, { input: adjust }, teacher.token);
    expect(again.errors?.[0].extensions?.code).toBe('FORBIDDEN');
    const regrade = await h.gql(REGRADE, { input: { gradeId: id } }, teacher.token);
    expect(regrade.errors?.[0].extensions?.code).toBe('FORBIDDEN');
    // Approving as it is stays open to the teacher, and the administrator is never locked.
    const approve = await h.gql(REVIEW, { input: { gradeId: id, teacherOverallFeedback: 'Good' } }, teacher.token);
    expect(approve.data.reviewGrade).toMatchObject({ reviewStatus: 'EDITED', teacherOverallFeedback: 'Good' });
    const byAdmin = await h.gql(REVIEW, { input: adjust }, admin.token);
    expect(byAdmin.errors).toBeUndefined();
  });

  it.each([
    ['above the maximum', 11],
    ['negative', -1],
  ])('refuses a score %s and keeps the grade', async (_, score) => {
    const id = grade();
    const before = stored(id).data;
    const answer = await h.gql(
      REVIEW,
      { input: { gradeId: id, adjustments: [{ questionId: 'q-essay', teacherAdjustedScore: score }] } },
      teacher.token,
    );
    expect(answer.errors?.[0].extensions?.code).toBe('BAD_USER_INPUT');
    expect(stored(id).data).toEqual(before);
  });

  it('re-marks a script with the student’s names and a history line', async () => {
    const id = grade({ reviewStatus: 'APPROVED' });
    const answer = await h.gql(REGRADE, { input: { gradeId: id } }, admin.token);
    expect(answer.data.reGradeResponse).toMatchObject({
      reviewStatus: 'PENDING',
      student: { id: f.student },
      modificationHistory: [{ action: 'ADMIN_REGRADE' }],
    });
    expect(answer.data.reGradeResponse.student.firstName).toBeTruthy();
  });
});

describe('requests and decisions', () => {
  it('reopens a locked grade for one more edit when a request is approved', async () => {
    const id = grade({ modificationLock: 'LOCKED', reviewStatus: 'EDITED' });
    const open = grade();
    expect((await h.gql(REQUEST, { input: { gradeId: open } }, teacher.token)).errors?.[0].extensions?.code).toBe(
      'BAD_USER_INPUT',
    );
    const asked = await h.gql(REQUEST, { input: { gradeId: id, reason: ' Mis-typed ' } }, teacher.token);
    expect(asked.data.requestGradeModification.success).toBe(true);
    expect(stored(id).data).toMatchObject({
      modificationRequestStatus: 'PENDING',
      modificationRequestReason: 'Mis-typed',
    });
    const decided = await h.gql(DECIDE_CHANGE, { input: { gradeId: id, approve: true } }, admin.token);
    expect(decided.data.reviewGradeModificationRequest.success).toBe(true);
    expect(stored(id).data).toMatchObject({ modificationLock: 'OPEN', modificationRequestStatus: 'NONE' });
    const adjust = { gradeId: id, adjustments: [{ questionId: 'q-essay', teacherAdjustedScore: 5 }] };
    expect((await h.gql(REVIEW, { input: adjust }, teacher.token)).data.reviewGrade.modificationLock).toBe('LOCKED');
    expect((await h.gql(REVIEW, { input: adjust }, teacher.token)).errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });

  it('files a teacher’s deletion as a request, which the administrator approves', async () => {
    const id = grade();
    const asked = await h.gql(DELETE, { id }, teacher.token);
    expect(asked.data.gradeDelete).toMatchObject({ success: true, deleted: false });
    expect(stored(id)).toMatchObject({ deleted: false, data: { deletionStatus: 'PENDING' } });
    const listed = await h.gql(REQUESTS, {}, admin.token);
    expect(listed.data.gradeChangeRequests).toContainEqual(
      expect.objectContaining({ gradeId: id, kind: 'DELETE', subjectName: 'geography', score: 5, total: 12 }),
    );
    const approved = await h.gql(DECIDE_DELETION, { input: { gradeId: id, approve: true } }, admin.token);
    expect(approved.data.reviewGradeDeletion).toMatchObject({ success: true, deleted: true });
    expect(stored(id).deleted).toBe(true);
  });

  it('answers a decision on a grade without a request with success false', async () => {
    const id = grade();
    const answer = await h.gql(DECIDE_DELETION, { input: { gradeId: id, approve: true } }, admin.token);
    expect(answer.data.reviewGradeDeletion.success).toBe(false);
    expect(stored(id).deleted).toBe(false);
  });

  it.each([
    ['the request list', REQUESTS, () => ({})],
    ['a deletion decision', DECIDE_DELETION, (id: string) => ({ input: { gradeId: id, approve: true } })],
    ['a change decision', DECIDE_CHANGE, (id: string) => ({ input: { gradeId: id, approve: true } })],
  ])('refuses %s to staff without EDIT_RESULTS, and lets them through with it', async (_, doc, vars) => {
    const id = grade({ deletionStatus: 'PENDING', modificationRequestStatus: 'PENDING', modificationLock: 'LOCKED' });
    expect((await h.gql(GRANT, { staffId: staff.id, permissions: [] }, admin.token)).errors).toBeUndefined();
    expect((await h.gql(doc, vars(id), staff.token)).errors?.[0].extensions?.code).toBe('FORBIDDEN');
    expect((await h.gql(doc, vars(id), teacher.token)).errors?.[0].extensions?.code).toBe('FORBIDDEN');
    await h.gql(GRANT, { staffId: staff.id, permissions: ['EDIT_RESULTS'] }, admin.token);
    expect((await h.gql(doc, vars(id), staff.token)).errors).toBeUndefined();
  });
});

describe('the teacher’s sync of grade records', () => {
  const push = (change: Record<string, unknown>) =>
    h.gql(
      PUSH,
      { input: { storeName: 'grade_records', changes: [{ changeId: `c-${Math.random()}`, ...change }] } },
      teacher.token,
    );

  it.each([
    ['raising a mark', { operation: 'update', data: { percentage: 100 } }],
    ['approving its own review', { operation: 'update', data: { reviewStatus: 'APPROVED' } }],
    ['opening its lock', { operation: 'update', data: { modificationLock: 'OPEN' } }],
    ['deleting it', { operation: 'delete' }],
  ])('refuses %s and leaves the record as it was', async (_, change) => {
    const id = grade({ modificationLock: 'LOCKED' });
    const before = stored(id);
    const answer = await push({ id, ...change });
    expect(answer.data.syncTeacherGradeRecord.conflicts[0].kind).toBe('REJECTED');
    expect(stored(id)).toEqual(before);
  });

  /** Every grade the teacher's pull hands out, tombstones included, a few to a page. */
  async function pulledIds(): Promise<Set<string>> {
    const ids = new Set<string>();
    let cursor: string | null = null;
    do {
      const answer = await h.gql(
        pullDoc('getTeacherGradeRecordChanges', 'id'),
        { input: { storeName: 'grade_records', cursor, limit: 7, auth: { id: teacher.id, type: 'teacher' } } },
        teacher.token,
      );
      expect(answer.errors).toBeUndefined();
      const page = answer.data.getTeacherGradeRecordChanges;
      for (const item of page.items) ids.add(item.id);
      cursor = page.hasMore ? page.cursor : null;
    } while (cursor);
    return ids;
  }

  it('pulls exactly the grades the teacher reaches, however their references are kept', async () => {
    const identity = { role: 'teacher' as const, userId: teacher.id, schoolId };
    const otherSet = makeRecord(storage(), schoolId, 'questions', {
      teacherId: 'someone-else',
      subjectId: f.subject,
    }).id;
    const taught = makeRecord(storage(), schoolId, 'subjects', { name: 'taught geography' }).id;
    makeRecord(storage(), schoolId, 'subject_assignments', { teacherId: teacher.id, subjectId: taught });
    const section = String(storage().getRecord('teachers', teacher.id)!.data.classSectionId ?? '');
    const led = h.server.demo!.studentIds.find(
      (id) => storage().getRecord('students', id)!.data.classId === section && id !== f.student,
    )!;
    expect(led).toBeTruthy();
    const elsewhere = { questionId: otherSet, subjectId: f.subject, studentId: f.student };
    const cases: Array<[string, Record<string, unknown>, boolean]> = [
      ['their own set', {}, true],
      ['their own set named as text', { questionId: undefined, question: f.set }, true],
      ['their own set as {id}', { questionId: undefined, question: { id: f.set } }, true],
      ['their own set as {_id}', { questionId: { _id: f.set } }, true],
      // An id-less reference reads as none, so the plain one decides.
      ['their own set behind an id-less reference', { questionId: {}, question: f.set }, true],
      ["another teacher's set, subject and class", elsewhere, false],
      // The `…Id` form decides when it holds an id, whatever the other form names.
      ['another set beside their own', { ...elsewhere, question: f.set }, false],
      ['a subject they teach', { ...elsewhere, subjectId: undefined, subject: { id: taught } }, true],
      ['a student of the class they lead', { ...elsewhere, studentId: led }, true],
      ['a number where a reference belongs', { ...elsewhere, studentId: 7 }, false],
    ];
    const made = cases.map(([name, overrides, reached]) => ({ name, reached, id: grade(overrides) }));
    const gone = grade();
    writtenBeforeLedger(() => storage().putRecord({ ...stored(gone), deleted: true, updatedMs: storage().stamp() }));

    const pulled = await pulledIds();
    for (const { name, reached, id } of made) {
      expect({ name, pulled: pulled.has(id) }).toEqual({ name, pulled: reached });
      // The pull and the single check agree on every shape.
      expect({ name, reached: mayReachGrade(storage(), identity as never, stored(id)) }).toEqual({ name, reached });
    }
    expect(pulled.has(gone)).toBe(true);
  });
});
