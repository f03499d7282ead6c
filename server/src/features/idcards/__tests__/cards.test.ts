import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from '../../../testing/harness.js';
import { ID_CARDS } from '../cards.js';

const STUDENT = `id studentId firstName lastName classSection classLabel cardText cardIssuedAt house bloodType genotype
  guardianName guardianPhone`;
const STAFF = `id title firstName lastName staffType roleLabel departmentLabel cardToken cardText cardIssuedAt`;
const STUDENT_CARDS = `query StudentCards($classSection: ID) { studentCards(classSection: $classSection) { ${STUDENT} } }`;
const ISSUE = `mutation IssueStudentCards($classSection: ID, $studentIds: [ID!], $reissue: Boolean) {
  issueStudentCards(classSection: $classSection, studentIds: $studentIds, reissue: $reissue) { id cardText cardIssuedAt } }`;
const REISSUE = `mutation ReissueStudentCard($studentId: ID!) { reissueStudentCard(studentId: $studentId) { id cardText cardIssuedAt } }`;
const STAFF_CARDS = `query StaffCards($staffType: String) { staffCards(staffType: $staffType) { ${STAFF} } }`;
const ISSUE_STAFF = `mutation IssueStaffCards($staffIds: [ID!]!, $reissue: Boolean) {
  issueStaffCards(staffIds: $staffIds, reissue: $reissue) { ${STAFF} } }`;
const REISSUE_STAFF = `mutation ReissueStaffCard($staffId: ID!) { reissueStaffCard(staffId: $staffId) { ${STAFF} } }`;

let h: Harness;
let admin: string;
let teacher: string;
let staff: string;

type Card = Record<string, string | null>;

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher, staff] = (await Promise.all([h.signIn('admin'), h.signIn('teacher1'), h.signIn('staff')])).map(
    (who) => who.token,
  );
});
afterAll(() => h.close());

const demo = () => h.server.demo!;
const ok = async (query: string, variables: Record<string, unknown> = {}) => {
  const answer = await h.gql(query, variables, admin);
  expect(answer.errors).toBeUndefined();
  return answer.data;
};
const students = async (classSection?: string): Promise<Card[]> =>
  (await ok(STUDENT_CARDS, { classSection })).studentCards;

/** What the gate app learns from a scanned code: who it names, or nothing. */
async function check(cardText: string | null) {
  const res = await fetch(`${h.server.controlUrl}/__test/card-check`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ cardText }),
  });
  return { status: res.status, body: (await res.json()) as Record<string, unknown> };
}

describe('the demo school', () => {
  it('has codes for the students of three sections and every staff member, issued this term', async () => {
    const list = await students();
    const carded = new Set(list.filter((c) => c.cardText).map((c) => c.classSection));
    expect([...carded].sort()).toEqual(demo().classSectionIds.slice(0, 3).sort());
    expect(list.filter((c) => !c.cardText).length).toBeGreaterThan(100);
    const first = list.find((c) => c.id === demo().studentIds[0])!;
    expect(first).toMatchObject({ classLabel: 'JSS 1 A', house: 'Red' });
    expect(first.guardianName).toBeTruthy();
    expect(Date.parse(first.cardIssuedAt!)).toBeLessThanOrEqual(Date.now());

    const team: Card[] = (await ok(STAFF_CARDS)).staffCards;
    expect(team).toHaveLength(13);
    expect(team.every((c) => c.cardText && c.cardToken && c.cardIssuedAt)).toBe(true);
    expect(team.find((c) => c.lastName === 'Bakare')).toMatchObject({
      title: 'Mr',
      staffType: 'NonTeachingStaff',
      roleLabel: 'Bursar',
      departmentLabel: 'Finance',
    });
    expect(team.find((c) => c.firstName === 'Grace')).toMatchObject({
      staffType: 'Teacher',
      departmentLabel: 'Sciences',
    });
    expect((await ok(STAFF_CARDS, { staffType: 'Teacher' })).staffCards).toHaveLength(10);
  });
});

describe('issuing and replacing student codes', () => {
  it('gives each student without a code a unique one and keeps the codes already issued', async () => {
    const section = demo().classSectionIds[5];
    const before = await students(section);
    const withCode = (await students(demo().classSectionIds[0]))[0];
    const ids = [...before.map((c) => c.id), withCode.id];
    const issued: Card[] = (await ok(ISSUE, { studentIds: ids })).issueStudentCards;
    expect(issued.map((c) => c.id)).toEqual(ids);
    const texts = issued.map((c) => c.cardText);
    expect(new Set(texts).size).toBe(ids.length);
    expect(texts.every((t) => typeof t === 'string' && t.length >= 20)).toBe(true);
    expect(issued.at(-1)).toEqual({
      id: withCode.id,
      cardText: withCode.cardText,
      cardIssuedAt: withCode.cardIssuedAt,
    });
    expect((await check(texts[0])).body).toEqual({ kind: 'student', id: ids[0], schoolId: demo().schoolId });

    const again: Card[] = (await ok(ISSUE, { studentIds: ids.slice(0, 2), reissue: true })).issueStudentCards;
    expect(again.map((c) => c.cardText)).not.toContain(texts[0]);
    expect(again.map((c) => c.cardText)).not.toContain(texts[1]);
  });

  it('replaces one code: the old one no longer matches at the gate, the new one does', async () => {
    const [card] = await students(demo().classSectionIds[1]);
    expect((await check(card.cardText)).status).toBe(200);
    const fresh: Card = (await ok(REISSUE, { studentId: card.id })).reissueStudentCard;
    expect(fresh.cardText).not.toBe(card.cardText);
    expect(await check(card.cardText)).toEqual({ status: 404, body: { error: 'No card matches this code.' } });
    expect((await check(fresh.cardText)).body).toMatchObject({ id: card.id });
    expect((await check(null)).status).toBe(404);
  });

  it.each<[string, string, Record<string, unknown>, string]>([
    ['a student of nobody', ISSUE, { studentIds: ['nobody'] }, 'NOT_FOUND'],
    ['a graduate', REISSUE, { studentId: 'alumni' }, 'NOT_FOUND'],
    ['no students and no class', ISSUE, {}, 'BAD_USER_INPUT'],
    ['a staff id as a student', REISSUE, { studentId: 'staff' }, 'NOT_FOUND'],
  ])('refuses %s and issues nothing', async (_, query, variables, code) => {
    const named = JSON.parse(
      JSON.stringify(variables)
        .replace('"alumni"', JSON.stringify(demo().alumniIds[0]))
        .replace('"staff"', JSON.stringify(demo().staffIds[0])),
    );
    const count = () =>
      h.server.services.storage.db.prepare('SELECT COUNT(*) AS n FROM records WHERE collection = ?').get(ID_CARDS);
    const before = count();
    const answer = await h.gql(query, named, admin);
    expect(answer.errors?.[0].extensions?.code).toBe(code);
    expect(count()).toEqual(before);
  });
});

describe('staff codes', () => {
  it('issues codes only to those without, and replaces one so the old code stops matching', async () => {
    const [member] = (await ok(STAFF_CARDS)).staffCards as Card[];
    const kept: Card[] = (await ok(ISSUE_STAFF, { staffIds: [member.id] })).issueStaffCards;
    expect(kept[0].cardText).toBe(member.cardText);
    const fresh: Card = (await ok(REISSUE_STAFF, { staffId: member.id })).reissueStaffCard;
    expect(fresh).toMatchObject({ id: member.id, roleLabel: member.roleLabel });
    expect(fresh.cardToken).not.toBe(member.cardToken);
    expect((await check(member.cardText)).status).toBe(404);
    expect((await check(fresh.cardText)).body).toMatchObject({ kind: 'staff', id: member.id });
  });
});

describe('who may use the cards', () => {
  it.each<[string, string, Record<string, unknown>]>([
    ['studentCards', STUDENT_CARDS, {}],
    ['issueStudentCards', ISSUE, { studentIds: ['x'] }],
    ['reissueStudentCard', REISSUE, { studentId: 'x' }],
    ['staffCards', STAFF_CARDS, {}],
    ['issueStaffCards', ISSUE_STAFF, { staffIds: ['x'] }],
    ['reissueStaffCard', REISSUE_STAFF, { staffId: 'x' }],
  ])('%s is FORBIDDEN to a teacher and to other staff, and needs a sign-in', async (_, query, variables) => {
    for (const token of [teacher, staff]) {
      expect((await h.gql(query, variables, token)).errors?.[0].extensions?.code).toBe('FORBIDDEN');
    }
    expect((await h.gql(query, variables)).errors?.[0].extensions?.code).toBe('UNAUTHENTICATED');
  });
});
