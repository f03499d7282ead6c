import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { newId } from '../../../storage/ids.js';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { HOUSE_POINT_AWARDS } from '../../grades/index.js';
import { STUDENT_APP_ACTIVITY } from '../activity.js';

const SETTINGS_FIELDS = `enabled attendancePointsEnabled leaderboardEnabled allowDisplayNames shopEnabled stakesEnabled
  shareFlashcards shareRevisionQuestions disciplinaryHousePointsEnabled
  rules { rule points defaultPoints dailyCap defaultDailyCap } updatedAt`;
const Q = {
  settings: `query($schoolId: ID!) { gamificationSettings(schoolId: $schoolId) { ${SETTINGS_FIELDS} } }`,
  update: `mutation($schoolId: ID!, $input: GamificationSettingsInput!) {
    updateGamificationSettings(schoolId: $schoolId, input: $input) { ${SETTINGS_FIELDS} } }`,
  houses: `query($schoolId: ID!) { schoolHouses(schoolId: $schoolId) { id name color }
    houseStandings(schoolId: $schoolId) { id rank name memberCount memberXp housePoints total } }`,
  entries: `query($schoolId: ID!, $houseId: ID!) {
    housePointEntries(schoolId: $schoolId, houseId: $houseId) { id amount reason source createdAt } }`,
  award: `mutation($schoolId: ID!, $houseId: ID!, $amount: Int!, $reason: String!) {
    awardHousePoints(schoolId: $schoolId, houseId: $houseId, amount: $amount, reason: $reason) { id amount source } }`,
  createHouse: `mutation($schoolId: ID!, $input: SchoolHouseInput!) {
    createSchoolHouse(schoolId: $schoolId, input: $input) { id name } }`,
  deleteHouse: `mutation($schoolId: ID!, $id: ID!) { deleteSchoolHouse(schoolId: $schoolId, id: $id) }`,
  overview: `query($schoolId: ID!, $classSectionId: ID) { engagementOverview(schoolId: $schoolId, classSectionId: $classSectionId) {
    day totalStudents activeThisWeek disengagedCount
    classes { classSectionId name students activeThisWeek averageXp }
    disengaged { studentId name className lastActiveDay daysInactive level lostStreak } } }`,
  lastActive: `query($schoolId: ID!) { studentLastActive(schoolId: $schoolId) { studentId lastActiveDay } }`,
};

type Rule = {
  rule: string;
  points: number;
  defaultPoints: number;
  dailyCap: number | null;
  defaultDailyCap: number | null;
};
const SWITCHES = {
  enabled: true,
  attendancePointsEnabled: true,
  leaderboardEnabled: true,
  allowDisplayNames: false,
  shopEnabled: true,
  stakesEnabled: false,
  shareFlashcards: true,
  shareRevisionQuestions: true,
  disciplinaryHousePointsEnabled: true,
};

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let schoolId: string;

const storage = () => h.server.services.storage;
const gql = (query: string, variables: Record<string, unknown> = {}, token = admin.token) =>
  h.gql(query, { schoolId, ...variables }, token);
const houses = async () => (await gql(Q.houses)).data;
const houseId = async (name: string) =>
  (await houses()).schoolHouses.find((house: { name: string }) => house.name === name).id as string;

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  schoolId = h.server.demo!.schoolId;
});
afterAll(() => h.close());

describe('student points settings', () => {
  it('answers every rule with its defaults, and the demo school’s two changed rules', async () => {
    const settings = (await gql(Q.settings)).data.gamificationSettings;
    expect(settings).toMatchObject({ ...SWITCHES, updatedAt: expect.any(String) });
    const changed = settings.rules.filter(
      (r: Rule) => r.points !== r.defaultPoints || r.dailyCap !== r.defaultDailyCap,
    );
    expect(changed.map((r: Rule) => r.rule)).toEqual(['BOOK_COMPLETED', 'QUIZ_RUSH_PLAYED']);
    const late = settings.rules.find((r: Rule) => r.rule === 'ATTENDANCE_LATE');
    expect(late.defaultPoints).toBeLessThan(0);
    expect(late.defaultDailyCap).toBeNull();
  });

  it.each([
    ['a positive value on a deduction', { rule: 'ATTENDANCE_LATE', points: 1 }],
    ['a deduction below -20', { rule: 'ATTENDANCE_ABSENT', points: -21 }],
    ['a negative value on a gain', { rule: 'BOOK_COMPLETED', points: -1 }],
    ['more than 100 points', { rule: 'BOOK_COMPLETED', points: 101 }],
    ['a daily limit of 0', { rule: 'CONTENT_VIEWED', points: 2, dailyCap: 0 }],
    ['a daily limit of 51', { rule: 'CONTENT_VIEWED', points: 2, dailyCap: 51 }],
    ['an unknown rule', { rule: 'NOT_A_RULE', points: 5 }],
  ])('refuses %s and keeps what was stored', async (_, rule) => {
    const before = (await gql(Q.settings)).data.gamificationSettings;
    const answer = await gql(Q.update, { input: { ...SWITCHES, rules: [rule] } });
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
    expect((await gql(Q.settings)).data.gamificationSettings).toEqual(before);
  });

  it('refuses fractions, another school and anyone but the administrator', async () => {
    const input = { ...SWITCHES, rules: [] };
    const fraction = await gql(Q.update, { input: { ...SWITCHES, rules: [{ rule: 'WORD_LOOKUP', points: 2.5 }] } });
    expect(fraction.errors).toBeTruthy();
    expect(codeOf(await gql(Q.update, { input }, teacher.token))).toBe('FORBIDDEN');
    expect(codeOf(await gql(Q.update, { input, schoolId: 'another-school' }))).toBe('FORBIDDEN');
  });

  it('takes the rules as the complete list: edges kept, a rule left out goes back to its default', async () => {
    const saved = await gql(Q.update, {
      input: {
        ...SWITCHES,
        stakesEnabled: true,
        rules: [
          { rule: 'ATTENDANCE_LATE', points: -20 },
          { rule: 'BOOK_COMPLETED', points: 100 },
          // A limit sent for an activity without one is not kept.
          { rule: 'ASSIGNMENT_ON_TIME', points: 0, dailyCap: 9 },
          { rule: 'QUIZ_RUSH_PLAYED', points: 5, dailyCap: 50 },
        ],
      },
    });
    const rules = saved.data.updateGamificationSettings.rules as Rule[];
    const byRule = Object.fromEntries(rules.map((r) => [r.rule, r]));
    expect(saved.data.updateGamificationSettings.stakesEnabled).toBe(true);
    expect(byRule.ATTENDANCE_LATE.points).toBe(-20);
    expect(byRule.ASSIGNMENT_ON_TIME).toMatchObject({ points: 0, dailyCap: null });
    expect(byRule.QUIZ_RUSH_PLAYED.dailyCap).toBe(50);
    const reset = (await gql(Q.update, { input: { ...SWITCHES, rules: [] } })).data.updateGamificationSettings;
    expect(reset.rules.every((r: Rule) => r.points === r.defaultPoints && r.dailyCap === r.defaultDailyCap)).toBe(true);
    expect(reset.stakesEnabled).toBe(false);
  });
});

describe('the House Cup', () => {
  it.each([
    ['51 points', { amount: 51 }],
    ['-51 points', { amount: -51 }],
    ['a blank reason', { reason: '   ' }],
    ['a reason of 201 characters', { reason: 'x'.repeat(201) }],
  ])('refuses %s', async (_, change) => {
    const answer = await gql(Q.award, { houseId: await houseId('Blue'), amount: 5, reason: 'Quiz', ...change });
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
  });

  it('takes -50 points with a reason, the giver from the token, and counts it in this term’s standings', async () => {
    const red = await houseId('Red');
    const before = (await houses()).houseStandings.find((row: { id: string }) => row.id === red);
    const answer = await gql(Q.award, {
      houseId: red,
      amount: -50,
      reason: ' Left the hall untidy ',
      givenBy: teacher.id,
    });
    expect(answer.data.awardHousePoints).toMatchObject({ amount: -50, source: 'STAFF' });
    expect(storage().getRecord(HOUSE_POINT_AWARDS, answer.data.awardHousePoints.id)!.data.givenBy).toBe(admin.id);
    const after = (await houses()).houseStandings.find((row: { id: string }) => row.id === red);
    expect(after.housePoints).toBe(before.housePoints - 50);
    expect(after.total).toBe(after.memberXp + after.housePoints);
    const entries = (await gql(Q.entries, { houseId: red })).data.housePointEntries;
    expect(entries[0]).toMatchObject({ amount: -50, reason: 'Left the hall untidy', source: 'STAFF' });
    expect(codeOf(await gql(Q.entries, { houseId: red }, teacher.token))).toBe('FORBIDDEN');
  });

  // Records saved before the student form kept the house's name hold its id.
  it.each<[string, (house: { id: string }) => unknown]>([
    ['names the house in other capitals', () => '  pURPLE '],
    ["holds the house's id", (house) => house.id],
    ["holds the house's id as a reference", (house) => ({ id: house.id })],
  ])('counts a student whose House field %s, with their XP this term', async (_, houseField) => {
    const made = (await gql(Q.createHouse, { input: { name: 'Purple', color: '#6633CC' } })).data.createSchoolHouse;
    const studentId = h.server.demo!.studentIds[0];
    const student = storage().getRecord('students', studentId)!;
    storage().saveDocument('students', studentId, schoolId, { ...student.data, house: houseField(made) });
    const termId = storage().getRecord(STUDENT_APP_ACTIVITY, studentId)!.data.termId;
    storage().saveDocument(STUDENT_APP_ACTIVITY, studentId, schoolId, {
      studentId,
      termId,
      xp: 321,
      lastActiveDay: null,
    });
    const row = (await houses()).houseStandings.find((r: { id: string }) => r.id === made.id);
    expect(row).toMatchObject({ memberCount: 1, memberXp: 321, housePoints: 0, total: 321 });
    expect(codeOf(await gql(Q.createHouse, { input: { name: 'purple', color: '#6633CC' } }))).toBe('BAD_USER_INPUT');

    expect((await gql(Q.deleteHouse, { id: made.id })).data.deleteSchoolHouse).toBe(true);
    expect((await houses()).houseStandings.map((r: { id: string }) => r.id)).not.toContain(made.id);
    expect(codeOf(await gql(Q.deleteHouse, { id: made.id }))).toBe('NOT_FOUND');
    expect(codeOf(await gql(Q.deleteHouse, { id: await houseId('Red') }, teacher.token))).toBe('FORBIDDEN');
  });
});

describe('the engagement overview', () => {
  it('counts the roll, lists the inactive never-active first and cuts the list at twenty', async () => {
    const overview = (await gql(Q.overview)).data.engagementOverview;
    expect(overview.totalStudents).toBe(
      overview.classes.reduce((n: number, c: { students: number }) => n + c.students, 0),
    );
    expect(overview.disengagedCount).toBeGreaterThan(20);
    expect(overview.disengaged).toHaveLength(20);
    expect(overview.disengaged[0]).toMatchObject({ lastActiveDay: null, daysInactive: null });
    const section = h.server.demo!.classSectionIds[0];
    const one = (await gql(Q.overview, { classSectionId: section })).data.engagementOverview;
    expect(one.classes.map((c: { classSectionId: string }) => c.classSectionId)).toEqual([section]);
    // Active means within the last seven days, today included: seven days ago is already inactive.
    expect(
      one.disengaged.every((s: { daysInactive: number | null }) => s.daysInactive === null || s.daysInactive >= 7),
    ).toBe(true);
  });

  it('shows a class without students as none active, and its last-active days to the administrator only', async () => {
    const classId = h.server.demo!.classIds[0];
    const empty = newId();
    storage().saveDocument('class_sections', empty, schoolId, { classId, section: 'Z' });
    const row = (await gql(Q.overview, { classSectionId: empty })).data.engagementOverview.classes[0];
    expect(row).toMatchObject({ students: 0, activeThisWeek: 0, averageXp: 0 });
    const lastActive = (await gql(Q.lastActive)).data.studentLastActive;
    expect(lastActive.length).toBeGreaterThan(100);
    expect(codeOf(await gql(Q.lastActive, {}, teacher.token))).toBe('FORBIDDEN');
    expect(codeOf(await gql(Q.overview, {}, teacher.token))).toBe('FORBIDDEN');
  });
});
