import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { DemoSchool } from '../../../seed/demo.js';
import { startHarness, type Harness } from '../../../testing/harness.js';

let h: Harness;
let admin: { token: string; id: string };
let teacher1: { token: string; id: string };
let teacher2: { token: string; id: string };
let demo: DemoSchool;

const GRANT =
  'mutation($staffId: ID!, $permissions: [String!]!) { setStaffPermissions(staffId: $staffId, permissions: $permissions) }';
const CREATE = 'mutation($input: CreateStudentInput!) { createStudent(input: $input) { id firstPassword } }';
const UPDATE = 'mutation($input: UpdateStudentInput!) { updateStudent(input: $input) { id isActive } }';
const ROWS = `query($input: StudentQueryInput!) { students(input: $input) {
  items { id studentId firstName lastName isActive isExternalCandidate class { id section class { id name } } } total } }`;

beforeAll(async () => {
  h = await startHarness();
  demo = h.server.demo!;
  admin = await h.signIn('admin');
  teacher1 = await h.signIn('teacher1');
  teacher2 = await h.signIn('teacher2');
});
afterAll(() => h.close());

async function grant(staffId: string, permissions: string[]) {
  const answer = await h.gql(GRANT, { staffId, permissions }, admin.token);
  expect(answer.errors).toBeUndefined();
}

let admissions = 0;
const newStudent = (extra: Record<string, unknown> = {}) => ({
  school: demo.schoolId,
  studentId: `desk/${(admissions += 1)}`,
  firstName: 'Ada',
  lastName: 'Obi',
  email: `ada${admissions}@example.test`,
  class: demo.classSectionIds[1],
  ...extra,
});

describe('the staff desk: who may add and change students', () => {
  it.each([
    ['no key', [], { create: 'FORBIDDEN', update: 'FORBIDDEN', list: 'FORBIDDEN' }],
    ['MANAGE_ADMISSIONS', ['MANAGE_ADMISSIONS'], { create: null, update: 'FORBIDDEN', list: null }],
    ['MANAGE_STUDENTS', ['MANAGE_STUDENTS'], { create: 'FORBIDDEN', update: null, list: null }],
  ] as const)('a staff member with %s', async (_, keys, expected) => {
    // The non-teaching staff account reads no student list of its own, so the list shows the key's effect.
    const staff = await h.signIn('staff');
    await grant(staff.id, [...keys]);
    const create = await h.gql(CREATE, { input: newStudent() }, staff.token);
    expect(create.errors?.[0]?.extensions?.code ?? null).toBe(expected.create);
    const update = await h.gql(UPDATE, { input: { id: demo.studentIds[40], isActive: true } }, staff.token);
    expect(update.errors?.[0]?.extensions?.code ?? null).toBe(expected.update);
    const list = await h.gql(ROWS, { input: { school: demo.schoolId, limit: 5 } }, staff.token);
    expect(list.errors?.[0]?.extensions?.code ?? null).toBe(expected.list);
  });

  it.each([
    ['create', CREATE, 'MANAGE_ADMISSIONS', () => newStudent({ house: 'Red' }), /house/],
    ['update', UPDATE, 'MANAGE_STUDENTS', () => ({ id: demo.studentIds[41], studentId: 'changed/1' }), /studentId/],
  ])('a staff %s refuses the fields only the admin sets', async (_, doc, key, input, field) => {
    await grant(teacher2.id, [key]);
    const answer = await h.gql(doc, { input: input() }, teacher2.token);
    expect(answer.errors?.[0]).toMatchObject({
      message: expect.stringMatching(field),
      extensions: { code: 'FORBIDDEN' },
    });
  });

  it('lets a teacher with MANAGE_STUDENTS move a student to another section and deactivate them', async () => {
    await grant(teacher1.id, ['MANAGE_STUDENTS']);
    const id = demo.studentIds[42];
    const moved = await h.gql(
      UPDATE,
      { input: { id, class: demo.classSectionIds[3], isActive: false } },
      teacher1.token,
    );
    expect(moved.data.updateStudent).toEqual({ id, isActive: false });
    const stored = h.server.services.storage.getRecord('students', id)!;
    expect(stored.data).toMatchObject({ classId: demo.classSectionIds[3], isActive: false });
  });
});

describe("a new student's first password", () => {
  it('is random, answered once, and kept only as a hash', async () => {
    await grant(teacher2.id, ['MANAGE_ADMISSIONS']);
    const first = await h.gql(CREATE, { input: newStudent() }, teacher2.token);
    const second = await h.gql(CREATE, { input: newStudent() }, admin.token);
    const password = first.data.createStudent.firstPassword as string;
    expect(password).toMatch(/^[A-Za-z0-9]{10}$/);
    expect(password.toLowerCase()).not.toBe('obi');
    expect(second.data.createStudent.firstPassword).not.toBe(password);

    const id = first.data.createStudent.id as string;
    const read = await h.gql('query($id: ID!) { student(id: $id) { id firstPassword } }', { id }, admin.token);
    expect(read.data.student).toEqual({ id, firstPassword: null });
    const stored = h.server.services.storage.getRecord('students', id)!;
    expect(JSON.stringify(stored.data)).not.toContain(password);
    const secret = h.server.services.storage.db
      .prepare('SELECT hash FROM account_secrets WHERE owner_id = ?')
      .get(id) as { hash: string };
    expect(secret.hash).toMatch(/^scrypt\$/);
    expect(secret.hash).not.toContain(password);
  });
});

describe('the students list', () => {
  const rows = async (input: Record<string, unknown>) => {
    const answer = await h.gql(ROWS, { input: { school: demo.schoolId, limit: 100, ...input } }, admin.token);
    expect(answer.errors).toBeUndefined();
    return answer.data.students as { items: Array<Record<string, unknown>>; total: number };
  };

  it('finds by any part of a name or the admission number, and takes quotes and percent signs as text', async () => {
    const sample = h.server.services.storage.getRecord('students', demo.studentIds[5])!.data;
    const cases: Array<[string, (item: Record<string, unknown>) => boolean]> = [
      [String(sample.lastName).slice(1, 4).toUpperCase(), (item) => item.id === demo.studentIds[5]],
      [String(sample.studentId), (item) => item.studentId === sample.studentId],
      [`${String(sample.firstName)} ${String(sample.lastName)}`, (item) => item.id === demo.studentIds[5]],
    ];
    for (const [search, found] of cases) {
      expect((await rows({ search })).items.some(found), search).toBe(true);
    }
    for (const search of ['%', "o'", '"', '_']) expect((await rows({ search })).total, search).toBe(0);
  });

  it('narrows to a section or to the candidates, counts all matches and shows each class', async () => {
    const section = await rows({ class: demo.classSectionIds[2], isExternalCandidate: false, limit: 3 });
    expect(section.items).toHaveLength(3);
    expect(section.total).toBeGreaterThan(3);
    expect(section.items[0].class).toMatchObject({
      id: demo.classSectionIds[2],
      section: expect.any(String),
      class: { id: demo.classIds[1], name: expect.any(String) },
    });
    const candidates = await rows({ isExternalCandidate: true });
    expect(candidates.items.map((item) => item.id).sort()).toEqual([...demo.candidateIds].sort());
    expect(candidates.items.every((item) => item.class === null)).toBe(true);
  });
});

describe('parents and their links', () => {
  const PARENT = 'mutation($input: CreateParentInput!) { createParent(input: $input) { id name email phone } }';
  const LINKS = `query($status: ParentStudentLink_Status_Enum) { parentStudentLinks(status: $status) {
    id relationship status verifiedAt rejectionReason parent { id name email } student { id firstName studentId } } }`;
  const LINK =
    'mutation($parentId: ID!, $studentId: ID!, $relationship: ParentStudentLink_Relationship_Enum) { createParentStudentLink(parentId: $parentId, studentId: $studentId, relationship: $relationship) { id status } }';
  const VERIFY = 'mutation($linkId: ID!) { verifyParentStudentLink(linkId: $linkId) { id status } }';
  const REJECT =
    'mutation($linkId: ID!, $reason: String) { rejectParentStudentLink(linkId: $linkId, reason: $reason) { id status rejectionReason } }';

  async function fileRequest(parentId: string, studentId: string) {
    const res = await fetch(`${h.server.controlUrl}/__test/parent-link-request`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ parentId, studentId, relationship: 'FATHER' }),
    });
    expect(res.status).toBe(200);
    return ((await res.json()) as { id: string }).id;
  }

  it('makes a parent account without ever answering or storing its password, and refuses a second one of the e-mail', async () => {
    const input = { name: 'Tolu Ade', email: 'Tolu.Ade@Example.test', password: 'parent-pass-1', phone: '0803' };
    const made = await h.gql(PARENT, { input }, admin.token);
    expect(made.data.createParent).toEqual({
      id: expect.any(String),
      name: 'Tolu Ade',
      email: 'tolu.ade@example.test',
      phone: '0803',
    });
    const stored = h.server.services.storage.getRecord('parents', made.data.createParent.id)!;
    expect(JSON.stringify(stored.data)).not.toContain('parent-pass-1');

    const again = await h.gql(PARENT, { input: { ...input, email: 'tolu.ade@example.test' } }, admin.token);
    expect(again.errors?.[0].message).toBe('A parent account with this e-mail already exists.');

    const listed = await h.gql('query($s: String) { parents(search: $s) { id email } }', { s: 'tolu' }, admin.token);
    expect(listed.data.parents).toEqual([{ id: made.data.createParent.id, email: 'tolu.ade@example.test' }]);
    const plain = await h.gql('query($s: String) { parents(search: $s) { id } }', { s: '%' }, admin.token);
    expect(plain.data.parents).toEqual([]);

    const linked = await h.gql(
      LINK,
      { parentId: made.data.createParent.id, studentId: demo.studentIds[7], relationship: 'MOTHER' },
      admin.token,
    );
    expect(linked.data.createParentStudentLink.status).toBe('ACTIVE');
  });

  it('approves a waiting request once, and rejects another with or without a reason', async () => {
    const approvedId = await fileRequest(demo.parentIds[5], demo.studentIds[8]);
    const pending = await h.gql(LINKS, { status: 'PENDING' }, admin.token);
    expect(pending.data.parentStudentLinks.find((l: { id: string }) => l.id === approvedId)).toMatchObject({
      status: 'PENDING',
      parent: { id: demo.parentIds[5], name: 'Peter Afolabi' },
      student: { id: demo.studentIds[8] },
    });

    expect((await h.gql(VERIFY, { linkId: approvedId }, admin.token)).data.verifyParentStudentLink.status).toBe(
      'ACTIVE',
    );
    const twice = await h.gql(VERIFY, { linkId: approvedId }, admin.token);
    expect(twice.errors?.[0].message).toBe('This request was already approved.');

    const cases: Array<[string | undefined, string | null]> = [
      [undefined, null],
      ['  ', null],
      ['Not the parent on file', 'Not the parent on file'],
    ];
    for (const [reason, stored] of cases) {
      const id = await fileRequest(demo.parentIds[5], demo.studentIds[9]);
      const rejected = await h.gql(REJECT, { linkId: id, ...(reason === undefined ? {} : { reason }) }, admin.token);
      expect(rejected.data.rejectParentStudentLink).toEqual({ id, status: 'REJECTED', rejectionReason: stored });
    }
  });

  it("is the administrator's alone", async () => {
    await grant(teacher1.id, ['MANAGE_STUDENTS', 'MANAGE_ADMISSIONS']);
    const asTeacher = [
      h.gql('query { parents { id } }', {}, teacher1.token),
      h.gql(LINKS, {}, teacher1.token),
      h.gql(VERIFY, { linkId: demo.pendingLinkIds[0] }, teacher1.token),
    ];
    for (const answer of await Promise.all(asTeacher)) expect(answer.errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });
});
