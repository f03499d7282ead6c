import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { DOCUMENT_UPLOADS } from '@qen/contract';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { makeRecord } from '../../../testing/factories.js';
import { pushDoc, startHarness, type Harness } from '../../../testing/harness.js';
import type { UploadStore } from '../../uploads/index.js';
import { POLICY_CATEGORIES } from '../policyCategories.js';
import { writeCategories } from '../policyCategories.js';
import { DEMO_POLICY_CATEGORIES } from '../../../seed/demoPolicies.js';

const LIST = 'name isVisible order';
const Q = {
  categories: `query PolicyCategories($includeHidden: Boolean) { policyCategories(includeHidden: $includeHidden) { ${LIST} } }`,
  add: `mutation AddPolicyCategory($input: AddPolicyCategoryInput!) { addPolicyCategory(input: $input) { ${LIST} } }`,
  rename: `mutation RenamePolicyCategory($input: RenamePolicyCategoryInput!) { renamePolicyCategory(input: $input) { ${LIST} } }`,
  visibility: `mutation SetPolicyCategoryVisibility($name: String!, $isVisible: Boolean!) {
    setPolicyCategoryVisibility(name: $name, isVisible: $isVisible) { ${LIST} } }`,
  reorder: `mutation ReorderPolicyCategories($input: ReorderPolicyCategoriesInput!) { reorderPolicyCategories(input: $input) { ${LIST} } }`,
  create: `mutation CreatePolicy($input: CreatePolicyInput!) { createPolicy(input: $input) {
    id school category title contentType bodyHtml pdfUrl pdfFileName isPublished order createdBy createdAt updatedAt } }`,
  update: `mutation UpdatePolicy($input: UpdatePolicyInput!) { updatePolicy(input: $input) {
    id category title contentType bodyHtml pdfUrl pdfFileName } }`,
  remove: `mutation DeletePolicy($id: ID!) { deletePolicy(id: $id) { success message id } }`,
};

let h: Harness;
let admin: { token: string; id: string };
let teacher: { token: string; id: string };
let schoolId: string;
let seeded: { categories: unknown; policies: Array<Record<string, unknown>> };

const storage = () => h.server.services.storage;
const names = () =>
  (storage().getRecord(POLICY_CATEGORIES, schoolId)?.data.categories as Array<{ name: string }>).map((c) => c.name);
const gql = (query: string, variables: Record<string, unknown>, token = admin.token) => h.gql(query, variables, token);
const textPolicy = (fields: Record<string, unknown> = {}) => ({
  title: 'Uniform',
  category: 'Conduct',
  contentType: 'TEXT',
  bodyHtml: '<p>Tidy.</p>',
  isPublished: true,
  order: 1,
  ...fields,
});

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  schoolId = h.server.demo!.schoolId;
  seeded = {
    categories: (await gql(Q.categories, { includeHidden: true })).data.policyCategories,
    policies: storage()
      .listLive({ collection: 'policies', schoolId, where: [], offset: 0, limit: 100 })
      .items.map((p) => p.data),
  };
});
afterAll(() => h.close());

beforeEach(() => {
  writeCategories(storage(), schoolId, [
    { name: 'Academic', isVisible: true, order: 0 },
    { name: 'Conduct', isVisible: true, order: 1 },
    { name: 'Staff', isVisible: false, order: 2 },
  ]);
});

describe('the demo school', () => {
  it('has categories with one hidden, rich-text policies and a PDF policy whose file is served', async () => {
    expect(seeded.categories).toEqual(DEMO_POLICY_CATEGORIES);
    expect(seeded.policies.filter((p) => p.contentType === 'TEXT').length).toBeGreaterThanOrEqual(5);
    const pdf = seeded.policies.find((p) => p.contentType === 'PDF')!;
    const served = await fetch(h.url + String(pdf.pdfUrl));
    expect(served.headers.get('content-type')).toBe('application/pdf');
    expect(new TextDecoder().decode(await served.arrayBuffer())).toMatch(/^%PDF-/);
  });
});

describe('policy categories', () => {
  it('answers every change with the whole list in order', async () => {
    const added = await gql(Q.add, { input: { name: '  Safety ' } });
    expect(added.data.addPolicyCategory).toEqual([
      { name: 'Academic', isVisible: true, order: 0 },
      { name: 'Conduct', isVisible: true, order: 1 },
      { name: 'Staff', isVisible: false, order: 2 },
      { name: 'Safety', isVisible: true, order: 3 },
    ]);
    const hidden = await gql(Q.visibility, { name: 'Academic', isVisible: false });
    expect(hidden.data.setPolicyCategoryVisibility[0]).toEqual({ name: 'Academic', isVisible: false, order: 0 });
    const moved = await gql(Q.reorder, { input: { names: ['Conduct', 'Safety', 'Academic', 'Staff'] } });
    expect(moved.data.reorderPolicyCategories.map((c: { name: string; order: number }) => [c.name, c.order])).toEqual([
      ['Conduct', 0],
      ['Safety', 1],
      ['Academic', 2],
      ['Staff', 3],
    ]);
    const visible = await gql(Q.categories, { includeHidden: false });
    expect(visible.data.policyCategories.map((c: { name: string }) => c.name)).toEqual(['Conduct', 'Safety']);
  });

  it.each([
    [
      'a duplicate name, in any case',
      Q.add,
      { input: { name: 'conduct' } },
      'A category named "conduct" already exists.',
    ],
    ['a blank name', Q.add, { input: { name: '   ' } }, 'Category name is required.'],
    [
      'a rename onto a name in use',
      Q.rename,
      { input: { oldName: 'Academic', newName: 'Staff' } },
      'A category named "Staff" already exists.',
    ],
    [
      'a rename of no category',
      Q.rename,
      { input: { oldName: 'Sports', newName: 'Games' } },
      'There is no category "Sports".',
    ],
    [
      'a reorder missing a name',
      Q.reorder,
      { input: { names: ['Conduct', 'Academic'] } },
      'Send every category exactly once to reorder them.',
    ],
    [
      'a reorder repeating a name',
      Q.reorder,
      { input: { names: ['Conduct', 'Academic', 'Conduct'] } },
      'Send every category exactly once to reorder them.',
    ],
    [
      'a reorder naming an unknown category',
      Q.reorder,
      { input: { names: ['Conduct', 'Academic', 'Sports'] } },
      'Send every category exactly once to reorder them.',
    ],
  ])('refuses %s and keeps the list', async (_, query, variables, message) => {
    const answer = await gql(query, variables);
    expect(answer.errors?.[0]).toMatchObject({ message, extensions: { code: 'BAD_USER_INPUT' } });
    expect(names()).toEqual(['Academic', 'Conduct', 'Staff']);
  });

  it('carries a new name onto the policies filed under the old one, and only those', async () => {
    const conduct = (await gql(Q.create, { input: textPolicy() })).data.createPolicy;
    const academic = (await gql(Q.create, { input: textPolicy({ category: 'Academic', title: 'Homework' }) })).data
      .createPolicy;
    const answer = await gql(Q.rename, { input: { oldName: 'Conduct', newName: ' Behaviour ' } });
    expect(answer.data.renamePolicyCategory.map((c: { name: string }) => c.name)).toEqual([
      'Academic',
      'Behaviour',
      'Staff',
    ]);
    expect(storage().getRecord('policies', conduct.id)?.data.category).toBe('Behaviour');
    expect(storage().getRecord('policies', academic.id)?.data.category).toBe('Academic');
  });

  it("leaves another school's categories untouched: the school is the caller's", async () => {
    const other = makeRecord(storage(), 'other-school', 'schools', { name: 'Other School' });
    writeCategories(storage(), other.id, [{ name: 'Conduct', isVisible: true, order: 0 }]);
    await gql(Q.add, { input: { name: 'Sports' } });
    await gql(Q.rename, { input: { oldName: 'Conduct', newName: 'Behaviour' } });
    await gql(Q.visibility, { name: 'Behaviour', isVisible: false });
    expect(storage().getRecord(POLICY_CATEGORIES, other.id)?.data.categories).toEqual([
      { name: 'Conduct', isVisible: true, order: 0 },
    ]);
  });

  it.each([
    ['a teacher', () => teacher.token, 'FORBIDDEN'],
    ['a caller without a token', () => '', 'UNAUTHENTICATED'],
  ])('refuses %s', async (_, token, code) => {
    for (const [query, variables] of [
      [Q.categories, {}],
      [Q.add, { input: { name: 'Sports' } }],
      [Q.create, { input: textPolicy() }],
    ] as const) {
      const answer = await gql(query, variables, token());
      expect(answer.errors?.[0].extensions?.code).toBe(code);
    }
    expect(names()).toEqual(['Academic', 'Conduct', 'Staff']);
  });
});

describe('policies', () => {
  it('creates a policy stamped by the server and answers its fields', async () => {
    const answer = await gql(Q.create, { input: textPolicy({ title: '  Uniform  ' }) });
    expect(answer.errors).toBeUndefined();
    expect(answer.data.createPolicy).toMatchObject({
      school: schoolId,
      title: 'Uniform',
      contentType: 'TEXT',
      bodyHtml: '<p>Tidy.</p>',
      pdfUrl: null,
      pdfFileName: null,
      isPublished: true,
      order: 1,
      createdBy: { id: admin.id },
    });
    expect(answer.data.createPolicy.createdAt).toEqual(expect.any(String));
  });

  it('clears the file fields when a PDF policy becomes rich text', async () => {
    const pdf = (
      await gql(Q.create, {
        input: textPolicy({
          contentType: 'PDF',
          bodyHtml: null,
          pdfUrl: 'http://x/uploads/a.pdf',
          pdfFileName: 'a.pdf',
        }),
      })
    ).data.createPolicy;
    const answer = await gql(Q.update, { input: { ...textPolicy({ pdfUrl: 'http://x/uploads/a.pdf' }), id: pdf.id } });
    expect(answer.data.updatePolicy).toMatchObject({ contentType: 'TEXT', pdfUrl: null, pdfFileName: null });
  });

  it.each([
    ['a blank title', { title: '  ' }, 'A policy needs a title.'],
    ['an unknown category', { category: 'Sports' }, 'Choose one of the school’s policy categories.'],
    ['an unknown content type', { contentType: 'VIDEO' }, 'Content type must be TEXT or PDF.'],
    ['empty rich text', { bodyHtml: ' ' }, 'A rich-text policy needs its text.'],
    ['a PDF policy without its file', { contentType: 'PDF', pdfUrl: null }, 'A PDF policy needs its uploaded file.'],
  ])('refuses %s', async (_, fields, message) => {
    const answer = await gql(Q.create, { input: textPolicy(fields) });
    expect(answer.errors?.[0]).toMatchObject({ message, extensions: { code: 'BAD_USER_INPUT' } });
  });

  it("deletes the school's own policy and answers not found for another school's", async () => {
    const own = (await gql(Q.create, { input: textPolicy() })).data.createPolicy;
    const other = makeRecord(storage(), 'other-school-2', 'policies', { title: 'Theirs' });
    expect((await gql(Q.remove, { id: own.id })).data.deletePolicy).toEqual({
      success: true,
      message: 'Policy removed',
      id: own.id,
    });
    expect(storage().getRecord('policies', own.id)?.deleted).toBe(true);
    expect((await gql(Q.remove, { id: other.id })).errors?.[0].extensions?.code).toBe('NOT_FOUND');
    expect(storage().getRecord('policies', other.id)?.deleted).toBe(false);
  });

  it('takes from a push only the fields the administrator writes', async () => {
    const push = (data: Record<string, unknown>) =>
      gql(pushDoc('syncPolicy'), {
        input: {
          storeName: 'policies',
          changes: [{ changeId: `p-${Math.random()}`, tempId: `local_${Date.now()}`, operation: 'create', data }],
          auth: { id: admin.id, type: 'admin' },
        },
      });
    const accepted = await push(textPolicy({ title: 'Offline' }));
    expect(accepted.data.syncPolicy.success).toBe(true);
    const refused = await push(textPolicy({ createdBy: { id: 'someone', model: 'Teacher' } }));
    expect(refused.data.syncPolicy.conflicts[0]).toMatchObject({ kind: 'REJECTED' });
  });
});

describe('the policy upload', () => {
  const route = DOCUMENT_UPLOADS.policyPdf;
  const PDF = new TextEncoder().encode('%PDF-1.4\n%%EOF\n');
  const send = async (bytes: Uint8Array, fileName: string) => {
    const body = new FormData();
    body.append(route.field, new Blob([bytes]), fileName);
    const res = await fetch(h.url + route.path, {
      method: 'POST',
      body,
      headers: { authorization: `Bearer ${admin.token}` },
    });
    return { status: res.status, body: (await res.json()) as Record<string, string> };
  };
  const storedFiles = () => {
    const folder = join((h.server.services.uploads as UploadStore).dir, route.folder);
    return existsSync(folder) ? readdirSync(folder).length : 0;
  };

  it('stores a name with folders in it under a name of its own, keeping the sent name only as the file name', async () => {
    const answer = await send(PDF, '../../etc/passwd.pdf');
    expect(answer.status).toBe(200);
    expect(answer.body.fileName).toBe('passwd.pdf');
    const link = new URL(answer.body.link);
    expect(link.pathname).not.toContain('passwd');
    expect(link.pathname).toMatch(/^\/uploads\/policies\/[0-9a-f]{32}\.pdf$/);
    const served = await fetch(answer.body.link);
    expect(served.headers.get('content-type')).toBe('application/pdf');
    expect(new TextDecoder().decode(await served.arrayBuffer())).toMatch(/^%PDF-/);
  });

  it.each([
    ['bytes that are not a PDF named .pdf', new TextEncoder().encode('<html></html>'), 415],
    ['a body over the limit', new Uint8Array(route.maxBytes + 1).fill(37), 413],
  ])('refuses %s and stores nothing', async (_, bytes, status) => {
    const before = storedFiles();
    expect((await send(bytes, 'policy.pdf')).status).toBe(status);
    expect(storedFiles()).toBe(before);
  });
});
