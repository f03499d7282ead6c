import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO_ALERT_IDS } from '../../../seed/demoAlerts.js';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { SCHOOL_HEALTH_REPORTS } from '../alertRecords.js';

const ALERT = `id rule ruleLabel severity status title summary firstDetectedAt resolvedAt note handledByName
  evidence { label value } series { title labels data unit } actions { text target { kind id } }
  healthReportIssues { reportId year month label rank title }`;
const Q = {
  access: 'query { mySchoolAlertAccess { canSeeAcademic canSeeStaffing canSeeFinance canManage } }',
  list: `query SchoolAlerts($status: [SchoolAlertStatus!], $rule: SchoolAlertRule) {
    schoolAlerts(status: $status, rule: $rule) { ${ALERT} } schoolAlertSummary { open high medium low lastRunAt } }`,
  one: `query SchoolAlert($id: ID!) { schoolAlert(id: $id) { ${ALERT} } }`,
  ack: 'mutation($id: ID!) { acknowledgeSchoolAlert(id: $id) { id status handledByName } }',
  dismiss: 'mutation($id: ID!, $note: String) { dismissSchoolAlert(id: $id, note: $note) { id status note } }',
  reopen: 'mutation($id: ID!) { reopenSchoolAlert(id: $id) { id status } }',
  run: 'mutation { runSchoolAlertsNow { open high medium low lastRunAt } }',
  settings: 'query { schoolAlertSettings { enabled lastRunAt rules { rule label enabled } } }',
  update: `mutation($enabled: Boolean, $disabledRules: [SchoolAlertRule!]) {
    updateSchoolAlertSettings(enabled: $enabled, disabledRules: $disabledRules) { enabled rules { rule enabled } } }`,
  grant:
    'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }',
};

let h: Harness;
let admin: { token: string; id: string };
let staff: { token: string; id: string };
let schoolId: string;

const gql = (query: string, variables: Record<string, unknown> = {}, token = admin.token) =>
  h.gql(query, variables, token);
const grant = (permissions: string[]) => gql(Q.grant, { staffId: staff.id, permissions });
const ids = (answer: { data?: any }) => (answer.data?.schoolAlerts ?? []).map((a: { id: string }) => a.id);

beforeAll(async () => {
  h = await startHarness();
  [admin, staff] = await Promise.all([h.signIn('admin'), h.signIn('staff')]);
  schoolId = h.server.demo!.schoolId;
});
afterAll(() => h.close());

describe('who sees which alerts', () => {
  it.each([
    {
      keys: ['VIEW_REPORTS'],
      access: { canSeeAcademic: true, canSeeStaffing: true, canSeeFinance: false, canManage: false },
      sees: [DEMO_ALERT_IDS.attendance, DEMO_ALERT_IDS.studentDrop, DEMO_ALERT_IDS.scoresNotEntered],
      hidden: [DEMO_ALERT_IDS.fees],
    },
    {
      keys: ['MANAGE_FINANCES'],
      access: { canSeeAcademic: false, canSeeStaffing: false, canSeeFinance: true, canManage: false },
      sees: [DEMO_ALERT_IDS.fees],
      hidden: [DEMO_ALERT_IDS.attendance, DEMO_ALERT_IDS.scoresNotEntered],
    },
  ])('staff holding $keys', async ({ keys, access, sees, hidden }) => {
    await grant(keys);
    expect((await gql(Q.access, {}, staff.token)).data.mySchoolAlertAccess).toEqual(access);
    const listed = ids(await gql(Q.list, { status: ['OPEN', 'ACKNOWLEDGED'] }, staff.token));
    expect(listed).toEqual(expect.arrayContaining(sees));
    for (const id of hidden) {
      expect(listed).not.toContain(id);
      expect((await gql(Q.one, { id }, staff.token)).data.schoolAlert).toBeNull();
      expect(codeOf(await gql(Q.ack, { id }, staff.token))).toBe('NOT_FOUND');
    }
  });

  it('staff without a key are told they have no access and are refused the list', async () => {
    await grant([]);
    expect((await gql(Q.access, {}, staff.token)).data.mySchoolAlertAccess).toEqual({
      canSeeAcademic: false,
      canSeeStaffing: false,
      canSeeFinance: false,
      canManage: false,
    });
    expect(codeOf(await gql(Q.list, {}, staff.token))).toBe('FORBIDDEN');
  });

  it.each([
    ['the check', Q.run, {}],
    ['the settings', Q.settings, {}],
    ['a change of the settings', Q.update, { enabled: false }],
  ])('only the administrator reaches %s', async (_what, query, variables) => {
    await grant(['VIEW_REPORTS', 'MANAGE_FINANCES']);
    expect(codeOf(await gql(query, variables, staff.token))).toBe('FORBIDDEN');
  });
});

describe('the demo school and what people do with an alert', () => {
  it('lists the demo alerts with the summary of the open ones', async () => {
    const answer = await gql(Q.list, { status: ['OPEN', 'ACKNOWLEDGED'] });
    expect(ids(answer)).toEqual(expect.arrayContaining(Object.values(DEMO_ALERT_IDS)));
    expect(answer.data.schoolAlertSummary).toMatchObject({ open: 5, high: 1, medium: 3, low: 1 });
    const attendance = answer.data.schoolAlerts.find((a: { id: string }) => a.id === DEMO_ALERT_IDS.attendance);
    expect(attendance.series).toMatchObject({ unit: '%', title: 'Attendance by week' });
    expect(attendance.actions[0].target.kind).toBe('CLASS_SECTION');
    expect(ids(await gql(Q.list, { status: ['DISMISSED'] }))).toHaveLength(1);
    expect(ids(await gql(Q.list, { status: ['RESOLVED'], rule: 'CLASS_ATTENDANCE_DECLINE' }))).toHaveLength(1);
  });

  it('marks seen, dismisses with a trimmed note, reopens; refuses a long note and a resolved alert', async () => {
    const id = DEMO_ALERT_IDS.studentDrop;
    expect((await gql(Q.ack, { id })).data.acknowledgeSchoolAlert).toEqual({
      id,
      status: 'ACKNOWLEDGED',
      handledByName: 'Mirevald Demo College',
    });
    const long = await gql(Q.dismiss, { id, note: 'x'.repeat(1001) });
    expect(codeOf(long)).toBe('BAD_USER_INPUT');
    expect((await gql(Q.one, { id })).data.schoolAlert.status).toBe('ACKNOWLEDGED');
    expect((await gql(Q.dismiss, { id, note: '  Already dealt with.  ' })).data.dismissSchoolAlert).toEqual({
      id,
      status: 'DISMISSED',
      note: 'Already dealt with.',
    });
    expect((await gql(Q.reopen, { id })).data.reopenSchoolAlert).toEqual({ id, status: 'OPEN' });

    const [resolved] = ids(await gql(Q.list, { status: ['RESOLVED'] }));
    expect(codeOf(await gql(Q.dismiss, { id: resolved, note: null }))).toBe('FORBIDDEN');
  });

  it('names the health-report issues that cite an alert', async () => {
    h.server.services.storage.saveDocument(SCHOOL_HEALTH_REPORTS, 'report1', schoolId, {
      year: 2026,
      month: 11,
      label: 'November 2026',
      issues: [
        { key: 'fees', rank: 1, title: 'Fees are coming in slowly', relatedAlertIds: [DEMO_ALERT_IDS.fees] },
        { key: 'other', rank: 2, title: 'Something else', relatedAlertIds: [] },
      ],
    });
    // The demo school's own last report cites this alert too; only citing issues are named.
    const issues = (await gql(Q.one, { id: DEMO_ALERT_IDS.fees })).data.schoolAlert.healthReportIssues;
    expect(issues).toContainEqual({
      reportId: 'report1',
      year: 2026,
      month: 11,
      label: 'November 2026',
      rank: 1,
      title: 'Fees are coming in slowly',
    });
    expect(issues.map((issue: { title: string }) => issue.title)).not.toContain('Something else');
  });

  it('refuses an unknown rule in the settings and keeps them as they were', async () => {
    const refused = await gql(Q.update, { disabledRules: ['NOT_A_RULE'] });
    expect(refused.errors?.[0].message).toMatch(/NOT_A_RULE/);
    const saved = await gql(Q.update, { disabledRules: ['FEE_COLLECTION_BEHIND'] });
    expect(saved.data.updateSchoolAlertSettings.rules).toContainEqual({
      rule: 'FEE_COLLECTION_BEHIND',
      enabled: false,
    });
    const run = await gql(Q.run);
    expect(run.data.runSchoolAlertsNow.lastRunAt).toBeTruthy();
    // The switched-off rule's alert is left as it was.
    expect((await gql(Q.one, { id: DEMO_ALERT_IDS.fees })).data.schoolAlert.status).toBe('OPEN');
    await gql(Q.update, { disabledRules: [] });
  });
});
