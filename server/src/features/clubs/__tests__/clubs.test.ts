import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makeRecord } from '../../../testing/factories.js';
import { codeOf, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';
import { amountDueIn, duesStatus, type DuesRecord } from '../dues.js';

const DUES = 'term { id name } amountDue amountPaid status paidDate method recordedBy notes';
const CLUB = `id name description category isActive maxMembers duesAmount duesFrequency members { id } activities
  leader { id } staffInCharge { id firstName lastName } leadershipTeam { id role student { id firstName lastName } assignedDate }
  membership { id student { id firstName lastName } status requestedDate decidedDate decidedBy
    duesByTerm { ${DUES} } currentTermDues { ${DUES} } }
  school { id } createdAt updatedAt`;
const Q = {
  create: `mutation($input: CreateClubInput!) { createClub(input: $input) { ${CLUB} } }`,
  update: `mutation($input: UpdateClubInput!) { updateClub(input: $input) { ${CLUB} } }`,
  remove: `mutation($id: ID!) { deleteClub(id: $id) { success message id } }`,
  decide: `mutation($input: DecideMembershipInput!) { decideMembership(input: $input) { ${CLUB} } }`,
  add: `mutation($input: AddClubMemberInput!) { addClubMember(input: $input) { ${CLUB} } }`,
  drop: `mutation($input: RemoveClubMemberInput!) { removeClubMember(input: $input) { ${CLUB} } }`,
  pay: `mutation($input: RecordDuesPaymentInput!) { recordDuesPayment(input: $input) { ${CLUB} } }`,
  waive: `mutation($input: WaiveDuesInput!) { waiveDues(input: $input) { ${CLUB} } }`,
  event: `mutation($input: CreateEventInput!) { createEvent(input: $input) { id title category isAllDay club { id } } }`,
};

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let schoolId: string;
let students: string[];
let teachers: string[];

const storage = () => h.server.services.storage;
const gql = (query: string, variables: Record<string, unknown>, token = admin.token) => h.gql(query, variables, token);
let made = 0;
const newClub = async (fields: Record<string, unknown> = {}) => {
  const answer = await gql(Q.create, { input: { name: `Club ${(made += 1)}`, ...fields } });
  expect(answer.errors).toBeUndefined();
  return answer.data.createClub as Record<string, any>;
};
const add = async (club: string, student: string) =>
  (await gql(Q.add, { input: { club, student } })).data?.addClubMember;
const entryOf = (club: Record<string, any>, student: string) =>
  club.membership.find((e: any) => e.student.id === student) as Record<string, any>;
/** A join request as a student's app would leave it: a PENDING entry in the club's membership. */
const request = (clubId: string, student: string) => {
  const record = storage().getRecord('clubs', clubId)!;
  const membership = [
    ...(record.data.membership as unknown[]),
    {
      id: `req-${student}`,
      student: { id: student },
      status: 'PENDING',
      requestedDate: '2030-01-01T00:00:00.000Z',
      duesByTerm: [],
    },
  ];
  storage().putRecord({ ...record, data: { ...record.data, membership } });
};

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  const demo = h.server.demo!;
  schoolId = demo.schoolId;
  students = demo.studentIds;
  teachers = demo.teacherIds;
});
afterAll(() => h.close());

describe('club records', () => {
  it('creates a club with its advisor and officers named, and keeps both through an edit of the name', async () => {
    const club = await newClub({
      name: '  Chess Club ',
      staffInCharge: teachers[2],
      maxMembers: null,
      duesAmount: 1500,
      duesFrequency: 'TERM',
      leadershipTeam: [
        { role: 'President', student: students[0] },
        { role: ' ', student: students[1] },
      ],
      school: schoolId,
    });
    expect(club).toMatchObject({
      name: 'Chess Club',
      isActive: true,
      maxMembers: null,
      school: { id: schoolId },
      staffInCharge: { id: teachers[2], firstName: expect.any(String) },
      membership: [],
      members: [],
    });
    expect(club.leadershipTeam).toHaveLength(1);
    const renamed = (
      await gql(Q.update, {
        input: {
          id: club.id,
          name: 'Chess Society',
          staffInCharge: teachers[2],
          leadershipTeam: [{ role: 'President', student: students[0] }],
        },
      })
    ).data.updateClub;
    expect(renamed.staffInCharge.id).toBe(teachers[2]);
    expect(renamed.leadershipTeam[0].id).toBe(club.leadershipTeam[0].id);
  });

  it.each([
    ['a blank name', { name: ' ' }, 'BAD_USER_INPUT'],
    ['negative max members', { maxMembers: -1 }, 'BAD_USER_INPUT'],
    ['negative dues', { duesAmount: -5 }, 'BAD_USER_INPUT'],
    ['an unknown frequency', { duesFrequency: 'WEEKLY' }, 'BAD_USER_INPUT'],
    ["another school's teacher as advisor", { staffInCharge: 'TEACHER-OF-OTHER' }, 'BAD_USER_INPUT'],
    ["another school's id as the school", { school: 'another-school' }, 'FORBIDDEN'],
  ])('refuses %s', async (_case, fields, code) => {
    makeRecord(storage(), 'another-school', 'teachers', { id: 'TEACHER-OF-OTHER' });
    expect(codeOf(await gql(Q.create, { input: { name: 'Refused', ...fields } }))).toBe(code);
  });

  it('deletes a club and leaves its activities on the calendar, unlinked', async () => {
    const club = await newClub();
    const event = (
      await gql(Q.event, {
        input: {
          title: 'Open day',
          description: 'Come along',
          category: 'EXTRACURRICULAR',
          type: 'ACTIVITY',
          startDate: '2030-03-05T00:00:00.000Z',
          endDate: '2030-03-05T00:00:00.000Z',
          isAllDay: true,
          school: schoolId,
          club: club.id,
        },
      })
    ).data.createEvent;
    expect(event).toMatchObject({ category: 'EXTRACURRICULAR', isAllDay: true, club: { id: club.id } });
    expect((await gql(Q.remove, { id: club.id })).data.deleteClub).toEqual({
      success: true,
      message: 'Club removed',
      id: club.id,
    });
    const kept = storage().getRecord('events', event.id)!;
    expect([kept.deleted, kept.data.clubId]).toEqual([false, null]);
    expect(codeOf(await gql(Q.remove, { id: club.id }))).toBe('NOT_FOUND');
    expect(
      codeOf(
        await gql(Q.event, {
          input: { title: 'x', category: 'OTHER', type: 'OTHER', startDate: '2030-03-05', club: club.id },
        }),
      ),
    ).toBe('NOT_FOUND');
  });
});

describe('roster', () => {
  it('approves or rejects a pending request only once, and refuses members beyond the limit', async () => {
    const club = await newClub({ maxMembers: 2 });
    request(club.id, students[10]);
    request(club.id, students[11]);
    request(club.id, students[12]);
    const approved = (await gql(Q.decide, { input: { club: club.id, student: students[10], decision: 'ACTIVE' } })).data
      .decideMembership;
    expect(approved.members).toEqual([{ id: students[10] }]);
    const rejected = await gql(Q.decide, { input: { club: club.id, student: students[11], decision: 'REJECTED' } });
    expect(entryOf(rejected.data.decideMembership, students[11]).status).toBe('REJECTED');
    expect(codeOf(await gql(Q.decide, { input: { club: club.id, student: students[11], decision: 'ACTIVE' } }))).toBe(
      'BAD_USER_INPUT',
    );
    await add(club.id, students[13]);
    const full = await gql(Q.decide, { input: { club: club.id, student: students[12], decision: 'ACTIVE' } });
    expect(full.errors?.[0]?.message).toBe('The club is full: it takes at most 2 members.');
    expect(codeOf(await gql(Q.add, { input: { club: club.id, student: students[14] } }))).toBe('BAD_USER_INPUT');
  });

  it.each([
    ['an active member again', (club: string) => ({ club, student: students[20] }), 'BAD_USER_INPUT'],
    [
      'a student of another school',
      (club: string) => ({ club, student: makeRecord(storage(), 'another-school', 'students').id }),
      'BAD_USER_INPUT',
    ],
    [
      "another school's club",
      () => ({ club: makeRecord(storage(), 'another-school', 'clubs').id, student: students[20] }),
      'NOT_FOUND',
    ],
  ])('refuses adding %s', async (_case, input, code) => {
    const club = await newClub();
    await add(club.id, students[20]);
    expect(codeOf(await gql(Q.add, { input: input(club.id) }))).toBe(code);
  });

  it('removes a member, keeping the entry as REMOVED, and takes them back', async () => {
    const club = await newClub();
    await add(club.id, students[21]);
    const removed = (await gql(Q.drop, { input: { club: club.id, student: students[21] } })).data.removeClubMember;
    expect([removed.members, entryOf(removed, students[21]).status]).toEqual([[], 'REMOVED']);
    expect(codeOf(await gql(Q.drop, { input: { club: club.id, student: students[21] } }))).toBe('BAD_USER_INPUT');
    expect((await add(club.id, students[21])).members).toEqual([{ id: students[21] }]);
  });
});

describe('dues', () => {
  it('works out the current term, records part and full payments and waivers, with the actor from the token', async () => {
    const club = await newClub({ duesAmount: 5000, duesFrequency: 'TERM' });
    await add(club.id, students[30]);
    const withOther = await add(club.id, students[31]);
    expect(entryOf(withOther, students[31]).currentTermDues).toMatchObject({
      amountDue: 5000,
      amountPaid: 0,
      status: 'UNPAID',
      term: { id: expect.any(String), name: expect.any(String) },
    });

    const someoneElse = { id: teachers[3], model: 'Teacher' };
    const pay = (student: string, amountPaid: unknown) =>
      gql(Q.pay, {
        input: {
          club: club.id,
          student,
          recordedBy: someoneElse,
          amountPaid,
          method: 'BANK_TRANSFER',
          notes: ' first ',
        },
      });
    const part = (await pay(students[30], 2000)).data.recordDuesPayment;
    expect(entryOf(part, students[30]).currentTermDues).toMatchObject({
      amountPaid: 2000,
      status: 'PARTIAL',
      method: 'BANK_TRANSFER',
      notes: 'first',
      recordedBy: { id: admin.id, model: 'School' },
    });
    expect((await pay(students[30], 4000)).errors?.[0]?.message).toBe(
      'The payment is more than the 3000 still owed this term.',
    );
    const full = (await pay(students[30], 3000)).data.recordDuesPayment;
    expect(entryOf(full, students[30]).currentTermDues).toMatchObject({ amountPaid: 5000, status: 'PAID' });
    expect(entryOf(full, students[30]).duesByTerm).toHaveLength(1);

    const waived = (
      await gql(Q.waive, {
        input: { club: club.id, student: students[31], recordedBy: someoneElse, notes: 'Hardship' },
      })
    ).data.waiveDues;
    expect(entryOf(waived, students[31]).currentTermDues).toMatchObject({
      status: 'WAIVED',
      recordedBy: { id: admin.id },
    });
    expect(codeOf(await pay(students[31], 100))).toBe('BAD_USER_INPUT');

    const decided = await gql(Q.add, { input: { club: club.id, student: students[32] } });
    expect(entryOf(decided.data.addClubMember, students[32]).decidedBy).toEqual({ id: admin.id, model: 'School' });
  });

  it.each([
    ['a negative amount', -10],
    ['an amount of 0', 0],
    ['a text amount', 'lots'],
  ])('refuses %s', async (_case, amountPaid) => {
    const club = await newClub({ duesAmount: 100 });
    await add(club.id, students[40]);
    expect(codeOf(await gql(Q.pay, { input: { club: club.id, student: students[40], amountPaid } }))).toBe(
      'BAD_USER_INPUT',
    );
  });

  it('refuses dues for a non-member and for a club without dues', async () => {
    const noDues = await newClub();
    await add(noDues.id, students[41]);
    expect(
      (await gql(Q.pay, { input: { club: noDues.id, student: students[41], amountPaid: 5 } })).errors?.[0]?.message,
    ).toBe('This club has no dues set.');
    expect(entryOf(await add((await newClub()).id, students[41]), students[41]).currentTermDues).toBeNull();
    const withDues = await newClub({ duesAmount: 100 });
    expect((await gql(Q.waive, { input: { club: withDues.id, student: students[42] } })).errors?.[0]?.message).toBe(
      'That student is not a member of this club.',
    );
  });

  const record = (term: string, amountDue: number): DuesRecord => ({
    term: { id: term, name: term },
    amountDue,
    amountPaid: 0,
    status: 'UNPAID',
    paidDate: null,
    method: null,
    recordedBy: null,
    notes: null,
  });
  const sessionOf = (term: string) => (term.startsWith('a') ? 'session-a' : 'session-b');
  it.each([
    ['per term, with an earlier term', 'TERM', [record('a1', 500)], 500],
    ['annual, first term of the session', 'ANNUAL', [record('b1', 500)], 500],
    ['annual, later term of the same session', 'ANNUAL', [record('a1', 500)], 0],
    ['one-time, charged before', 'ONE_TIME', [record('b3', 500)], 0],
    ['one-time, the first record', 'ONE_TIME', [], 500],
  ])('owes the right amount: %s', (_case, duesFrequency, records, due) => {
    expect(
      amountDueIn(
        { duesAmount: 500, duesFrequency },
        { id: 'a2', name: 'a2', sessionId: 'session-a' },
        records,
        sessionOf,
      ),
    ).toBe(due);
  });
  it.each([
    [{ amountDue: 100, amountPaid: 100, status: 'UNPAID' }, 'PAID'],
    [{ amountDue: 100, amountPaid: 40, status: 'UNPAID' }, 'PARTIAL'],
    [{ amountDue: 100, amountPaid: 0, status: 'PARTIAL' }, 'UNPAID'],
    [{ amountDue: 0, amountPaid: 0, status: 'UNPAID' }, 'PAID'],
    [{ amountDue: 100, amountPaid: 0, status: 'WAIVED' }, 'WAIVED'],
  ] as const)('gives %o the status %s', (amounts, status) => {
    expect(duesStatus(amounts)).toBe(status);
  });
});

describe('who may write', () => {
  it.each([
    ['create a club', Q.create, () => ({ input: { name: 'Nope' } })],
    ['delete a club', Q.remove, () => ({ id: 'any' })],
    ['add a member', Q.add, () => ({ input: { club: 'any', student: students[0] } })],
    ['record dues', Q.pay, () => ({ input: { club: 'any', student: students[0], amountPaid: 5 } })],
  ])('refuses a teacher who tries to %s', async (_case, query, variables) => {
    expect(codeOf(await gql(query, variables(), teacher.token))).toBe('FORBIDDEN');
  });

  const push = (data: Record<string, unknown>, operation: 'create' | 'update', id?: string, token = admin.token) =>
    gql(
      pushDoc('syncClub'),
      {
        input: {
          storeName: 'clubs',
          changes: [
            { changeId: `c-${Math.random()}`, ...(id ? { id } : { tempId: `local_${Date.now()}_x` }), operation, data },
          ],
        },
      },
      token,
    );

  it('takes an offline club, and an offline rename carrying an old roster keeps the payment made online', async () => {
    const made = await push(
      {
        name: 'Offline Club',
        duesAmount: 1000,
        duesFrequency: 'TERM',
        membership: [{ id: 'x', student: { id: students[50] }, status: 'ACTIVE' }],
      },
      'create',
    );
    expect(made.data.syncClub.conflicts).toEqual([]);
    const id = made.data.syncClub.idMappings[0].realId;
    expect(storage().getRecord('clubs', id)!.data).toMatchObject({ membership: [], members: [] });

    await add(id, students[51]);
    const stale = storage().getRecord('clubs', id)!.data.membership;
    await gql(Q.pay, { input: { club: id, student: students[51], amountPaid: 400 } });
    const renamed = await push(
      { name: 'Renamed Offline', duesAmount: 1000, duesFrequency: 'TERM', membership: stale, members: [] },
      'update',
      id,
    );
    expect(renamed.data.syncClub.conflicts).toEqual([]);
    const stored = storage().getRecord('clubs', id)!.data as Record<string, any>;
    expect(stored.name).toBe('Renamed Offline');
    expect(stored.members).toEqual([{ id: students[51] }]);
    expect(stored.membership[0].currentTermDues).toMatchObject({ amountPaid: 400, status: 'PARTIAL' });

    const refused = await push({ name: '', duesAmount: -1 }, 'update', id);
    expect(refused.data.syncClub.conflicts[0]).toMatchObject({ kind: 'REJECTED' });
    const byTeacher = await push({ name: 'T' }, 'create', undefined, teacher.token);
    expect(byTeacher.data.syncClub.conflicts[0]?.kind).toBe('REJECTED');
  });

  it('a club deleted offline leaves its activities on the calendar, unlinked', async () => {
    const club = await newClub();
    const event = (
      await gql(Q.event, {
        input: {
          title: 'Meeting',
          category: 'EXTRACURRICULAR',
          type: 'MEETING',
          startDate: '2030-04-01',
          club: club.id,
        },
      })
    ).data.createEvent;
    const removed = await gql(pushDoc('syncClub'), {
      input: { storeName: 'clubs', changes: [{ changeId: `c-${Math.random()}`, id: club.id, operation: 'delete' }] },
    });
    expect(removed.data.syncClub.conflicts).toEqual([]);
    expect(storage().getRecord('clubs', club.id)?.deleted).toBe(true);
    expect(storage().getRecord('events', event.id)?.data.clubId).toBeNull();
  });
});
