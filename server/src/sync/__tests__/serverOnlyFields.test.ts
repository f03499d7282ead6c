import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { pushDoc, startHarness, type Harness } from '../../testing/harness.js';

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
  teacher = await h.signIn('teacher1');
});
afterAll(() => h.close());

let seq = 0;
const changeId = () => `fields-${++seq}`;
const stored = (collection: string, id: string) => h.server.services.storage.getRecord(collection, id)!.data;

type Transport = 'HTTP' | 'WebSocket';
const run = (transport: Transport, query: string, variables: Record<string, unknown>, token: string) =>
  transport === 'HTTP' ? h.gql(query, variables, token) : h.ws(query, variables, token);

async function pushProfile(data: Record<string, unknown>, transport: Transport = 'HTTP') {
  const input = {
    storeName: 'teachers',
    auth: { id: teacher.id, type: 'teacher' },
    changes: [{ changeId: changeId(), id: teacher.id, operation: 'update', data }],
  };
  return run(transport, pushDoc('syncTeacherProfile'), { input }, teacher.token);
}

describe('a push sets only the fields its sender may set', () => {
  it.each([
    ['permission keys', { permissions: ['MANAGE_STUDENTS'] }, /permissions/],
    ['effective permission keys', { effectivePermissions: ['MANAGE_STUDENTS'] }, /effectivePermissions/],
    ['a role', { role: 'HEAD_TEACHER' }, /role/],
    ['an account status', { status: 'ON_LEAVE', phone: '0700' }, /Only the server sets status of/],
    ['a sign-in address', { email: 'someone@else.test' }, /email/],
  ])("a teacher's own profile push granting %s is REJECTED and stores nothing", async (_label, data, reason) => {
    const before = stored('teachers', teacher.id);
    for (const transport of ['HTTP', 'WebSocket'] as const) {
      const answer = await pushProfile(data, transport);
      expect(answer.errors).toBeUndefined();
      expect(answer.data.syncTeacherProfile.conflicts).toEqual([
        expect.objectContaining({ id: teacher.id, kind: 'REJECTED', reason: expect.stringMatching(reason) }),
      ]);
    }
    expect(stored('teachers', teacher.id)).toEqual(before);
  });

  it("takes a teacher's own fields, and a whole record sent back with the server's own values unchanged", async () => {
    const before = stored('teachers', teacher.id);
    const answer = await pushProfile({
      ...before,
      phone: '0803 000 0000',
      school: { id: admin.id },
      permissions: before.permissions ?? [],
    });
    expect(answer.data.syncTeacherProfile.conflicts).toEqual([]);
    expect(stored('teachers', teacher.id)).toMatchObject({ phone: '0803 000 0000' });
  });

  it.each([
    ['school', 'syncSchool', () => admin.id, { joinCode: 'HACKED' }, /joinCode/],
    ['school', 'syncSchool', () => admin.id, { apiAccess: { webhookUrl: 'javascript:alert(1)' } }, /apiAccess/],
    ['school', 'syncSchool', () => admin.id, { emailVerification: { verified: true } }, /emailVerification/],
    ['teachers', 'syncTeacher', () => teacher.id, { permissions: ['NOT_A_KEY'] }, /permissions/],
  ])(
    "the administrator's push of %s setting server-only fields is REJECTED",
    async (store, field, id, data, reason) => {
      const collection = store === 'school' ? 'schools' : store;
      const before = stored(collection, id());
      const input = {
        storeName: store,
        auth: { id: admin.id, type: 'admin' },
        changes: [{ changeId: changeId(), id: id(), operation: 'update', data }],
      };
      const answer = await h.gql(pushDoc(field), { input }, admin.token);
      expect(answer.data[field].conflicts).toEqual([
        expect.objectContaining({ kind: 'REJECTED', reason: expect.stringMatching(reason) }),
      ]);
      expect(stored(collection, id())).toEqual(before);
    },
  );
});

describe('prototype keys in a push', () => {
  // A record literal's "__proto__" once became the copy's prototype, so the owner check read a
  // forged owner while the stored owner stayed.
  const literalPush = (key: string) => `mutation { syncTeacherProfile(input: { storeName: "teachers", changes: [{
    changeId: "${changeId()}", id: "${teacher.id}", operation: "update",
    data: { ${key}: { id: "${teacher.id}", permissions: ["MANAGE_STUDENTS"] }, phone: "0000" } }] }) { success conflicts { kind } } }`;

  it.each([
    ['__proto__', 'HTTP'],
    ['__proto__', 'WebSocket'],
    ['constructor', 'HTTP'],
    ['prototype', 'WebSocket'],
  ] as const)('a literal carrying %s over %s is refused and the record stays', async (key, transport) => {
    const before = stored('teachers', teacher.id);
    const answer = await run(transport, literalPush(key), {}, teacher.token);
    expect(answer.errors?.[0].message).toBe(`The key "${key}" is not allowed in a GraphQL value.`);
    expect(answer.data ?? null).toBeNull();
    expect(stored('teachers', teacher.id)).toEqual(before);
  });

  it.each(['HTTP', 'WebSocket'] as const)(
    'variables carrying __proto__ at any depth are refused over %s',
    async (transport) => {
      const before = stored('teachers', teacher.id);
      const data = JSON.parse(`{"phone": "0000", "address": {"__proto__": {"permissions": ["MANAGE_STUDENTS"]}}}`);
      const input = {
        storeName: 'teachers',
        auth: { id: teacher.id, type: 'teacher' },
        changes: [{ changeId: changeId(), id: teacher.id, operation: 'update', data }],
      };
      // JSON.stringify keeps an own "__proto__" key, as a hand-made request would send it.
      const answer =
        transport === 'HTTP'
          ? await h.gql(pushDoc('syncTeacherProfile'), { input }, teacher.token)
          : await h.ws(pushDoc('syncTeacherProfile'), { input }, teacher.token);
      expect(answer.errors?.[0]).toMatchObject({ message: 'The key "__proto__" is not allowed in variables.' });
      expect(stored('teachers', teacher.id)).toEqual(before);
    },
  );

  it('refuses variables nested past the bound with a clear message, and keeps answering', async () => {
    const depth = 150_000;
    const deep = `${'{"a":'.repeat(depth)}1${'}'.repeat(depth)}`;
    const body = `{"query":${JSON.stringify(pushDoc('syncTeacherProfile'))},"variables":{"input":{"storeName":"teachers","changes":[],"deep":${deep}}}}`;
    const res = await fetch(`${h.url}/graphql`, {
      method: 'POST',
      headers: { 'content-type': 'application/json', authorization: `Bearer ${teacher.token}` },
      body,
    });
    expect(res.status).toBe(400);
    expect(((await res.json()) as { errors: Array<{ message: string }> }).errors[0].message).toBe(
      'The data in variables is nested more than 32 levels deep.',
    );
    expect((await h.gql('{ _health }')).data).toEqual({ _health: true });
  });
});
