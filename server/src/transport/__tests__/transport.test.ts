import { io as connect, type Socket } from 'socket.io-client';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { pushDoc, startHarness, waitFor as waitUntil, type Harness } from '../../testing/harness.js';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(() => h.close());

const post = (body: string, headers: Record<string, string> = {}) =>
  fetch(`${h.url}/graphql`, { method: 'POST', headers: { 'content-type': 'application/json', ...headers }, body });

describe('HTTP', () => {
  it.each([
    ['app://localhost', true],
    ['http://localhost:5173', true],
    ['http://127.0.0.2:3000', true],
    ['http://[::1]:8080', true],
    ['https://evil.example', false],
    ['http://192.168.1.10', false],
  ])('CORS for origin %s: allowed=%s', async (origin, allowed) => {
    const preflight = await fetch(`${h.url}/graphql`, {
      method: 'OPTIONS',
      headers: { origin, 'access-control-request-method': 'POST' },
    });
    expect(preflight.status).toBe(allowed ? 204 : 403);
    const res = await post('{"query":"{ _health }"}', { origin });
    expect(res.headers.get('access-control-allow-origin')).toBe(allowed ? origin : null);
    expect(res.headers.get('access-control-expose-headers')).toBe(allowed ? 'Date' : null);
  });

  it('answers an unknown root field with an error naming it', async () => {
    const res = await post('{"query":"{ getNothingChanges { id } }"}');
    expect(res.status).toBe(400);
    expect(await res.json()).toEqual({
      errors: [
        {
          message: expect.stringMatching(/^Cannot query field "getNothingChanges" on type "Query"\./),
          locations: [{ line: 1, column: 3 }],
          extensions: { code: 'GRAPHQL_VALIDATION_FAILED' },
        },
      ],
    });
  });

  it.each([
    [
      'an unknown operation name',
      JSON.stringify({ query: 'query A { _health }', operationName: 'B' }),
      400,
      /Unknown operation named "B"/,
    ],
    ['text that is not JSON', '{"query":', 400, /not valid JSON/],
    ['a missing query', '{}', 400, /no "query"/],
    [
      'an oversized body',
      JSON.stringify({ query: '{ _health }', variables: { pad: 'x'.repeat(1_100_000) } }),
      413,
      /larger than 1048576 bytes/,
    ],
  ])('refuses %s with a clear error', async (_label, body, status, message) => {
    const res = await post(body);
    expect(res.status).toBe(status);
    const json = (await res.json()) as { errors: Array<{ message: string }> };
    expect(json.errors[0].message).toMatch(message);
  });

  it('sends a Date header, skewed in test mode', async () => {
    const plain = await post('{"query":"{ _health }"}');
    expect(Math.abs(Date.parse(plain.headers.get('date')!) - Date.now())).toBeLessThan(5_000);
    await h.faults({ clockSkewMs: 3_600_000 });
    const skewed = await post('{"query":"{ _health }"}');
    await h.faults({ clockSkewMs: 0 });
    expect(Date.parse(skewed.headers.get('date')!) - Date.now()).toBeGreaterThan(3_590_000);
  });

  it('answers the connectivity probes, and drops them when they are "down"', async () => {
    for (const url of h.server.probeUrls) expect((await fetch(url, { method: 'HEAD' })).status).toBe(204);
    await h.faults({ probesDown: true });
    await expect(fetch(h.server.probeUrls[0], { method: 'HEAD' })).rejects.toThrow();
    await h.faults({ probesDown: false });
  });

  it('answers 500s while the fault counts down', async () => {
    await h.faults({ fail500Count: 1 });
    expect((await post('{"query":"{ _health }"}')).status).toBe(500);
    expect((await post('{"query":"{ _health }"}')).status).toBe(200);
  });

  it('applies a push and then drops the answer when told to', async () => {
    const admin = await h.signIn('admin');
    await h.faults({ dropPushCount: 1 });
    const input = {
      storeName: 'subjects',
      auth: { id: admin.id, type: 'admin' },
      changes: [{ changeId: 'drop-1', id: null, tempId: 'local_drop', operation: 'update', data: { name: 'Drama' } }],
    };
    await expect(h.gql(pushDoc('syncSubject'), { input }, admin.token)).rejects.toThrow();
    const again = await h.gql(pushDoc('syncSubject'), { input }, admin.token);
    expect(again.data.syncSubject.idMappings).toEqual([
      { tempId: 'local_drop', realId: expect.stringMatching(/^[0-9a-f]{24}$/) },
    ]);
    const count = h.server.services.storage.db
      .prepare("SELECT COUNT(*) AS n FROM records WHERE json_extract(data, '$.name') = 'Drama'")
      .get() as { n: number };
    expect(count.n).toBe(1);
  });

  it('refuses connections while the server is "down" and comes back', async () => {
    await h.faults({ serverDown: true });
    await expect(post('{"query":"{ _health }"}')).rejects.toThrow();
    await h.faults({ serverDown: false });
    expect((await post('{"query":"{ _health }"}')).status).toBe(200);
  });

  it('goes down once the counted saves of teacher times are answered', async () => {
    const admin = await h.signIn('admin');
    const teacher = h.server.demo!.teacherIds[0];
    const save = () =>
      h.gql(
        'mutation($input: SetTeacherAvailabilityInput!) { setTeacherAvailability(input: $input) { teacher } }',
        { input: { teacher, restricted: false, windows: [] } },
        admin.token,
      );
    await h.faults({ downAfterTeacherTimes: 2 });
    expect((await save()).data.setTeacherAvailability.teacher).toBe(teacher);
    expect((await post('{"query":"{ _health }"}')).status).toBe(200);
    expect((await save()).data.setTeacherAvailability.teacher).toBe(teacher);
    await waitUntil(() =>
      post('{"query":"{ _health }"}').then(
        () => false,
        () => true,
      ),
    );
    await h.faults({ serverDown: false });
    expect((await post('{"query":"{ _health }"}')).status).toBe(200);
  });

  it('rejects a test-control value out of range', async () => {
    const res = await fetch(`${h.server.controlUrl}/__test/faults`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: '{"latencyMs":-1}',
    });
    expect(res.status).toBe(400);
  });
});

describe('socket.io rooms', () => {
  let socket: Socket;
  afterAll(() => socket?.close());

  it('joins only the school of the authenticated token', async () => {
    const admin = await h.signIn('admin');
    const other = await h.gql(
      'mutation { signup(email: "rooms@example.test", password: "rooms-pass") { admin { id } } }',
    );
    const otherSchool = other.data.signup.admin.id;
    socket = connect(h.url, { path: '/socket-io', transports: ['websocket'] });
    await new Promise<void>((resolve) => socket.on('connect', () => resolve()));

    socket.emit('joinSchoolRoom', { schoolId: admin.id }); // not authenticated yet: ignored
    socket.emit('authenticate', { token: admin.token });
    socket.emit('joinSchoolRoom', { schoolId: otherSchool }); // another school: ignored
    await waitFor(() => true, 150);
    expect(h.server.schoolRoomSize(otherSchool)).toBe(0);
    expect(h.server.schoolRoomSize(admin.id)).toBe(0);

    socket.emit('joinSchoolRoom', { schoolId: admin.id });
    await waitFor(() => h.server.schoolRoomSize(admin.id) === 1);
    socket.emit('leaveSchoolRoom', { schoolId: admin.id });
    await waitFor(() => h.server.schoolRoomSize(admin.id) === 0);
  });

  it('connects over long-polling first, as the page does, without disturbing the HTTP routes', async () => {
    const s = connect(h.url, { path: '/socket-io' });
    await new Promise<void>((resolve, reject) => {
      s.on('connect', () => resolve());
      s.on('connect_error', reject);
    });
    expect(s.io.engine.transport.name).toMatch(/polling|websocket/);
    s.close();
    const res = await fetch(`${h.url}/graphql`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: '{"query":"{ __typename }"}',
    });
    expect(res.status).toBe(200);
  });

  it('ignores an event whose payload hides its fields behind "__proto__"', async () => {
    const teacher = await h.signIn('teacher2');
    const schoolId = h.server.demo!.schoolId;
    const s = connect(h.url, { path: '/socket-io', transports: ['websocket'] });
    await new Promise<void>((resolve) => s.on('connect', () => resolve()));
    // Refused whole, so no later copy of it can turn the key into a prototype.
    s.emit('authenticate', JSON.parse(`{"__proto__": {"token": "${teacher.token}"}}`));
    s.emit('joinSchoolRoom', { schoolId });
    s.emit('authenticate', { token: 'not.a.token' });
    await waitFor(() => true, 150);
    expect(h.server.userRoomSize(teacher.id)).toBe(0);
    expect(h.server.schoolRoomSize(schoolId)).toBe(0);
    s.close();
  });

  it('ignores a join after an invalid token', async () => {
    const admin = await h.signIn('admin');
    const s = connect(h.url, { path: '/socket-io', transports: ['websocket'] });
    await new Promise<void>((resolve) => s.on('connect', () => resolve()));
    s.emit('authenticate', { token: 'not.a.token' });
    s.emit('joinSchoolRoom', { schoolId: admin.id });
    await waitFor(() => true, 150);
    expect(h.server.schoolRoomSize(admin.id)).toBe(0);
    s.close();
  });
});

async function waitFor(check: () => boolean, minMs = 0, maxMs = 3000): Promise<void> {
  await new Promise((r) => setTimeout(r, minMs));
  const end = Date.now() + maxMs;
  while (!check()) {
    if (Date.now() > end) throw new Error('condition not met in time');
    await new Promise((r) => setTimeout(r, 10));
  }
}
