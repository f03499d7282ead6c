import { io as connect, type Socket } from 'socket.io-client';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO_PASSWORDS } from '../../../seed/demo.js';
import { pushDoc, startHarness, waitFor, type Harness } from '../../../testing/harness.js';

let h: Harness;
let admin: { token: string; id: string };
const sockets: Socket[] = [];

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
});
afterAll(async () => {
  for (const s of sockets) s.close();
  await h.close();
});

const TEACHER_LOGIN =
  'mutation($email: String!, $password: String!) { teacherLogin(email: $email, password: $password) { token teacher { id } } }';

/** A session: its token, a request that needs it, and its refresh operation. */
interface Session {
  token: string;
  userId: string;
  probe: string;
  refresh: string;
}

const teacherSession = async (email: string, password = DEMO_PASSWORDS.teacher): Promise<Session> => {
  const answer = await h.gql(TEACHER_LOGIN, { email, password });
  return {
    token: answer.data.teacherLogin.token,
    userId: answer.data.teacherLogin.teacher.id,
    probe: '{ myStaffPermissions }',
    refresh: 'teacherRefreshToken',
  };
};

/** A teacher who signed up with the join code and was approved, signed in. */
async function approvedSelfSignedTeacher(firstName: string, email: string): Promise<Session> {
  const input = {
    joinCode: 'DEMO42',
    staffType: 'TEACHER',
    firstName,
    lastName: 'Okafor',
    email,
    password: 'self-signed-1',
  };
  await h.gql('mutation($input: StaffSelfSignupInput!) { staffSelfSignup(input: $input) { success } }', { input });
  const { user_id: id } = h.server.services.storage.db
    .prepare('SELECT user_id FROM credentials WHERE email = ?')
    .get(email) as { user_id: string };
  await h.gql('mutation($id: ID!) { approveStaff(id: $id) { id } }', { id }, admin.token);
  return teacherSession(email, 'self-signed-1');
}

/** A socket authenticated with the session's token; answers once it sits in its user's room. */
/** A connected socket, not yet signed in, and the promise of its session's end. */
async function openSocket(): Promise<{ socket: Socket; ended: Promise<unknown> }> {
  const socket = connect(h.url, { path: '/socket-io', transports: ['websocket'] });
  sockets.push(socket);
  await new Promise<void>((resolve) => socket.on('connect', () => resolve()));
  return { socket, ended: new Promise((resolve) => socket.on('sessionEnded', resolve)) };
}

async function liveSocket(session: Session): Promise<{ socket: Socket; ended: Promise<unknown> }> {
  const { socket, ended } = await openSocket();
  socket.emit('authenticate', { token: session.token });
  await waitFor(() => h.server.userRoomSize(session.userId) > 0);
  return { socket, ended };
}

const CASES: Array<[event: string, start: () => Promise<Session>, end: (s: Session) => Promise<unknown>]> = [
  [
    'a password change',
    () => teacherSession('teacher2@demo.school'),
    async (s) => {
      const changer = await teacherSession('teacher2@demo.school');
      const changed = await h.gql(
        'mutation m($input: PasswordUpdate!) { teacherPasswordUpdate(input: $input) { success token } }',
        { input: { currentPassword: DEMO_PASSWORDS.teacher, newPassword: 'a-new-password' } },
        changer.token,
      );
      expect(changed.data.teacherPasswordUpdate.success).toBe(true);
      // The session that changed it goes on: with the answer's token, and with its old one for the
      // requests already under way; a second change ends that old one too.
      expect((await h.gql(s.probe, {}, changed.data.teacherPasswordUpdate.token)).errors).toBeUndefined();
      expect((await h.gql(s.probe, {}, changer.token)).errors).toBeUndefined();
      const again = await h.gql(
        'mutation m($input: PasswordUpdate!) { teacherPasswordUpdate(input: $input) { success token } }',
        { input: { currentPassword: 'a-new-password', newPassword: 'a-newer-password' } },
        changed.data.teacherPasswordUpdate.token,
      );
      expect(again.data.teacherPasswordUpdate.success).toBe(true);
      expect((await h.gql(s.probe, {}, changer.token)).errors?.[0].extensions?.code).toBe('UNAUTHENTICATED');
      expect((await h.gql(s.probe, {}, again.data.teacherPasswordUpdate.token)).errors).toBeUndefined();
    },
  ],
  [
    'a staff disapproval',
    () => approvedSelfSignedTeacher('Amaka', 'amaka@example.test'),
    (s) => h.gql('mutation($id: ID!) { disapproveStaff(id: $id) { status } }', { id: s.userId }, admin.token),
  ],
  [
    "the school account's deletion",
    async () => {
      const up = await h.gql(
        'mutation { signup(email: "leaving@example.test", password: "leaving-pass") { token admin { id } } }',
      );
      return {
        token: up.data.signup.token,
        userId: up.data.signup.admin.id,
        probe: '{ mySchoolJoinCode }',
        refresh: 'refreshToken',
      };
    },
    async (s) => {
      const other = await h.gql(
        'mutation { login(email: "leaving@example.test", password: "leaving-pass") { token } }',
      );
      expect(
        (await h.gql('mutation { deleteAccount { success } }', {}, other.data.login.token)).data.deleteAccount.success,
      ).toBe(true);
      return s;
    },
  ],
  [
    "the administrator's revocation",
    () => teacherSession('teacher1@demo.school'),
    async (s) => {
      const answer = await h.gql(
        'mutation($id: ID!) { endStaffSessions(staffId: $id) }',
        { id: s.userId },
        admin.token,
      );
      expect(answer.data.endStaffSessions).toBe(true);
    },
  ],
  [
    "the staff record's deletion",
    () => approvedSelfSignedTeacher('Bola', 'bola@example.test'),
    async (s) => {
      const input = {
        storeName: 'teachers',
        auth: { id: admin.id, type: 'admin' },
        changes: [{ changeId: `delete-${s.userId}`, id: s.userId, operation: 'delete' }],
      };
      expect((await h.gql(pushDoc('syncTeacher'), { input }, admin.token)).data.syncTeacher.conflicts).toEqual([]);
    },
  ],
];

describe('events that end sessions', () => {
  it.each(CASES)('after %s the old token, its refresh and its live connections end', async (_event, start, end) => {
    const session = await start();
    expect((await h.gql(session.probe, {}, session.token)).errors).toBeUndefined();
    const { ended } = await liveSocket(session);

    await end(session);

    const probe = await h.gql(session.probe, {}, session.token);
    expect(probe.errors?.[0]).toMatchObject({
      message: 'Your session has ended. Please sign in again.',
      extensions: { code: 'UNAUTHENTICATED' },
    });
    const refresh = await h.gql(`mutation { ${session.refresh} { token } }`, {}, session.token);
    expect(refresh.errors?.[0].extensions?.code).toBe('UNAUTHENTICATED');
    expect(await h.ws(session.probe, {}, session.token).catch((err: { code?: number }) => err.code)).toBe(4403);
    await ended;
    expect(h.server.userRoomSize(session.userId)).toBe(0);
  });

  it('closes an open graphql-ws connection of the ended session', async () => {
    const session = await teacherSession('teacher1@demo.school');
    const { createClient } = await import('graphql-ws');
    const WebSocket = (await import('ws')).default;
    const client = createClient({
      url: h.url.replace('http', 'ws') + '/graphql',
      webSocketImpl: WebSocket,
      connectionParams: { authorization: `Bearer ${session.token}` },
      retryAttempts: 0,
    });
    const closed = new Promise<number>((resolve) =>
      client.on('closed', (event) => resolve((event as { code: number }).code)),
    );
    client.subscribe(
      {
        query: `subscription($school: ID!) { storesChanged(school: $school) { stores } }`,
        variables: { school: admin.id },
      },
      { next: () => undefined, error: () => undefined, complete: () => undefined },
    );
    await waitFor(() => h.server.services.bus.listenerCount(admin.id) > 0);
    await h.gql('mutation($id: ID!) { endStaffSessions(staffId: $id) }', { id: session.userId }, admin.token);
    expect(await closed).toBe(4401);
    await client.dispose();
  });

  it('takes a socket out of its rooms when its token expires, and lets it back in with a fresh one', async () => {
    const session = await teacherSession('teacher1@demo.school');
    const identity = { userId: session.userId, role: 'teacher' as const, schoolId: admin.id };
    // The socket is connected before the short token is made, which then only has to last its
    // sign-in and the join. A token's expiry is a whole second, so one issued for a second may have
    // a few milliseconds left: three leave at least two.
    const { socket, ended } = await openSocket();
    const short = await h.server.services.tokens.issue(identity, 3);
    socket.emit('authenticate', { token: short.token });
    await waitFor(() => h.server.userRoomSize(session.userId) > 0);
    socket.emit('joinSchoolRoom', { schoolId: admin.id });
    await waitFor(() => h.server.schoolRoomSize(admin.id) > 0);
    await ended;
    expect(h.server.schoolRoomSize(admin.id)).toBe(0);
    socket.emit('authenticate', { token: session.token });
    socket.emit('joinSchoolRoom', { schoolId: admin.id });
    await waitFor(() => h.server.schoolRoomSize(admin.id) > 0);
  });

  it('refuses to end the sessions of someone outside the school, or for anyone but the administrator', async () => {
    const teacher = await teacherSession('teacher1@demo.school');
    const asTeacher = await h.gql(
      'mutation($id: ID!) { endStaffSessions(staffId: $id) }',
      { id: teacher.userId },
      teacher.token,
    );
    expect(asTeacher.errors?.[0].extensions?.code).toBe('FORBIDDEN');
    const stranger = await h.gql('mutation { endStaffSessions(staffId: "eeeeeeeeeeeeeeeeeeeeeeee") }', {}, admin.token);
    expect(stranger.errors?.[0].extensions?.code).toBe('NOT_FOUND');
  });
});
