import { io as connect, type Socket } from 'socket.io-client';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { allModules } from '../../graphql/schema.js';
import { makeRecord } from '../../testing/factories.js';
import { pushDoc, startHarness, waitFor, type Harness } from '../../testing/harness.js';
import { collectPushRules, type PushRule } from '../pushRules.js';
import { RECORD_CHANGED_EVENT, saveDocument } from '../saveDocument.js';

/** An area's rule for clubs, as a test module brings it: a name is needed, a locked club stays. */
const CLUB_RULE: PushRule = {
  fields: { admin: { serverOnly: ['code'] } },
  validate: ({ operation, record }) => {
    if (operation === 'delete') return record.locked ? 'A locked club stays.' : null;
    return typeof record.name === 'string' && record.name.trim() ? null : 'A club needs a name.';
  },
};

/** The areas as the server has them, less the clubs area's own rule, which the test's takes the place of. */
const withoutClubRule = () =>
  allModules().map((mod) =>
    mod.pushRules?.clubs
      ? { ...mod, pushRules: Object.fromEntries(Object.entries(mod.pushRules).filter(([store]) => store !== 'clubs')) }
      : mod,
  );

let h: Harness;
let admin: { token: string; id: string };
let socket: Socket;

beforeAll(async () => {
  h = await startHarness({
    modules: [...withoutClubRule(), { typeDefs: '', resolvers: {}, pushRules: { clubs: CLUB_RULE } }],
  });
  admin = await h.signIn('admin');
  socket = connect(h.url, { path: '/socket-io', transports: ['websocket'] });
  await new Promise<void>((resolve) => socket.on('connect', () => resolve()));
  socket.emit('authenticate', { token: admin.token });
  socket.emit('joinSchoolRoom', { schoolId: admin.id });
  await waitFor(() => h.server.schoolRoomSize(admin.id) === 1);
});
afterAll(async () => {
  socket.close();
  await h.close();
});

let seq = 0;
async function pushClub(change: Record<string, unknown>) {
  const input = {
    storeName: 'clubs',
    changes: [{ changeId: `rule-${++seq}`, ...change }],
    auth: { id: admin.id, type: 'admin' },
  };
  const answer = await h.gql(pushDoc('syncClub'), { input }, admin.token);
  expect(answer.errors).toBeUndefined();
  return answer.data.syncClub as { success: boolean; conflicts: Array<{ kind: string; reason: string }> };
}

describe('push rules of an area', () => {
  it.each([
    ['a new club without a name', { id: null, tempId: 'local_s1', operation: 'create', data: { name: ' ' } }],
    [
      'a field the area keeps for the server',
      { operation: 'create', tempId: 'local_s2', data: { name: 'Art', code: 'X' } },
    ],
  ])('refuse %s as that one change', async (_, change) => {
    const result = await pushClub(change);
    expect(result.success).toBe(false);
    expect(result.conflicts).toEqual([expect.objectContaining({ kind: 'REJECTED' })]);
  });

  it('name the reason the validation gives, and let a valid change through', async () => {
    expect((await pushClub({ tempId: 'local_s3', operation: 'create', data: { name: '' } })).conflicts[0].reason).toBe(
      'A club needs a name.',
    );
    expect((await pushClub({ tempId: 'local_s4', operation: 'create', data: { name: 'Music' } })).success).toBe(true);
  });

  it('see deletions too, with the stored record', async () => {
    const locked = makeRecord(h.server.services.storage, admin.id, 'clubs', { locked: true });
    const loose = makeRecord(h.server.services.storage, admin.id, 'clubs');
    const refused = await pushClub({ id: locked.id, operation: 'delete' });
    expect(refused.conflicts[0]).toMatchObject({ kind: 'REJECTED', reason: 'A locked club stays.' });
    expect(h.server.services.storage.getRecord('clubs', locked.id)?.deleted).toBe(false);
    expect((await pushClub({ id: loose.id, operation: 'delete' })).success).toBe(true);
  });

  it.each([
    ['an unknown store', [{ marks: {} }], 'push rule for unknown store "marks"'],
    ['two rules for one store', [{ subjects: {} }, { subjects: {} }], 'two push rules for store "subjects"'],
    [
      'field rules for a store the accounts already rule',
      [{ teachers: { fields: { admin: { serverOnly: ['x'] } } } }],
      'the fields of "teachers" are ruled in writableFields.ts',
    ],
  ])('are refused at start for %s', (_, byArea, message) => {
    expect(() => collectPushRules(byArea)).toThrow(message);
  });
});

describe('saveDocument', () => {
  const services = () => h.server.services;

  it('raises the version of a versioned record, keeps its creation time and announces each save', async () => {
    const heard: unknown[] = [];
    const changes = services().bus.subscribe(admin.id);
    socket.on(RECORD_CHANGED_EVENT, (payload) => heard.push(payload));
    try {
      const first = saveDocument(services(), {
        collection: 'timetables',
        schoolId: admin.id,
        data: { status: 'DRAFT' },
      });
      const second = saveDocument(services(), {
        collection: 'timetables',
        schoolId: admin.id,
        id: first.id,
        baseVersion: 1,
        data: { ...first.data, status: 'PUBLISHED', version: 99, createdAt: 'ignored' },
      });
      expect([first.version, second.version]).toEqual([1, 2]);
      expect(second.data).toMatchObject({ status: 'PUBLISHED', version: 2, createdAt: first.data.createdAt });
      expect((await changes.next()).value).toEqual({ schoolId: admin.id, collections: ['timetables'] });

      await waitFor(() => heard.length === 2);
      expect(heard[1]).toEqual({
        collection: 'timetables',
        id: first.id,
        version: 2,
        updatedAt: second.data.updatedAt,
      });
    } finally {
      socket.off(RECORD_CHANGED_EVENT);
      await changes.return!();
    }
  });

  it('leaves a record of a collection without versions unversioned', () => {
    const saved = saveDocument(services(), { collection: 'subjects', schoolId: admin.id, data: { name: 'Drama' } });
    expect(saved.version).toBeNull();
    expect(saved.data).not.toHaveProperty('version');
  });

  it.each([
    ['a copy made on an older version', { baseVersion: 0 }, 'CONFLICT'],
    ["another school's record", { schoolId: 'f'.repeat(24) }, 'FORBIDDEN'],
  ])('saves nothing for %s', (_, change, code) => {
    const stored = saveDocument(services(), {
      collection: 'timetables',
      schoolId: admin.id,
      data: { status: 'DRAFT' },
    });
    expect(() =>
      saveDocument(services(), {
        collection: 'timetables',
        schoolId: admin.id,
        id: stored.id,
        data: { status: 'CHANGED' },
        ...change,
      }),
    ).toThrow(expect.objectContaining({ extensions: expect.objectContaining({ code }) }));
    expect(services().storage.getRecord('timetables', stored.id)?.data.status).toBe('DRAFT');
  });
});
