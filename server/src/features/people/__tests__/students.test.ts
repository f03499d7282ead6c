import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, pushDoc, type Harness } from '../../../testing/harness.js';
import { makeRecord } from '../../../testing/factories.js';
import type { DemoSchool } from '../../../seed/demo.js';

let h: Harness;
let admin: { token: string; id: string };
let demo: DemoSchool;

const OTHER_SCHOOL = 'bbbbbbbbbbbbbbbbbbbbbbbb';

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
  demo = h.server.demo!;
});
afterAll(async () => {
  await h.close();
});

const ANSWER = `id studentId firstName lastName status isActive yearAdmitted createdAt updatedAt averagePercentage gpa
  behavioralPoints infractions isExternalCandidate dob house hobbies
  class { id section class { class year } } subjects { id name } extracurriculars { name } externalExamType { id }
  address { street city state } guardians { name phone } healthInfo { allergies bloodType genotype }`;

const CREATE = `mutation($input: CreateStudentInput!) { createStudent(input: $input) { ${ANSWER} } }`;
const UPDATE = `mutation($input: UpdateStudentInput!) { updateStudent(input: $input) { ${ANSWER} isActive } }`;

let admissions = 0;
function newStudent(overrides: Record<string, unknown> = {}) {
  admissions += 1;
  return {
    school: demo.schoolId,
    studentId: `qen/test/${admissions}`,
    firstName: 'ada',
    lastName: 'obi',
    dob: '2012-04-09',
    sex: 'FEMALE',
    class: demo.classSectionIds[0],
    subjects: demo.subjectIds.slice(0, 2),
    hobbies: ['chess'],
    address: { street: '12 palm avenue', city: 'ikeja', state: 'lagos' },
    guardians: [{ name: 'Bola Obi', phone: '08030000000', address: '12 Palm Avenue', relationship: 'mother' }],
    healthInfo: { allergies: ['dust'], bloodType: 'O+', genotype: 'AA', medicalConditions: [] },
    ...overrides,
  };
}

async function create(input: Record<string, unknown>, token = admin.token) {
  return h.gql(CREATE, { input }, token);
}

const stored = (id: string) => h.server.services.storage.getRecord('students', id)!;

describe('createStudent', () => {
  it('stores the student in the section, answers the section, subjects and the server-kept fields', async () => {
    const answer = await create(newStudent());
    expect(answer.errors).toBeUndefined();
    const student = answer.data.createStudent;
    expect(student).toMatchObject({
      id: expect.stringMatching(/^[0-9a-f]{24}$/),
      firstName: 'ada',
      status: 'ACTIVE',
      isActive: true,
      isExternalCandidate: false,
      averagePercentage: null,
      gpa: null,
      infractions: null,
      class: {
        id: demo.classSectionIds[0],
        section: 'A',
        class: { class: expect.any(String), year: expect.any(Number) },
      },
      externalExamType: null,
    });
    expect(student.subjects.map((s: { id: string }) => s.id)).toEqual(demo.subjectIds.slice(0, 2));
    expect(student.subjects[0].name).toEqual(expect.any(String));
    for (const stamp of ['yearAdmitted', 'createdAt', 'updatedAt']) expect(Date.parse(student[stamp])).not.toBeNaN();
    expect(stored(student.id)).toMatchObject({ schoolId: demo.schoolId, data: { classId: demo.classSectionIds[0] } });
    expect(stored(student.id).data).not.toHaveProperty('class');
  });

  it.each([
    ['a section of another school', () => ({ class: makeOther('class_sections') }), 'FORBIDDEN'],
    ['a subject of another school', () => ({ subjects: [makeOther('subjects')] }), 'FORBIDDEN'],
    ['a section that exists nowhere', () => ({ class: 'cccccccccccccccccccccccc' }), 'BAD_USER_INPUT'],
    ['another school named as the school', () => ({ school: OTHER_SCHOOL }), 'FORBIDDEN'],
    ['a first name of spaces only', () => ({ firstName: '   ' }), 'BAD_USER_INPUT'],
    // The registration form's own rules, held whenever the field is given.
    ['a date of birth that is no day', () => ({ dob: '2012-02-30' }), 'BAD_USER_INPUT'],
    ['a sex other than MALE or FEMALE', () => ({ sex: 'F' }), 'BAD_USER_INPUT'],
    ['a blood type off the list', () => ({ healthInfo: { bloodType: 'Q+' } }), 'BAD_USER_INPUT'],
  ])('refuses %s and stores nothing', async (_case, overrides, code) => {
    const before = countStudents();
    const answer = await create(newStudent(overrides()));
    expect(answer.errors?.[0]?.extensions?.code).toBe(code);
    expect(answer.data.createStudent).toBeNull();
    expect(countStudents()).toBe(before);
  });

  it("names the student's activities after the school's clubs, never another school's", async () => {
    const { storage } = h.server.services;
    const own = makeRecord(storage, demo.schoolId, 'clubs', { name: 'Chess Club' }).id;
    const other = makeRecord(storage, OTHER_SCHOOL, 'clubs', { name: 'Their Club' }).id;
    const answer = await create(newStudent({ extracurriculars: [own, other] }));
    expect(answer.errors).toBeUndefined();
    expect(answer.data.createStudent.extracurriculars).toEqual([{ name: 'Chess Club' }, { name: null }]);
  });

  it('refuses an admission number already used in the school, whatever its case, and names it', async () => {
    const taken = String(h.server.services.storage.getRecord('students', demo.studentIds[0])!.data.studentId);
    const answer = await create(newStudent({ studentId: taken.toLowerCase() }));
    expect(answer.errors?.[0]).toMatchObject({
      message: `The admission number ${taken.toLowerCase()} is already used by another student of this school.`,
      extensions: { code: 'BAD_USER_INPUT' },
    });
  });

  it("refuses a teacher's token", async () => {
    const teacher = await h.signIn('teacher1');
    const answer = await create(newStudent(), teacher.token);
    expect(answer.errors?.[0]?.extensions?.code).toBe('FORBIDDEN');
  });
});

describe('updateStudent', () => {
  it('changes only the fields given and moves the student to another section', async () => {
    const { id } = (await create(newStudent())).data.createStudent;
    const before = stored(id).data;
    const answer = await h.gql(
      UPDATE,
      { input: { id, dob: '2011-01-02', class: demo.classSectionIds[3] } },
      admin.token,
    );
    expect(answer.errors).toBeUndefined();
    expect(answer.data.updateStudent).toMatchObject({ id, dob: '2011-01-02', class: { id: demo.classSectionIds[3] } });
    const after = stored(id).data;
    expect(after).toMatchObject({ classId: demo.classSectionIds[3], dob: '2011-01-02' });
    for (const field of ['firstName', 'studentId', 'guardians', 'healthInfo', 'subjects', 'address', 'status'])
      expect(after[field]).toEqual(before[field]);
  });

  it('lets a student keep its own admission number and refuses another one', async () => {
    const first = (await create(newStudent())).data.createStudent;
    const second = (await create(newStudent())).data.createStudent;
    const same = await h.gql(UPDATE, { input: { id: first.id, studentId: first.studentId } }, admin.token);
    expect(same.errors).toBeUndefined();
    const taken = await h.gql(UPDATE, { input: { id: second.id, studentId: first.studentId } }, admin.token);
    expect(taken.errors?.[0]?.message).toContain(first.studentId);
    expect(stored(second.id).data.studentId).toBe(second.studentId);
  });

  it.each([
    ['a student of another school', () => makeOther('students'), 'FORBIDDEN'],
    ['a student that exists nowhere', () => 'dddddddddddddddddddddddd', 'NOT_FOUND'],
  ])('refuses %s', async (_case, id, code) => {
    const answer = await h.gql(UPDATE, { input: { id: id(), firstName: 'x' + 'y'.repeat(3) } }, admin.token);
    expect(answer.errors?.[0]?.extensions?.code).toBe(code);
  });
});

describe('the students push', () => {
  const push = (data: Record<string, unknown>, id: string | null = null) =>
    h.gql(
      pushDoc('syncStudent'),
      {
        input: {
          storeName: 'students',
          changes: [
            {
              changeId: `push-${++admissions}`,
              id,
              tempId: id ? null : `local_${admissions}_x`,
              operation: 'update',
              data,
            },
          ],
        },
      },
      admin.token,
    );

  it.each([
    [
      'the status',
      { firstName: 'a', lastName: 'b', studentId: 'push/1', status: 'GRADUATED' },
      /Only the server sets status/,
    ],
    [
      'a figure the server keeps',
      { firstName: 'a', lastName: 'b', studentId: 'push/2', gpa: 4 },
      /Only the server sets gpa/,
    ],
    [
      'an admission number in use',
      { firstName: 'a', lastName: 'b', studentId: 'push/taken' },
      /push\/taken is already used/,
    ],
    [
      'the admission number as the page queues it',
      { firstName: 'a', lastName: 'b', student: 'PUSH/TAKEN' },
      /already used/,
    ],
  ])('refuses %s', async (_case, data, reason) => {
    await create(newStudent({ studentId: 'push/taken' })).catch(() => undefined);
    const answer = await push(data);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.syncStudent.conflicts[0]).toMatchObject({
      kind: 'REJECTED',
      reason: expect.stringMatching(reason),
    });
  });

  it('takes the fields the administrator sets', async () => {
    const answer = await push({
      firstName: 'kemi',
      lastName: 'ade',
      studentId: 'push/ok',
      house: 'blue',
      isActive: false,
    });
    expect(answer.data.syncStudent.conflicts).toEqual([]);
  });
});

function makeOther(collection: string): string {
  return makeRecord(h.server.services.storage, OTHER_SCHOOL, collection).id;
}

function countStudents(): number {
  const row = h.server.services.storage.db
    .prepare("SELECT COUNT(*) AS n FROM records WHERE collection = 'students'")
    .get() as { n: number };
  return row.n;
}
