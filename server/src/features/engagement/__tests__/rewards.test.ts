import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { newId } from '../../../storage/ids.js';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';
import { SCHOOL_HOUSES } from '../../grades/index.js';
import { PRIZE_REQUESTS, STUDENT_COINS } from '../prizes.js';

const CHALLENGE = `id title metric action target reward startDay endDay audience { type classSections houses }
  mode completions teamsCompleted isPublished`;
const Q = {
  challenges: `query($schoolId: ID!) { schoolChallenges(schoolId: $schoolId) { ${CHALLENGE} } }`,
  createChallenge: `mutation($schoolId: ID!, $input: SchoolChallengeInput!) {
    createSchoolChallenge(schoolId: $schoolId, input: $input) { ${CHALLENGE} } }`,
  updateChallenge: `mutation($schoolId: ID!, $id: ID!, $input: SchoolChallengeInput!) {
    updateSchoolChallenge(schoolId: $schoolId, id: $id, input: $input) { ${CHALLENGE} } }`,
  deleteChallenge: `mutation($schoolId: ID!, $id: ID!) { deleteSchoolChallenge(schoolId: $schoolId, id: $id) }`,
  createEvent: `mutation($schoolId: ID!, $input: XpEventInput!) {
    createXpEvent(schoolId: $schoolId, input: $input) { id multiplier actions startDay endDay } }`,
  events: `query($schoolId: ID!) { xpEvents(schoolId: $schoolId) { id title } }`,
  setup: `query($schoolId: ID!) { badgeSetup(schoolId: $schoolId) {
    builtIn { key award } schoolBadges { id title award target } metrics { key label } icons } }`,
  createBadge: `mutation($schoolId: ID!, $input: SchoolBadgeInput!) { createSchoolBadge(schoolId: $schoolId, input: $input) { id award } }`,
  link: `mutation($schoolId: ID!, $badgeKey: String!, $awardId: ID) {
    setBadgeAward(schoolId: $schoolId, badgeKey: $badgeKey, awardId: $awardId) { builtIn { key award } } }`,
  awards: `query($input: AwardQueryInput!) { awards(input: $input) { items { id title applicableTo isActive } total limit } }`,
  createPrize: `mutation($schoolId: ID!, $input: ShopPrizeInput!) {
    createShopPrize(schoolId: $schoolId, input: $input) { id stock pending fulfilled } }`,
  prizes: `query($schoolId: ID!) { shopPrizes(schoolId: $schoolId) { id pending fulfilled } }`,
  requests: `query($schoolId: ID!, $status: String) { prizeRequests(schoolId: $schoolId, status: $status) {
    id status studentName cost handledAt } }`,
  fulfil: `mutation($schoolId: ID!, $id: ID!) { fulfilPrizeRequest(schoolId: $schoolId, id: $id) { id status handledAt } }`,
  cancel: `mutation($schoolId: ID!, $id: ID!) { cancelPrizeRequest(schoolId: $schoolId, id: $id) { id status } }`,
  createFact: `mutation($schoolId: ID!, $input: SchoolFactInput!) {
    createSchoolFact(schoolId: $schoolId, input: $input) { id level isPublished isPublic } }`,
  publish: `mutation($schoolId: ID!, $id: ID!, $isPublished: Boolean!, $isPublic: Boolean) {
    setSchoolFactPublished(schoolId: $schoolId, id: $id, isPublished: $isPublished, isPublic: $isPublic) {
      isPublished isPublic } }`,
};

let h: Harness;
let admin: { token: string };
let teacher: { token: string };
let schoolId: string;
const storage = () => h.server.services.storage;
const gql = (query: string, variables: Record<string, unknown> = {}, token = admin.token) =>
  h.gql(query, { schoolId, ...variables }, token);

const challenge = (overrides: Record<string, unknown> = {}) => ({
  title: 'Book fortnight',
  description: '',
  metric: 'COUNT',
  action: 'BOOK_COMPLETED',
  target: 3,
  reward: 30,
  startDay: '2026-03-02',
  endDay: '2026-03-15',
  audience: { type: 'SCHOOL', classSections: [], houses: [] },
  mode: 'INDIVIDUAL',
  ...overrides,
});
const prize = (overrides: Record<string, unknown> = {}) => ({
  title: 'Lunch with the principal',
  description: '',
  cost: 200,
  stock: null,
  maxPerStudent: 1,
  isActive: true,
  ...overrides,
});

/** A house of another school, made straight in storage. */
function foreignHouse(): string {
  const id = newId();
  storage().saveDocument(SCHOOL_HOUSES, id, 'another-school', { name: 'Elsewhere', color: '#000000' });
  return id;
}

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  schoolId = h.server.demo!.schoolId;
});
afterAll(() => h.close());

describe('the demo school', () => {
  it('opens each screen populated: challenges of every state, a weekend event, badges, prizes and waiting statements', async () => {
    const today = new Date().toISOString().slice(0, 10);
    const challenges = (await gql(Q.challenges)).data.schoolChallenges;
    const states = challenges.map((c: { startDay: string; endDay: string }) =>
      c.endDay < today ? 'ended' : c.startDay > today ? 'upcoming' : 'running',
    );
    expect(states.sort()).toEqual(['ended', 'running', 'upcoming']);
    expect(challenges.filter((c: { mode: string }) => c.mode === 'TEAM')).toHaveLength(1);
    expect((await gql(Q.events)).data.xpEvents).toHaveLength(1);
    const setup = (await gql(Q.setup)).data.badgeSetup;
    expect(setup.schoolBadges.filter((b: { award: string | null }) => b.award)).toHaveLength(1);
    expect(setup.schoolBadges).toHaveLength(4);
    expect((await gql(Q.prizes)).data.shopPrizes).toHaveLength(5);
    const requests = (await gql(Q.requests)).data.prizeRequests;
    expect(requests.map((r: { status: string }) => r.status).sort()).toEqual([
      'CANCELLED',
      'FULFILLED',
      'FULFILLED',
      'PENDING',
      'PENDING',
      'PENDING',
    ]);
    const facts = (await gql(`query($schoolId: ID!) { schoolFacts(schoolId: $schoolId) { isPublished } }`)).data
      .schoolFacts;
    expect(facts).toHaveLength(10);
    expect(facts.filter((f: { isPublished: boolean }) => !f.isPublished)).toHaveLength(3);
  });
});

describe('challenges and Double-XP events', () => {
  it('keeps a team challenge for two houses with server-set counts, and drops lists the audience does not use', async () => {
    const houses = (await gql(`query($schoolId: ID!) { schoolHouses(schoolId: $schoolId) { id } }`)).data.schoolHouses;
    const input = challenge({
      metric: 'XP',
      action: 'BOOK_COMPLETED',
      mode: 'TEAM',
      audience: { type: 'HOUSE', houses: [houses[0].id, houses[1].id, houses[0].id], classSections: ['x'] },
    });
    const made = (await gql(Q.createChallenge, { input })).data.createSchoolChallenge;
    expect(made).toMatchObject({
      action: null,
      mode: 'TEAM',
      completions: 0,
      teamsCompleted: 0,
      isPublished: true,
      audience: { type: 'HOUSE', houses: [houses[0].id, houses[1].id], classSections: [] },
    });
    const school = { type: 'SCHOOL', houses: [houses[0].id] };
    const edited = (await gql(Q.updateChallenge, { id: made.id, input: challenge({ audience: school }) })).data;
    expect(edited.updateSchoolChallenge.audience).toEqual({ type: 'SCHOOL', classSections: [], houses: [] });
    expect(await gql(Q.deleteChallenge, { id: made.id })).toMatchObject({ data: { deleteSchoolChallenge: true } });
    const left = (await gql(Q.challenges)).data.schoolChallenges;
    expect(left.map((c: { id: string }) => c.id)).not.toContain(made.id);
  });

  it.each([
    ['target 0', { target: 0 }],
    ['target 1,001', { target: 1001 }],
    ['reward 201', { reward: 201 }],
    ['an end before the start', { startDay: '2026-03-10', endDay: '2026-03-09' }],
    ['a day that does not exist', { endDay: '2026-02-30' }],
    ['a title of 81 characters', { title: 'x'.repeat(81) }],
    ['a description of 401 characters', { description: 'x'.repeat(401) }],
    ['an unknown activity', { action: 'NAPPING' }],
    ['a house of no school', { audience: { type: 'HOUSE', houses: ['nope'] } }],
    ['a class with nothing chosen', { audience: { type: 'CLASS', classSections: [] } }],
  ])('refuses a challenge with %s', async (_name, overrides) => {
    expect(codeOf(await gql(Q.createChallenge, { input: challenge(overrides) }))).toBe('BAD_USER_INPUT');
  });

  it('refuses a house of another school in the audience', async () => {
    const input = challenge({ audience: { type: 'HOUSE', houses: [foreignHouse()] } });
    const answer = await gql(Q.createChallenge, { input });
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
    expect(answer.errors?.[0].message).toBe('That house is not in your school.');
  });

  it.each([
    ['an event of 31 days', { startDay: '2026-01-01', endDay: '2026-01-31' }, null],
    ['an event of 32 days', { startDay: '2026-01-01', endDay: '2026-02-01' }, 'BAD_USER_INPUT'],
    ['multiplier 1.5', { multiplier: 1.5 }, null],
    ['multiplier 4', { multiplier: 4 }, 'BAD_USER_INPUT'],
    ['an end before the start', { startDay: '2026-01-05', endDay: '2026-01-04' }, 'BAD_USER_INPUT'],
    ['a name of 61 characters', { title: 'x'.repeat(61) }, 'BAD_USER_INPUT'],
    ['an unknown activity', { actions: ['NAPPING'] }, 'BAD_USER_INPUT'],
  ])('Double-XP event: %s', async (_name, overrides, code) => {
    const input = {
      title: 'Book Week',
      multiplier: 2,
      actions: [],
      startDay: '2026-01-05',
      endDay: '2026-01-11',
      ...overrides,
    };
    const answer = await gql(Q.createEvent, { input });
    expect(codeOf(answer) ?? null).toBe(code);
  });
});

describe('badges', () => {
  const awardIds = async () =>
    (await gql(Q.awards, { input: { school: schoolId, applicableTo: 'STUDENT', isActive: true, limit: 200 } })).data
      .awards;

  it('lists only active student awards, up to 200 at once', async () => {
    const id = newId();
    storage().saveDocument('awards', id, schoolId, {
      school: schoolId,
      title: 'Retired prize',
      applicableTo: ['STUDENT'],
      isActive: false,
    });
    const { items, limit } = await awardIds();
    expect(limit).toBe(200);
    expect(items.length).toBeGreaterThan(0);
    expect(
      items.every(
        (a: { applicableTo: string[]; isActive: boolean }) => a.applicableTo.includes('STUDENT') && a.isActive,
      ),
    ).toBe(true);
    expect(items.map((a: { id: string }) => a.id)).not.toContain(id);
    const staff = (await gql(Q.awards, { input: { applicableTo: 'ALL_STAFF' } })).data.awards.items;
    expect(staff.map((a: { title: string }) => a.title)).toContain('Staff Member of the Term');
  });

  it('links school and built-in badges to student awards only, and unlinks', async () => {
    const { items } = await awardIds();
    const staffAward = (await gql(Q.awards, { input: { applicableTo: 'ALL_STAFF' } })).data.awards.items[0].id;
    const input = {
      title: 'Reading Champion',
      description: '',
      icon: 'trophy',
      metric: 'books',
      target: 10,
      award: items[0].id,
    };
    expect((await gql(Q.createBadge, { input })).data.createSchoolBadge.award).toBe(items[0].id);
    for (const bad of [
      { target: 0 },
      { target: 10_001 },
      { award: staffAward },
      { metric: 'naps' },
      { title: 'x'.repeat(41) },
    ]) {
      expect(codeOf(await gql(Q.createBadge, { input: { ...input, ...bad } }))).toBe('BAD_USER_INPUT');
    }
    const linked = (await gql(Q.link, { badgeKey: 'BOOKWORM', awardId: items[1].id })).data.setBadgeAward.builtIn;
    expect(linked.find((b: { key: string }) => b.key === 'BOOKWORM').award).toBe(items[1].id);
    const unlinked = (await gql(Q.link, { badgeKey: 'BOOKWORM', awardId: null })).data.setBadgeAward.builtIn;
    expect(unlinked.find((b: { key: string }) => b.key === 'BOOKWORM').award).toBeNull();
    expect(codeOf(await gql(Q.link, { badgeKey: 'NOT_A_BADGE', awardId: null }))).toBe('BAD_USER_INPUT');
  });
});

describe('prizes and requests', () => {
  /** A pending request of a demo student, made as the student app would. */
  function request(prizeId: string, cost: number): { id: string; studentId: string } {
    const student = storage().listLive({ collection: 'students', schoolId, where: [], offset: 0, limit: 1 }).items[0];
    const id = newId();
    storage().saveDocument(PRIZE_REQUESTS, id, schoolId, {
      prizeId,
      title: 'Lunch with the principal',
      cost,
      status: 'PENDING',
      note: null,
      studentId: student.id,
    });
    return { id, studentId: student.id };
  }
  const coins = (studentId: string) => Number(storage().getRecord(STUDENT_COINS, studentId)?.data.coins ?? 0);

  it('saves an empty stock as no limit and counts waiting and collected requests', async () => {
    const made = (await gql(Q.createPrize, { input: prize() })).data.createShopPrize;
    expect(made).toMatchObject({ stock: null, pending: 0, fulfilled: 0 });
    const [a, b] = [request(made.id, 200), request(made.id, 200)];
    expect((await gql(Q.fulfil, { id: a.id })).data.fulfilPrizeRequest).toMatchObject({
      status: 'FULFILLED',
      handledAt: expect.any(String),
    });
    const listed = (await gql(Q.prizes)).data.shopPrizes.find((p: { id: string }) => p.id === made.id);
    expect(listed).toMatchObject({ pending: 1, fulfilled: 1 });
    const waiting = (await gql(Q.requests, { status: 'PENDING' })).data.prizeRequests;
    expect(waiting.map((r: { id: string }) => r.id)).toContain(b.id);
    expect(waiting.every((r: { status: string; studentName: string }) => r.status === 'PENDING' && r.studentName)).toBe(
      true,
    );
  });

  it('returns the coins of a cancelled request once, and refuses handling it again', async () => {
    const made = (await gql(Q.createPrize, { input: prize({ stock: 0 }) })).data.createShopPrize;
    const { id, studentId } = request(made.id, 250);
    const before = coins(studentId);
    const answers = await Promise.all([gql(Q.cancel, { id }), gql(Q.cancel, { id })]);
    expect(answers.filter((answer) => answer.data?.cancelPrizeRequest?.status === 'CANCELLED')).toHaveLength(1);
    expect(coins(studentId)).toBe(before + 250);
    expect(codeOf(await gql(Q.fulfil, { id }))).toBe('CONFLICT');
    expect(codeOf(await gql(Q.cancel, { id }))).toBe('CONFLICT');
    expect(coins(studentId)).toBe(before + 250);
  });

  it.each([
    ['cost 0', { cost: 0 }],
    ['cost 100,001', { cost: 100_001 }],
    ['101 per student', { maxPerStudent: 101 }],
    ['a stock below 0', { stock: -1 }],
    ['a name of 61 characters', { title: 'x'.repeat(61) }],
  ])('refuses a prize with %s', async (_name, overrides) => {
    expect(codeOf(await gql(Q.createPrize, { input: prize(overrides) }))).toBe('BAD_USER_INPUT');
  });
});

describe('Fact or Fiction statements', () => {
  it('publishes and shares independently, and checks the form', async () => {
    const input = {
      statement: 'Our school was founded in 1985.',
      isTrue: true,
      explanation: '',
      level: 2,
      isPublic: false,
    };
    const made = (await gql(Q.createFact, { input })).data.createSchoolFact;
    expect(made).toMatchObject({ level: 2, isPublished: true, isPublic: false });
    const off = (await gql(Q.publish, { id: made.id, isPublished: false })).data.setSchoolFactPublished;
    expect(off).toEqual({ isPublished: false, isPublic: false });
    const shared = (await gql(Q.publish, { id: made.id, isPublished: false, isPublic: true })).data
      .setSchoolFactPublished;
    expect(shared).toEqual({ isPublished: false, isPublic: true });
    for (const bad of [
      { statement: 'x'.repeat(201) },
      { explanation: 'x'.repeat(301) },
      { level: 5 },
      { statement: '  ' },
    ]) {
      expect(codeOf(await gql(Q.createFact, { input: { ...input, ...bad } }))).toBe('BAD_USER_INPUT');
    }
  });
});

describe('who may use these operations', () => {
  it.each([
    ['schoolChallenges', Q.challenges, {}],
    ['xpEvents', Q.events, {}],
    ['badgeSetup', Q.setup, {}],
    ['shopPrizes', Q.prizes, {}],
    ['prizeRequests', Q.requests, {}],
    ['createShopPrize', Q.createPrize, { input: prize() }],
  ])('%s refuses a teacher and another school’s id', async (_name, query, variables) => {
    expect(codeOf(await gql(query, variables, teacher.token))).toBe('FORBIDDEN');
    expect(codeOf(await gql(query, { ...variables, schoolId: 'another-school' }))).toBe('FORBIDDEN');
  });
});
