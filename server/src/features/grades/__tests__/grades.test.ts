import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { makeRecord } from '../../../testing/factories.js';
import { pushDoc, startHarness, type Harness } from '../../../testing/harness.js';
import { DEMO_REPORT_PREFERENCES } from '../../../seed/demo.js';
import { CASS_SCORE_RULES } from '../cassScoreRules.js';

const RULES = 'missing absent excused publishWhenMissing';
const READ = `query CassScoreRules($school: ID!) { cassScoreRules(school: $school) { ${RULES} } }`;
const UPDATE = `mutation UpdateCassScoreRules($input: CassScoreRulesInput!) { updateCassScoreRules(input: $input) { ${RULES} } }`;
const SETUP = `mutation ReportPreferencesSetup($input: ReportPreferencesSetup!) {
  reportPreferencesSetup(input: $input) {
    id
    reportPreferences {
      analyticsSettings { showToStudents showClassComparison showTrends showStatistics }
      disciplinarySettings { showToStudents showToParents }
      reportCardSettings { showReportCardTitle showReportCardDate showWatermark reportCardTitle style }
    }
  }
}`;

const DEMO_RULES = { missing: 'ZERO', absent: 'ZERO', excused: 'LEAVE_OUT', publishWhenMissing: 'WARN' };

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let staff: { token: string; id: string };
let schoolId: string;
/** What the demo school holds before any test changes it. */
let seeded: { preferences: Record<string, Record<string, unknown>>; rules: unknown };

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher, staff] = await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('staff')]);
  schoolId = h.server.demo!.schoolId;
  seeded = { preferences: storedPreferences() as typeof seeded.preferences, rules: stored() };
});
afterAll(() => h.close());

/** The four rule fields the stand-in holds for the demo school (the stored record carries bookkeeping too). */
function stored() {
  const data = h.server.services.storage.getRecord(CASS_SCORE_RULES, schoolId)?.data;
  return data && Object.fromEntries(Object.keys(DEMO_RULES).map((field) => [field, data[field]]));
}
const storedPreferences = () => h.server.services.storage.getRecord('schools', schoolId)!.data.reportPreferences;

describe('the demo school', () => {
  it('has report settings a new user sees filled in', () => {
    expect(seeded.preferences).toEqual(DEMO_REPORT_PREFERENCES);
    expect(seeded.preferences.reportCardSettings.style).toBe('CLASSIC');
    expect(seeded.preferences.analyticsSettings.showToStudents).toBe(true);
    expect(seeded.preferences.gradeSystem).toEqual([
      ['70 - 100', 'A', 'Excellent'],
      ['60 - 69', 'B', 'Very Good'],
      ['50 - 59', 'C', 'Good'],
      ['45 - 49', 'D', 'Fair'],
      ['40 - 44', 'E', 'Weak'],
      ['0 - 39', 'F', 'Fail'],
    ]);
    expect(seeded.rules).toEqual(DEMO_RULES);
  });
});

describe('cassScoreRules', () => {
  beforeEach(() => {
    h.server.services.storage.saveDocument(CASS_SCORE_RULES, schoolId, schoolId, { ...DEMO_RULES });
  });

  it.each(['admin', 'teacher', 'staff'] as const)("answers the demo school's rule to its %s", async (who) => {
    const token = { admin, teacher, staff }[who].token;
    const answer = await h.gql(READ, { school: schoolId }, token);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.cassScoreRules).toEqual(DEMO_RULES);
  });

  it("refuses another school's rule as FORBIDDEN and a caller without a token as UNAUTHENTICATED", async () => {
    const other = makeRecord(h.server.services.storage, 'other-school', 'schools', { name: 'Other School' });
    expect((await h.gql(READ, { school: other.id }, admin.token)).errors?.[0].extensions?.code).toBe('FORBIDDEN');
    expect((await h.gql(READ, { school: schoolId })).errors?.[0].extensions?.code).toBe('UNAUTHENTICATED');
  });

  it('answers the defaults for a school that never chose, and completes a stored rule that is malformed', async () => {
    const up = await h.gql(
      'mutation { signup(email: "rules@example.test", password: "rules-pass-1") { token admin { id } } }',
    );
    const { token, admin: other } = up.data.signup as { token: string; admin: { id: string } };
    expect((await h.gql(READ, { school: other.id }, token)).data.cassScoreRules).toEqual(DEMO_RULES);

    h.server.services.storage.saveDocument(CASS_SCORE_RULES, other.id, other.id, { missing: 'leave_out', absent: 7 });
    expect((await h.gql(READ, { school: other.id }, token)).data.cassScoreRules).toEqual(DEMO_RULES);
  });
});

describe('updateCassScoreRules', () => {
  beforeEach(() => {
    h.server.services.storage.saveDocument(CASS_SCORE_RULES, schoolId, schoolId, { ...DEMO_RULES });
  });

  it('stores the rule and answers it; a read then gives it', async () => {
    const input = { missing: 'LEAVE_OUT', absent: 'LEAVE_OUT', excused: 'ZERO', publishWhenMissing: 'BLOCK' };
    const answer = await h.gql(UPDATE, { input }, admin.token);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.updateCassScoreRules).toEqual(input);
    expect(stored()).toEqual(input);
    expect((await h.gql(READ, { school: schoolId }, teacher.token)).data.cassScoreRules).toEqual(input);
  });

  it.each<[string, Record<string, unknown>, RegExp]>([
    ['lower case', { absent: 'leave_out' }, /^absent must be ZERO or LEAVE_OUT\.$/],
    ['an unknown value', { missing: 'SKIP' }, /^missing must be ZERO or LEAVE_OUT\.$/],
    ['a publish rule in a count field', { excused: 'WARN' }, /^excused must be ZERO or LEAVE_OUT\.$/],
    [
      'a count rule as the publish rule',
      { publishWhenMissing: 'ZERO' },
      /^publishWhenMissing must be WARN or BLOCK\.$/,
    ],
    ['an empty text', { missing: '' }, /^missing must be/],
    ['an extra field', { owner: 'x' }, /owner/],
    ['a field left out', { missing: undefined }, /missing/],
    ['a number', { absent: 0 }, /invalid value/],
  ])('refuses %s with BAD_USER_INPUT, naming the field, and stores nothing', async (_case, patch, message) => {
    const input = { ...DEMO_RULES, ...patch };
    const answer = await h.gql(UPDATE, { input }, admin.token);
    expect(answer.errors?.[0].extensions?.code).toBe('BAD_USER_INPUT');
    expect(answer.errors?.[0].message).toMatch(message);
    expect(stored()).toEqual(DEMO_RULES);
  });

  it.each(['teacher', 'staff'] as const)('refuses a %s as FORBIDDEN and stores nothing', async (who) => {
    const input = { ...DEMO_RULES, absent: 'LEAVE_OUT' };
    const answer = await h.gql(UPDATE, { input }, { teacher, staff }[who].token);
    expect(answer.errors?.[0].extensions?.code).toBe('FORBIDDEN');
    expect(stored()).toEqual(DEMO_RULES);
  });
});

describe('reportPreferencesSetup', () => {
  const demoPreferences = () => structuredClone(DEMO_REPORT_PREFERENCES);
  beforeEach(() => {
    const school = h.server.services.storage.getRecord('schools', schoolId)!;
    h.server.services.storage.saveDocument('schools', schoolId, schoolId, {
      ...school.data,
      reportPreferences: demoPreferences(),
    });
  });

  it('stores the preferences whole, replacing the stored ones, and answers the selection', async () => {
    const reportPreferences = {
      analyticsSettings: { showToStudents: false, showClassComparison: true, showTrends: false, showStatistics: true },
      disciplinarySettings: { showToStudents: false, showToParents: true },
      reportCardSettings: { reportCardTitle: 'End of Term Report', style: 'MODERN' },
    };
    const answer = await h.gql(SETUP, { input: { id: schoolId, reportPreferences } }, admin.token);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.reportPreferencesSetup).toEqual({
      id: schoolId,
      reportPreferences: {
        analyticsSettings: reportPreferences.analyticsSettings,
        disciplinarySettings: reportPreferences.disciplinarySettings,
        reportCardSettings: {
          showReportCardTitle: null,
          showReportCardDate: null,
          showWatermark: null,
          reportCardTitle: 'End of Term Report',
          style: 'MODERN',
        },
      },
    });
    // Whole: the demo's grade system is gone because this record has none.
    expect(storedPreferences()).toEqual(reportPreferences);
  });

  it.each<[string, unknown]>([
    ['a list', [{ style: 'MODERN' }]],
    ['a text', 'MODERN'],
    ['null', null],
  ])('refuses preferences given as %s and keeps the stored ones', async (_case, reportPreferences) => {
    const answer = await h.gql(SETUP, { input: { id: schoolId, reportPreferences } }, admin.token);
    expect(answer.errors?.[0].extensions?.code).toBe('BAD_USER_INPUT');
    expect(storedPreferences()).toEqual(demoPreferences());
  });

  it.each(['teacher', 'staff'] as const)('refuses a %s as FORBIDDEN', async (who) => {
    const input = { id: schoolId, reportPreferences: { reportCardSettings: { style: 'COMPACT' } } };
    const answer = await h.gql(SETUP, { input }, { teacher, staff }[who].token);
    expect(answer.errors?.[0].extensions?.code).toBe('FORBIDDEN');
    expect(storedPreferences()).toEqual(demoPreferences());
  });

  it("refuses another school's id as FORBIDDEN", async () => {
    const input = { id: 'another-school', reportPreferences: {} };
    expect((await h.gql(SETUP, { input }, admin.token)).errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });

  it("lets no teacher's push of the school record set the report preferences or the CASS rules", async () => {
    const input = {
      storeName: 'school',
      changes: [
        {
          changeId: 'teacher-school-1',
          id: schoolId,
          operation: 'update',
          data: {
            reportPreferences: { reportCardSettings: { style: 'COMPACT' } },
            cassScoreRules: { absent: 'LEAVE_OUT' },
          },
        },
      ],
    };
    const answer = await h.gql(pushDoc('syncSchool'), { input }, teacher.token);
    const result = answer.data?.syncSchool;
    expect(answer.errors !== undefined || result?.success === false).toBe(true);
    expect(storedPreferences()).toEqual(demoPreferences());
    expect(stored()).toEqual(DEMO_RULES);
  });
});
