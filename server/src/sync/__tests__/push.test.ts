import { createClient } from 'graphql-ws';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import WebSocket from 'ws';
import { pullDoc, pushDoc, startHarness, type Harness } from '../../testing/harness.js';

let h: Harness;
let admin: { token: string; id: string };
let sectionId: string;

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
  sectionId = h.server.demo!.classSectionIds[0];
});
afterAll(() => h.close());

type Change = Record<string, unknown>;

async function push(field: string, storeName: string, changes: Change[], who = admin, type = 'admin') {
  const answer = await h.gql(pushDoc(field), { input: { storeName, changes, auth: { id: who.id, type } } }, who.token);
  return answer;
}

async function pushOk(field: string, storeName: string, changes: Change[], who = admin, type = 'admin') {
  const answer = await push(field, storeName, changes, who, type);
  expect(answer.errors).toBeUndefined();
  return answer.data[field];
}

async function serverCopy(store: string, id: string) {
  const rec = h.server.services.storage.getRecord(store, id);
  return rec ? ({ ...rec.data, version: rec.version, deleted: rec.deleted } as Record<string, unknown>) : null;
}

let seq = 0;
const changeId = () => `change-${++seq}`;

describe('push: temporary ids', () => {
  it('maps a tempId to a new 24-hex id, and answers the same mapping again', async () => {
    const change = {
      changeId: changeId(),
      id: null,
      tempId: 'local_1700000000000_ab12',
      operation: 'update',
      data: { firstName: 'Zainab', lastName: 'Yusuf', classId: sectionId },
    };
    const first = await pushOk('syncStudent', 'students', [change]);
    expect(first.conflicts).toEqual([]);
    expect(first.idMappings).toEqual([
      { tempId: 'local_1700000000000_ab12', realId: expect.stringMatching(/^[0-9a-f]{24}$/) },
    ]);
    const realId = first.idMappings[0].realId;

    // The same change sent again (its answer was lost) is answered, not applied twice.
    const resend = await pushOk('syncStudent', 'students', [change]);
    expect(resend.idMappings).toEqual(first.idMappings);
    // A later change of the same temporary record lands on the same server record.
    const again = await pushOk('syncStudent', 'students', [
      { ...change, changeId: changeId(), data: { firstName: 'Zee' } },
    ]);
    expect(again.idMappings).toEqual(first.idMappings);
    const stored = await serverCopy('students', realId);
    expect(stored).toMatchObject({ firstName: 'Zee', lastName: 'Yusuf', id: realId });
    const count = h.server.services.storage.db
      .prepare(
        "SELECT COUNT(*) AS n FROM records WHERE collection = 'students' AND json_extract(data, '$.lastName') = 'Yusuf'",
      )
      .get() as { n: number };
    expect(count.n).toBe(1);
  });

  it('does not apply a repeated changeId twice', async () => {
    const created = await pushOk('syncTimetable', 'timetables', [
      { changeId: changeId(), id: null, tempId: 'local_tt', operation: 'create', data: { status: 'DRAFT' } },
    ]);
    const id = created.idMappings[0].realId;
    expect((await serverCopy('timetables', id))?.version).toBe(1);
    const edit = { changeId: changeId(), id, operation: 'update', baseVersion: 1, data: { status: 'PUBLISHED' } };
    await pushOk('syncTimetable', 'timetables', [edit]);
    const resent = await pushOk('syncTimetable', 'timetables', [edit]);
    expect(resent.conflicts).toEqual([]);
    expect((await serverCopy('timetables', id))?.version).toBe(2);
  });
});

describe('push: the temporary id a record was created under', () => {
  async function pulled(id: string) {
    const answer = await h.gql(
      pullDoc('getStudentChanges', 'id firstName _deleted tempId'),
      {
        input: { storeName: 'students', since: null, cursor: null, limit: 200, auth: { id: admin.id, type: 'admin' } },
      },
      admin.token,
    );
    expect(answer.errors).toBeUndefined();
    let page = answer.data.getStudentChanges;
    let items = page.items as Array<Record<string, unknown>>;
    while (page.hasMore) {
      const next = await h.gql(
        pullDoc('getStudentChanges', 'id firstName _deleted tempId'),
        {
          input: {
            storeName: 'students',
            since: null,
            cursor: page.cursor,
            limit: 200,
            auth: { id: admin.id, type: 'admin' },
          },
        },
        admin.token,
      );
      page = next.data.getStudentChanges;
      items = [...items, ...page.items];
    }
    return items.find((item) => item.id === id);
  }

  it('is kept with the record and named in its pulls, edited or deleted, and cannot be pushed over', async () => {
    const tempId = `local_${changeId()}_kept`;
    const created = await pushOk('syncStudent', 'students', [
      {
        changeId: changeId(),
        id: null,
        tempId,
        operation: 'update',
        data: { firstName: 'Kept', lastName: 'Key', classId: sectionId },
      },
    ]);
    const realId = created.idMappings[0].realId;
    expect(await pulled(realId)).toMatchObject({ firstName: 'Kept', tempId });

    await pushOk('syncStudent', 'students', [
      { changeId: changeId(), id: realId, operation: 'update', data: { firstName: 'Edited', tempId: 'local_other' } },
    ]);
    expect(await pulled(realId)).toMatchObject({ firstName: 'Edited', tempId });
    expect((await serverCopy('students', realId))?.tempId).toBeUndefined();

    await pushOk('syncStudent', 'students', [{ changeId: changeId(), id: realId, operation: 'delete' }]);
    expect(await pulled(realId)).toMatchObject({ _deleted: true, tempId });
  });

  it('is absent for a record created without one', async () => {
    const made = await pushOk('syncStudent', 'students', [
      {
        changeId: changeId(),
        id: null,
        tempId: null,
        operation: 'create',
        data: { firstName: 'No', lastName: 'Key', classId: sectionId },
      },
    ]);
    const id = made.syncedIds[0];
    expect(await pulled(id)).toMatchObject({ firstName: 'No', tempId: null });
  });
});

describe('push: refusals arise from their cases', () => {
  it('CONFLICT for a change made on an older copy, with the full stored record', async () => {
    const [student] = (
      await h.gql(
        pullDoc('getStudentChanges', 'id updatedAt'),
        { input: { storeName: 'students', limit: 1, auth: { id: admin.id, type: 'admin' } } },
        admin.token,
      )
    ).data.getStudentChanges.items;
    await pushOk('syncStudent', 'students', [
      {
        changeId: changeId(),
        id: student.id,
        operation: 'update',
        baseUpdatedAt: student.updatedAt,
        data: { house: 'Blue' },
      },
    ]);
    const stale = await pushOk('syncStudent', 'students', [
      {
        changeId: changeId(),
        id: student.id,
        operation: 'update',
        baseUpdatedAt: student.updatedAt,
        data: { house: 'Red' },
      },
    ]);
    expect(stale.conflicts).toEqual([
      expect.objectContaining({
        id: student.id,
        kind: 'CONFLICT',
        serverVersion: expect.objectContaining({ id: student.id, house: 'Blue', firstName: expect.any(String) }),
      }),
    ]);
    expect((await serverCopy('students', student.id))?.house).toBe('Blue');
  });

  it('CONFLICT on a stale baseVersion of a versioned store', async () => {
    const created = await pushOk('syncTimetableConstraint', 'timetable_constraints', [
      { changeId: changeId(), id: null, tempId: 'local_tc', operation: 'update', data: { category: 'DEFAULT' } },
    ]);
    const id = created.idMappings[0].realId;
    await pushOk('syncTimetableConstraint', 'timetable_constraints', [
      { changeId: changeId(), id, operation: 'update', baseVersion: 1, data: { category: 'A' } },
    ]);
    const stale = await pushOk('syncTimetableConstraint', 'timetable_constraints', [
      { changeId: changeId(), id, operation: 'update', baseVersion: 1, data: { category: 'B' } },
    ]);
    expect(stale.conflicts[0]).toMatchObject({ id, kind: 'CONFLICT', serverVersion: { version: 2, category: 'A' } });
  });

  it('DELETED for an update of a deleted record', async () => {
    const created = await pushOk('syncSubject', 'subjects', [
      { changeId: changeId(), id: null, tempId: 'local_sub', operation: 'update', data: { name: 'Music' } },
    ]);
    const id = created.idMappings[0].realId;
    await pushOk('syncSubject', 'subjects', [{ changeId: changeId(), id, operation: 'delete' }]);
    const late = await pushOk('syncSubject', 'subjects', [
      { changeId: changeId(), id, operation: 'update', data: { name: 'Music 2' } },
    ]);
    expect(late.conflicts).toEqual([
      expect.objectContaining({
        id,
        kind: 'DELETED',
        serverVersion: expect.objectContaining({ _deleted: true, name: 'Music' }),
      }),
    ]);
  });

  it('DEFERRED while the data still names a local record, then applied once it does not', async () => {
    const change = {
      changeId: changeId(),
      id: null,
      tempId: 'local_sect',
      operation: 'update',
      data: { section: 'C', classId: 'local_class_9' },
    };
    const deferred = await pushOk('syncClassSection', 'class_sections', [change]);
    expect(deferred.conflicts).toEqual([expect.objectContaining({ id: 'local_sect', kind: 'DEFERRED' })]);
    expect(deferred.idMappings).toEqual([]);
    const later = await pushOk('syncClassSection', 'class_sections', [
      { ...change, data: { section: 'C', classId: h.server.demo!.classIds[0], image: 'local_img_1234' } },
    ]);
    expect(later.conflicts).toEqual([]);
    expect(later.idMappings).toHaveLength(1);
  });

  it.each([
    [
      'a store the role may not write',
      'teacher',
      'syncStudent',
      'students',
      { firstName: 'A', lastName: 'B' },
      /may not change students/,
    ],
    [
      'missing required fields',
      'admin',
      'syncStudent',
      'students',
      { firstName: 'OnlyFirst' },
      /Missing required fields: lastName/,
    ],
    [
      'a record of another school',
      'admin',
      'syncStudent',
      'students',
      { firstName: 'A', lastName: 'B', school: { id: 'bbbbbbbbbbbbbbbbbbbbbbbb' } },
      /another school/,
    ],
  ])('REJECTED for %s, per change, keyed by the tempId', async (_label, role, field, store, data, reason) => {
    const who = role === 'admin' ? admin : await h.signIn('teacher1');
    const answer = await pushOk(
      field,
      store,
      [{ changeId: changeId(), id: null, tempId: 'local_rej', operation: 'update', data }],
      who,
      role,
    );
    expect(answer.conflicts).toEqual([
      expect.objectContaining({ id: 'local_rej', kind: 'REJECTED', reason: expect.stringMatching(reason) }),
    ]);
    expect(answer.idMappings).toEqual([]);
  });

  it("REJECTED for a teacher editing another teacher's profile", async () => {
    const t1 = await h.signIn('teacher1');
    const t2 = await h.signIn('teacher2');
    const answer = await pushOk(
      'syncTeacherProfile',
      'teachers',
      [{ changeId: changeId(), id: t2.id, operation: 'update', data: { phone: '0800' } }],
      t1,
      'teacher',
    );
    expect(answer.conflicts[0]).toMatchObject({ id: t2.id, kind: 'REJECTED' });
    const own = await pushOk(
      'syncTeacherProfile',
      'teachers',
      [{ changeId: changeId(), id: t1.id, operation: 'update', data: { phone: '0801' } }],
      t1,
      'teacher',
    );
    expect(own.conflicts).toEqual([]);
  });

  it('refuses a record of another school by id', async () => {
    const other = await h.gql(
      'mutation { signup(email: "push-other@school.test", password: "secret-pass") { token admin { id } } }',
    );
    const theirs = { token: other.data.signup.token, id: other.data.signup.admin.id };
    const made = await pushOk(
      'syncSubject',
      'subjects',
      [{ changeId: changeId(), id: null, tempId: 'local_x', operation: 'update', data: { name: 'Theirs' } }],
      theirs,
    );
    const id = made.idMappings[0].realId;
    const answer = await pushOk('syncSubject', 'subjects', [
      { changeId: changeId(), id, operation: 'update', data: { name: 'Mine now' } },
    ]);
    expect(answer.conflicts[0]).toMatchObject({
      id,
      kind: 'REJECTED',
      reason: 'This record belongs to another school.',
    });
    expect((await serverCopy('subjects', id))?.name).toBe('Theirs');
  });
});

describe('push: what is stored', () => {
  it('strips bookkeeping fields, restamps updatedAt and keeps text verbatim', async () => {
    const sql = "Robert'); DROP TABLE records; --";
    const answer = await pushOk('syncStudent', 'students', [
      {
        changeId: changeId(),
        id: null,
        tempId: 'local_bk',
        operation: 'update',
        updatedAt: '2000-01-01T00:00:00.000Z',
        data: {
          firstName: sql,
          lastName: 'Tables',
          isDirty: 1,
          encPayload: 'x',
          dekIv: 'y',
          dekCipher: 'z',
          _deleted: 0,
          __typename: 'Student',
          password: 'p',
          updatedAt: '2000-01-01T00:00:00.000Z',
        },
      },
    ]);
    const stored = await serverCopy('students', answer.idMappings[0].realId);
    expect(stored).toMatchObject({ firstName: sql, lastName: 'Tables' });
    for (const key of ['isDirty', 'encPayload', 'dekIv', 'dekCipher', '_deleted', '__typename', 'password'])
      expect(stored).not.toHaveProperty(key);
    expect(Date.parse(String(stored!.updatedAt))).toBeGreaterThan(Date.parse('2020-01-01'));
  });

  it.each([
    [
      'more than 50 changes',
      {
        changes: Array.from({ length: 51 }, (_, i) => ({
          changeId: `bulk-${i}`,
          id: null,
          tempId: `local_b${i}`,
          operation: 'update',
          data: { name: 'x' },
        })),
      },
      /at most 50 changes/,
    ],
    ['an unknown store', { storeName: 'grades_of_doom' }, /Unknown store/],
  ])('fails the whole request for %s and stores nothing', async (_label, override, message) => {
    const before = h.server.services.storage.db.prepare('SELECT COUNT(*) AS n FROM records').get() as { n: number };
    const answer = await h.gql(
      pushDoc('syncSubject'),
      {
        input: {
          storeName: 'subjects',
          changes: [{ changeId: changeId(), id: null, tempId: 'local_one', operation: 'update', data: { name: 'x' } }],
          auth: { id: admin.id, type: 'admin' },
          ...override,
        },
      },
      admin.token,
    );
    expect(answer.errors?.[0]).toMatchObject({
      message: expect.stringMatching(message),
      extensions: { code: 'BAD_USER_INPUT' },
    });
    const after = h.server.services.storage.db.prepare('SELECT COUNT(*) AS n FROM records').get() as { n: number };
    expect(after.n).toBe(before.n);
  });

  it('refuses __proto__ keys anywhere in the variables', async () => {
    const body = `{"query":${JSON.stringify(pushDoc('syncSubject'))},"variables":{"input":{"storeName":"subjects","auth":null,"changes":[{"changeId":"p1","id":null,"tempId":"local_p","operation":"update","data":{"name":"x","__proto__":{"admin":true}}}]}}}`;
    const res = await fetch(`${h.url}/graphql`, {
      method: 'POST',
      headers: { 'content-type': 'application/json', authorization: `Bearer ${admin.token}` },
      body,
    });
    expect(res.status).toBe(400);
    expect(await res.json()).toEqual({
      errors: [{ message: 'The key "__proto__" is not allowed in variables.', extensions: { code: 'BAD_USER_INPUT' } }],
    });
    const stored = h.server.services.storage.db
      .prepare("SELECT COUNT(*) AS n FROM applied_changes WHERE change_id = 'p1'")
      .get() as { n: number };
    expect(stored.n).toBe(0);
  });
});

describe('OnStoresChanged', () => {
  it("fires for the school after a push, naming the role's store", async () => {
    const client = createClient({
      url: h.url.replace('http', 'ws') + '/graphql',
      webSocketImpl: WebSocket,
      connectionParams: { authorization: `Bearer ${admin.token}` },
      retryAttempts: 0,
    });
    const received: unknown[] = [];
    const done = new Promise<void>((resolve, reject) => {
      client.subscribe(
        {
          query: 'subscription OnStoresChanged($school: ID!) { storesChanged(school: $school) { stores school } }',
          variables: { school: admin.id },
        },
        {
          next: (msg) => {
            received.push(msg);
            resolve();
          },
          error: reject,
          complete: () => undefined,
        },
      );
    });
    await waitFor(() => h.server.services.bus.listenerCount(admin.id) > 0);
    await pushOk('syncAnnouncement', 'announcements', [
      {
        changeId: changeId(),
        id: null,
        tempId: 'local_ann',
        operation: 'update',
        data: { title: 'Sports day', message: 'On Friday.' },
      },
    ]);
    await done;
    expect(received).toEqual([{ data: { storesChanged: { stores: ['announcements'], school: admin.id } } }]);
    await client.dispose();
  });

  it('refuses to follow another school', async () => {
    const client = createClient({
      url: h.url.replace('http', 'ws') + '/graphql',
      webSocketImpl: WebSocket,
      connectionParams: { authorization: `Bearer ${admin.token}` },
      retryAttempts: 0,
    });
    const result = await new Promise((resolve) => {
      client.subscribe(
        { query: 'subscription { storesChanged(school: "cccccccccccccccccccccccc") { stores } }' },
        { next: resolve, error: resolve, complete: () => undefined },
      );
    });
    expect(JSON.stringify(result)).toMatch(/FORBIDDEN|only your own school/);
    await client.dispose();
  });
});

describe('push: the school signature', () => {
  /** Puts the school's branding straight into storage, as `setMySignature` would leave it. */
  function storeBranding(branding: Record<string, unknown>) {
    const school = h.server.services.storage.getRecord('schools', admin.id)!;
    h.server.services.storage.saveDocument('schools', admin.id, admin.id, { ...school.data, branding });
  }

  it.each([
    [
      'another signature',
      { logo: 'new.png', signature: '/uploads/signatures/forged.png' },
      { logo: 'new.png', signature: '/uploads/signatures/kept.png' },
    ],
    [
      'a null signature',
      { logo: 'new.png', signature: null },
      { logo: 'new.png', signature: '/uploads/signatures/kept.png' },
    ],
    // The branding is replaced whole, so a branding without the signature must not drop it.
    ['no signature at all', { logo: 'new.png' }, { logo: 'new.png', signature: '/uploads/signatures/kept.png' }],
    ['a null branding', null, { signature: '/uploads/signatures/kept.png' }],
  ])('a branding with %s keeps the stored signature', async (_name, branding, expected) => {
    storeBranding({ logo: 'old.png', signature: '/uploads/signatures/kept.png' });
    const answer = await pushOk('syncSchool', 'school', [
      { changeId: changeId(), id: admin.id, operation: 'update', data: { branding } },
    ]);
    expect(answer.conflicts).toEqual([]);
    expect((await serverCopy('schools', admin.id))?.branding).toEqual(expected);
  });

  it('records no signature a push brings when the school has none', async () => {
    storeBranding({ logo: 'old.png' });
    await pushOk('syncSchool', 'school', [
      {
        changeId: changeId(),
        id: admin.id,
        operation: 'update',
        data: { branding: { logo: 'new.png', signature: '/uploads/signatures/forged.png' } },
      },
    ]);
    expect((await serverCopy('schools', admin.id))?.branding).toEqual({ logo: 'new.png' });
  });
});

describe('push: teacher and staff signatures', () => {
  const KEPT = '/uploads/signatures/kept.png';
  const FORGED = '/uploads/signatures/forged.png';
  type Owner = 'teacher1' | 'staff';
  const COLLECTION: Record<Owner, string> = { teacher1: 'teachers', staff: 'non_teaching_staff' };

  /** Puts a signature (or none) straight onto the person's record, as `setMySignature` would leave it. */
  function storeSignature(owner: Owner, id: string, signature: string | null) {
    const record = h.server.services.storage.getRecord(COLLECTION[owner], id)!;
    const { signature: _old, ...rest } = record.data;
    h.server.services.storage.saveDocument(COLLECTION[owner], id, admin.id, signature ? { ...rest, signature } : rest);
  }

  // [case, owner of the record, who pushes, stored signature, pushed fields, expected signature]
  it.each<[string, Owner, 'owner' | 'admin', string | null, Record<string, unknown>, string | undefined]>([
    [
      "a teacher's own push of another signature",
      'teacher1',
      'owner',
      KEPT,
      { phone: '0802', signature: FORGED },
      KEPT,
    ],
    ["a teacher's own push of a null signature", 'teacher1', 'owner', KEPT, { phone: '0803', signature: null }, KEPT],
    ["a teacher's own push without one", 'teacher1', 'owner', KEPT, { phone: '0804' }, KEPT],
    [
      "a teacher's own push when none is stored",
      'teacher1',
      'owner',
      null,
      { phone: '0805', signature: FORGED },
      undefined,
    ],
    // The administrator pulls every teacher and staff record, so an edit there carries an old copy.
    ["the administrator's push of a teacher", 'teacher1', 'admin', KEPT, { phone: '0806', signature: FORGED }, KEPT],
    [
      "the administrator's push of a staff member, clearing it",
      'staff',
      'admin',
      KEPT,
      { phone: '0807', signature: null },
      KEPT,
    ],
    [
      "the administrator's push of a staff member when none is stored",
      'staff',
      'admin',
      null,
      { phone: '0808', signature: FORGED },
      undefined,
    ],
  ])('%s keeps the stored signature and applies the rest', async (_name, owner, pusher, stored, data, expected) => {
    const person = await h.signIn(owner);
    storeSignature(owner, person.id, stored);
    const field =
      pusher === 'admin' ? (owner === 'staff' ? 'syncNonTeachingStaff' : 'syncTeacher') : 'syncTeacherProfile';
    const who = pusher === 'admin' ? admin : person;
    const answer = await pushOk(
      field,
      COLLECTION[owner],
      [{ changeId: changeId(), id: person.id, operation: 'update', data }],
      who,
      pusher === 'admin' ? 'admin' : 'teacher',
    );
    expect(answer.conflicts).toEqual([]);
    const copy = await serverCopy(COLLECTION[owner], person.id);
    expect(copy?.phone).toBe(data.phone);
    expect(copy?.signature).toBe(expected);
  });

  it('records no signature on a teacher the administrator creates with one', async () => {
    const answer = await pushOk('syncTeacher', 'teachers', [
      {
        changeId: changeId(),
        id: null,
        tempId: 'local_new_teacher',
        operation: 'update',
        data: { firstName: 'New', lastName: 'Teacher', email: 'new.teacher@demo.school', signature: FORGED },
      },
    ]);
    const copy = await serverCopy('teachers', answer.idMappings[0].realId);
    expect(copy).toMatchObject({ firstName: 'New', lastName: 'Teacher' });
    expect(copy).not.toHaveProperty('signature');
  });
});

async function waitFor(check: () => boolean, ms = 3000): Promise<void> {
  const end = Date.now() + ms;
  while (!check()) {
    if (Date.now() > end) throw new Error('condition not met in time');
    await new Promise((r) => setTimeout(r, 10));
  }
}
