import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, pushDoc, type Harness } from '../../../testing/harness.js';
import { makeRecord } from '../../../testing/factories.js';
import type { DemoSchool } from '../../../seed/demo.js';

let h: Harness;
let admin: { token: string };
let teacher: { token: string };
let demo: DemoSchool;

const OTHER_SCHOOL = 'bbbbbbbbbbbbbbbbbbbbbbbb';

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
  teacher = await h.signIn('teacher1');
  demo = h.server.demo!;
});
afterAll(async () => {
  await h.close();
});

const STUDENT = `query($id: ID!) { student(id: $id) {
  id firstName isActive status isExternalCandidate class { id } school { id } externalExamType { id type }
  attendanceStats { present absent late percentage } attendanceRate awards documents { birthCertificate }
  gradeTrends { termIndex average } recentGrades { subject percentage name }
  subjectGradeTrends { subject trends { termIndex average } } guardians { name } house
  averagePercentage gpa noOfSubjects
} }`;
const DELETE = `mutation($id: ID!) { deleteStudent(id: $id) { success message id } }`;
const UPDATE = `mutation($input: UpdateStudentInput!) {
  updateStudent(input: $input) { id isActive isExternalCandidate class { id } subjects { id } address { street city state } externalExamType { id } }
}`;

const storage = () => h.server.services.storage;
const stored = (collection: string, id: string) => storage().getRecord(collection, id)!;
const currentTermId = () => {
  const session = stored('sessions', demo.sessionId).data;
  return (session.termIds as string[])[session.currentTerm as number];
};

function newStudent(overrides: Record<string, unknown> = {}) {
  return makeRecord(storage(), demo.schoolId, 'students', {
    firstName: 'tolu',
    lastName: 'ade',
    classId: demo.classSectionIds[2],
    status: 'ACTIVE',
    isActive: true,
    ...overrides,
  }).id;
}

describe('student', () => {
  it("answers the record with the current term's attendance and the grade figures", async () => {
    const id = newStudent({ house: 'red' });
    const term = currentTermId();
    const previous = (stored('sessions', demo.sessionId).data.termIds as string[]).find((t) => t !== term)!;
    for (const [status, late, termId] of [
      ['PRESENT', false, term],
      ['PRESENT', true, term],
      ['LATE', false, term],
      ['ABSENT', false, term],
      ['ABSENT', false, previous],
    ] as const) {
      makeRecord(storage(), demo.schoolId, 'attendance', {
        student: id,
        term: termId,
        status,
        late,
        date: '2026-10-01',
      });
    }
    for (const percentage of [60, 80]) {
      makeRecord(storage(), demo.schoolId, 'grade_records', {
        studentId: id,
        subjectId: demo.subjectIds[0],
        termId: term,
        percentage,
      });
    }
    const answer = await h.gql(STUDENT, { id }, admin.token);
    expect(answer.errors).toBeUndefined();
    const termIndex = (stored('sessions', demo.sessionId).data.termIds as string[]).indexOf(term);
    expect(answer.data.student).toMatchObject({
      id,
      house: 'red',
      class: { id: demo.classSectionIds[2] },
      school: { id: demo.schoolId },
      attendanceStats: { present: 1, late: 2, absent: 1, percentage: 75 },
      attendanceRate: 75,
      awards: [],
      documents: null,
      externalExamType: null,
      gradeTrends: [{ termIndex, average: 70 }],
      subjectGradeTrends: [{ trends: [{ termIndex, average: 70 }] }],
    });
    expect(answer.data.student.recentGrades.map((g: { percentage: number }) => g.percentage).sort()).toEqual([60, 80]);
  });

  it('answers a student without marks or grades with zeros and empty lists', async () => {
    const answer = await h.gql(STUDENT, { id: newStudent() }, teacher.token);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.student).toMatchObject({
      attendanceStats: { present: 0, late: 0, absent: 0, percentage: 0 },
      attendanceRate: 0,
      gradeTrends: [],
      recentGrades: [],
      subjectGradeTrends: [],
    });
  });

  // The demo's scale has six bands, A (70 and up) worth 5 points down to F worth none.
  it.each([
    ['no grades and no subjects', [], [], { averagePercentage: null, gpa: null, noOfSubjects: 0 }],
    [
      'six subjects registered, none graded yet',
      [0, 1, 2, 3, 4, 5],
      [],
      { averagePercentage: null, gpa: null, noOfSubjects: 6 },
    ],
    [
      'grades in two subjects this term, none listed',
      [],
      [
        [0, 80],
        [0, 60],
        [1, 45],
      ],
      { averagePercentage: 61.67, gpa: 3.5, noOfSubjects: 2 },
    ],
    [
      'grades and listed subjects',
      [0, 1, 2],
      [
        [0, 90],
        [1, 30],
      ],
      { averagePercentage: 60, gpa: 2.5, noOfSubjects: 3 },
    ],
  ])('keeps the figures of a student with %s', async (_, subjects, grades, figures) => {
    const id = newStudent({ subjects: subjects.map((i) => demo.subjectIds[i]) });
    const term = currentTermId();
    const previous = (stored('sessions', demo.sessionId).data.termIds as string[]).find((t) => t !== term)!;
    for (const [subject, percentage] of grades)
      makeRecord(storage(), demo.schoolId, 'grade_records', {
        studentId: id,
        subjectId: demo.subjectIds[subject],
        termId: term,
        percentage,
      });
    // Neither another term's grade nor an entrance paper's counts.
    makeRecord(storage(), demo.schoolId, 'grade_records', {
      studentId: id,
      subjectId: demo.subjectIds[0],
      termId: previous,
      percentage: 5,
    });
    const entrance = makeRecord(storage(), demo.schoolId, 'exams', { name: 'Entrance', examCategory: 'ENTRANCE' }).id;
    const paper = makeRecord(storage(), demo.schoolId, 'questions', { exam: entrance }).id;
    makeRecord(storage(), demo.schoolId, 'grade_records', {
      studentId: id,
      subjectId: demo.subjectIds[0],
      termId: term,
      questionId: paper,
      percentage: 0,
    });
    const answer = await h.gql(STUDENT, { id }, admin.token);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.student).toMatchObject(figures);
  });

  it("names a candidate's exam type", async () => {
    const examType = makeRecord(storage(), demo.schoolId, 'exam_types', { type: 'Entrance' }).id;
    const id = newStudent({ isExternalCandidate: true, externalExamType: examType, classId: null });
    const answer = await h.gql(STUDENT, { id }, admin.token);
    expect(answer.data.student).toMatchObject({
      isExternalCandidate: true,
      externalExamType: { id: examType, type: 'Entrance' },
      class: null,
    });
  });

  it.each([
    ['a student of another school', () => makeRecord(storage(), OTHER_SCHOOL, 'students').id, 'FORBIDDEN'],
    ['a student that exists nowhere', () => 'dddddddddddddddddddddddd', 'NOT_FOUND'],
  ])('refuses %s', async (_case, id, code) => {
    const answer = await h.gql(STUDENT, { id: id() }, admin.token);
    expect(answer.errors?.[0]?.extensions?.code).toBe(code);
  });
});

describe('deleteStudent', () => {
  it("removes the student, its parents' links and its place in the section's list, and keeps what was recorded", async () => {
    const id = newStudent();
    const keep = newStudent();
    const section = makeRecord(storage(), demo.schoolId, 'class_sections', { section: 'Z', studentIds: [id, keep] }).id;
    storage().saveDocument('students', id, demo.schoolId, { ...stored('students', id).data, classId: section });
    const link = makeRecord(storage(), demo.schoolId, 'parent_student_links', { student: id, parent: 'p1' }).id;
    const otherLink = makeRecord(storage(), demo.schoolId, 'parent_student_links', { student: keep, parent: 'p1' }).id;
    const grade = makeRecord(storage(), demo.schoolId, 'grade_records', { studentId: id, percentage: 50 }).id;
    const mark = makeRecord(storage(), demo.schoolId, 'attendance', { student: id, status: 'PRESENT' }).id;
    const report = makeRecord(storage(), demo.schoolId, 'terminal_reports', { student: id }).id;

    const answer = await h.gql(DELETE, { id }, admin.token);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.deleteStudent).toMatchObject({
      success: true,
      id,
      message: expect.stringContaining('tolu ade'),
    });
    expect(stored('students', id).deleted).toBe(true);
    expect(stored('parent_student_links', link).deleted).toBe(true);
    expect(stored('parent_student_links', otherLink).deleted).toBe(false);
    expect(stored('class_sections', section).data.studentIds).toEqual([keep]);
    for (const [collection, kept] of [
      ['grade_records', grade],
      ['attendance', mark],
      ['terminal_reports', report],
    ]) {
      expect(stored(collection, kept).deleted).toBe(false);
    }
    const again = await h.gql(STUDENT, { id }, admin.token);
    expect(again.errors?.[0]?.extensions?.code).toBe('NOT_FOUND');
  });

  it('answers success false without a message, removing nothing, while a test makes it refuse', async () => {
    const id = newStudent();
    await h.faults({ deleteStudentRefuses: true });
    try {
      const answer = await h.gql(DELETE, { id }, admin.token);
      expect(answer.data.deleteStudent).toEqual({ success: false, message: null, id });
      expect(stored('students', id).deleted).toBe(false);
    } finally {
      await h.faults({ deleteStudentRefuses: false });
    }
  });

  it.each([
    ['a teacher', () => teacher.token, () => newStudent(), 'FORBIDDEN'],
    ['another school', () => admin.token, () => makeRecord(storage(), OTHER_SCHOOL, 'students').id, 'FORBIDDEN'],
    ['a student that exists nowhere', () => admin.token, () => 'dddddddddddddddddddddddd', 'NOT_FOUND'],
  ])('refuses %s and removes nothing', async (_case, token, id, code) => {
    const target = id();
    const answer = await h.gql(DELETE, { id: target }, token());
    expect(answer.errors?.[0]?.extensions?.code).toBe(code);
    expect(storage().getRecord('students', target)?.deleted ?? false).toBe(false);
  });
});

describe('updateStudent for the profile and the conversion', () => {
  it("changes only isActive from the profile's input", async () => {
    const id = newStudent({ house: 'blue' });
    const answer = await h.gql(UPDATE, { input: { id, isActive: false } }, admin.token);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.updateStudent.isActive).toBe(false);
    expect(stored('students', id).data).toMatchObject({ isActive: false, house: 'blue', status: 'ACTIVE' });
  });

  it('enrols a candidate with a section, subjects and an address', async () => {
    const id = newStudent({ isExternalCandidate: true, externalExamType: 'et-1', classId: null });
    const input = {
      id,
      class: demo.classSectionIds[0],
      subjects: [demo.subjectIds[1]],
      address: { street: '4 palm road', city: 'ikeja', state: 'lagos' },
      isExternalCandidate: false,
      externalExamType: null,
    };
    const answer = await h.gql(UPDATE, { input }, admin.token);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.updateStudent).toMatchObject({
      isExternalCandidate: false,
      class: { id: demo.classSectionIds[0] },
      subjects: [{ id: demo.subjectIds[1] }],
      externalExamType: null,
    });
    expect(stored('students', id).data).toMatchObject({ classId: demo.classSectionIds[0], isExternalCandidate: false });
  });

  it('refuses to clear the candidate mark without a section', async () => {
    const id = newStudent({ isExternalCandidate: true, classId: null });
    const answer = await h.gql(
      UPDATE,
      { input: { id, isExternalCandidate: false, subjects: [demo.subjectIds[1]] } },
      admin.token,
    );
    expect(answer.errors?.[0]).toMatchObject({
      message: 'Select a class and section.',
      extensions: { code: 'BAD_USER_INPUT' },
    });
    expect(stored('students', id).data.isExternalCandidate).toBe(true);
  });

  it('refuses the same through a push', async () => {
    const id = newStudent({ isExternalCandidate: true, classId: null });
    const answer = await h.gql(
      pushDoc('syncStudent'),
      {
        input: {
          storeName: 'students',
          changes: [{ changeId: 'convert-1', id, operation: 'update', data: { isExternalCandidate: false } }],
        },
      },
      admin.token,
    );
    expect(answer.data.syncStudent.conflicts[0]).toMatchObject({
      kind: 'REJECTED',
      reason: 'Select a class and section.',
    });
  });
});
