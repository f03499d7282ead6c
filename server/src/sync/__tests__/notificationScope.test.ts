import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { newId } from '../../storage/ids.js';
import { pullDoc, pushDoc, startHarness, type Harness } from '../../testing/harness.js';

type Account = { token: string; id: string; type: string };

let h: Harness;
let admin: Account;
let teacher1: Account;
let teacher2: Account;
let otherAdmin: Account;
/** Notification ids by the title they were stored under. */
const idOf = new Map<string, string>();

async function push(who: Account, field: string, changes: unknown[]) {
  const answer = await h.gql(
    pushDoc(field),
    { input: { storeName: 'notifications', changes, auth: { id: who.id, type: who.type } } },
    who.token,
  );
  expect(answer.errors).toBeUndefined();
  return answer.data[field] as {
    syncedIds: string[];
    conflicts: Array<{ kind: string; reason: string; serverVersion: unknown }>;
  };
}

async function pullTitles(who: Account, field: string, since: string | null = null): Promise<string[]> {
  const answer = await h.gql(
    pullDoc(field, 'id title _deleted'),
    {
      input: { storeName: 'notifications', since, limit: 50, auth: { id: who.id, type: who.type } },
    },
    who.token,
  );
  expect(answer.errors).toBeUndefined();
  return answer.data[field].items
    .map((i: { id: string; title: string | null; _deleted: boolean | null }) =>
      i._deleted ? `deleted:${[...idOf].find(([, id]) => id === i.id)?.[0]}` : i.title,
    )
    .sort();
}

/** Stores notifications through an administrator's push, one per [title, recipient]. */
async function notify(by: Account, rows: Array<[string, unknown]>) {
  const result = await push(
    by,
    'syncNotification',
    rows.map(([title, recipient], n) => ({
      changeId: `${by.id}-${title}`,
      id: null,
      tempId: `local_n${n}_${by.id}`,
      operation: 'update',
      data: { title, message: 'Read me', type: 'INFO', isRead: false, channel: 'IN_APP', recipient },
    })),
  );
  expect(result.conflicts).toEqual([]);
  rows.forEach(([title], n) => idOf.set(title, result.syncedIds[n]));
}

beforeAll(async () => {
  h = await startHarness();
  admin = { ...(await h.signIn('admin')), type: 'admin' };
  teacher1 = { ...(await h.signIn('teacher1')), type: 'teacher' };
  teacher2 = { ...(await h.signIn('teacher2')), type: 'teacher' };
  const other = await h.gql(
    'mutation { signup(email: "elsewhere@school.test", password: "secret-pass") { token admin { id } } }',
  );
  otherAdmin = { token: other.data.signup.token, id: other.data.signup.admin.id, type: 'admin' };

  await notify(admin, [
    ['own', { id: teacher1.id, model: 'Teacher' }],
    ['own, plain id', teacher1.id],
    ['own, then deleted', { id: teacher1.id, model: 'Teacher' }],
    ["teacher 2's", { id: teacher2.id, model: 'Teacher' }],
    ["teacher 2's, then deleted", { id: teacher2.id, model: 'Teacher' }],
    ["the school account's", { id: admin.id, model: 'School' }],
    ['nobody named', { model: 'Teacher' }],
  ]);
  // Another school may not address the same teacher id: the push names no person of its own.
  const across = await push(otherAdmin, 'syncNotification', [
    {
      changeId: 'across-schools',
      id: null,
      tempId: 'local_across',
      operation: 'update',
      data: { title: 'across', message: 'Read me', recipient: { id: teacher1.id, model: 'Teacher' } },
    },
  ]);
  expect(across.conflicts).toEqual([
    expect.objectContaining({ kind: 'REJECTED', reason: expect.stringMatching(/recipient/) }),
  ]);
  // One stored so all the same (an older server wrote it) still reaches no one across schools.
  const stored = h.server.services.storage.saveDocument('notifications', newId(), otherAdmin.id, {
    title: "another school's",
    recipient: { id: teacher1.id, model: 'Teacher' },
  });
  idOf.set("another school's", stored.id);
  const deleted = await push(
    admin,
    'syncNotification',
    ['own, then deleted', "teacher 2's, then deleted"].map((title) => ({
      changeId: `delete-${title}`,
      id: idOf.get(title),
      operation: 'delete',
    })),
  );
  expect(deleted.conflicts).toEqual([]);
});
afterAll(() => h.close());

describe('who pulls which notifications', () => {
  it.each([
    [
      'teacher 1',
      () => teacher1,
      'getTeacherNotificationChanges',
      ['deleted:own, then deleted', 'own', 'own, plain id'],
    ],
    [
      'teacher 2',
      () => teacher2,
      'getTeacherNotificationChanges',
      ["deleted:teacher 2's, then deleted", "teacher 2's"],
    ],
    [
      'the administrator',
      () => admin,
      'getNotificationChanges',
      [
        'deleted:own, then deleted',
        "deleted:teacher 2's, then deleted",
        'nobody named',
        'own',
        'own, plain id',
        "teacher 2's",
        "the school account's",
      ],
    ],
    ['the other school', () => otherAdmin, 'getNotificationChanges', ["another school's"]],
  ])('%s', async (_who, who, field, titles) => {
    expect(await pullTitles(who(), field)).toEqual(titles);
  });

  it("keeps the teacher's scope when the pull carries filters of its own", async () => {
    const answer = await h.gql(
      pullDoc('getTeacherNotificationChanges', 'title'),
      {
        input: {
          storeName: 'notifications',
          limit: 50,
          auth: { id: teacher1.id, type: 'teacher' },
          filters: { recipientId: teacher2.id },
        },
      },
      teacher1.token,
    );
    expect(answer.data.getTeacherNotificationChanges.items).toEqual([]);
  });
});

describe("a teacher's notification pushes", () => {
  it.each([
    ['marks their own read', () => ({ id: idOf.get('own'), data: { isRead: true } }), null],
    [
      'creates one addressed to themselves',
      () => ({ id: null, tempId: 'local_self', data: { title: 'Note to self', recipient: { id: teacher1.id } } }),
      null,
    ],
    ["marks teacher 2's read", () => ({ id: idOf.get("teacher 2's"), data: { isRead: true } }), 'REJECTED'],
    ["deletes the school account's", () => ({ id: idOf.get("the school account's") }), 'REJECTED'],
    [
      'readdresses their own to teacher 2',
      () => ({ id: idOf.get('own, plain id'), data: { recipient: { id: teacher2.id } } }),
      'REJECTED',
    ],
    [
      'creates one for the administrator',
      () => ({ id: null, tempId: 'local_up', data: { title: 'Hi', recipient: { id: admin.id } } }),
      'REJECTED',
    ],
    ['creates one addressed to nobody', () => ({ id: null, tempId: 'local_none', data: { title: 'Hi' } }), 'REJECTED'],
    ['clears the recipient of their own', () => ({ id: idOf.get('own'), data: { recipient: null } }), 'REJECTED'],
  ])('%s', async (label, change, refusal) => {
    const c = change() as { data?: unknown };
    const result = await push(teacher1, 'syncTeacherNotification', [
      {
        changeId: `t1-${label}`,
        operation: c.data ? 'update' : 'delete',
        ...c,
      },
    ]);
    if (refusal === null) {
      expect(result.conflicts).toEqual([]);
    } else {
      // Refused without showing the stored record.
      expect(result.conflicts).toEqual([
        {
          ...result.conflicts[0],
          kind: refusal,
          reason: 'Teachers may change only notifications addressed to them.',
          serverVersion: null,
        },
      ]);
    }
  });

  it("left the other people's notifications as they were", async () => {
    const answer = await h.gql(
      pullDoc('getNotificationChanges', 'title isRead recipient _deleted'),
      {
        input: { storeName: 'notifications', limit: 50, auth: { id: admin.id, type: 'admin' } },
      },
      admin.token,
    );
    const byTitle = new Map(answer.data.getNotificationChanges.items.map((i: { title: string }) => [i.title, i]));
    expect(byTitle.get("teacher 2's")).toMatchObject({
      isRead: false,
      recipient: { id: teacher2.id, model: 'Teacher' },
    });
    expect(byTitle.get("the school account's")).toMatchObject({ _deleted: null });
    expect(byTitle.get('own, plain id')).toMatchObject({ recipient: teacher1.id });
    expect(byTitle.has('Hi')).toBe(false);
  });
});
