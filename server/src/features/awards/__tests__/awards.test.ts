import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makeRecord } from '../../../testing/factories.js';
import { codeOf, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';

const AWARD =
  'id title description category applicableTo auto isActive isCustom criteria { basedOn score subject { id name } } school { id }';
const Q = {
  create: `mutation CreateAward($input: CreateAwardInput!) { createAward(input: $input) { ${AWARD} } }`,
  update: `mutation UpdateAward($input: UpdateAwardInput!) { updateAward(input: $input) { ${AWARD} } }`,
  remove: `mutation DeleteAward($id: ID!) { deleteAward(id: $id) { success message id } }`,
  assign: `mutation CreateAwardAssignment($input: CreateAwardAssignmentInput!) { createAwardAssignment(input: $input) {
    id award { id } awardee school { id } session { id } term { id } createdAt updatedAt } }`,
  unassign: `mutation DeleteAwardAssignment($id: ID!) { deleteAwardAssignment(id: $id) { success message id } }`,
  vote: `mutation CreateVoteSession($input: CreateVoteSessionInput!) { createVoteSession(input: $input) {
    id title status decidedBy initiatedBy voteSessionModel duration { start end }
    nominees { id nominee isSelected isDisqualified voteCount } school { id } } }`,
};

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let schoolId: string;
let students: string[];
let mathsId: string;

const storage = () => h.server.services.storage;
const gql = (query: string, variables: Record<string, unknown>, token = admin.token) => h.gql(query, variables, token);
let made = 0;
const awardInput = (fields: Record<string, unknown> = {}) => ({
  title: `Award ${(made += 1)}`,
  description: 'For trying hard.',
  category: 'Character Awards',
  applicableTo: ['STUDENT'],
  criteria: { basedOn: 'Punctuality' },
  isActive: true,
  isCustom: true,
  ...fields,
});
const newAward = async (fields: Record<string, unknown> = {}) =>
  (await gql(Q.create, { input: awardInput(fields) })).data.createAward as Record<string, any>;
const student = (i: number) => ({ id: students[i], model: 'Student' });

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  const demo = h.server.demo!;
  schoolId = demo.schoolId;
  students = demo.studentIds;
  mathsId = demo.subjectIds[0];
});
afterAll(() => h.close());

describe('awards', () => {
  it('creates an award with the school, its subject named and the automatic flag off, then updates it', async () => {
    const created = await newAward({
      title: '  Best in Mathematics 2 ',
      criteria: { basedOn: 'Subject Average', subject: mathsId },
      school: schoolId,
    });
    expect(created).toMatchObject({
      title: 'Best in Mathematics 2',
      auto: false,
      isCustom: true,
      school: { id: schoolId },
      criteria: { basedOn: 'Subject Average', subject: { id: mathsId, name: 'Mathematics' } },
    });
    const updated = (await gql(Q.update, { input: { ...awardInput({ title: 'Renamed' }), id: created.id } })).data
      .updateAward;
    expect(updated).toMatchObject({ id: created.id, title: 'Renamed', criteria: { subject: null } });
  });

  it.each([
    ['a blank title', { title: ' ' }, 'BAD_USER_INPUT'],
    ['a blank category', { category: '' }, 'BAD_USER_INPUT'],
    ['a title the school already has', { title: 'Most Punctual Student' }, 'BAD_USER_INPUT'],
    ["another school's id as the school", { school: 'another-school' }, 'FORBIDDEN'],
    ["another school's subject", { criteria: { subject: 'SUBJECT-OF-OTHER' } }, 'NOT_FOUND'],
  ])('refuses %s', async (_case, fields, code) => {
    makeRecord(storage(), 'another-school', 'subjects', { id: 'SUBJECT-OF-OTHER', name: 'Theirs' });
    expect(codeOf(await gql(Q.create, { input: awardInput(fields) }))).toBe(code);
  });

  it('deletes an award with its assignments; a second delete is NOT_FOUND', async () => {
    const award = await newAward();
    const given = (await gql(Q.assign, { input: { award: award.id, awardee: student(0) } })).data.createAwardAssignment;
    expect((await gql(Q.remove, { id: award.id })).data.deleteAward).toEqual({
      success: true,
      message: 'Award removed',
      id: award.id,
    });
    expect(storage().getRecord('award_assignments', given.id)?.deleted).toBe(true);
    expect(codeOf(await gql(Q.remove, { id: award.id }))).toBe('NOT_FOUND');
  });
});

describe('award assignments', () => {
  it('gives an award to a student of the school in a term, and removes it', async () => {
    const award = await newAward();
    const termId = h.server.demo!.termIds[0];
    const given = (
      await gql(Q.assign, {
        input: {
          award: award.id,
          awardee: student(1),
          school: schoolId,
          session: h.server.demo!.sessionId,
          term: termId,
        },
      })
    ).data.createAwardAssignment;
    expect(given).toMatchObject({ award: { id: award.id }, awardee: student(1), term: { id: termId } });
    expect((await gql(Q.unassign, { id: given.id })).data.deleteAwardAssignment.success).toBe(true);
    expect(storage().getRecord('award_assignments', given.id)?.deleted).toBe(true);
  });

  it.each([
    ["another school's award", () => ({ award: makeRecord(storage(), 'another-school', 'awards').id }), 'NOT_FOUND'],
    [
      "another school's student",
      () => ({ awardee: { id: makeRecord(storage(), 'another-school', 'students').id, model: 'Student' } }),
      'BAD_USER_INPUT',
    ],
    ['an unknown kind of person', () => ({ awardee: { id: students[0], model: 'Robot' } }), 'BAD_USER_INPUT'],
    ["another school's term", () => ({ term: makeRecord(storage(), 'another-school', 'terms').id }), 'NOT_FOUND'],
  ])('refuses %s', async (_case, fields, code) => {
    const award = await newAward();
    expect(codeOf(await gql(Q.assign, { input: { award: award.id, awardee: student(0), ...fields() } }))).toBe(code);
  });
});

describe('vote sessions', () => {
  const ballot = (awardId: string, fields: Record<string, unknown> = {}) => ({
    title: 'Most Punctual Student — Vote',
    applicableTo: ['STUDENT'],
    decidedBy: 'VOTES',
    initiatedBy: 'ADMIN',
    status: 'OPEN',
    voteSessionModel: { id: awardId, model: 'Award' },
    duration: { start: '2030-01-10T08:00:00.000Z', end: null },
    nominees: [0, 1, 2].map((i) => ({ nominee: student(i), isSelected: true, voteCount: 9 })),
    ...fields,
  });

  it('stores a PENDING ballot with the counts at zero, linked to the award', async () => {
    const award = await newAward();
    const session = (await gql(Q.vote, { input: ballot(award.id) })).data.createVoteSession;
    expect(session).toMatchObject({ status: 'PENDING', decidedBy: 'VOTES', voteSessionModel: { id: award.id } });
    expect(session.nominees.map((n: any) => [n.nominee.id, n.voteCount, n.isSelected])).toEqual(
      [0, 1, 2].map((i) => [students[i], 0, false]),
    );
  });

  it.each([
    ['one nominee', { nominees: [{ nominee: { id: 'x', model: 'Student' } }] }, 'BAD_USER_INPUT'],
    ['no valid opening time', { duration: { start: 'soon' } }, 'BAD_USER_INPUT'],
    [
      'closing before it opens',
      { duration: { start: '2030-01-10T08:00:00Z', end: '2030-01-09T08:00:00Z' } },
      'BAD_USER_INPUT',
    ],
  ])('refuses %s', async (_case, fields, code) => {
    const award = await newAward();
    expect(codeOf(await gql(Q.vote, { input: ballot(award.id, fields) }))).toBe(code);
  });
});

describe('who may write', () => {
  it.each([
    ['create an award', Q.create, () => ({ input: awardInput() })],
    ['delete an award', Q.remove, () => ({ id: 'any' })],
    ['give an award', Q.assign, () => ({ input: { award: 'any', awardee: student(0) } })],
    ['remove an assignment', Q.unassign, () => ({ id: 'any' })],
  ])('refuses a teacher who tries to %s', async (_case, query, variables) => {
    expect(codeOf(await gql(query, variables(), teacher.token))).toBe('FORBIDDEN');
  });

  const push = (field: string, storeName: string, data: Record<string, unknown>, token = admin.token) =>
    gql(
      pushDoc(field),
      {
        input: {
          storeName,
          changes: [{ changeId: `c-${Math.random()}`, tempId: `local_${Date.now()}_x`, operation: 'create', data }],
        },
      },
      token,
    );

  it('takes an offline award and assignment from the administrator, and refuses foreign or server fields', async () => {
    const offline = awardInput({ auto: 0 });
    const pushed = await push('syncAward', 'awards', offline);
    expect(pushed.data.syncAward.success).toBe(true);
    const awardId = pushed.data.syncAward.idMappings[0].realId;
    const given = await push('syncAwardAssignment', 'award_assignments', { awardId, awardee: student(4) });
    expect(given.data.syncAwardAssignment.conflicts).toEqual([]);

    const refusals = [
      await push('syncAward', 'awards', awardInput({ auto: 1 })),
      await push('syncAward', 'awards', awardInput({ createdBy: { id: 'x', model: 'Teacher' } })),
      await push('syncAwardAssignment', 'award_assignments', {
        awardId,
        awardee: { id: makeRecord(storage(), 'another-school', 'students').id, model: 'Student' },
      }),
      await push('syncVoteSession', 'vote_sessions', {
        title: 'T',
        status: 'CLOSED',
        decidedBy: 'VOTES',
        initiatedBy: 'ADMIN',
      }),
    ];
    for (const refused of refusals) {
      const [result] = Object.values(refused.data) as Array<{ conflicts: Array<{ kind: string }> }>;
      expect(result.conflicts[0]?.kind).toBe('REJECTED');
    }
  });
});
