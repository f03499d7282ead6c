import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makeRecord } from '../../../testing/factories.js';
import { startHarness, type Harness } from '../../../testing/harness.js';
import { currentTerm } from '../../../shared/schoolDay.js';

const CLASS_GRADES = `query($input: ClassCassGradesQueryInput!) {
  classCassGrades(input: $input) {
    students { id firstName lastName studentId }
    grades { id student { id } subject { id } term { id } cass { id name percentage } percentage cassStatus comment fromAssessment terminalReport { id } }
    isCurrentTerm publishedStudentIds
  }
}`;
const SAVE = `mutation($input: SaveCassGradesInput!) {
  saveCassGrades(input: $input) { id student { id } cass { id } percentage comment }
}`;
const CHOICES = `query($input: CassAssignmentScopeInput!) {
  cassAssignmentChoices(input: $input) { id title dueDate className gradedCount }
}`;
const FILL = `query($input: CassFromAssignmentsInput!) {
  cassFromAssignments(input: $input) { proposals { student percentage graded counted } assignmentCount skippedStudents }
}`;

/** A class level of its own, so the demo's students stay out of these answers. */
const LEVEL = 40;

let h: Harness;
let admin: string;
let maths: string;
let english: string;
let schoolId: string;
const f = {
  term: '',
  otherTerm: '',
  cass: [] as string[],
  otherCass: '',
  students: [] as string[],
  sections: [] as string[],
};

const storage = () => h.server.services.storage;
const gradesOf = (student: string) =>
  storage()
    .listLive({
      collection: 'grade_records',
      schoolId,
      where: [{ paths: ['$.studentId'], value: student }],
      offset: 0,
      limit: 50,
    })
    .items.map((g) => g.data);
const entry = (student: string, cass: string, over: Record<string, unknown> = {}) => ({
  student,
  subject: maths,
  term: f.term,
  cass,
  status: 'SCORED',
  percentage: 50,
  ...over,
});

beforeAll(async () => {
  h = await startHarness();
  ({ token: admin } = await h.signIn('admin'));
  schoolId = h.server.demo!.schoolId;
  const s = storage();
  const subjectNamed = (name: string) =>
    s.listLive({ collection: 'subjects', schoolId, where: [{ paths: ['$.name'], value: name }], offset: 0, limit: 1 })
      .items[0].id;
  maths = subjectNamed('Mathematics');
  english = subjectNamed('English Language');
  const term = currentTerm(s, schoolId)!;
  f.term = term.id;
  f.cass = (term.data.cassIds as string[]).slice();
  const other = makeRecord(s, schoolId, 'terms', { name: 'Old Term', sessionId: 'x' });
  f.otherTerm = other.id;
  f.otherCass = makeRecord(s, schoolId, 'cass', { name: 'Old CA', percentage: 20, termId: other.id }).id;
  const klass = makeRecord(s, schoolId, 'classes', { name: 'Test Level', classNum: LEVEL });
  f.sections = ['A', 'B'].map(
    (section) => makeRecord(s, schoolId, 'class_sections', { classId: klass.id, section }).id,
  );
  f.students = [
    ['Ada', 'Obi', 0],
    ['Bayo', 'Ade', 0],
    ['Chi', 'Eze', 1],
  ].map(
    ([firstName, lastName, sec]) =>
      makeRecord(s, schoolId, 'students', { firstName, lastName, classId: f.sections[sec as number] }).id,
  );
  const teacher1 = s.listLive({
    collection: 'teachers',
    schoolId,
    where: [{ paths: ['$.email'], value: 'teacher1@demo.school' }],
    offset: 0,
    limit: 1,
  }).items[0];
  makeRecord(s, schoolId, 'subject_assignments', { subjectId: maths, teacherId: teacher1.id, classes: [LEVEL] });
  // Bayo's exam score came from his own test; Chi's report is published.
  makeRecord(s, schoolId, 'grade_records', {
    studentId: f.students[1],
    subjectId: maths,
    termId: f.term,
    cassId: f.cass[2],
    questionId: 'paper-1',
    type: 'EXAM',
    percentage: 64,
  });
  makeRecord(s, schoolId, 'terminal_reports', { studentId: f.students[2], termId: f.term, status: 'REVIEWED' });
});
afterAll(() => h.close());

describe('reading a class level’s scores', () => {
  it('answers the roster, the grades with their source, the current term and the published students', async () => {
    const { token } = await h.signIn('teacher1');
    const answer = await h.gql(
      CLASS_GRADES,
      { input: { school: schoolId, class: LEVEL, subject: maths, term: f.term } },
      token,
    );
    expect(answer.errors).toBeUndefined();
    const got = answer.data.classCassGrades;
    expect(got.students.map((s: { firstName: string }) => s.firstName)).toEqual(['Ada', 'Bayo', 'Chi']);
    expect(got.grades).toEqual([
      expect.objectContaining({
        student: { id: f.students[1] },
        cass: expect.objectContaining({ id: f.cass[2], percentage: 60 }),
        percentage: 64,
        fromAssessment: true,
      }),
    ]);
    expect(got.isCurrentTerm).toBe(true);
    expect(got.publishedStudentIds).toEqual([f.students[2]]);
  });

  it('answers another term as not current', async () => {
    const answer = await h.gql(
      CLASS_GRADES,
      { input: { school: schoolId, class: LEVEL, subject: maths, term: f.otherTerm } },
      admin,
    );
    expect(answer.data.classCassGrades.isCurrentTerm).toBe(false);
  });
});

describe('who may read and save', () => {
  const read = () => ({ input: { school: schoolId, class: LEVEL, subject: maths, term: f.term } });
  const save = () => ({ input: { entries: [entry(f.students[0], f.cass[0])] } });
  it.each<[string, 'teacher2' | 'staff', string, () => Record<string, unknown>]>([
    ['another subject’s teacher reads', 'teacher2', CLASS_GRADES, read],
    ['another subject’s teacher saves', 'teacher2', SAVE, save],
    ['staff read', 'staff', CLASS_GRADES, read],
  ])('%s: FORBIDDEN', async (_, who, query, variables) => {
    const { token } = await h.signIn(who);
    const answer = await h.gql(query, variables(), token);
    expect(answer.errors?.[0].extensions?.code).toBe('FORBIDDEN');
    expect(gradesOf(f.students[0])).toEqual([]);
  });

  it('refuses a school other than the caller’s', async () => {
    const answer = await h.gql(
      CLASS_GRADES,
      { input: { school: 'elsewhere', class: LEVEL, subject: maths, term: f.term } },
      admin,
    );
    expect(answer.errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });
});

describe('saving scores', () => {
  it.each<[string, () => Record<string, unknown>[], RegExp]>([
    [
      'a published row refuses the whole request',
      () => [entry(f.students[0], f.cass[0]), entry(f.students[2], f.cass[0])],
      /published report\): Chi Eze/,
    ],
    [
      'another term is read-only',
      () => [entry(f.students[0], f.otherCass, { term: f.otherTerm })],
      /another term.*Ada Obi/,
    ],
    ['a test score is not typed over', () => [entry(f.students[1], f.cass[2])], /own tests.*Bayo Ade/],
    ['an unknown status', () => [entry(f.students[0], f.cass[0], { status: 'DONE' })], /SCORED, ABSENT or EXCUSED/],
    ['a percentage above 100', () => [entry(f.students[0], f.cass[0], { percentage: 101 })], /from 0 to 100/],
    [
      'a scored entry without a percentage',
      () => [entry(f.students[0], f.cass[0], { percentage: null })],
      /from 0 to 100/,
    ],
    [
      'two scores for one component',
      () => [entry(f.students[0], f.cass[0]), entry(f.students[0], f.cass[0])],
      /two scores/,
    ],
    ['a component of another term', () => [entry(f.students[0], f.otherCass)], /not one of the term/],
    ['a student of another school', () => [entry('nobody', f.cass[0])], /not in your school/],
  ])('%s: nothing is kept', async (_, entries, message) => {
    const { token } = await h.signIn('teacher1');
    const answer = await h.gql(SAVE, { input: { entries: entries() } }, token);
    expect(answer.errors?.[0].message).toMatch(message);
    expect(gradesOf(f.students[0])).toEqual([]);
  });

  it('keeps scores, statuses and the comment, under the request’s scope, and updates them in place', async () => {
    const { token } = await h.signIn('teacher1');
    const first = await h.gql(
      SAVE,
      {
        input: {
          entries: [
            entry(f.students[0], f.cass[0], { percentage: 62.5, comment: 'Neat, "careful" work' }),
            entry(f.students[0], f.cass[1], { status: 'ABSENT', percentage: 80, comment: 'Neat, "careful" work' }),
          ],
        },
      },
      token,
    );
    expect(first.errors).toBeUndefined();
    expect(gradesOf(f.students[0])).toEqual(
      expect.arrayContaining([
        expect.objectContaining({ cassId: f.cass[0], percentage: 62.5, cassStatus: null, schoolId, subjectId: maths }),
        expect.objectContaining({
          cassId: f.cass[1],
          percentage: 0,
          cassStatus: 'ABSENT',
          comment: 'Neat, "careful" work',
        }),
      ]),
    );
    await h.gql(SAVE, { input: { entries: [entry(f.students[0], f.cass[0], { percentage: 70 })] } }, token);
    const kept = gradesOf(f.students[0]);
    expect(kept).toHaveLength(2);
    expect(kept.find((g) => g.cassId === f.cass[0])).toMatchObject({ percentage: 70, comment: null });
  });
});

describe('filling from assignments', () => {
  const scope = () => ({ school: schoolId, subject: maths, classLevel: LEVEL, term: f.term });
  let homework: string;
  let quiz: string;

  beforeAll(() => {
    const s = storage();
    const [ada, bayo] = f.students;
    homework = makeRecord(s, schoolId, 'assignments', {
      title: 'Fractions',
      classId: f.sections[0],
      subjectId: maths,
      termId: f.term,
      dueDate: '2030-03-07T12:00:00.000Z',
      totalPoints: 20,
      gradeEntries: [
        { studentId: ada, score: 15, maxScore: 20, gradedAt: '2030-03-08T10:00:00.000Z' },
        { student: { id: bayo }, percentage: 50, gradedAt: '2030-03-20T10:00:00.000Z' },
      ],
    }).id;
    quiz = makeRecord(s, schoolId, 'assignments', {
      title: 'Angles',
      classId: f.sections[0],
      subjectId: maths,
      termId: f.term,
      gradeEntries: [{ studentId: ada, percentage: 95, gradedAt: '2030-03-09T10:00:00.000Z' }],
    }).id;
    // Another subject's and another section's work in an ungraded state stay out.
    makeRecord(s, schoolId, 'assignments', {
      title: 'Essay',
      classId: f.sections[0],
      subjectId: english,
      termId: f.term,
    });
    makeRecord(s, schoolId, 'assignments', {
      title: 'Empty',
      classId: f.sections[1],
      subjectId: maths,
      termId: f.term,
    });
  });

  it('lists the scope’s assignments with their class and marked count', async () => {
    const { token } = await h.signIn('teacher1');
    const answer = await h.gql(CHOICES, { input: scope() }, token);
    expect(answer.data.cassAssignmentChoices).toEqual([
      {
        id: homework,
        title: 'Fractions',
        dueDate: '2030-03-07T12:00:00.000Z',
        className: 'Test Level A',
        gradedCount: 2,
      },
      expect.objectContaining({ id: quiz, gradedCount: 1 }),
      expect.objectContaining({ title: 'Empty', className: 'Test Level B', gradedCount: 0 }),
    ]);
  });

  it.each<[string, () => Record<string, unknown>, () => unknown]>([
    [
      'chosen assignments',
      () => ({ assignments: [homework, quiz], missingAsZero: false }),
      () => ({
        proposals: [
          { student: f.students[0], percentage: 85, graded: 2, counted: 2 },
          { student: f.students[1], percentage: 50, graded: 1, counted: 1 },
        ],
        assignmentCount: 2,
        skippedStudents: 1,
      }),
    ],
    [
      'missing marks as 0, in the student’s own section only',
      () => ({ assignments: [homework, quiz], missingAsZero: true }),
      () => ({
        proposals: [
          { student: f.students[0], percentage: 85, graded: 2, counted: 2 },
          { student: f.students[1], percentage: 25, graded: 1, counted: 2 },
        ],
        assignmentCount: 2,
        skippedStudents: 1,
      }),
    ],
    [
      'marks given between two times',
      () => ({ from: '2030-03-08T00:00:00.000Z', to: '2030-03-08T23:59:59.999Z' }),
      () => ({
        proposals: [{ student: f.students[0], percentage: 75, graded: 1, counted: 1 }],
        assignmentCount: 1,
        skippedStudents: 2,
      }),
    ],
  ])('%s', async (_, extra, expected) => {
    const answer = await h.gql(FILL, { input: { ...scope(), ...extra() } }, admin);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.cassFromAssignments).toEqual(expected());
  });

  it('refuses a window whose start is after its end', async () => {
    const answer = await h.gql(
      FILL,
      { input: { ...scope(), from: '2030-03-09T00:00:00Z', to: '2030-03-08T00:00:00Z' } },
      admin,
    );
    expect(answer.errors?.[0].extensions?.code).toBe('BAD_USER_INPUT');
  });
});
