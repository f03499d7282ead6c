import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { pullDoc, pushDoc, startHarness, type Harness } from '../../testing/harness.js';

let h: Harness;
let admin: { token: string; id: string };

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
});
afterAll(() => h.close());

const auth = () => ({ id: admin.id, type: 'admin' });

async function pull(field: string, input: Record<string, unknown>, token = admin.token, selection?: string) {
  return h.gql(pullDoc(field, selection), { input: { auth: auth(), limit: 50, ...input } }, token);
}

async function pushStudents(changes: unknown[]) {
  const answer = await h.gql(
    pushDoc('syncStudent'),
    { input: { storeName: 'students', changes, auth: auth() } },
    admin.token,
  );
  expect(answer.errors).toBeUndefined();
  return answer.data.syncStudent;
}

/** Every student the demo seeds: the sections' own, last session's graduates and the candidates. */
const seededStudents = () => {
  const demo = h.server.demo!;
  return demo.studentIds.length + demo.alumniIds.length + demo.candidateIds.length;
};

describe('paged pull', () => {
  /** The demo's students fill two pages and part of a third. */
  const PAGE = 100;

  it('loses nothing across three pages when a record is written between pages', async () => {
    const page1 = await pull(
      'getStudentChanges',
      { storeName: 'students', since: null, cursor: null, limit: PAGE },
      admin.token,
      'id updatedAt firstName',
    );
    expect(page1.data.getStudentChanges).toMatchObject({ hasMore: true });
    const first = page1.data.getStudentChanges;
    expect(first.items).toHaveLength(PAGE);
    expect(first.lastSync).toBe(first.items[PAGE - 1].updatedAt);

    // An edit of a record the pull has not reached yet, and a brand-new record.
    const later = (await pull('getStudentChanges', { storeName: 'students', cursor: first.cursor, limit: PAGE })).data
      .getStudentChanges;
    const untouched = later.items[2].id;
    await pushStudents([
      { changeId: 'between-1', id: untouched, operation: 'update', data: { firstName: 'Renamed' } },
      {
        changeId: 'between-2',
        id: null,
        tempId: 'local_between',
        operation: 'update',
        data: { firstName: 'New', lastName: 'Pupil' },
      },
    ]);

    const seen = new Map<string, string>(
      first.items.map((i: { id: string; firstName: string }) => [i.id, i.firstName]),
    );
    let page = first;
    let pages = 1;
    while (page.hasMore) {
      expect(page.cursor).toBeTruthy();
      page = (
        await pull(
          'getStudentChanges',
          { storeName: 'students', cursor: page.cursor, limit: PAGE },
          admin.token,
          'id updatedAt firstName',
        )
      ).data.getStudentChanges;
      pages += 1;
      for (const item of page.items) seen.set(item.id, item.firstName);
    }
    expect(pages).toBe(3);
    expect(page.cursor).toBeNull();
    // The snapshot kept the pages stable: the written records are not in this pull (every seeded
    // student but the one whose edit moved it past the snapshot)...
    expect(seen.size).toBe(seededStudents() - 1);
    // ...and the next pull from the saved mark brings exactly them.
    const next = (
      await pull('getStudentChanges', { storeName: 'students', since: page.lastSync }, admin.token, 'id firstName')
    ).data.getStudentChanges;
    const names = next.items.map((i: { firstName: string }) => i.firstName).sort();
    expect(names).toEqual(['New', 'Renamed']);
    expect(new Set([...seen.keys(), ...next.items.map((i: { id: string }) => i.id)]).size).toBe(seededStudents() + 1);
  });

  it('pages through records written in the same millisecond, each once and in id order', async () => {
    const storage = h.server.services.storage;
    const at = storage.stamp();
    // Ids out of order, so the order of the pages comes from the ids and not from the writes.
    const ids = ['tie-d', 'tie-a', 'tie-e', 'tie-c', 'tie-b'];
    for (const id of ids) {
      storage.putRecord({
        collection: 'subjects',
        id,
        schoolId: h.server.demo!.schoolId,
        updatedMs: at,
        deleted: false,
        version: null,
        data: { name: id, updatedAt: new Date(at).toISOString() },
      });
    }
    const seen: string[] = [];
    let input: Record<string, unknown> = { storeName: 'subjects', since: new Date(at - 1).toISOString(), limit: 2 };
    for (;;) {
      const page = (await pull('getSubjectChanges', input, admin.token, 'id')).data.getSubjectChanges;
      seen.push(...page.items.map((item: { id: string }) => item.id));
      if (!page.hasMore) break;
      input = { storeName: 'subjects', cursor: page.cursor, limit: 2 };
    }
    expect(seen).toEqual([...ids].sort());
  });

  it('sends deleted records as tombstones', async () => {
    const list = (await pull('getClassSectionChanges', { storeName: 'class_sections' })).data.getClassSectionChanges;
    const victim = list.items[0];
    const pushed = await h.gql(
      pushDoc('syncClassSection'),
      {
        input: {
          storeName: 'class_sections',
          auth: auth(),
          changes: [{ changeId: 'del-1', id: victim.id, operation: 'delete', baseUpdatedAt: victim.updatedAt }],
        },
      },
      admin.token,
    );
    expect(pushed.data.syncClassSection.conflicts).toEqual([]);
    const after = (await pull('getClassSectionChanges', { storeName: 'class_sections', since: list.lastSync })).data
      .getClassSectionChanges;
    expect(after.items).toEqual([
      { id: victim.id, updatedAt: expect.any(String), _deleted: true, deletedAt: expect.any(String) },
    ]);
  });

  it('projects references as {id} with stable type names', async () => {
    const answer = await pull(
      'getClassSectionChanges',
      { storeName: 'class_sections' },
      admin.token,
      '__typename id class { __typename id } school { id } classTeacher { id }',
    );
    const item = answer.data.getClassSectionChanges.items[0];
    expect(item.__typename).toBe('ClassSection');
    expect(item.class).toEqual({ __typename: 'ClassSection_class', id: expect.stringMatching(/^[0-9a-f]{24}$/) });
    expect(item.school).toEqual({ id: admin.id });
    expect(item.classTeacher.id).toMatch(/^[0-9a-f]{24}$/);
  });

  it('answers whole-record pulls as one JSON list cut down to the local columns', async () => {
    const teacher = await h.signIn('teacher1');
    const sections = (await pull('getClassSectionChanges', { storeName: 'class_sections' })).data.getClassSectionChanges
      .items;
    // Stored as an older client may have left it, with a field the local table does not have.
    h.server.services.storage.putRecord({
      collection: 'lesson_notes',
      id: 'a1b2c3d4e5f6a1b2c3d4e5f6',
      schoolId: admin.id,
      updatedMs: h.server.services.storage.stamp(),
      deleted: false,
      version: null,
      data: {
        schoolId: admin.id,
        teacher: { id: teacher.id },
        classSectionId: sections[1].id,
        weekNumber: 3,
        content: 'Fractions',
        flags: [],
        notAColumn: 'dropped',
      },
    });
    const answer = await h.gql(
      'query($input: SyncInput!) { getAdminLessonNoteChanges(input: $input) { hasMore cursor lastSync items } }',
      {
        input: { storeName: 'lesson_notes', since: null, cursor: null, limit: 500, auth: auth() },
      },
      admin.token,
    );
    const note = answer.data.getAdminLessonNoteChanges.items.find(
      (item: { id: string }) => item.id === 'a1b2c3d4e5f6a1b2c3d4e5f6',
    );
    expect(note).toMatchObject({
      teacherId: teacher.id,
      classSectionId: sections[1].id,
      schoolId: admin.id,
      weekNumber: 3,
      content: 'Fractions',
      flags: [],
    });
    expect(note).not.toHaveProperty('notAColumn');
    expect(note).not.toHaveProperty('teacher');
  });

  it('gives a teacher only their own profile', async () => {
    const teacher = await h.signIn('teacher2');
    const answer = await pull(
      'getTeacherProfileChanges',
      { storeName: 'teachers', auth: { id: teacher.id, type: 'teacher' } },
      teacher.token,
      'id firstName',
    );
    expect(answer.data.getTeacherProfileChanges.items).toEqual([{ id: teacher.id, firstName: 'Musa' }]);
  });

  it("gives a teacher none of the administrator's own fields of the school, whatever the query selects", async () => {
    await h.gql(
      'mutation { submitFeedback(input: { category: "BUG", subject: "Printer", message: "Jams" }) { id } }',
      {},
      admin.token,
    );
    await h.gql(
      'mutation { apiAccessUpdate(input: { apiAccess: { enabled: true, webhookUrl: "https://hooks.example/x" } }) { id } }',
      {},
      admin.token,
    );
    await h.gql(`mutation { regenerateApiKey(id: "${admin.id}") { id } }`, {}, admin.token);
    const selection =
      'id name feedback { subject } apiAccess { webhookUrl apiKeyHint } joinCode securitySettings { maxLoginAttempts } branding { logo }';
    const asAdmin = (await pull('getSchoolChanges', { storeName: 'school' }, admin.token, selection)).data
      .getSchoolChanges.items[0];
    expect(asAdmin).toMatchObject({
      feedback: [{ subject: 'Printer' }],
      apiAccess: { webhookUrl: 'https://hooks.example/x', apiKeyHint: expect.any(String) },
      joinCode: expect.any(String),
    });

    const teacher = await h.signIn('teacher1');
    const answer = await pull(
      'getTeacherSchoolChanges',
      { storeName: 'schools', auth: { id: teacher.id, type: 'teacher' } },
      teacher.token,
      selection,
    );
    expect(answer.data.getTeacherSchoolChanges.items).toEqual([
      {
        id: admin.id,
        name: asAdmin.name,
        feedback: null,
        apiAccess: null,
        joinCode: null,
        securitySettings: null,
        branding: asAdmin.branding,
      },
    ]);
  });

  it('shares nothing between schools', async () => {
    const other = await h.gql(
      'mutation { signup(email: "other@school.test", password: "secret-pass") { token admin { id } } }',
    );
    const token = other.data.signup.token;
    const answer = await h.gql(
      pullDoc('getStudentChanges'),
      {
        input: { storeName: 'students', limit: 50, auth: { id: other.data.signup.admin.id, type: 'admin' } },
      },
      token,
    );
    expect(answer.data.getStudentChanges.items).toEqual([]);
  });

  it.each([
    ['an unknown store', { storeName: 'nonsense' }, 'BAD_USER_INPUT', /Unknown store "nonsense"/],
    ["another operation's store", { storeName: 'teachers' }, 'BAD_USER_INPUT', /not served by getStudentChanges/],
    ['SQL in the store name', { storeName: "students'; DROP TABLE records; --" }, 'BAD_USER_INPUT', /Unknown store/],
    ['a malformed cursor', { storeName: 'students', cursor: 'not a cursor!' }, 'BAD_USER_INPUT', /cursor is malformed/],
    [
      'a forged cursor',
      { storeName: 'students', cursor: Buffer.from('{"v":1}').toString('base64url') },
      'BAD_USER_INPUT',
      /cursor is malformed/,
    ],
    ['a bad since', { storeName: 'students', since: 'yesterday' }, 'BAD_USER_INPUT', /since/],
    ['a zero limit', { storeName: 'students', limit: 0 }, 'BAD_USER_INPUT', /limit/],
    [
      'someone else in auth',
      { storeName: 'students', auth: { id: 'aaaaaaaaaaaaaaaaaaaaaaaa', type: 'admin' } },
      'FORBIDDEN',
      /different user/,
    ],
  ])('refuses %s', async (_label, input, code, message) => {
    const answer = await pull('getStudentChanges', input);
    expect(answer.data.getStudentChanges).toBeNull();
    expect(answer.errors?.[0].extensions?.code).toBe(code);
    expect(answer.errors?.[0].message).toMatch(message);
  });

  it('refuses a cursor of another store', async () => {
    const page = (await pull('getStudentChanges', { storeName: 'students', limit: 2 })).data.getStudentChanges;
    const answer = await pull('getSubjectChanges', { storeName: 'subjects', cursor: page.cursor });
    expect(answer.errors?.[0].message).toMatch(/belongs to the store "students"/);
  });

  it("refuses another role's pull operation with FORBIDDEN", async () => {
    const staff = await h.signIn('staff');
    const answer = await pull(
      'getStudentChanges',
      { storeName: 'students', auth: { id: staff.id, type: 'non-teaching-staff' } },
      staff.token,
    );
    expect(answer.errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });
});

describe('list queries', () => {
  it('pages and filters a store for the on-demand fetch', async () => {
    const sections = (await pull('getClassSectionChanges', { storeName: 'class_sections' })).data.getClassSectionChanges
      .items;
    const live = sections.filter((s: { _deleted?: boolean }) => !s._deleted);
    const answer = await h.gql(
      'query($input: StudentQueryInput!) { students(input: $input) { items { id classId firstName } total page limit } }',
      {
        input: { classId: live[1].id, limit: 50 },
      },
      admin.token,
    );
    expect(answer.errors).toBeUndefined();
    expect(answer.data.students.total).toBeGreaterThan(0);
    for (const s of answer.data.students.items) expect(s.classId).toBe(live[1].id);
  });
});
