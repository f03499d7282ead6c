import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { MID_TERM_REPORT_SELECTION } from '@qen/contract';
import { makeRecord } from '../../../testing/factories.js';
import { pullDoc, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';

const LIST = `query($input: MidTermReportQueryInput!) {
  midTermReports(input: $input) { total hasMore items { ${MID_TERM_REPORT_SELECTION} } }
}`;
const CREATE = `mutation($input: CreateMidTermReportInput!) {
  createMidTermReport(input: $input) { report { ${MID_TERM_REPORT_SELECTION} } message }
}`;
const UPDATE = `mutation($input: UpdateMidTermReportInput!) {
  updateMidTermReport(input: $input) { report { id status teacherComments } message }
}`;
const DELETE = `mutation($id: ID!) { deleteMidTermReport(id: $id) { success message } }`;
const step = (name: string, field: string) =>
  `mutation($id: ID!) { ${name}(id: $id) { report { id status ${field} } message } }`;
const SUBMIT = step('submitMidTermReport', 'submittedAt');
const REVIEW = step('reviewMidTermReport', 'reviewedAt');
const ACKNOWLEDGE = step('acknowledgeMidTermReport', 'acknowledgedAt');
const PARENT = `mutation($id: ID!, $comments: String!) {
  addParentCommentsMidTerm(id: $id, comments: $comments) { report { id parentComments } message }
}`;
const GENERATE_ONE = `mutation($input: AutoGenerateStudentMidTermInput!) {
  autoGenerateStudentMidTermReport(input: $input) { report { ${MID_TERM_REPORT_SELECTION} } message }
}`;
const GENERATE_CLASS = `mutation($input: AutoGenerateClassMidTermInput!) {
  autoGenerateClassMidTermReports(input: $input) { success generated skipped failed errors message }
}`;
const PULL = pullDoc('getTeacherMidTermReportChanges', 'id class { id }');
const PUSH = pushDoc('syncTeacherMidTermReport');

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let schoolId: string;
const f = {
  section: '',
  otherSection: '',
  term: '',
  previousTerm: '',
  subject: '',
  cass: '',
  students: [] as string[],
  otherStudent: '',
};

const storage = () => h.server.services.storage;
const stored = (id: string) => storage().getRecord('mid_term_reports', id)!;
const report = (overrides: Record<string, unknown>) =>
  makeRecord(storage(), schoolId, 'mid_term_reports', {
    classId: f.section,
    termId: f.term,
    teacherId: teacher.id,
    status: 'DRAFT',
    ...overrides,
  }).id;
const codeOf = (answer: { errors?: Array<{ extensions?: Record<string, unknown> }> }) =>
  answer.errors?.[0]?.extensions?.code;

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  schoolId = h.server.demo!.schoolId;
  const s = storage();
  f.section = s.getRecord('teachers', teacher.id)!.data.classSectionId as string;
  f.otherSection = h.server.demo!.classSectionIds.find((id) => id !== f.section)!;
  const ofSection = (section: string) =>
    s
      .listLive({
        collection: 'students',
        schoolId,
        where: [{ paths: ['$.classId'], value: section }],
        offset: 0,
        limit: 100,
      })
      .items.map((r) => r.id);
  f.students = ofSection(f.section);
  f.otherStudent = ofSection(f.otherSection)[0];
  // Terms of their own, away from the demo school's: the previous one ends before this one starts.
  f.previousTerm = makeRecord(s, schoolId, 'terms', { name: 'Test Term 1', start: '2030-09-08', end: '2030-12-12' }).id;
  f.term = makeRecord(s, schoolId, 'terms', { name: 'Test Term 2', start: '2031-01-06', end: '2031-03-03' }).id;
  f.subject = makeRecord(s, schoolId, 'subjects', { name: 'Basic Science' }).id;
  f.cass = makeRecord(s, schoolId, 'cass', { name: 'CA 1', percentage: 20 }).id;
  // First student: 60 and 80 in the first half (6 Jan to 3 Feb), a 10 after it; second student: 50.
  for (const [student, percentage, createdAt] of [
    [0, 60, '2031-01-13T09:00:00.000Z'],
    [0, 80, '2031-01-20T09:00:00.000Z'],
    [0, 10, '2031-02-20T09:00:00.000Z'],
    [1, 50, '2031-01-20T09:00:00.000Z'],
  ] as const) {
    makeRecord(s, schoolId, 'grade_records', {
      studentId: f.students[student],
      subjectId: f.subject,
      cassId: f.cass,
      termId: f.term,
      type: 'CASS',
      percentage,
      createdAt,
    });
  }
  for (const [date, status] of [
    ['2031-01-13', 'PRESENT'],
    ['2031-01-14', 'LATE'],
    ['2031-01-15', 'ABSENT'],
    ['2031-01-16', 'EXCUSED'],
    ['2031-02-20', 'ABSENT'],
  ]) {
    makeRecord(s, schoolId, 'attendance', {
      studentId: f.students[0],
      classId: f.section,
      termId: f.term,
      date,
      status,
    });
  }
  // Last term the first student averaged 65 in the subject.
  report({
    studentId: f.students[0],
    termId: f.previousTerm,
    status: 'REVIEWED',
    academicProgress: [{ id: 'p1', subject: f.subject, cumulativeAverage: 65 }],
  });
});
afterAll(() => h.close());

describe('generating mid-term reports', () => {
  it('works out one student’s first half of term', async () => {
    const input = {
      studentId: f.students[0],
      classSectionId: f.section,
      teacherId: teacher.id,
      termId: f.term,
      schoolId,
      force: true,
    };
    const answer = await h.gql(GENERATE_ONE, { input }, teacher.token);
    expect(answer.errors).toBeUndefined();
    const made = answer.data.autoGenerateStudentMidTermReport.report;
    expect(made).toMatchObject({
      status: 'AUTO_GENERATED',
      isAutoGenerated: true,
      midTermPeriod: { startDate: '2031-01-06', endDate: '2031-02-03' },
      student: { id: f.students[0] },
      class: { id: f.section },
      term: { id: f.term, name: 'Test Term 2' },
      behavioralNotes: {
        attendance: {
          totalDaysPresent: 2,
          totalDaysAbsent: 1,
          totalDaysExcused: 1,
          totalSchoolDays: 4,
          attendanceRate: 50,
        },
        conduct: 'SATISFACTORY',
        behavioralPoints: 100,
      },
    });
    expect(made.academicProgress).toEqual([
      expect.objectContaining({
        subject: { id: f.subject },
        subjectName: 'Basic Science',
        cumulativeAverage: 70,
        performance: 'GOOD',
        trend: 'INSUFFICIENT_DATA',
        cass: [expect.objectContaining({ cass: { id: f.cass }, name: 'CA 1', weight: 20, score: 70, recordCount: 2 })],
        classComparison: { classAverage: 60, rank: 1, classSize: 2 },
        comparedToPreviousTerm: { previousAverage: 65, difference: 5, direction: 'IMPROVED' },
      }),
    ]);
  });

  it('generates the class’s missing reports and skips existing ones unless told to overwrite', async () => {
    const input = { classSectionId: f.section, termId: f.term, teacherId: teacher.id, overwrite: false };
    const first = (await h.gql(GENERATE_CLASS, { input }, teacher.token)).data.autoGenerateClassMidTermReports;
    expect(first).toMatchObject({ success: true, generated: f.students.length - 1, skipped: 1, errors: [] });
    const again = (await h.gql(GENERATE_CLASS, { input }, teacher.token)).data.autoGenerateClassMidTermReports;
    expect(again).toMatchObject({ generated: 0, skipped: f.students.length });
    const list = await h.gql(LIST, { input: { class: f.section, term: f.term, limit: 200 } }, teacher.token);
    expect(list.data.midTermReports.total).toBe(f.students.length);
  });

  it.each([
    [
      'a window that ends before it starts',
      { startDate: '2031-02-01', endDate: '2031-01-10' },
      false,
      'BAD_USER_INPUT',
    ],
    ['another class', {}, true, 'FORBIDDEN'],
  ])('refuses %s', async (_, window, otherClass, code) => {
    const input = {
      classSectionId: otherClass ? f.otherSection : f.section,
      termId: f.term,
      overwrite: true,
      ...window,
    };
    expect(codeOf(await h.gql(GENERATE_CLASS, { input }, teacher.token))).toBe(code);
  });
});

describe('a teacher’s own reports', () => {
  it.each([
    ['negative attendance counts', { behavioralNotes: { attendance: { totalDaysPresent: -1 } } }],
    ['behaviour points of 150', { behavioralNotes: { behavioralPoints: 150 } }],
    ['a goal past 100% progress', { academicGoals: [{ goal: 'Read more', achieved: false, progress: 120 }] }],
    ['comments over 2,000 characters', { teacherComments: 'x'.repeat(2001) }],
    ['a status the teacher may not set', { status: 'REVIEWED' }],
  ])('refuses a report with %s', async (_, patch) => {
    const input = { class: f.section, term: f.term, student: f.students[1], status: 'DRAFT', ...patch };
    expect(codeOf(await h.gql(CREATE, { input }, teacher.token))).toBe('BAD_USER_INPUT');
  });

  it('creates, submits, and deletes only unfinished reports, one per student and term', async () => {
    const term = makeRecord(storage(), schoolId, 'terms', {
      name: 'Test Term 3',
      start: '2031-04-20',
      end: '2031-07-20',
    }).id;
    const input = {
      class: f.section,
      term,
      student: f.students[1],
      status: 'DRAFT',
      teacherComments: 'Settled in well.',
      academicProgress: [
        {
          subject: f.subject,
          subjectName: 'Basic Science',
          manualComment: 'Keen',
          cass: [{ cass: f.cass, score: 70 }],
        },
      ],
    };
    const created = await h.gql(CREATE, { input }, teacher.token);
    expect(created.errors).toBeUndefined();
    const { id, academicProgress } = created.data.createMidTermReport.report;
    expect(academicProgress[0]).toMatchObject({
      subject: { id: f.subject },
      cass: [{ cass: { id: f.cass }, score: 70 }],
    });
    expect((await h.gql(CREATE, { input }, teacher.token)).errors?.[0].message).toBe(
      'This student already has a mid-term report for that term.',
    );
    const submitted = await h.gql(
      UPDATE,
      { input: { id, status: 'SUBMITTED', teacherComments: 'Worked hard.' } },
      teacher.token,
    );
    expect(submitted.data.updateMidTermReport.report).toEqual({
      id,
      status: 'SUBMITTED',
      teacherComments: 'Worked hard.',
    });
    expect(stored(id).data.submittedAt).toEqual(expect.any(String));
    expect((await h.gql(DELETE, { id }, teacher.token)).errors?.[0].message).toBe(
      'Only auto-generated and draft reports can be deleted.',
    );
    const draft = report({ studentId: f.students[2], termId: term });
    expect((await h.gql(DELETE, { id: draft }, teacher.token)).data.deleteMidTermReport.success).toBe(true);
    expect(stored(draft).deleted).toBe(true);
    expect(codeOf(await h.gql(DELETE, { id: draft }, teacher.token))).toBe('NOT_FOUND');
  });

  it.each([
    [
      'a reviewed report',
      () => report({ studentId: f.students[3], termId: f.previousTerm, status: 'REVIEWED' }),
      'BAD_USER_INPUT',
    ],
    [
      'an acknowledged report',
      () => report({ studentId: f.students[4], termId: f.previousTerm, status: 'ACKNOWLEDGED' }),
      'BAD_USER_INPUT',
    ],
    [
      'another class’s report',
      () => report({ studentId: f.otherStudent, classId: f.otherSection, teacherId: null, termId: f.previousTerm }),
      'FORBIDDEN',
    ],
  ])('refuses the teacher’s update of %s', async (_, make, code) => {
    const id = make();
    const before = stored(id).data;
    expect(codeOf(await h.gql(UPDATE, { input: { id, teacherComments: 'Changed' } }, teacher.token))).toBe(code);
    expect(stored(id).data).toEqual(before);
  });
});

describe('the administrator’s steps', () => {
  it('submits, reviews and acknowledges in turn, takes parents’ comments, and saves no reviewed report', async () => {
    const id = report({ studentId: f.students[5], termId: f.previousTerm, status: 'AUTO_GENERATED' });
    expect((await h.gql(REVIEW, { id }, admin.token)).errors?.[0].message).toBe(
      'Only SUBMITTED reports can be reviewed.',
    );
    for (const [doc, field, status] of [
      [SUBMIT, 'submitMidTermReport', 'SUBMITTED'],
      [REVIEW, 'reviewMidTermReport', 'REVIEWED'],
    ] as const) {
      const answer = await h.gql(doc, { id }, admin.token);
      expect(answer.data[field].report.status).toBe(status);
    }
    expect(
      (await h.gql(UPDATE, { input: { id, teacherComments: 'Late change' } }, admin.token)).errors?.[0].message,
    ).toBe('A reviewed report can no longer be changed.');
    const comments = '<b>Thank you</b>';
    expect((await h.gql(PARENT, { id, comments }, admin.token)).data.addParentCommentsMidTerm.report).toEqual({
      id,
      parentComments: comments,
    });
    expect((await h.gql(ACKNOWLEDGE, { id }, admin.token)).data.acknowledgeMidTermReport.report.status).toBe(
      'ACKNOWLEDGED',
    );
    const edited = await h.gql(UPDATE, { input: { id, status: 'DRAFT', teacherComments: 'Amended' } }, admin.token);
    expect(edited.data.updateMidTermReport.report).toEqual({ id, status: 'DRAFT', teacherComments: 'Amended' });
  });

  it.each([
    ['review', REVIEW],
    ['submit', SUBMIT],
    ['acknowledge', ACKNOWLEDGE],
  ])('keeps the step “%s” from a teacher', async (_, doc) => {
    const id = report({ studentId: f.students[6], termId: f.previousTerm, status: 'SUBMITTED' });
    expect(codeOf(await h.gql(doc, { id }, teacher.token))).toBe('FORBIDDEN');
    expect(stored(id).data.status).toBe('SUBMITTED');
  });
});

describe('the teacher’s sync of mid-term reports', () => {
  const push = (change: Record<string, unknown>) =>
    h.gql(
      PUSH,
      {
        input: {
          storeName: 'mid_term_reports',
          changes: [{ changeId: `c-${Math.random()}`, operation: 'update', ...change }],
        },
      },
      teacher.token,
    );

  it('pulls only the own class’s reports', async () => {
    const mine = report({ studentId: f.students[7], termId: f.previousTerm });
    const theirs = report({ studentId: f.otherStudent, classId: f.otherSection, teacherId: null, termId: f.term });
    const pulled = await h.gql(PULL, { input: { storeName: 'mid_term_reports', limit: 500 } }, teacher.token);
    const ids = pulled.data.getTeacherMidTermReportChanges.items.map((i: { id: string }) => i.id);
    expect(ids).toContain(mine);
    expect(ids).not.toContain(theirs);
  });

  it.each([
    ['moving a report to REVIEWED', 'own', { status: 'REVIEWED' }],
    ['writing the parents’ comments', 'own', { parentComments: 'From the teacher' }],
    ['touching another class’s report', 'other', { teacherComments: 'Mine now' }],
  ])('refuses %s and leaves the record as it was', async (_, whose, data) => {
    const id =
      whose === 'own'
        ? report({ studentId: f.students[8], termId: f.previousTerm, teacherComments: 'Before' })
        : report({ studentId: f.otherStudent, classId: f.otherSection, teacherId: null, termId: f.previousTerm });
    const before = stored(id).data;
    const answer = await push({ id, data });
    expect(answer.data.syncTeacherMidTermReport.conflicts[0].kind).toBe('REJECTED');
    expect(stored(id).data).toEqual(before);
  });

  it('takes a draft made offline once under a server id, and refuses one without a term', async () => {
    const term = makeRecord(storage(), schoolId, 'terms', {
      name: 'Test Term 4',
      start: '2031-09-08',
      end: '2031-12-12',
    }).id;
    const data = {
      studentId: f.students[9],
      classId: f.section,
      teacherId: teacher.id,
      termId: term,
      status: 'DRAFT',
      isAutoGenerated: false,
      teacherComments: 'Written offline',
    };
    const tempId = `local_${f.students[9]}_${term}`;
    const made = await push({ id: tempId, operation: 'create', data });
    const [mapping] = made.data.syncTeacherMidTermReport.idMappings;
    expect(mapping.tempId).toBe(tempId);
    expect(stored(mapping.realId).data).toMatchObject({ status: 'DRAFT', teacherComments: 'Written offline' });
    const twice = await push({ id: 'local_again', operation: 'create', data });
    expect(twice.data.syncTeacherMidTermReport.conflicts[0].reason).toBe(
      'This student already has a mid-term report for that term.',
    );
    const termless = await push({ id: 'local_termless', operation: 'create', data: { ...data, termId: null } });
    expect(termless.data.syncTeacherMidTermReport.conflicts[0].kind).toBe('REJECTED');
  });
});
