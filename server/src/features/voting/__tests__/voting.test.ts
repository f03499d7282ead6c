import { createClient, type Client } from 'graphql-ws';
import WebSocket from 'ws';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, pushDoc, startHarness, waitFor, type Harness } from '../../../testing/harness.js';

const SESSION = `id title status decidedBy duration { start end } voteSessionModel
  nominees { id nominee isSelected isDisqualified disqualifiedReason disqualifiedBy voteCount }
  result { id result } voteRecords { id nominee } updatedAt`;
const Q = {
  award: `mutation($input: CreateAwardInput!) { createAward(input: $input) { id } }`,
  open: `mutation($input: CreateVoteSessionInput!) { createVoteSession(input: $input) { ${SESSION} } }`,
  update: `mutation($input: UpdateVoteSessionInput!) { updateVoteSession(input: $input) { ${SESSION} } }`,
  remove: `mutation($id: ID!) { deleteVoteSession(id: $id) { success message id } }`,
  disqualify: `mutation($input: DisqualifyNomineeInput!) { disqualifyNominee(input: $input) { ${SESSION} } }`,
  conclude: `mutation($input: ConcludeVoteSessionInput!) { concludeVoteSession(input: $input) { ${SESSION} } }`,
  tally: `subscription($id: ID!) { voteSessionTallyUpdated(voteSessionId: $id) { id nominees { id nominee voteCount isDisqualified } } }`,
};

let h: Harness;
let admin: { token: string };
let teacher: { token: string };
let students: string[];
let awards = 0;

const gql = (query: string, variables: Record<string, unknown>, token = admin.token) => h.gql(query, variables, token);
const person = (i: number) => ({ id: students[i], model: 'Student' });
const HOUR = 3_600_000;
const iso = (offsetMs: number) => new Date(Date.now() + offsetMs).toISOString();

async function newAward(): Promise<string> {
  const input = { title: `Vote prize ${(awards += 1)}`, description: 'By ballot.', category: 'Character Awards' };
  return (await gql(Q.award, { input: { ...input, applicableTo: ['STUDENT'] } })).data.createAward.id;
}

/** A pending session of students 0–2 (or `count` of them), linked to a new award unless `linked` is false. */
async function openSession(fields: Record<string, unknown> = {}, { linked = true, count = 3 } = {}) {
  const input = {
    title: 'Head Girl Election',
    applicableTo: ['STUDENT'],
    decidedBy: 'VOTES',
    voteSessionModel: linked ? { id: await newAward(), model: 'Award' } : null,
    duration: { start: iso(-HOUR), end: null },
    nominees: Array.from({ length: count }, (_, i) => ({ nominee: person(i) })),
    ...fields,
  };
  const answer = await gql(Q.open, { input });
  if (answer.errors) throw new Error(answer.errors[0].message);
  return answer.data.createVoteSession as Record<string, any>;
}

async function vote(voteSessionId: string, studentIndex: number, times = 1) {
  let last: Record<string, unknown> = {};
  for (let i = 0; i < times; i += 1) {
    const res = await fetch(`${h.server.controlUrl}/__test/vote`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ voteSessionId, nominee: students[studentIndex] }),
    });
    last = { status: res.status, ...((await res.json()) as Record<string, unknown>) };
  }
  return last;
}

const push = (data: Record<string, unknown>, change: Record<string, unknown> = {}, token = admin.token) =>
  gql(
    pushDoc('syncVoteSession'),
    {
      input: {
        storeName: 'vote_sessions',
        changes: [{ changeId: `c-${Math.random()}`, operation: 'update', id: data.id, data, ...change }],
      },
    },
    token,
  ).then(
    (answer) => answer.data.syncVoteSession as { success: boolean; conflicts: Array<{ kind: string; reason: string }> },
  );

const stored = (id: string) => h.server.services.storage.getRecord('vote_sessions', id)!.data as Record<string, any>;
const counts = (session: Record<string, any>) => session.nominees.map((n: any) => n.voteCount);

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  students = h.server.demo!.studentIds;
});
afterAll(() => h.close());

describe('casting votes and following the tally', () => {
  const clients: Client[] = [];
  afterEach(async () => {
    await Promise.all(clients.splice(0).map((c) => c.dispose()));
  });

  it('counts each vote, restamps the session and tells the followers of that session only', async () => {
    const [followed, other] = [await openSession(), await openSession()];
    const client = createClient({
      url: h.url.replace('http', 'ws') + '/graphql',
      webSocketImpl: WebSocket,
      connectionParams: { authorization: `Bearer ${admin.token}` },
      retryAttempts: 0,
    });
    clients.push(client);
    const messages: Array<Record<string, any>> = [];
    client.subscribe(
      { query: Q.tally, variables: { id: followed.id } },
      {
        next: (r) => messages.push((r.data as any).voteSessionTallyUpdated),
        error: () => undefined,
        complete: () => undefined,
      },
    );
    // The subscription is registered once the server has read it: vote until a message comes.
    await waitFor(async () => {
      await vote(followed.id, 1);
      return messages.length > 0;
    });
    await vote(other.id, 0, 2);
    await vote(followed.id, 2);
    await waitFor(() => messages.at(-1)!.nominees[2].voteCount === 1);
    expect(messages.every((m) => m.id === followed.id)).toBe(true);
    const now = stored(followed.id);
    expect(counts(now)[1]).toBe(messages.at(-1)!.nominees[1].voteCount);
    expect(now.voteRecords).toHaveLength(counts(now).reduce((a: number, b: number) => a + b, 0));
    expect(Date.parse(now.updatedAt)).toBeGreaterThanOrEqual(Date.parse(followed.updatedAt));
  });

  it.each([
    ['someone not on the ballot', 9, 400],
    ['a disqualified nominee', 0, 400],
  ])('refuses a vote for %s', async (_case, index, status) => {
    const session = await openSession();
    await gql(Q.disqualify, { input: { voteSessionId: session.id, nominee: person(0), reason: 'Broke the rules' } });
    expect((await vote(session.id, index)).status).toBe(status);
  });

  it('refuses a teacher who follows a session', async () => {
    const session = await openSession();
    expect(codeOf(await h.ws(Q.tally, { id: session.id }, teacher.token))).toBe('FORBIDDEN');
  });
});

describe('disqualifying', () => {
  it('marks the nominee with the reason, and refuses a stranger, a blank reason or a second time', async () => {
    const session = await openSession();
    const input = (fields: Record<string, unknown>) => ({
      input: { voteSessionId: session.id, nominee: person(1), reason: 'Campaigned in class', ...fields },
    });
    const done = (await gql(Q.disqualify, input({}))).data.disqualifyNominee;
    expect(done.nominees[1]).toMatchObject({ isDisqualified: true, disqualifiedReason: 'Campaigned in class' });
    for (const fields of [{ nominee: person(7) }, { nominee: person(2), reason: '   ' }, {}])
      expect(codeOf(await gql(Q.disqualify, input(fields)))).toBe('BAD_USER_INPUT');
  });
});

describe('concluding', () => {
  it('declares the counts’ winner and gives the linked award once', async () => {
    const session = await openSession();
    await vote(session.id, 0, 2);
    await vote(session.id, 2, 3);
    const input = { id: session.id, winner: null, createAwardAssignment: true };
    const answer = await gql(Q.conclude, { input });
    expect(answer.errors).toBeUndefined();
    const done = answer.data.concludeVoteSession;
    expect(done.status).toBe('CONCLUDED');
    expect(done.result[0].result).toEqual(person(2));
    expect(done.nominees.map((n: any) => n.isSelected)).toEqual([false, false, true]);
    expect(codeOf(await gql(Q.conclude, { input }))).toBe('BAD_USER_INPUT');
    const awardId = session.voteSessionModel.id;
    const given = h.server.services.storage
      .listLive({
        collection: 'award_assignments',
        schoolId: h.server.demo!.schoolId,
        where: [],
        offset: 0,
        limit: 10_000,
      })
      .items.filter((a) => a.data.award === awardId);
    expect(given.map((a) => a.data.awardee)).toEqual([person(2)]);
  });

  it.each([
    ['a tie without a named winner', [1, 1, 0], {}, null],
    ['a winner not on the ballot', [], { winner: { id: 'nobody', model: 'Student' } }, null],
    ['a disqualified winner', [], { winner: { id: 'first', model: 'Student' } }, 0],
    ['a session decided by the administrator without a pick', [], {}, null, 'ADMIN'],
  ] as const)('refuses %s', async (_case, votes, fields, disqualify, decidedBy: string = 'VOTES') => {
    const session = await openSession({ decidedBy }, { linked: false });
    for (const [i, n] of votes.entries()) await vote(session.id, i, n);
    if (disqualify !== null)
      await gql(Q.disqualify, { input: { voteSessionId: session.id, nominee: person(0), reason: 'Out' } });
    const winner =
      'winner' in fields ? { ...fields.winner, id: fields.winner.id === 'first' ? students[0] : 'x' } : null;
    const answer = await gql(Q.conclude, { input: { id: session.id, winner } });
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
    expect(stored(session.id).status).toBe('PENDING');
  });

  it('refuses to conclude a cancelled session, and a closing time before the opening one', async () => {
    const session = await openSession({}, { linked: false });
    const early = { start: iso(HOUR), end: iso(-HOUR) };
    expect(codeOf(await gql(Q.update, { input: { id: session.id, duration: early } }))).toBe('BAD_USER_INPUT');
    const cancelled = (await gql(Q.update, { input: { id: session.id, status: 'CANCELLED' } })).data;
    expect(cancelled.updateVoteSession.status).toBe('CANCELLED');
    const winner = person(0);
    expect(codeOf(await gql(Q.conclude, { input: { id: session.id, winner } }))).toBe('BAD_USER_INPUT');
  });
});

describe('deleting and who may', () => {
  it('deletes a session, then answers NOT_FOUND for it', async () => {
    const session = await openSession({}, { linked: false });
    expect((await gql(Q.remove, { id: session.id })).data.deleteVoteSession.success).toBe(true);
    expect(codeOf(await gql(Q.remove, { id: session.id }))).toBe('NOT_FOUND');
  });

  it.each([
    ['cancel', Q.update, (id: string) => ({ input: { id, status: 'CANCELLED' } })],
    ['delete', Q.remove, (id: string) => ({ id })],
    ['conclude', Q.conclude, (id: string) => ({ input: { id, winner: person(0) } })],
  ])('refuses a teacher who tries to %s', async (_case, query, variables) => {
    const session = await openSession({}, { linked: false });
    expect(codeOf(await gql(query, variables(session.id), teacher.token))).toBe('FORBIDDEN');
  });
});

describe('offline changes pushed', () => {
  /** The session as the page keeps it, for a push. */
  const local = (session: Record<string, any>, fields: Record<string, unknown> = {}) => ({
    id: session.id,
    title: session.title,
    status: session.status,
    decidedBy: session.decidedBy,
    initiatedBy: 'ADMIN',
    duration: session.duration,
    voteSessionModel: session.voteSessionModel,
    nominees: session.nominees,
    result: session.result ?? [],
    voteRecords: session.voteRecords,
    ...fields,
  });

  it('takes a session opened offline with its counts at zero, and refuses one that is not pending', async () => {
    const made = (status: string) => ({
      title: 'Made offline',
      status,
      decidedBy: 'ADMIN',
      initiatedBy: 'ADMIN',
      duration: { start: iso(-HOUR), end: null },
      nominees: [0, 1].map((i) => ({ nominee: person(i), voteCount: 7, isSelected: true })),
      voteRecords: [{ id: 'forged', nominee: person(0) }],
    });
    const create = (status: string) =>
      push(made(status), { operation: 'create', id: undefined, tempId: `local_${Math.random()}` });
    const taken = await create('PENDING');
    expect(taken.conflicts).toEqual([]);
    const id = h.server.services.storage.db
      .prepare("SELECT real_id FROM id_mappings WHERE collection = 'vote_sessions' ORDER BY rowid DESC LIMIT 1")
      .pluck()
      .get() as string;
    expect(stored(id)).toMatchObject({ decidedBy: 'ADMIN', voteRecords: [] });
    expect(stored(id).nominees.map((n: any) => [typeof n.id, n.voteCount, n.isSelected])).toEqual([
      ['string', 0, false],
      ['string', 0, false],
    ]);
    expect((await create('CONCLUDED')).conflicts[0]?.kind).toBe('REJECTED');
  });

  it('ignores pushed counts and vote records, keeping the server’s', async () => {
    const session = await openSession();
    await vote(session.id, 1, 2);
    const fresh = stored(session.id);
    const forged = fresh.nominees.map((n: any) => ({ ...n, voteCount: 50 }));
    const outcome = await push(local(fresh, { title: 'Renamed', nominees: forged, voteRecords: [] }), {
      baseUpdatedAt: fresh.updatedAt,
    });
    expect(outcome.conflicts).toEqual([]);
    expect(stored(session.id)).toMatchObject({ title: 'Renamed', voteRecords: fresh.voteRecords });
    expect(counts(stored(session.id))).toEqual([0, 2, 0]);
  });

  it('reads a ballot kept as bare person ids as the stored entries', async () => {
    const session = await openSession();
    const fresh = stored(session.id);
    const ids = fresh.nominees.map((n: any) => n.nominee.id);
    const outcome = await push(local(fresh, { title: 'Kept by an older copy', nominees: ids }), {
      baseUpdatedAt: fresh.updatedAt,
    });
    expect(outcome.conflicts).toEqual([]);
    expect(stored(session.id).nominees).toEqual(fresh.nominees);
  });

  it('answers CONFLICT to a conclusion made on a copy pulled before the last vote', async () => {
    const session = await openSession({ duration: { start: iso(-2 * HOUR), end: iso(-HOUR / 2) } });
    await vote(session.id, 0);
    const pulled = stored(session.id);
    await vote(session.id, 1, 2);
    const outcome = await push(local(pulled, { status: 'CONCLUDED', result: [{ result: person(0) }] }), {
      baseUpdatedAt: pulled.updatedAt,
    });
    expect(outcome.conflicts[0]?.kind).toBe('CONFLICT');
    expect(stored(session.id).status).toBe('PENDING');
  });

  it.each([
    ['concluded after its closing time, with the winner marked', -HOUR / 2, 1, null],
    ['concluded before its closing time', HOUR, 1, 'REJECTED'],
    ['concluded without a closing time', null, 1, 'REJECTED'],
    ['concluded for someone not on the ballot', -HOUR / 2, 9, 'REJECTED'],
  ])('takes or refuses a session %s', async (_case, closesIn, winnerIndex, kind) => {
    const end = closesIn === null ? null : iso(closesIn);
    const winner = person(winnerIndex);
    const session = await openSession({ duration: { start: iso(-2 * HOUR), end } });
    const fresh = stored(session.id);
    const outcome = await push(local(fresh, { status: 'CONCLUDED', result: [{ result: winner }] }), {
      baseUpdatedAt: fresh.updatedAt,
    });
    expect(outcome.conflicts[0]?.kind ?? null).toBe(kind);
    const after = stored(session.id);
    if (kind) return expect(after.status).toBe('PENDING');
    expect(after.status).toBe('CONCLUDED');
    expect(after.nominees.map((n: any) => n.isSelected)).toEqual([false, true, false]);
  });

  it.each([
    ['a disqualification before voting starts', 0, 'Out of school', null],
    ['a disqualification without a reason', 0, '', 'REJECTED'],
    ['a disqualification once voting started', 1, 'Out of school', 'REJECTED'],
  ])('takes or refuses %s', async (_case, votes, reason, kind) => {
    const session = await openSession();
    if (votes) await vote(session.id, 2, votes);
    const fresh = stored(session.id);
    const nominees = fresh.nominees.map((n: any, i: number) =>
      i === 0 ? { ...n, isDisqualified: true, disqualifiedReason: reason, disqualifiedBy: 'ADMIN' } : n,
    );
    const outcome = await push(local(fresh, { nominees }), { baseUpdatedAt: fresh.updatedAt });
    expect(outcome.conflicts[0]?.kind ?? null).toBe(kind);
    expect(stored(session.id).nominees[0].isDisqualified).toBe(kind === null);
  });

  it('refuses a teacher’s push', async () => {
    const session = await openSession();
    const fresh = stored(session.id);
    const outcome = await push(
      local(fresh, { status: 'CANCELLED' }),
      { baseUpdatedAt: fresh.updatedAt },
      teacher.token,
    );
    expect(outcome.conflicts[0]?.kind).toBe('REJECTED');
  });
});
