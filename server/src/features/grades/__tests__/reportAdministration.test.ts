import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makeRecord } from '../../../testing/factories.js';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { recordParentSignal } from '../parentSignals.js';

const MODIFY = `mutation($input: ModifyTerminalReports!) {
  modifyTerminalReports(input: $input) {
    id status position affectiveAreas { honesty attitude } attendance { attendance daysPresent daysAbsent totalDays }
    remarks { academicSummary behavioralNote } extracurricularActivities { sportsParticipation }
  }
}`;
const LIST = `query($input: TerminalReportQueryInput!) { terminalReports(input: $input) { total page limit items { id } } }`;
const QUALITY = `query($term: ID!, $classSection: ID!) {
  resultsQuality(term: $term, classSection: $classSection) {
    students blocking warnings subjects { name average students } findings { key code severity title studentId checked }
  }
}`;
const MARK = `mutation($key: String!, $checked: Boolean) { markAssessmentFindingChecked(key: $key, checked: $checked) }`;
const REVIEW = `mutation($id: ID!, $overrideReason: String) { reviewTerminalReport(id: $id, overrideReason: $overrideReason) { id status } }`;
const ACCESS = `{ myParentSignalsAccess { enabled seesAll } myAssessmentQualityAccess { enabled isLead } }`;
const SIGNALS = `query($kind: ParentItemKind!, $id: ID!) {
  parentSignals(kind: $kind, id: $id) {
    title parents reached opened acknowledged noRoute canFollowUp byClass { label parents }
    rows { parentId parentName children reached noRoute openedAt acknowledgedAt remindersSent channels { channel status text } }
  }
}`;
const SIGNALS_LIST = `{ parentSignalsList { kind itemId title parents opened acknowledged requiresAcknowledgement } }`;
const FOLLOW_UP = `mutation($kind: ParentItemKind!, $id: ID!, $audience: FollowUpAudience!, $message: String!) {
  sendParentFollowUp(kind: $kind, id: $id, audience: $audience, message: $message) { sent }
}`;

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let schoolId: string;
const storage = () => h.server.services.storage;
/** A section of its own with three students, two subjects and a two-component term. */
const fx = { section: '', term: '', students: [] as string[], subjects: [] as string[], cass: [] as string[] };

function report(studentId: string, overrides: Record<string, unknown> = {}) {
  return makeRecord(storage(), schoolId, 'terminal_reports', {
    studentId,
    classId: fx.section,
    termId: fx.term,
    status: 'SUBMITTED',
    position: 2,
    overallAverage: 61.5,
    academicProgress: [{ subjectName: 'Mathematics', cumulativeAverage: 61.5 }],
    attendance: { attendance: 90, daysPresent: 45, daysAbsent: 5, totalDays: 50 },
    ...overrides,
  }).id;
}

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  schoolId = h.server.demo!.schoolId;
  const s = storage();
  const klass = makeRecord(s, schoolId, 'classes', { name: 'Quality Class', classNum: 8 });
  fx.section = makeRecord(s, schoolId, 'class_sections', { classId: klass.id, section: 'Q' }).id;
  fx.cass = ['First CA', 'Exam'].map((name) => makeRecord(s, schoolId, 'cass', { name, percentage: 50 }).id);
  fx.term = makeRecord(s, schoolId, 'terms', {
    name: 'First Term',
    start: '2031-09-08',
    end: '2031-12-18',
    cassIds: fx.cass,
  }).id;
  fx.subjects = ['Mathematics', 'Biology'].map((name) => makeRecord(s, schoolId, 'subjects', { name }).id);
  fx.students = ['Ada', 'Bayo', 'Chi'].map(
    (firstName) => makeRecord(s, schoolId, 'students', { firstName, lastName: 'Test', classId: fx.section }).id,
  );
  // Ada and Bayo score alike; Chi far below in Mathematics and without a Biology exam score.
  const scores: Array<[number, number, number, number]> = [
    [0, 0, 0, 80],
    [0, 0, 1, 82],
    [1, 0, 0, 78],
    [1, 0, 1, 80],
    [2, 0, 0, 10],
    [2, 0, 1, 12],
    [0, 1, 0, 60],
    [0, 1, 1, 60],
    [1, 1, 0, 62],
    [1, 1, 1, 64],
    [2, 1, 0, 61],
  ];
  for (const [st, sub, c, percentage] of scores) {
    makeRecord(s, schoolId, 'grade_records', {
      studentId: fx.students[st],
      subjectId: fx.subjects[sub],
      cassId: fx.cass[c],
      termId: fx.term,
      percentage,
    });
  }
});

afterAll(() => h?.close());

describe('modifyTerminalReports', () => {
  it('refuses a teacher’s change to another class’s report and changes nothing', async () => {
    const id = report(fx.students[0]);
    const before = storage().getRecord('terminal_reports', id)!.data;
    const answer = await h.gql(MODIFY, { input: { reports: [{ id, affectiveAreas: { honesty: 4 } }] } }, teacher.token);
    expect(codeOf(answer)).toBe('FORBIDDEN');
    expect(storage().getRecord('terminal_reports', id)!.data).toEqual(before);
  });

  it('lets the class teacher change ratings, attendance and remarks only, the rate worked out from the days', async () => {
    const own = String(storage().getRecord('teachers', teacher.id)!.data.classSectionId);
    const student = makeRecord(storage(), schoolId, 'students', { firstName: 'Own', lastName: 'Class', classId: own });
    const id = report(student.id, { classId: own, affectiveAreas: { attitude: 3 } });
    const answer = await h.gql(
      MODIFY,
      {
        input: {
          reports: [
            {
              id,
              affectiveAreas: { honesty: 4 },
              attendance: { totalDays: 59, daysPresent: 50 },
              remarks: { behavioralNote: '  Calm and kind. ' },
              extracurricularActivities: { sportsParticipation: 'good' },
            },
          ],
        },
      },
      teacher.token,
    );
    expect(answer.errors).toBeUndefined();
    expect(answer.data.modifyTerminalReports[0]).toMatchObject({
      status: 'SUBMITTED',
      position: 2,
      affectiveAreas: { honesty: 4, attitude: 3 },
      attendance: { attendance: 85, daysPresent: 50, daysAbsent: 5, totalDays: 59 },
      remarks: { behavioralNote: 'Calm and kind.' },
      extracurricularActivities: { sportsParticipation: 'good' },
    });
    expect(storage().getRecord('terminal_reports', id)!.data).toMatchObject({
      overallAverage: 61.5,
      academicProgress: [{ subjectName: 'Mathematics', cumulativeAverage: 61.5 }],
    });
  });

  it.each([
    ['a rating above 5', { affectiveAreas: { honesty: 6 } }],
    ['days present over the total', { attendance: { totalDays: 40, daysPresent: 41 } }],
    ['a word outside the scale', { extracurricularActivities: { sportsParticipation: 'great' } }],
  ])('refuses %s and writes none of the batch', async (_, change) => {
    const fine = report(fx.students[1]);
    const bad = report(fx.students[2]);
    const answer = await h.gql(
      MODIFY,
      {
        input: {
          reports: [
            { id: fine, affectiveAreas: { honesty: 2 } },
            { id: bad, ...change },
          ],
        },
      },
      admin.token,
    );
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
    expect(storage().getRecord('terminal_reports', fine)!.data.affectiveAreas).toBeUndefined();
  });

  it('lists a class’s reports for a term with the page and limit asked', async () => {
    const answer = await h.gql(LIST, { input: { class: fx.section, term: fx.term, limit: 500 } }, admin.token);
    expect(answer.data.terminalReports).toMatchObject({ page: 1, limit: 500 });
    expect(answer.data.terminalReports.total).toBeGreaterThan(0);
  });
});

describe('results checks', () => {
  it('finds missing scores as blocking and far-off averages as warnings, with the class averages', async () => {
    const { data } = await h.gql(QUALITY, { term: fx.term, classSection: fx.section }, admin.token);
    const q = data.resultsQuality;
    expect(q.students).toBe(3);
    expect(q.subjects).toEqual([
      { name: 'Biology', average: 61.3, students: 3 },
      { name: 'Mathematics', average: 57, students: 3 },
    ]);
    expect(q.findings.filter((f: { severity: string }) => f.severity === 'BLOCKING')).toEqual([
      expect.objectContaining({ code: 'MISSING_SCORE', title: 'Chi Test: Biology Exam not entered' }),
    ]);
    expect(q.findings.filter((f: { code: string }) => f.code === 'FAR_FROM_AVERAGE')).toEqual([
      expect.objectContaining({
        studentId: fx.students[2],
        title: expect.stringMatching(/^Chi Test: 11% in Mathematics/),
      }),
    ]);
    expect([q.blocking, q.warnings]).toEqual([1, 1]);
  });

  it('asks a reason to publish a report with an open blocking finding, and none once it is marked checked', async () => {
    const id = report(fx.students[2], { classId: fx.section });
    const refused = await h.gql(REVIEW, { id }, admin.token);
    expect(refused.errors?.[0].extensions).toMatchObject({
      reason: 'ASSESSMENT_CHECKS',
      findings: ['Chi Test: Biology Exam not entered'],
    });
    const { data } = await h.gql(QUALITY, { term: fx.term, classSection: fx.section }, admin.token);
    const key = data.resultsQuality.findings.find((f: { severity: string }) => f.severity === 'BLOCKING').key;
    expect((await h.gql(MARK, { key, checked: true }, teacher.token)).errors?.[0].extensions?.code).toBe(
      'BAD_USER_INPUT',
    );
    expect((await h.gql(MARK, { key, checked: true }, admin.token)).data.markAssessmentFindingChecked).toBe(true);
    expect((await h.gql(REVIEW, { id }, admin.token)).data.reviewTerminalReport.status).toBe('REVIEWED');
    await h.gql(MARK, { key, checked: false }, admin.token);
  });

  it('are the administrator’s alone', async () => {
    const answer = await h.gql(QUALITY, { term: fx.term, classSection: fx.section }, teacher.token);
    expect(codeOf(answer)).toBe('FORBIDDEN');
  });
});

describe('parent signals', () => {
  let reportId = '';
  let parents: string[] = [];

  beforeAll(() => {
    const s = storage();
    reportId = report(fx.students[0], { status: 'REVIEWED', reviewedAt: '2031-12-19T10:00:00.000Z' });
    parents = [
      ['Mum Test', 'mum@parents.example.test', ''],
      ['Dad Test', '', ''],
    ].map(([name, email, phone]) => makeRecord(s, schoolId, 'parents', { name, email, phone, status: 'ACTIVE' }).id);
    for (const parentId of parents) {
      makeRecord(s, schoolId, 'parent_student_links', { parentId, studentId: fx.students[0], status: 'ACTIVE' });
    }
  });

  it('are offered to the administrator only', async () => {
    expect((await h.gql(ACCESS, {}, admin.token)).data).toEqual({
      myParentSignalsAccess: { enabled: true, seesAll: true },
      myAssessmentQualityAccess: { enabled: true, isLead: true },
    });
    expect((await h.gql(ACCESS, {}, teacher.token)).data.myParentSignalsAccess.enabled).toBe(false);
    expect(codeOf(await h.gql(SIGNALS, { kind: 'TERMINAL_REPORT', id: reportId }, teacher.token))).toBe('FORBIDDEN');
  });

  it('count reach, opening and acknowledgement per parent, as the parent app reports them', async () => {
    recordParentSignal(h.server.services, { itemId: reportId, parentId: parents[1], acknowledged: true }, Date.now());
    const { data } = await h.gql(SIGNALS, { kind: 'TERMINAL_REPORT', id: reportId }, admin.token);
    const detail = data.parentSignals;
    expect(detail).toMatchObject({ parents: 2, reached: 1, opened: 1, acknowledged: 1, noRoute: 1, canFollowUp: true });
    expect(detail.byClass).toEqual([{ label: 'Quality Class Q', parents: 2 }]);
    const dad = detail.rows.find((r: { parentName: string }) => r.parentName === 'Dad Test');
    expect(dad).toMatchObject({ noRoute: true, reached: false, channels: [{ channel: 'APP', status: 'INBOX' }] });
    expect(dad.acknowledgedAt).toBeTruthy();
    const listed = (await h.gql(SIGNALS_LIST, {}, admin.token)).data.parentSignalsList;
    expect(listed.find((i: { itemId: string }) => i.itemId === reportId)).toMatchObject({
      parents: 2,
      opened: 1,
      acknowledged: 1,
      requiresAcknowledgement: true,
    });
    expect(recordParentSignal(h.server.services, { itemId: reportId, parentId: 'nobody' }, Date.now())).toEqual({
      error: 'That parent was not sent this item.',
    });
  });

  it('send two follow-ups a day about one item and refuse a third; the message must be 5 to 1,000 characters', async () => {
    const send = (message: string, audience = 'NOT_OPENED') =>
      h.gql(FOLLOW_UP, { kind: 'TERMINAL_REPORT', id: reportId, audience, message }, admin.token);
    expect(codeOf(await send('  abc  '))).toBe('BAD_USER_INPUT');
    expect(codeOf(await send('x'.repeat(1001)))).toBe('BAD_USER_INPUT');
    expect((await send('Please read the report.')).data.sendParentFollowUp.sent).toBe(1);
    expect((await send('Please acknowledge it.', 'NOT_ACKNOWLEDGED')).data.sendParentFollowUp.sent).toBe(1);
    const third = await send('One more reminder.');
    expect(third.errors?.[0].message).toBe(
      'At most two follow-ups a day can be sent about one item. Try again tomorrow.',
    );
    const { data } = await h.gql(SIGNALS, { kind: 'TERMINAL_REPORT', id: reportId }, admin.token);
    const mum = data.parentSignals.rows.find((r: { parentName: string }) => r.parentName === 'Mum Test');
    expect(mum.remindersSent).toBe(2);
  });

  it('know no announcement yet and no unpublished report', async () => {
    const announcement = await h.gql(SIGNALS, { kind: 'ANNOUNCEMENT', id: reportId }, admin.token);
    expect(codeOf(announcement)).toBe('NOT_FOUND');
    const draft = report(fx.students[1], { status: 'SUBMITTED' });
    expect(codeOf(await h.gql(SIGNALS, { kind: 'TERMINAL_REPORT', id: draft }, admin.token))).toBe('NOT_FOUND');
  });
});
