import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { TERMINAL_REPORT_SELECTION } from '@qen/contract';
import { makeRecord } from '../../../testing/factories.js';
import { pullDoc, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';
import { CASS_SCORE_RULES } from '../cassScoreRules.js';

const GENERATE_CLASS = `mutation($input: AutoGenerateClassTerminalInput!) {
  autoGenerateClassTerminalReports(input: $input) { success generated skipped failed errors message }
}`;
const GENERATE_STUDENT = `mutation($input: AutoGenerateStudentTerminalInput!) {
  autoGenerateStudentTerminalReport(input: $input) { id position status }
}`;
const REPORT = `query($input: TerminalReportQueryInput!) { terminalReport(input: $input) { ${TERMINAL_REPORT_SELECTION} } }`;
const ROWS = `query($input: TerminalReportQueryInput!) {
  terminalReports(input: $input) { items { id status overallAverage position student { id firstName lastName studentId } } total hasMore }
}`;
const NOT_ENTERED = `query($ids: [ID!]!) { terminalReportsNotEntered(ids: $ids) { report items { subjectName cassName pending } } }`;
const CALENDAR = `query($schoolId: ID!) { schoolCalendar(schoolId: $schoolId) { terms { id name sessionLabel isCurrent } } }`;
const SUBMIT = `mutation($id: ID!) { submitTerminalReport(id: $id) { id status submittedAt } }`;
const REVIEW = `mutation($id: ID!, $overrideReason: String) { reviewTerminalReport(id: $id, overrideReason: $overrideReason) { id status reviewedAt } }`;
const ACKNOWLEDGE = `mutation($id: ID!) { acknowledgeTerminalReport(id: $id) { id status acknowledgedAt } }`;
const PDF = `mutation($id: ID!) { generateTerminalReportPdf(id: $id) { base64 filename } }`;

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let staff: { token: string; id: string };
let schoolId: string;
/** A section made for these tests, with three students graded in two subjects. */
const fixture = { sectionId: '', termId: '', students: [] as string[], cass: [] as string[], subjects: [] as string[] };

const storage = () => h.server.services.storage;
const stored = (id: string) => storage().getRecord('terminal_reports', id)!;
const reportsOfSection = () =>
  storage().listLive({
    collection: 'terminal_reports',
    schoolId,
    where: [{ paths: ['$.classId'], value: fixture.sectionId }],
    offset: 0,
    limit: 100,
  }).items;

function grade(student: string, subject: string, cass: string, percentage: number, cassStatus?: string) {
  makeRecord(storage(), schoolId, 'grade_records', {
    studentId: student,
    subjectId: subject,
    cassId: cass,
    termId: fixture.termId,
    percentage,
    cassStatus: cassStatus ?? null,
  });
}

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher, staff] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('staff')]);
  schoolId = h.server.demo!.schoolId;
  const s = storage();
  const klass = makeRecord(s, schoolId, 'classes', { name: 'Test Class', classNum: 7 });
  const section = makeRecord(s, schoolId, 'class_sections', { classId: klass.id, section: 'T' });
  const session = makeRecord(s, schoolId, 'sessions', { year: 2030 });
  const cass = [
    ['First CA', 20],
    ['Second CA', 20],
    ['Exam', 60],
  ].map(([name, percentage]) => makeRecord(s, schoolId, 'cass', { name, percentage }).id);
  const term = makeRecord(s, schoolId, 'terms', {
    name: 'First Term',
    sessionId: session.id,
    start: '2030-09-08',
    end: '2030-12-18',
    cassIds: cass,
  });
  fixture.sectionId = section.id;
  fixture.termId = term.id;
  fixture.cass = cass;
  fixture.subjects = ['Mathematics', 'English Language'].map(
    (name) => makeRecord(s, schoolId, 'subjects', { name }).id,
  );
  fixture.students = [
    ['Ada', 'Low'],
    ['Bayo', 'High'],
    ['Chi', 'Middle'],
  ].map(
    ([firstName, lastName]) => makeRecord(s, schoolId, 'students', { firstName, lastName, classId: section.id }).id,
  );
  const [maths, english] = fixture.subjects;
  const [ca1, ca2, exam] = cass;
  // Overall averages: Bayo 90, Chi 70, Ada 50 (English exam excused and left out for Ada).
  const scores: Array<[number, number]> = [
    [50, 50],
    [90, 90],
    [70, 70],
  ];
  fixture.students.forEach((student, i) => {
    const [m, e] = scores[i];
    for (const c of [ca1, ca2, exam]) grade(student, maths, c, m);
    grade(student, english, ca1, e);
    grade(student, english, ca2, e);
    if (i === 0) grade(student, english, exam, 0, 'EXCUSED');
    else grade(student, english, exam, e);
  });
});
afterAll(() => h.close());

describe('generating a class', () => {
  it('ranks the students 1..n by overall average, with class figures and statistics', async () => {
    const answer = await h.gql(
      GENERATE_CLASS,
      { input: { classSectionId: fixture.sectionId, termId: fixture.termId } },
      admin.token,
    );
    expect(answer.errors).toBeUndefined();
    expect(answer.data.autoGenerateClassTerminalReports).toMatchObject({
      success: true,
      generated: 3,
      skipped: 0,
      failed: 0,
    });
    const byStudent = new Map(reportsOfSection().map((r) => [r.data.studentId, r.data]));
    const [ada, bayo, chi] = fixture.students.map((id) => byStudent.get(id)!);
    expect([bayo.position, chi.position, ada.position]).toEqual([1, 2, 3]);
    expect([bayo.overallAverage, chi.overallAverage, ada.overallAverage]).toEqual([90, 70, 50]);
    expect(bayo.stats).toMatchObject({
      classAverage: 70,
      highestScoreInClass: 90,
      lowestScoreInClass: 50,
      passRate: 100,
      subjectsAboveClassAverage: 2,
      subjectsBelowClassAverage: 0,
    });
    const maths = (ada.academicProgress as Array<Record<string, any>>).find((p) => p.subjectName === 'Mathematics')!;
    expect(maths).toMatchObject({
      cumulativeAverage: 50,
      grade: 'C',
      performance: 'Good',
      classComparison: { classAverage: 70, rank: 3, classSize: 3 },
      comparedToPreviousTerm: { direction: 'NO_PRIOR_DATA' },
    });
    expect(ada.status).toBe('AUTO_GENERATED');
  });

  it('skips every student when generated again without overwrite, and replaces the figures with it', async () => {
    const input = { classSectionId: fixture.sectionId, termId: fixture.termId };
    const again = await h.gql(GENERATE_CLASS, { input }, admin.token);
    expect(again.data.autoGenerateClassTerminalReports).toMatchObject({ generated: 0, skipped: 3, failed: 0 });
    const before = reportsOfSection()
      .map((r) => r.id)
      .sort();
    const over = await h.gql(GENERATE_CLASS, { input: { ...input, overwrite: true } }, admin.token);
    expect(over.data.autoGenerateClassTerminalReports).toMatchObject({ generated: 3, skipped: 0 });
    expect(
      reportsOfSection()
        .map((r) => r.id)
        .sort(),
    ).toEqual(before);
  });

  it('refuses one student already reported unless forced', async () => {
    const input = { studentId: fixture.students[1], classSectionId: fixture.sectionId, termId: fixture.termId };
    const refused = await h.gql(GENERATE_STUDENT, { input }, admin.token);
    expect(refused.errors?.[0].extensions?.code).toBe('BAD_USER_INPUT');
    const forced = await h.gql(GENERATE_STUDENT, { input: { ...input, force: true } }, admin.token);
    expect(forced.data.autoGenerateStudentTerminalReport).toMatchObject({ position: 1, status: 'AUTO_GENERATED' });
  });

  it.each([
    ['an unknown section', { classSectionId: 'nope', termId: 'T' }, 'NOT_FOUND'],
    ['a start date that is no date', { startDate: 'soon' }, 'BAD_USER_INPUT'],
    ['a window that runs backwards', { startDate: '2030-12-01', endDate: '2030-10-01' }, 'BAD_USER_INPUT'],
  ])('refuses %s', async (_, patch, code) => {
    const input = { classSectionId: fixture.sectionId, termId: fixture.termId, ...patch };
    if (input.termId === 'T') input.termId = fixture.termId;
    const answer = await h.gql(GENERATE_CLASS, { input }, admin.token);
    expect(answer.errors?.[0].extensions?.code).toBe(code);
  });

  it('is the administrator’s alone', async () => {
    const input = { classSectionId: fixture.sectionId, termId: fixture.termId };
    expect((await h.gql(GENERATE_CLASS, { input }, teacher.token)).errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });
});

describe('reading a report', () => {
  it('answers the card’s fields: student, class, term with its components, grades and the school', async () => {
    const id = reportsOfSection().find((r) => r.data.studentId === fixture.students[0])!.id;
    const answer = await h.gql(REPORT, { input: { id } }, admin.token);
    expect(answer.errors).toBeUndefined();
    const report = answer.data.terminalReport;
    expect(report.student).toMatchObject({ firstName: 'Ada', lastName: 'Low' });
    expect(report.class).toMatchObject({ section: 'T', class: { name: 'Test Class' } });
    expect(report.term.cass.map((c: { name: string }) => c.name)).toEqual(['First CA', 'Second CA', 'Exam']);
    expect(report.grades).toHaveLength(6);
    expect(report.grades.find((g: any) => g.cassStatus === 'EXCUSED').subject.name).toBe('English Language');
    expect(report.school.educationSystem.cassPercentages).toEqual([20, 20, 60]);
  });

  it('answers a report the server does not know as NOT_FOUND', async () => {
    const answer = await h.gql(REPORT, { input: { id: 'no-such-report' } }, admin.token);
    expect(answer.errors?.[0].extensions?.code).toBe('NOT_FOUND');
  });

  it('lists a class by position and keeps other classes from a teacher who does not lead them', async () => {
    const input = { school: schoolId, class: fixture.sectionId, term: fixture.termId, limit: 200 };
    const rows = await h.gql(ROWS, { input }, admin.token);
    expect(rows.data.terminalReports.items.map((r: any) => r.position)).toEqual([1, 2, 3]);
    const forTeacher = await h.gql(ROWS, { input }, teacher.token);
    expect(forTeacher.data.terminalReports.total).toBe(0);
  });

  it('lists the school’s terms with the current one marked', async () => {
    const answer = await h.gql(CALENDAR, { schoolId }, admin.token);
    const terms = answer.data.schoolCalendar.terms as Array<{ isCurrent: boolean; sessionLabel: string }>;
    expect(terms.filter((t) => t.isCurrent)).toHaveLength(1);
    expect(terms.some((t) => t.sessionLabel === '2030/2031')).toBe(true);
  });
});

describe('the status steps', () => {
  const reportOfStudent = (i: number) => reportsOfSection().find((r) => r.data.studentId === fixture.students[i])!.id;

  it('submits, publishes and acknowledges a report, each from the step before only', async () => {
    const id = reportOfStudent(2);
    expect((await h.gql(REVIEW, { id }, admin.token)).errors?.[0].extensions?.code).toBe('BAD_USER_INPUT');
    expect((await h.gql(SUBMIT, { id }, admin.token)).data.submitTerminalReport.status).toBe('SUBMITTED');
    expect((await h.gql(REVIEW, { id }, admin.token)).data.reviewTerminalReport.status).toBe('REVIEWED');
    expect((await h.gql(ACKNOWLEDGE, { id }, admin.token)).data.acknowledgeTerminalReport.status).toBe('ACKNOWLEDGED');
  });

  it('refuses a teacher’s submit as FORBIDDEN', async () => {
    const answer = await h.gql(SUBMIT, { id: reportOfStudent(0) }, teacher.token);
    expect(answer.errors?.[0].extensions?.code).toBe('FORBIDDEN');
    expect(stored(reportOfStudent(0)).data.status).toBe('AUTO_GENERATED');
  });

  it('under BLOCK, asks for a reason while scores are not entered, then publishes with one', async () => {
    const s = storage();
    const saved = s.getRecord(CASS_SCORE_RULES, schoolId)!.data;
    s.saveDocument(CASS_SCORE_RULES, schoolId, schoolId, { ...saved, publishWhenMissing: 'BLOCK' });
    try {
      const id = reportOfStudent(0);
      // Ada's English exam is excused, not missing: give her a subject with no exam score.
      const french = makeRecord(s, schoolId, 'subjects', { name: 'french' }).id;
      grade(fixture.students[0], french, fixture.cass[0], 60);
      const notEntered = await h.gql(NOT_ENTERED, { ids: [id] }, admin.token);
      expect(notEntered.data.terminalReportsNotEntered).toEqual([
        {
          report: id,
          items: [
            { subjectName: 'french', cassName: 'Second CA', pending: false },
            { subjectName: 'french', cassName: 'Exam', pending: false },
          ],
        },
      ]);
      await h.gql(SUBMIT, { id }, admin.token);
      const refused = await h.gql(REVIEW, { id }, admin.token);
      expect(refused.errors?.[0].extensions).toMatchObject({
        reason: 'ASSESSMENT_CHECKS',
        findings: ['french: Second CA not entered', 'french: Exam not entered'],
      });
      expect((await h.gql(REVIEW, { id, overrideReason: 'abc ' }, admin.token)).errors?.[0].extensions?.code).toBe(
        'BAD_USER_INPUT',
      );
      const published = await h.gql(REVIEW, { id, overrideReason: 'Exam resit next week' }, admin.token);
      expect(published.data.reviewTerminalReport.status).toBe('REVIEWED');
      expect(stored(id).data.reviewOverrideReason).toBe('Exam resit next week');
    } finally {
      s.saveDocument(CASS_SCORE_RULES, schoolId, schoolId, saved);
    }
  });
});

describe('the report as a PDF', () => {
  it('is a real PDF holding the student’s name and subjects, under a safe file name', async () => {
    const id = reportsOfSection().find((r) => r.data.studentId === fixture.students[1])!.id;
    const answer = await h.gql(PDF, { id }, admin.token);
    expect(answer.errors).toBeUndefined();
    const { base64, filename } = answer.data.generateTerminalReportPdf;
    expect(filename).toBe('Terminal-Report-Bayo-High-First-Term.pdf');
    const dir = mkdtempSync(join(tmpdir(), 'report-pdf-'));
    try {
      const file = join(dir, filename);
      writeFileSync(file, Buffer.from(base64, 'base64'));
      expect(execFileSync('pdfinfo', [file], { encoding: 'utf8' })).toMatch(/Pages:\s+1/);
      const text = execFileSync('pdftotext', [file, '-'], { encoding: 'utf8' });
      for (const expected of ['Bayo High', 'Mathematics', 'English Language', 'First Term Report 2030/2031']) {
        expect(text).toContain(expected);
      }
    } finally {
      rmSync(dir, { recursive: true });
    }
  });

  it('needs the permission to read reports from staff', async () => {
    const id = reportsOfSection()[0].id;
    expect((await h.gql(PDF, { id }, staff.token)).errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });
});

describe('the terminal_reports sync store', () => {
  const PULL = pullDoc('getTeacherTerminalReportChanges', 'id position class { id }');
  const PUSH = pushDoc('syncTeacherTerminalReport');
  let ownSectionReport: string;

  beforeAll(() => {
    // The demo teacher leads one section; give that section a report of its own.
    const section = storage().getRecord('teachers', teacher.id)!.data.classSectionId as string;
    ownSectionReport = makeRecord(storage(), schoolId, 'terminal_reports', {
      studentId: fixture.students[0],
      classId: section,
      termId: 'demo-term',
      position: 4,
      status: 'AUTO_GENERATED',
      remarks: { academicSummary: 'Fine', behavioralNote: 'Calm' },
    }).id;
  });

  const push = (data: Record<string, unknown>, id = ownSectionReport) =>
    h.gql(
      PUSH,
      {
        input: {
          storeName: 'terminal_reports',
          changes: [{ changeId: `c-${Math.random()}`, id, operation: 'update', data }],
        },
      },
      teacher.token,
    );

  it('gives a teacher only the reports of the class they lead', async () => {
    const answer = await h.gql(PULL, { input: { storeName: 'terminal_reports', limit: 200 } }, teacher.token);
    expect(answer.errors).toBeUndefined();
    const ids = answer.data.getTeacherTerminalReportChanges.items.map((i: { id: string }) => i.id);
    expect(ids).toContain(ownSectionReport);
    expect(ids).not.toContain(reportsOfSection()[0].id);
  });

  it('takes a teacher’s remarks but refuses a changed position, status, or another class’s report', async () => {
    const remarks = { academicSummary: 'Worked hard', behavioralNote: 'Calm' };
    expect((await push({ remarks })).data.syncTeacherTerminalReport.success).toBe(true);
    expect(stored(ownSectionReport).data.remarks).toEqual(remarks);
    for (const data of [{ position: 1 }, { status: 'REVIEWED' }]) {
      const answer = await push(data);
      expect(answer.data.syncTeacherTerminalReport.conflicts[0].kind).toBe('REJECTED');
    }
    expect(stored(ownSectionReport).data).toMatchObject({ position: 4, status: 'AUTO_GENERATED' });
    const other = await push({ remarks }, reportsOfSection()[0].id);
    expect(other.data.syncTeacherTerminalReport.conflicts[0].kind).toBe('REJECTED');
  });
});
