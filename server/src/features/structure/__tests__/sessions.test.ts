import { io as connect, type Socket } from 'socket.io-client';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { pushDoc, startHarness, waitFor, type Harness } from '../../../testing/harness.js';

const years = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, i) => `Year ${from + i}`);
const BRITISH = {
  system: 'British System',
  terms: ['Autumn Term', 'Spring Term', 'Summer Term'],
  cass: ['Coursework', 'End-of-Term Exam'],
  cassPercentages: [50, 50],
  categories: [
    { name: 'Reception', classes: ['Reception'] },
    { name: 'Primary School', classes: years(1, 6) },
    { name: 'Secondary School', classes: years(7, 13) },
  ],
  classes: ['Reception', ...years(1, 13)],
};

let h: Harness;
let admin: { token: string; id: string };

const SESSION = `currentTerm description id isActive noOfTerms year schoolId
  terms { id name start end holidays { id title startDate endDate } cass { id name percentage dueDate } }`;
const TERM =
  'id name start end session { id } cass { id name percentage dueDate } holidays { id title startDate endDate }';

const gql = async (query: string, variables: Record<string, unknown> = {}, token = admin.token) =>
  h.gql(query, variables, token);

async function sessions(token = admin.token) {
  const answer = await gql(`query { sessions(input: {}) { items { ${SESSION} } total } }`, {}, token);
  expect(answer.errors).toBeUndefined();
  return answer.data.sessions.items as Array<Record<string, any>>;
}

const createSession = (input: Record<string, unknown>, token = admin.token) =>
  gql(`mutation($input: CreateSessionInput!) { createSession(input: $input) { ${SESSION} } }`, { input }, token);

const saveTerm = (field: 'createTerm' | 'termUpdate', input: Record<string, unknown>) =>
  gql(
    `mutation($input: ${field === 'createTerm' ? 'CreateTermInput' : 'UpdateTermInput'}!) { ${field}(input: $input) { ${TERM} } }`,
    { input },
  );

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
});
afterAll(() => h.close());

describe('the session list', () => {
  it("gives the demo school's sessions with their terms, CASS due dates and holidays spelled out", async () => {
    const list = await sessions();
    expect(list).toHaveLength(2);
    const active = list.find((session) => session.isActive)!;
    expect(active.terms.map((term: { name: string }) => term.name)).toEqual([
      'First Term',
      'Second Term',
      'Third Term',
    ]);
    for (const term of active.terms) {
      expect(term.cass.every((cass: { dueDate: string | null }) => typeof cass.dueDate === 'string')).toBe(true);
      expect(term.holidays.some((holiday: { title: string }) => /mid-term/i.test(holiday.title))).toBe(true);
    }
    expect(active.terms.flatMap((term: { holidays: unknown[] }) => term.holidays)).toHaveLength(5);
    const closed = list.find((session) => !session.isActive)!;
    expect(closed.terms).toHaveLength(3);
  });
});

describe('createSession', () => {
  it.each([
    [1999, 'The academic year must be a whole number from 2000 to 2100.'],
    [2101, 'The academic year must be a whole number from 2000 to 2100.'],
  ])('refuses the year %i', async (year, message) => {
    const answer = await createSession({ year, description: 'Too far' });
    expect(answer.errors?.[0]).toMatchObject({ message, extensions: { code: 'BAD_USER_INPUT' } });
  });

  it("generates the terms from a chosen system and makes it the school's, inactive beside the active one", async () => {
    const answer = await createSession({ year: 2030, description: '2030/2031 Academic Session', system: BRITISH });
    expect(answer.errors).toBeUndefined();
    const created = answer.data.createSession;
    expect(created).toMatchObject({ year: 2030, isActive: false, currentTerm: 0, noOfTerms: 3 });
    expect(created.terms.map((term: { name: string }) => term.name)).toEqual([
      'Autumn Term',
      'Spring Term',
      'Summer Term',
    ]);
    expect(
      created.terms[0].cass.map((cass: { name: string; percentage: number }) => [cass.name, cass.percentage]),
    ).toEqual([
      ['Coursework', 50],
      ['End-of-Term Exam', 50],
    ]);
    const school = h.server.services.storage.getRecord('schools', admin.id)!;
    expect((school.data.educationSystem as { system: string }).system).toBe('British System');
  });

  it('refuses a system whose weights do not sum to 100', async () => {
    const answer = await createSession({
      year: 2031,
      system: { ...BRITISH, cassPercentages: [50, 40] },
    });
    expect(answer.errors?.[0].extensions?.code).toBe('BAD_USER_INPUT');
  });

  it('is FORBIDDEN for a teacher', async () => {
    const teacher = await h.signIn('teacher1');
    const answer = await createSession({ year: 2032 }, teacher.token);
    expect(answer.errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });
});

describe('sessionUpdate', () => {
  it('keeps one active session: making one active makes the others inactive', async () => {
    const created = (await createSession({ year: 2033 })).data.createSession;
    const answer = await gql(`mutation($input: UpdateSessionInput!) { sessionUpdate(input: $input) { ${SESSION} } }`, {
      input: { id: created.id, isActive: true, description: 'Now', currentTerm: 1, year: 2033 },
    });
    expect(answer.errors).toBeUndefined();
    expect(answer.data.sessionUpdate).toMatchObject({ id: created.id, isActive: true, currentTerm: 1 });
    const active = (await sessions()).filter((session) => session.isActive);
    expect(active.map((session) => session.id)).toEqual([created.id]);
    const school = h.server.services.storage.getRecord('schools', admin.id)!;
    expect(school.data.session).toBe(created.id);
  });

  it.each([
    [{ currentTerm: 3 }, "The current term must be one of the session's terms."],
    [{ year: 2101 }, 'The academic year must be a whole number from 2000 to 2100.'],
  ])('refuses %j', async (change, message) => {
    const [first] = await sessions();
    const answer = await gql('mutation($input: UpdateSessionInput!) { sessionUpdate(input: $input) { id } }', {
      input: { id: first.id, ...change },
    });
    expect(answer.errors?.[0]).toMatchObject({ message, extensions: { code: 'BAD_USER_INPUT' } });
  });
});

describe('terms', () => {
  const valid = {
    name: 'Third Term',
    start: '2034-04-20',
    end: '2034-07-20',
    cass: [
      { name: 'CA', percentage: 40, dueDate: '2034-05-30' },
      { name: 'Exam', percentage: 60 },
    ],
    holidays: [{ title: 'Mid-term break', startDate: '2034-06-01', endDate: '2034-06-05' }],
  };
  let sessionId: string;

  beforeAll(async () => {
    sessionId = (await createSession({ year: 2034 })).data.createSession.id;
  });

  it.each([
    ['an end before the start', { end: '2034-04-01' }, 'Term end date must be after start date.'],
    [
      'a holiday without a title',
      { holidays: [{ title: '', startDate: '2034-06-01', endDate: '2034-06-02' }] },
      'All holidays must have a title, start date, and end date.',
    ],
    [
      '33/33/33',
      { cass: [33, 33, 33].map((percentage, i) => ({ name: `CA ${i}`, percentage })) },
      'Total percentage for all cass components must equal 100%.',
    ],
    [
      'a 0 % component',
      {
        cass: [
          { name: 'CA', percentage: 0 },
          { name: 'Exam', percentage: 100 },
        ],
      },
      'All cass must have a name and percentage.',
    ],
  ])('refuses %s', async (_case, change, message) => {
    const answer = await saveTerm('createTerm', { ...valid, ...change, session: sessionId });
    expect(answer.errors?.[0]).toMatchObject({ message, extensions: { code: 'BAD_USER_INPUT' } });
  });

  it("refuses a term of another school's session, or of none", async () => {
    const answer = await saveTerm('createTerm', { ...valid, session: 'no-such-session' });
    expect(answer.errors?.[0].extensions?.code).toBe('NOT_FOUND');
  });

  it('creates, updates and deletes a term, the session following', async () => {
    const created = await saveTerm('createTerm', { ...valid, session: sessionId });
    expect(created.errors).toBeUndefined();
    const term = created.data.createTerm;
    expect(term).toMatchObject({ name: 'Third Term', session: { id: sessionId } });
    expect(term.cass.map((cass: { dueDate: string | null }) => cass.dueDate)).toEqual(['2034-05-30', null]);
    expect(term.holidays).toEqual([expect.objectContaining({ title: 'Mid-term break', startDate: '2034-06-01' })]);

    const updated = await saveTerm('termUpdate', {
      ...valid,
      id: term.id,
      session: sessionId,
      cass: [{ id: term.cass[0].id, name: 'CA', percentage: 100 }],
    });
    expect(updated.errors).toBeUndefined();
    expect(updated.data.termUpdate.cass).toEqual([{ id: term.cass[0].id, name: 'CA', percentage: 100, dueDate: null }]);
    expect(h.server.services.storage.getRecord('cass', term.cass[1].id)?.deleted).toBe(true);

    const session = (await sessions()).find((candidate) => candidate.id === sessionId)!;
    expect(session.terms.at(-1).id).toBe(term.id);
    await gql(`mutation($input: UpdateSessionInput!) { sessionUpdate(input: $input) { id } }`, {
      input: { id: sessionId, currentTerm: session.terms.length - 1 },
    });
    const deleted = await gql('mutation($id: ID!) { deleteTerm(id: $id) { success message id } }', { id: term.id });
    expect(deleted.data.deleteTerm).toEqual({ success: true, message: 'Term deleted', id: term.id });
    const after = (await sessions()).find((candidate) => candidate.id === sessionId)!;
    expect(after.terms.map((t: { id: string }) => t.id)).not.toContain(term.id);
    // The current last term went: the new last one is current.
    expect(after.currentTerm).toBe(after.terms.length - 1);
  });

  it('answers NOT_FOUND for a session deleted already', async () => {
    const id = (await createSession({ year: 2035 })).data.createSession.id;
    const remove = () => gql('mutation($id: ID!) { deleteSession(id: $id) { success message id } }', { id });
    expect((await remove()).data.deleteSession).toEqual({ success: true, message: 'Session deleted', id });
    expect((await remove()).errors?.[0].extensions?.code).toBe('NOT_FOUND');
  });
});

describe('pushed sessions', () => {
  let seq = 0;
  const push = (data: Record<string, unknown>) =>
    gql(pushDoc('syncSession'), {
      input: {
        storeName: 'sessions',
        changes: [{ changeId: `session-${++seq}`, tempId: `local_${Date.now()}_${seq}`, operation: 'create', data }],
        auth: { id: admin.id, type: 'admin' },
      },
    });

  it.each([
    ['a second active session', { year: 2040, isActive: true }, /Another session is active/],
    ['a year past 2100', { year: 2101, isActive: false }, /from 2000 to 2100/],
  ])('refuses %s', async (_case, data, reason) => {
    const answer = await push(data);
    expect(answer.data.syncSession.conflicts).toEqual([
      expect.objectContaining({ kind: 'REJECTED', reason: expect.stringMatching(reason) }),
    ]);
  });

  it('takes an inactive session', async () => {
    const answer = await push({ year: 2041, isActive: false, description: 'Planned' });
    expect(answer.data.syncSession.conflicts).toEqual([]);
  });
});

describe('sessionSetup', () => {
  let school: { token: string; id: string };
  let socket: Socket;
  const setup = (input: Record<string, unknown>, token = school.token) =>
    gql(
      `mutation($input: SessionSetup!) { sessionSetup(input: $input) {
        accountSetup { sessionSetupCompleted basicSetupCompleted }
        classes { id class name sections { id section } }
        educationSystem { system terms classes categories { name classes } }
        session { id currentTerm year terms { name start end } }
        subjects { id name }
      } }`,
      { input },
      token,
    );
  const input = () => ({
    id: school.id,
    system: BRITISH,
    session: { year: 2026, currentTerm: 1, school: school.id },
    term: { name: 'Spring Term', start: '2027-01-05T00:00:00.000Z', end: '2027-03-30T00:00:00.000Z' },
    school: { id: school.id, name: 'Wizard High' },
  });

  beforeAll(async () => {
    const up = await h.gql(
      'mutation { signup(email: "sessions@example.test", password: "sessions-pass") { token admin { id } } }',
    );
    school = { token: up.data.signup.token, id: up.data.signup.admin.id };
    socket = connect(h.url, { path: '/socket-io', transports: ['websocket'] });
    await new Promise<void>((resolve) => socket.on('connect', () => resolve()));
    socket.emit('authenticate', { token: school.token });
    socket.emit('joinSchoolRoom', { schoolId: school.id });
    await waitFor(() => h.server.schoolRoomSize(school.id) === 1);
  });
  afterAll(() => {
    socket.close();
  });

  it('refuses an input that carries a password', async () => {
    const answer = await setup({ ...input(), school: { id: school.id, password: 'sessions-pass' } });
    expect(answer.errors?.[0]).toMatchObject({
      message: 'Send no password with this step: your sign-in authorises it.',
      extensions: { code: 'BAD_USER_INPUT' },
    });
  });

  it('is FORBIDDEN for a teacher', async () => {
    const teacher = await h.signIn('teacher1');
    expect((await setup(input(), teacher.token)).errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });

  it('makes the system, classes, subjects and session, reporting each part to the school room in order', async () => {
    const events: Array<{ stage: string; progress: number }> = [];
    socket.on('session setup progress', (message) => events.push(message));
    const answer = await setup(input());
    expect(answer.errors).toBeUndefined();
    const made = answer.data.sessionSetup;
    expect(made.accountSetup.sessionSetupCompleted).toBe(true);
    expect(made.educationSystem.system).toBe('British System');
    expect(made.classes).toHaveLength(14);
    expect(made.classes[3]).toMatchObject({ name: 'Year 3', class: 3, sections: [{ section: 'A' }] });
    expect(made.subjects.length).toBeGreaterThan(0);
    expect(made.session).toMatchObject({ year: 2026, currentTerm: 1 });
    expect(made.session.terms[1]).toEqual({
      name: 'Spring Term',
      start: '2027-01-05T00:00:00.000Z',
      end: '2027-03-30T00:00:00.000Z',
    });
    expect(made.session.terms[0]).toMatchObject({ start: null, end: null });
    await expect.poll(() => events.at(-1)).toEqual({ stage: 'Done', progress: 100 });
    const progress = events.map((event) => event.progress);
    expect(progress).toEqual([...progress].sort((a, b) => a - b));
    expect(events.length).toBeGreaterThanOrEqual(4);
    const list = await sessions(school.token);
    expect(list).toHaveLength(1);
    expect(list[0].isActive).toBe(true);
  });

  it('is refused a second time, as it would duplicate the classes', async () => {
    const answer = await setup(input());
    expect(answer.errors?.[0].extensions?.code).toBe('BAD_USER_INPUT');
    expect(answer.errors?.[0].message).toMatch(/already set up/);
  });
});
