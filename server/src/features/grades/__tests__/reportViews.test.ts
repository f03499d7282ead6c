import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makeRecord } from '../../../testing/factories.js';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';

const DISCIPLINARY = `query($input: DisciplinaryRecordQueryInput!) {
  disciplinaryRecords(input: $input) { total hasMore items { id title student { id firstName lastName } term { id name } } }
}`;
const WEEKLY = `query($input: WeeklyReportQueryInput!) {
  weeklyReports(input: $input) { total page limit items { id weekStart status student { id firstName lastName studentId } } }
}`;
const TERMINAL_ROWS = `query($input: TerminalReportQueryInput!) { terminalReports(input: $input) { items { id position } } }`;
const CALENDAR = `query($schoolId: ID!) { schoolCalendar(schoolId: $schoolId) { terms { id name isCurrent } } }`;
const SECTIONS = `query($input: ClassSectionQueryInput!) { classSections(input: $input) { items { id section class { id name status } } } }`;
const PDF = `mutation($id: ID!) { generateTerminalReportPdf(id: $id) { filename } }`;
const GRANT = `mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }`;

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let staff: { token: string; id: string };
let schoolId: string;
const f = { section: '', ownStudent: '', otherStudent: '', otherSection: '', term: '', report: '', student: '' };

const storage = () => h.server.services.storage;
const studentsOf = (section: string) =>
  storage()
    .listLive({
      collection: 'students',
      schoolId,
      where: [{ paths: ['$.classId'], value: section }],
      offset: 0,
      limit: 100,
    })
    .items.map((s) => s.id);

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher, staff] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('staff')]);
  // The demo staff member is the bursar, whose finance key also opens the term choice: start with no keys.
  expect((await h.gql(GRANT, { staffId: staff.id, permissions: [] }, admin.token)).errors).toBeUndefined();
  const demo = h.server.demo!;
  schoolId = demo.schoolId;
  f.section = storage().getRecord('teachers', teacher.id)!.data.classSectionId as string;
  f.otherSection = demo.classSectionIds.find((id) => id !== f.section)!;
  f.ownStudent = studentsOf(f.section)[0];
  f.otherStudent = studentsOf(f.otherSection)[0];
  f.term = demo.termIds[0];
  for (const [student, title] of [
    [f.ownStudent, 'Own class incident'],
    [f.otherStudent, 'Other class incident'],
  ]) {
    makeRecord(storage(), schoolId, 'disciplinary_records', {
      studentId: student,
      termId: f.term,
      title,
      category: 'CONDUCT',
      severity: 'MINOR',
      date: '2031-03-04T00:00:00.000Z',
    });
  }
  f.report = storage()
    .listLive({ collection: 'terminal_reports', schoolId, where: [], offset: 0, limit: 1 })
    .items.map((r) => r.id)[0];
  // One student with seventeen weekly reports: two pages of twelve, two of them drafts.
  f.student = f.otherStudent;
  for (let week = 0; week < 17; week += 1) {
    const monday = new Date(Date.UTC(2030, 0, 7 + week * 7)).toISOString().slice(0, 10);
    makeRecord(storage(), schoolId, 'weekly_reports', {
      studentId: f.student,
      classId: f.otherSection,
      termId: f.term,
      weekStart: monday,
      weekEnd: monday,
      status: week < 2 ? 'DRAFT' : 'REVIEWED',
    });
  }
});

afterAll(() => h?.close());

describe("reading another class's reports at the staff desk", () => {
  const operations: Array<[string, () => [string, Record<string, unknown>]]> = [
    ['terminalReports', () => [TERMINAL_ROWS, { input: { school: schoolId, limit: 5 } }]],
    ['schoolCalendar', () => [CALENDAR, { schoolId }]],
    ['classSections', () => [SECTIONS, { input: { school: schoolId, limit: 300 } }]],
    ['generateTerminalReportPdf', () => [PDF, { id: f.report }]],
  ];

  it.each(operations)('%s refuses non-teaching staff without the key', async (_, make) => {
    const [query, variables] = make();
    expect(codeOf(await h.gql(query, variables, staff.token))).toBe('FORBIDDEN');
  });

  it('opens all four once the administrator grants the key, and shuts them when it is taken back', async () => {
    const grant = (permissions: string[]) =>
      h.gql(GRANT, { staffId: staff.id, permissions }, admin.token).then((a) => expect(a.errors).toBeUndefined());
    await grant(['VIEW_REPORTS']);
    for (const [, make] of operations) {
      const [query, variables] = make();
      expect((await h.gql(query, variables, staff.token)).errors).toBeUndefined();
    }
    const sections = await h.gql(SECTIONS, { input: { school: schoolId, limit: 300 } }, staff.token);
    expect(sections.data.classSections.items.length).toBe(h.server.demo!.classSectionIds.length);
    await grant([]);
    expect(codeOf(await h.gql(CALENDAR, { schoolId }, staff.token))).toBe('FORBIDDEN');
  });
});

describe('disciplinary records as a list', () => {
  const titles = async (token: string, input: Record<string, unknown>) => {
    const answer = await h.gql(DISCIPLINARY, { input: { limit: 200, ...input } }, token);
    expect(answer.errors).toBeUndefined();
    return answer.data.disciplinaryRecords.items as Array<{
      title: string;
      student: { id: string; firstName: string };
    }>;
  };

  it.each<[string, () => Record<string, unknown>]>([
    ['no filter', () => ({})],
    ['another class', () => ({ class: f.otherSection })],
    ["another class's student", () => ({ student: f.otherStudent })],
  ])("a teacher never sees another class's student (%s)", async (_, input) => {
    const own = new Set(studentsOf(f.section));
    const items = await titles(teacher.token, input());
    expect(items.every((item) => own.has(item.student.id))).toBe(true);
  });

  it("a teacher's own class, and the administrator's whole school with names and terms filled in", async () => {
    expect((await titles(teacher.token, { class: f.section })).map((i) => i.title)).toContain('Own class incident');
    const all = await titles(admin.token, {});
    expect(all.map((i) => i.title)).toEqual(expect.arrayContaining(['Own class incident', 'Other class incident']));
    const [other] = await titles(admin.token, { class: f.otherSection, category: 'CONDUCT', term: f.term });
    expect(other).toMatchObject({ title: 'Other class incident', student: { id: f.otherStudent } });
    expect(other.student.firstName).toBeTruthy();
    expect(await titles(admin.token, { class: f.otherSection, severity: 'SEVERE' })).toEqual([]);
  });

  it('is refused to non-teaching staff', async () => {
    expect(codeOf(await h.gql(DISCIPLINARY, { input: {} }, staff.token))).toBe('FORBIDDEN');
  });
});

describe("a student's weekly reports for the administrator", () => {
  const weekly = (input: Record<string, unknown>) =>
    h.gql(WEEKLY, { input: { student: f.student, limit: 12, ...input } }, admin.token);

  it.each<[Record<string, unknown>, number, number]>([
    [{ page: 1 }, 17, 12],
    [{ page: 2 }, 17, 5],
    [{ page: 3 }, 17, 0],
    [{ status: 'DRAFT' }, 2, 2],
    [{ status: 'SENT' }, 0, 0],
  ])('%j gives %i in all, %i on the page', async (input, total, shown) => {
    const answer = await weekly(input);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.weeklyReports.total).toBe(total);
    expect(answer.data.weeklyReports.items).toHaveLength(shown);
  });

  it('lists the newest week first, with the student named', async () => {
    const { items } = (await weekly({})).data.weeklyReports;
    expect(items[0].weekStart > items[1].weekStart).toBe(true);
    expect(items[0].student).toMatchObject({ id: f.student, firstName: expect.any(String) });
  });

  it.each([{ page: 0 }, { limit: -1 }])('refuses a bad page %j', async (input) => {
    expect(codeOf(await weekly(input))).toBe('BAD_USER_INPUT');
  });
});
