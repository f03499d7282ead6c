import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';
import { DEMO_HEALTH_ALERT_IDS } from '../../../seed/demoHealth.js';
import { SCHOOL_ALERTS } from '../healthReports.js';

const REPORT = `id year month label version provisional generatedAt emailedAt
  attendanceTrend { currentRate previousRate delta } riskDistribution { high medium low total }
  staffPunctuality { onTimeRate lateCount totalRecords byStaff { name lateCount } }
  groups { key title } indicators { key unit direction value baseline { value delta } completeness { level } }
  issues { key rank title relatedAlertIds } followUp { actionId verdict status } dataNotes`;
const ACTION = `id year month title ownerId ownerName status outcome carriedMonths mine canEdit canClose canReopen overdue`;
const Q = {
  report: `query GetSchoolHealthReport($year: Int!, $month: Int!) { schoolHealthReport(year: $year, month: $month) {
    ${REPORT} issues { key relatedAlerts { id title severity status } } } }`,
  history: `query GetSchoolHealthReportHistory($limit: Int) { schoolHealthReportHistory(limit: $limit) { ${REPORT} } }`,
  access: `query MyHealthReportAccess { myHealthReportAccess { isAdmin seesReport seesFinance myOpenActions } }`,
  actions: `query HealthReportActions($year: Int, $month: Int, $mine: Boolean, $status: [String!]) {
    healthReportActions(year: $year, month: $month, mine: $mine, status: $status) { ${ACTION} } }`,
  people: `query HealthReportPeople { healthReportPeople { id name } }`,
  settings: `mutation UpdateHealthReportSettings($enabled: Boolean!, $dayOfMonth: Int!, $time: String!, $includeStaffNames: Boolean!) {
    updateHealthReportSettings(enabled: $enabled, dayOfMonth: $dayOfMonth, time: $time, includeStaffNames: $includeStaffNames) {
      enabled dayOfMonth time includeStaffNames } }`,
  trigger: `mutation TriggerSchoolHealthReportNow { triggerSchoolHealthReportNow { ${REPORT} } }`,
  save: `mutation SaveHealthReportAction($input: HealthReportActionInput!) { saveHealthReportAction(input: $input) { ${ACTION} } }`,
  close: `mutation CloseHealthReportAction($id: ID!, $status: String!, $outcome: String) {
    closeHealthReportAction(id: $id, status: $status, outcome: $outcome) { ${ACTION} } }`,
  reopen: `mutation ReopenHealthReportAction($id: ID!) { reopenHealthReportAction(id: $id) { ${ACTION} } }`,
  pdf: `mutation GenerateSchoolHealthReportPdf($year: Int!, $month: Int!) {
    generateSchoolHealthReportPdf(year: $year, month: $month) { base64 filename } }`,
  benchmark: `query GetCrossSchoolBenchmark($year: Int!, $month: Int!) { crossSchoolBenchmark(year: $year, month: $month) {
    id country educationSystem cohortSize suppressed
    ownSchool { attendanceRate academicAverage disciplinaryRatePer100Students riskHighPercentage staffOnTimeRate }
    peerAverage { attendanceRate staffOnTimeRate } } }`,
  optIn: `mutation UpdateCrossSchoolBenchmarkingOptIn($optedIn: Boolean!) {
    updateCrossSchoolBenchmarkingOptIn(optedIn: $optedIn) { optedIn optedInAt } }`,
};

type Who = 'admin' | 'teacher1' | 'teacher2' | 'staff';
let h: Harness;
let schoolId: string;
const tokens = {} as Record<Who, string>;
const ids = {} as Record<Who, string>;
const now = new Date();
const current = { year: now.getUTCFullYear(), month: now.getUTCMonth() + 1 };
const last =
  current.month === 1 ? { year: current.year - 1, month: 12 } : { year: current.year, month: current.month - 1 };

const gql = (who: Who, query: string, variables: Record<string, unknown> = {}) => h.gql(query, variables, tokens[who]);
const ok = async (who: Who, query: string, variables: Record<string, unknown> = {}) => {
  const answer = await gql(who, query, variables);
  expect(answer.errors).toBeUndefined();
  return answer.data;
};
const control = async (path: string, body: unknown) => {
  const res = await fetch(`${h.server.controlUrl}/__test/${path}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });
  return { status: res.status, body: (await res.json()) as Record<string, unknown> };
};
const lastMonthActions = async (who: Who = 'admin') =>
  (await ok(who, Q.actions, last)).healthReportActions as Array<Record<string, any>>;

beforeAll(async () => {
  h = await startHarness();
  for (const who of ['admin', 'teacher1', 'teacher2', 'staff'] as const) {
    const signed = await h.signIn(who);
    tokens[who] = signed.token;
    ids[who] = signed.id;
  }
  schoolId = h.server.demo!.schoolId;
});
afterAll(() => h.close());

describe('who sees the report', () => {
  it.each([
    // The administrator owns last month's fee action.
    ['admin', { isAdmin: true, seesReport: true, seesFinance: true, myOpenActions: 1 }],
    ['teacher1', { isAdmin: false, seesReport: false, seesFinance: false, myOpenActions: 1 }],
    ['staff', { isAdmin: false, seesReport: false, seesFinance: true, myOpenActions: 0 }],
  ] as const)('%s', async (who, access) => {
    expect((await ok(who, Q.access)).myHealthReportAccess).toEqual(access);
  });

  it('refuses the report to staff without VIEW_REPORTS or MANAGE_FINANCES, and to no token', async () => {
    expect(codeOf(await gql('teacher1', Q.report, last))).toBe('FORBIDDEN');
    expect(codeOf(await gql('teacher1', Q.actions, last))).toBe('FORBIDDEN');
    expect(codeOf(await h.gql(Q.access, {}, null))).toBe('UNAUTHENTICATED');
    expect((await ok('staff', Q.report, last)).schoolHealthReport.label).toBeTruthy();
  });

  it('gives any member of staff the actions given to them', async () => {
    const mine = (await ok('teacher1', Q.actions, { mine: true })).healthReportActions;
    expect(mine).toEqual([expect.objectContaining({ mine: true, canClose: true, canEdit: false, carriedMonths: 1 })]);
  });
});

describe('the demo months', () => {
  it('keeps eleven final months, newest first, the oldest made before indicators', async () => {
    const history = (await ok('admin', Q.history, { limit: 12 })).schoolHealthReportHistory as Array<
      Record<string, any>
    >;
    expect(history).toHaveLength(11);
    expect(history[0]).toMatchObject({ ...last, version: 2, provisional: false });
    expect(history.every((r) => !r.provisional)).toBe(true);
    expect(history.at(-1)).toMatchObject({ version: 1, issues: [], indicators: [] });
    expect((await ok('admin', Q.history, { limit: 3 })).schoolHealthReportHistory).toHaveLength(3);
  });

  it('works out the current month live from the records, provisional', async () => {
    const report = (await ok('admin', Q.report, current)).schoolHealthReport;
    expect(report).toMatchObject({ ...current, provisional: true, version: 2 });
    expect(report.riskDistribution.total).toBeGreaterThan(0);
    expect(report.staffPunctuality.totalRecords).toBeGreaterThan(0);
    expect(report.groups.map((g: { key: string }) => g.key)).toContain('students');
    // Last month's open and closed actions come up for review this month.
    expect(report.followUp.map((f: { actionId: string }) => f.actionId)).toContain('a1e7a0000000000000000001');
  });

  it.each([
    ['month 13', { year: current.year, month: 13 }, 'BAD_USER_INPUT'],
    ['a year before 2000', { year: 1999, month: 5 }, 'BAD_USER_INPUT'],
  ])('refuses %s', async (_case, month, code) => {
    expect(codeOf(await gql('admin', Q.report, month))).toBe(code);
  });

  it('answers nothing for a month still to come or one never made', async () => {
    expect((await ok('admin', Q.report, { year: current.year + 1, month: 1 })).schoolHealthReport).toBeNull();
    expect((await ok('admin', Q.report, { year: 2001, month: 1 })).schoolHealthReport).toBeNull();
  });
});

describe('related alerts', () => {
  it("spells out the school's own alerts an issue cites and leaves out the rest", async () => {
    const storage = h.server.services.storage;
    storage.saveDocument(SCHOOL_ALERTS, DEMO_HEALTH_ALERT_IDS.attendanceFalling, schoolId, {
      title: 'JSS 2 A attendance falling',
      severity: 'HIGH',
      status: 'OPEN',
      ruleLabel: 'Class attendance falling',
      firstDetectedAt: new Date().toISOString(),
    });
    // Another school's alert under a cited id must never show.
    storage.saveDocument(SCHOOL_ALERTS, DEMO_HEALTH_ALERT_IDS.feesBehind, '0000000000000000000000ff', {
      title: 'Not yours',
      severity: 'LOW',
      status: 'OPEN',
    });
    const report = (await ok('admin', Q.report, last)).schoolHealthReport;
    const byKey = Object.fromEntries(report.issues.map((i: any) => [i.key, i]));
    expect(byKey.attendance.relatedAlerts).toEqual([
      {
        id: DEMO_HEALTH_ALERT_IDS.attendanceFalling,
        title: 'JSS 2 A attendance falling',
        severity: 'HIGH',
        status: 'OPEN',
      },
    ]);
    // The demo school's own alerts behind the academic issue are spelled out in the cited order.
    expect(byKey.academics.relatedAlertIds).toHaveLength(2);
    expect(byKey.academics.relatedAlerts.map((a: { id: string }) => a.id)).toEqual(byKey.academics.relatedAlertIds);
    expect(byKey.fees.relatedAlerts).toEqual([]);
  });
});

describe('settings', () => {
  it.each([
    ['day 0', { dayOfMonth: 0, time: '08:00' }],
    ['day 29', { dayOfMonth: 29, time: '08:00' }],
    ['time 7:5', { dayOfMonth: 3, time: '7:5' }],
    ['time 24:00', { dayOfMonth: 3, time: '24:00' }],
  ])('refuses %s', async (_case, input) => {
    const answer = await gql('admin', Q.settings, { enabled: true, includeStaffNames: false, ...input });
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
  });

  it('keeps good settings on the school record and refuses staff', async () => {
    const input = { enabled: false, dayOfMonth: 28, time: '23:59', includeStaffNames: true };
    expect((await ok('admin', Q.settings, input)).updateHealthReportSettings).toEqual(input);
    const prefs = h.server.services.storage.getRecord('schools', schoolId)!.data.reportPreferences as any;
    expect(prefs.healthReportSettings).toEqual(input);
    expect(prefs.gradeSystem).toBeDefined();
    expect(codeOf(await gql('staff', Q.settings, input))).toBe('FORBIDDEN');
  });
});

describe('actions', () => {
  it('lets the administrator change title, owner and due date, within bounds', async () => {
    const first = (await lastMonthActions()).find((a) => a.ownerId === schoolId && a.status === 'OPEN')!;
    const people = (await ok('admin', Q.people)).healthReportPeople as Array<{ id: string; name: string }>;
    const teacher2 = people.find((p) => p.id === ids.teacher2)!;
    const saved = (
      await ok('admin', Q.save, { input: { id: first.id, title: '  Ring the parents  ', ownerId: teacher2.id } })
    ).saveHealthReportAction;
    expect(saved).toMatchObject({ title: 'Ring the parents', ownerId: teacher2.id, ownerName: teacher2.name });
    for (const [input, code] of [
      [{ id: first.id, title: 'x'.repeat(201) }, 'BAD_USER_INPUT'],
      [{ id: first.id, title: '   ' }, 'BAD_USER_INPUT'],
      [{ id: first.id, ownerId: '0000000000000000000000ff' }, 'BAD_USER_INPUT'],
      [{ id: '0000000000000000000000ff', title: 'A' }, 'NOT_FOUND'],
    ] as const) {
      expect(codeOf(await gql('admin', Q.save, { input }))).toBe(code);
    }
    expect(codeOf(await gql('teacher2', Q.save, { input: { id: first.id, title: 'Mine now' } }))).toBe('FORBIDDEN');
  });

  it('lets the owner close and reopen; dropping needs a reason; others are refused', async () => {
    const [{ id }] = (await ok('teacher1', Q.actions, { mine: true })).healthReportActions;
    expect(codeOf(await gql('teacher2', Q.close, { id, status: 'DONE' }))).toBe('FORBIDDEN');
    expect(codeOf(await gql('teacher1', Q.close, { id, status: 'DROPPED', outcome: '  ' }))).toBe('BAD_USER_INPUT');
    expect(codeOf(await gql('teacher1', Q.close, { id, status: 'LOST' }))).toBe('BAD_USER_INPUT');
    const done = (await ok('teacher1', Q.close, { id, status: 'DONE' })).closeHealthReportAction;
    expect(done).toMatchObject({ status: 'DONE', outcome: null, canClose: false, canReopen: true });
    expect(codeOf(await gql('teacher1', Q.close, { id, status: 'DONE' }))).toBe('FORBIDDEN');
    expect((await ok('teacher1', Q.reopen, { id })).reopenHealthReportAction).toMatchObject({ status: 'OPEN' });
    const dropped = (await ok('admin', Q.close, { id, status: 'DROPPED', outcome: 'Covered by the new policy.' }))
      .closeHealthReportAction;
    expect(dropped).toMatchObject({ status: 'DROPPED', outcome: 'Covered by the new policy.' });
    await ok('admin', Q.reopen, { id });
  });
});

describe('generate & email, and the PDF', () => {
  it('finalises last month once, e-mails its digest and keeps its issues and actions', async () => {
    const before = (await lastMonthActions()).length;
    const report = (await ok('admin', Q.trigger)).triggerSchoolHealthReportNow;
    expect(report).toMatchObject({ ...last, provisional: false });
    expect(report.emailedAt).toBeTruthy();
    expect(report.issues).toHaveLength(3);
    expect(await lastMonthActions()).toHaveLength(before);
    const outbox = (await (await fetch(`${h.server.controlUrl}/__test/outbox`)).json()) as Array<{ subject: string }>;
    expect(outbox.map((m) => m.subject)).toContain(`School health report — ${report.label}`);
    expect(codeOf(await gql('teacher1', Q.trigger))).toBe('FORBIDDEN');
  });

  it('answers a PDF that names the month, and refuses a month that has none', async () => {
    const answer = (await ok('staff', Q.pdf, last)).generateSchoolHealthReportPdf;
    expect(answer.filename).toBe(`school-health-report-${last.year}-${String(last.month).padStart(2, '0')}.pdf`);
    const dir = mkdtempSync(join(tmpdir(), 'health-pdf-'));
    writeFileSync(join(dir, 'r.pdf'), Buffer.from(answer.base64, 'base64'));
    const text = execFileSync('pdftotext', [join(dir, 'r.pdf'), '-']).toString();
    const report = (await ok('admin', Q.report, last)).schoolHealthReport;
    expect(text).toContain(report.label);
    expect(codeOf(await gql('admin', Q.pdf, { year: 2001, month: 1 }))).toBe('NOT_FOUND');
  });
});

describe('cross-school benchmarking', () => {
  it('refuses a school that has not opted in, then compares once it has', async () => {
    expect(codeOf(await gql('admin', Q.benchmark, last))).toBe('FORBIDDEN');
    const optIn = (await ok('admin', Q.optIn, { optedIn: true })).updateCrossSchoolBenchmarkingOptIn;
    expect(optIn.optedIn).toBe(true);
    expect(Date.parse(optIn.optedInAt)).not.toBeNaN();
    const bench = (await ok('admin', Q.benchmark, last)).crossSchoolBenchmark;
    expect(bench).toMatchObject({ country: 'Nigeria', cohortSize: 6, suppressed: false });
    expect(bench.ownSchool.attendanceRate).toEqual(expect.any(Number));
    expect(bench.peerAverage.attendanceRate).toEqual(expect.any(Number));
    expect(codeOf(await gql('teacher1', Q.optIn, { optedIn: false }))).toBe('FORBIDDEN');
  });

  it('withholds the peer average while the cohort is small, and shows it again at five schools', async () => {
    expect((await control('benchmark-peers', { schoolId, count: 2 })).status).toBe(200);
    const small = (await ok('admin', Q.benchmark, current)).crossSchoolBenchmark;
    expect(small).toMatchObject({ cohortSize: 3, suppressed: true, peerAverage: null });
    await control('benchmark-peers', { schoolId, count: 4 });
    expect((await ok('admin', Q.benchmark, current)).crossSchoolBenchmark).toMatchObject({
      cohortSize: 5,
      suppressed: false,
    });
    expect((await control('benchmark-peers', { schoolId, count: -1 })).status).toBe(400);
  });

  it('refuses the comparison at once after opting out', async () => {
    expect((await ok('admin', Q.optIn, { optedIn: false })).updateCrossSchoolBenchmarkingOptIn).toEqual({
      optedIn: false,
      optedInAt: null,
    });
    expect(codeOf(await gql('admin', Q.benchmark, current))).toBe('FORBIDDEN');
  });
});

describe('the school record pushed from a computer', () => {
  it('keeps the stored schedule and opt-in, and takes the other report preferences', async () => {
    const school = () => h.server.services.storage.getRecord('schools', schoolId)!.data.reportPreferences as any;
    const before = school();
    const pushed = await gql('admin', pushDoc('syncSchool'), {
      input: {
        storeName: 'school',
        changes: [
          {
            changeId: `c-${Math.random()}`,
            id: schoolId,
            operation: 'update',
            data: {
              reportPreferences: {
                ...before,
                weeklyReportDay: 'FRIDAY',
                healthReportSettings: { enabled: true, dayOfMonth: 29, time: '24:00', includeStaffNames: false },
                crossSchoolBenchmarking: { optedIn: true, optedInAt: '2020-01-01T00:00:00.000Z' },
              },
            },
          },
        ],
      },
    });
    expect(pushed.data.syncSchool.conflicts).toEqual([]);
    expect(school()).toMatchObject({
      weeklyReportDay: 'FRIDAY',
      healthReportSettings: before.healthReportSettings,
      crossSchoolBenchmarking: before.crossSchoolBenchmarking,
    });
    expect(codeOf(await gql('admin', Q.benchmark, current))).toBe('FORBIDDEN');
  });
});

describe('the monthly schedule', () => {
  afterAll(() => h.faults({ clockMs: null }));

  it('finalises and mails last month once the report day and time have passed, and only once', async () => {
    await ok('admin', Q.settings, { enabled: true, dayOfMonth: 5, time: '09:30', includeStaffNames: true });
    const next =
      current.month === 12 ? { year: current.year + 1, month: 1 } : { year: current.year, month: current.month + 1 };
    const at = (day: number, utcHour: number) => Date.UTC(next.year, next.month - 1, day, utcHour);
    const mails = async () =>
      (
        (await (await fetch(`${h.server.controlUrl}/__test/outbox`)).json()) as Array<{ subject: string; body: string }>
      ).filter((m) => m.subject.startsWith('School health report'));
    const before = (await mails()).length;
    // Lagos is an hour ahead of UTC: 08:00 UTC on the 5th is 09:00 there, before the report time.
    for (const [clock, made] of [
      [at(4, 12), false],
      [at(5, 8), false],
      [at(5, 9), true],
      [at(6, 9), true],
    ] as const) {
      await h.faults({ clockMs: clock });
      const report = (await ok('admin', Q.report, current)).schoolHealthReport;
      expect(report.provisional).toBe(!made);
    }
    const sent = await mails();
    expect(sent).toHaveLength(before + 1);
    // The school chose to name staff in the e-mail.
    expect(sent.at(-1)!.body).toMatch(/Late sign-ins by person:/);
  });
});
