import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from '../../testing/harness.js';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(() => h.close());

const post = (path: string, body: string, headers: Record<string, string>) =>
  fetch(`${h.server.controlUrl}${path}`, { method: 'POST', headers, body });

describe('test controls', () => {
  // A page of any origin may send a "simple" text/plain POST to a loopback port without asking.
  it.each([
    [
      'a text/plain body',
      '/__test/faults',
      { 'content-type': 'text/plain' },
      'Send test controls as application/json.',
    ],
    [
      'a reset from a page of another origin',
      '/__test/reset',
      { 'content-type': 'application/json', origin: 'https://evil.example' },
      'Test controls do not answer pages of other origins.',
    ],
    [
      'faults from a page of another origin',
      '/__test/faults',
      { 'content-type': 'application/json', origin: 'null' },
      'Test controls do not answer pages of other origins.',
    ],
  ])('refuse %s and change nothing', async (_label, path, headers, error) => {
    const res = await post(path, '{"serverDown":true}', headers);
    expect(res.status).toBe(403);
    expect(await res.json()).toEqual({ error });
    expect(h.server.services.testControls!.faults.serverDown).toBe(false);
  });

  it.each([
    [
      'constructor',
      '{"constructor":1}',
      {
        errors: [
          {
            message: 'The key "constructor" is not allowed in the request body.',
            extensions: { code: 'BAD_USER_INPUT' },
          },
        ],
      },
    ],
    // Once found Object.prototype's method in the table of faults and was taken as a range.
    ['toString', '{"toString":1}', { error: 'Unknown fault "toString".' }],
    [
      '__proto__',
      '{"__proto__":{"latencyMs":5}}',
      {
        errors: [
          {
            message: 'The key "__proto__" is not allowed in the request body.',
            extensions: { code: 'BAD_USER_INPUT' },
          },
        ],
      },
    ],
  ])('refuse a "%s" key', async (_label, body, answer) => {
    const res = await post('/__test/faults', body, { 'content-type': 'application/json' });
    expect(res.status).toBe(400);
    expect(await res.json()).toEqual(answer);
    expect(h.server.services.testControls!.faults.latencyMs).toBe(0);
  });

  it("take JSON from the app's own origins", async () => {
    const res = await post('/__test/faults', '{"latencyMs":0}', {
      'content-type': 'application/json',
      origin: 'app://localhost',
    });
    expect(res.status).toBe(200);
  });
});

describe('seeding records', () => {
  const seed = (body: unknown) => post('/__test/records', JSON.stringify(body), { 'content-type': 'application/json' });
  const pullAttendance = async (token: string) => {
    const { data } = await h.gql(
      'query($input: SyncInput!) { getAttendanceChanges(input: $input) { hasMore items { id status date student { id } } } }',
      // Only the seeded student's: the demo school's own register fills more than a page.
      {
        input: {
          storeName: 'attendance',
          since: null,
          cursor: null,
          limit: 1000,
          filters: { student: 'b'.repeat(24) },
        },
      },
      token,
    );
    return data.getAttendanceChanges.items as Array<{ id: string; status: string; date: string }>;
  };

  it('stores records for the school, which its pulls then serve, keeping server ids and replacing others', async () => {
    const admin = await h.signIn('admin');
    const before = await pullAttendance(admin.token);
    const kept = 'a'.repeat(24);
    const res = await seed({
      store: 'attendance',
      schoolId: admin.id,
      records: [
        { id: kept, student: { id: 'b'.repeat(24) }, date: '2025-09-01', status: 'present' },
        { id: 'local_1', student: { id: 'b'.repeat(24) }, date: '2025-09-02', status: 'late', updatedAt: 'yesterday' },
      ],
    });
    expect(res.status).toBe(200);
    expect(await res.json()).toEqual({ stored: 2 });
    const added = (await pullAttendance(admin.token)).filter((item) => !before.some((b) => b.id === item.id));
    expect(added.map((item) => [item.id === kept, /^[0-9a-f]{24}$/.test(item.id), item.status])).toEqual([
      [true, true, 'present'],
      [false, true, 'late'],
    ]);
  });

  it.each([
    ['an unknown store', { store: 'nope', schoolId: 'a'.repeat(24), records: [] }, 'Unknown store "nope".'],
    [
      'a school id that is not a server id',
      { store: 'attendance', schoolId: 'x', records: [] },
      'schoolId must be a server id.',
    ],
    [
      'records that are not objects',
      { store: 'attendance', schoolId: 'a'.repeat(24), records: [1] },
      'records must be a list of objects.',
    ],
    [
      'more records than one call takes',
      { store: 'attendance', schoolId: 'a'.repeat(24), records: Array.from({ length: 10_001 }, () => ({})) },
      'At most 10000 records a call.',
    ],
  ])('refuses %s and stores nothing', async (_case, body, error) => {
    const admin = await h.signIn('admin');
    const before = (await pullAttendance(admin.token)).length;
    const res = await seed(body);
    expect(res.status).toBe(400);
    expect(await res.json()).toEqual({ error });
    expect((await pullAttendance(admin.token)).length).toBe(before);
  });
});
