import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { pushDoc, startHarness, type Harness } from '../../../testing/harness.js';
import { makeRecord } from '../../../testing/factories.js';
import type { DemoSchool } from '../../../seed/demo.js';

let h: Harness;
let admin: { token: string };
let teacher: { token: string };
let demo: DemoSchool;

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
  teacher = await h.signIn('teacher1');
  demo = h.server.demo!;
});
afterAll(async () => {
  await h.close();
});

const CREATE = `mutation($input: CreateSubjectInput!) { createSubject(input: $input) { id name category type } }`;
const UPDATE = `mutation($input: UpdateSubjectInput!) { updateSubject(input: $input) { id name category type } }`;
const DELETE = `mutation($id: ID!) { deleteSubject(id: $id) { success message } }`;
const DETAIL = `query($id: ID!) { subject(id: $id) { id name category type school { id } updatedAt _deleted deletedAt } }`;
const ASSIGN = `mutation($input: CreateSubjectAssignmentInput!) {
  createSubjectAssignment(input: $input) { id classes teacher { id firstName lastName } subject { id name } }
}`;
const REASSIGN = `mutation($input: UpdateSubjectAssignmentInput!) { updateSubjectAssignment(input: $input) { id classes } }`;
const UNASSIGN = `mutation($id: ID!) { deleteSubjectAssignment(id: $id) { success message } }`;

const storage = () => h.server.services.storage;
const record = (collection: string, id: string) => storage().getRecord(collection, id)!;
let made = 0;
const newSubject = async (overrides: Record<string, unknown> = {}) => {
  made += 1;
  const answer = await h.gql(CREATE, { input: { name: `Subject ${made}`, ...overrides } }, admin.token);
  expect(answer.errors).toBeUndefined();
  return answer.data.createSubject as { id: string; name: string };
};
const assign = (input: Record<string, unknown>, token = admin.token) => h.gql(ASSIGN, { input }, token);

describe('subjects', () => {
  it('creates with the defaults, keeps the case typed and answers the detail', async () => {
    const answer = await h.gql(CREATE, { input: { name: '  Further Maths ', school: demo.schoolId } }, admin.token);
    const subject = answer.data.createSubject;
    expect(subject).toMatchObject({ name: 'Further Maths', category: 'ALL', type: 'GENERAL' });
    const detail = (await h.gql(DETAIL, { id: subject.id }, admin.token)).data.subject;
    expect(detail).toMatchObject({ id: subject.id, school: { id: demo.schoolId }, _deleted: false, deletedAt: null });
    expect(Date.parse(detail.updatedAt)).not.toBeNaN();
  });

  it.each([
    ['a blank name', { name: '  ' }, 'A subject needs a name.'],
    ['an unknown category', { name: 'x', category: 'OPTIONAL' }, /category is one of/],
    ['an unknown type', { name: 'x', type: 'LANGUAGES' }, /type is one of/],
  ])('refuses %s', async (_case, input, message) => {
    const answer = await h.gql(CREATE, { input }, admin.token);
    expect(answer.errors?.[0]?.message).toMatch(message);
    expect(answer.errors?.[0]?.extensions?.code).toBe('BAD_USER_INPUT');
  });

  it('updates the fields given', async () => {
    const { id } = await newSubject();
    const answer = await h.gql(UPDATE, { input: { id, name: 'latin', category: 'ELECTIVE' } }, admin.token);
    expect(answer.data.updateSubject).toEqual({ id, name: 'latin', category: 'ELECTIVE', type: 'GENERAL' });
  });

  it('removes a subject nobody uses with its assignments; a second removal is NOT_FOUND', async () => {
    const { id } = await newSubject();
    const link = (await assign({ subject: id, teacher: demo.teacherIds[0], classes: [0] })).data
      .createSubjectAssignment;
    expect((await h.gql(DELETE, { id }, admin.token)).data.deleteSubject).toEqual({
      success: true,
      message: 'Subject removed',
    });
    expect(record('subjects', id).deleted).toBe(true);
    expect(record('subject_assignments', link.id).deleted).toBe(true);
    expect((await h.gql(DELETE, { id }, admin.token)).errors?.[0]?.extensions?.code).toBe('NOT_FOUND');
  });

  it.each([
    ['grades', 'grade_records', (id: string) => ({ subjectId: id })],
    ['papers', 'questions', (id: string) => ({ subject: { id } })],
    ['timetables', 'timetables', (id: string) => ({ schedule: [{ day: 'MONDAY', periods: [{ subject: id }] }] })],
  ])('refuses to remove a subject still used by %s', async (use, collection, data) => {
    const { id } = await newSubject();
    makeRecord(storage(), demo.schoolId, collection, data(id));
    const answer = await h.gql(DELETE, { id }, admin.token);
    expect(answer.errors?.[0]?.message).toMatch(new RegExp(`still used by ${use}`));
    expect(record('subjects', id).deleted).toBe(false);
  });
});

describe('subject assignments', () => {
  it('assigns a teacher to class levels, changes them and removes the assignment', async () => {
    const { id: subject, name } = await newSubject();
    const answer = await assign({ subject, teacher: demo.teacherIds[1], school: demo.schoolId, classes: [0, 2] });
    const link = answer.data.createSubjectAssignment;
    expect(link).toMatchObject({
      classes: [0, 2],
      teacher: { id: demo.teacherIds[1] },
      subject: { id: subject, name },
    });
    const changed = await h.gql(REASSIGN, { input: { id: link.id, classes: [5] } }, admin.token);
    expect(changed.data.updateSubjectAssignment).toEqual({ id: link.id, classes: [5] });
    expect((await h.gql(UNASSIGN, { id: link.id }, admin.token)).data.deleteSubjectAssignment.success).toBe(true);
    expect((await h.gql(UNASSIGN, { id: link.id }, admin.token)).errors?.[0]?.extensions?.code).toBe('NOT_FOUND');
  });

  it.each([
    ['a class index past the system', { classes: [6] }, /numbered 0 to 5/],
    ['a negative index', { classes: [-1] }, /numbered 0 to 5/],
    ['a teacher of another school', { teacher: 'stranger' }, 'That teacher does not exist in your school.'],
  ])('refuses %s', async (_case, overrides, message) => {
    const { id: subject } = await newSubject();
    const stranger = makeRecord(storage(), 'bbbbbbbbbbbbbbbbbbbbbbbb', 'teachers').id;
    const input = { subject, teacher: demo.teacherIds[2], classes: [0], ...overrides };
    if (input.teacher === 'stranger') input.teacher = stranger;
    expect((await assign(input)).errors?.[0]?.message).toMatch(message);
  });

  it('keeps one assignment per teacher and subject', async () => {
    const { id: subject } = await newSubject();
    await assign({ subject, teacher: demo.teacherIds[3], classes: [] });
    const twin = await assign({ subject, teacher: demo.teacherIds[3], classes: [1] });
    expect(twin.errors?.[0]?.message).toBe('This teacher is already assigned to this subject.');
  });
});

describe("a teacher's token", () => {
  it.each([
    ['createSubject', CREATE, () => ({ input: { name: 'x' } })],
    ['updateSubject', UPDATE, () => ({ input: { id: demo.subjectIds[0], name: 'x' } })],
    ['deleteSubject', DELETE, () => ({ id: demo.subjectIds[0] })],
    ['subject', DETAIL, () => ({ id: demo.subjectIds[0] })],
    [
      'createSubjectAssignment',
      ASSIGN,
      () => ({ input: { subject: demo.subjectIds[0], teacher: demo.teacherIds[0] } }),
    ],
    ['deleteSubjectAssignment', UNASSIGN, () => ({ id: demo.subjectIds[0] })],
  ])('is FORBIDDEN for %s', async (_name, document, variables) => {
    const answer = await h.gql(document, variables(), teacher.token);
    expect(answer.errors?.[0]?.extensions?.code).toBe('FORBIDDEN');
  });
});

describe('the subjects push', () => {
  let changes = 0;
  const push = (token: string, operation: string, data: Record<string, unknown>, id: string | null = null) =>
    h.gql(
      pushDoc('syncSubject'),
      {
        input: {
          storeName: 'subjects',
          changes: [
            { changeId: `subject-push-${++changes}`, id, tempId: id ? null : `local_${changes}_s`, operation, data },
          ],
        },
      },
      token,
    );

  it("refuses a teacher's push of a subject", async () => {
    const answer = await push(teacher.token, 'update', { name: 'Astrology' });
    const refused =
      answer.errors?.[0]?.extensions?.code === 'FORBIDDEN' ||
      answer.data?.syncSubject?.conflicts?.[0]?.kind === 'REJECTED';
    expect(refused).toBe(true);
    expect(
      storage()
        .listLive({ collection: 'subjects', schoolId: demo.schoolId, where: [], offset: 0, limit: 1000 })
        .items.some((r) => r.data.name === 'Astrology'),
    ).toBe(false);
  });

  it("applies the administrator's offline subject under the same rules", async () => {
    expect(
      (await push(admin.token, 'update', { name: 'Offline Art', category: 'CORE' })).data.syncSubject.conflicts,
    ).toEqual([]);
    const bad = await push(admin.token, 'update', { name: ' ', category: 'CORE' });
    expect(bad.data.syncSubject.conflicts[0]).toMatchObject({ kind: 'REJECTED', reason: 'A subject needs a name.' });
  });

  it('refuses an offline removal of a subject in use and applies one of a free subject with its assignments', async () => {
    const used = await newSubject();
    makeRecord(storage(), demo.schoolId, 'grade_records', { subjectId: used.id });
    const refused = await push(admin.token, 'delete', {}, used.id);
    expect(refused.data.syncSubject.conflicts[0]).toMatchObject({
      kind: 'REJECTED',
      reason: expect.stringMatching(/grades/),
    });

    const free = await newSubject();
    const link = (await assign({ subject: free.id, teacher: demo.teacherIds[4], classes: [1] })).data
      .createSubjectAssignment;
    expect((await push(admin.token, 'delete', {}, free.id)).data.syncSubject.conflicts).toEqual([]);
    expect(record('subjects', free.id).deleted).toBe(true);
    expect(record('subject_assignments', link.id).deleted).toBe(true);
  });
});
