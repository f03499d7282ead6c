import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makeRecord } from '../../../testing/factories.js';
import { codeOf, pullDoc, pushDoc, startHarness, type Harness } from '../../../testing/harness.js';

const FIELDS = 'id name type amount status revokedAt revokedReason awardedBy student { id } sponsor expirationDate';
const Q = {
  award: `mutation AwardScholarship($input: CreateScholarshipInput!) { awardScholarship(input: $input) { ${FIELDS} } }`,
  update: `mutation UpdateScholarship($input: UpdateScholarshipInput!) { updateScholarship(input: $input) { ${FIELDS} } }`,
  revoke: `mutation RevokeScholarship($id: ID!, $reason: String) { revokeScholarship(id: $id, reason: $reason) { ${FIELDS} } }`,
};

let h: Harness;
let admin: { token: string };
let teacher: { token: string };
let schoolId: string;
let students: string[];
const gql = (query: string, variables: Record<string, unknown>, token = admin.token) => h.gql(query, variables, token);
const award = (fields: Record<string, unknown> = {}) =>
  gql(Q.award, { input: { student: students[0], name: 'Merit Scholarship', amount: 50000, ...fields } });
const push = (operation: 'create' | 'update', data: Record<string, unknown>, id?: string) =>
  gql(pushDoc('syncScholarship'), {
    input: {
      storeName: 'scholarships',
      changes: [
        { changeId: `c-${Math.random()}`, id, tempId: id ? undefined : `local_${Math.random()}`, operation, data },
      ],
    },
  });

beforeAll(async () => {
  h = await startHarness();
  [admin, teacher] = await Promise.all([h.signIn('admin'), h.signIn('teacher1')]);
  schoolId = h.server.demo!.schoolId;
  students = h.server.demo!.studentIds;
});
afterAll(() => h.close());

describe('scholarships', () => {
  it('awards one as the school, edits it and revokes it with the reason, keeping the record', async () => {
    const made = (
      await award({ name: '  Merit Scholarship ', type: 'PARTIAL', sponsor: ' Alumni ', awardedBy: undefined })
    ).data.awardScholarship;
    expect(made).toMatchObject({
      name: 'Merit Scholarship',
      type: 'PARTIAL',
      amount: 50000,
      status: 'ACTIVE',
      sponsor: 'Alumni',
      student: { id: students[0] },
      awardedBy: { id: schoolId, model: 'School' },
    });
    const edited = (await gql(Q.update, { input: { id: made.id, amount: 60000, expirationDate: '2030-07-31' } })).data
      .updateScholarship;
    expect(edited).toMatchObject({
      amount: 60000,
      expirationDate: '2030-07-31T00:00:00.000Z',
      name: made.name,
      type: 'PARTIAL',
      sponsor: null,
    });
    const revoked = (await gql(Q.revoke, { id: made.id, reason: '  Left the school ' })).data.revokeScholarship;
    expect(revoked).toMatchObject({ status: 'REVOKED', revokedReason: 'Left the school' });
    expect(Date.parse(revoked.revokedAt)).not.toBeNaN();
    for (const again of [
      await gql(Q.revoke, { id: made.id }),
      await gql(Q.update, { input: { id: made.id, name: 'Back again' } }),
    ])
      expect(codeOf(again)).toBe('BAD_USER_INPUT');

    const pulled = await gql(pullDoc('getScholarshipChanges', 'id status revokedReason'), {
      input: { storeName: 'scholarships', limit: 500 },
    });
    expect(pulled.data.getScholarshipChanges.items).toContainEqual(
      expect.objectContaining({ id: made.id, status: 'REVOKED', revokedReason: 'Left the school' }),
    );
  });

  it.each([
    ['no student', { student: 'nobody' }, 'Select a student.'],
    ['a blank name', { name: '  ' }, 'Enter a scholarship name.'],
    ['an amount of 0', { amount: 0 }, 'Enter a valid amount greater than zero.'],
    ['a negative amount', { amount: -5 }, 'Enter a valid amount greater than zero.'],
    ['an unknown type', { type: 'HALF' }, 'A scholarship is FULL or PARTIAL.'],
    ['an unreadable date', { awardedDate: 'soon' }, 'Enter the award date as a date.'],
    [
      'an expiry before the award',
      { awardedDate: '2026-09-01', expirationDate: '2026-01-01' },
      "The expiry date can't be before the award date.",
    ],
  ])('refuses an award with %s', async (_case, fields, message) => {
    const answer = await award(fields);
    expect(answer.errors?.[0].message).toBe(message);
    expect(codeOf(answer)).toBe('BAD_USER_INPUT');
  });

  it("refuses another school's student", async () => {
    const theirs = makeRecord(h.server.services.storage, 'another-school', 'students').id;
    expect((await award({ student: theirs })).errors?.[0].message).toBe('Select a student.');
  });

  it.each([
    ['award one', Q.award, () => ({ input: { student: students[0], name: 'X', amount: 1 } })],
    ['edit one', Q.update, () => ({ input: { id: 'any', name: 'X' } })],
    ['revoke one', Q.revoke, () => ({ id: 'any' })],
  ])('refuses a teacher who tries to %s', async (_case, query, variables) => {
    expect(codeOf(await gql(query, variables(), teacher.token))).toBe('FORBIDDEN');
  });

  it('takes an offline award with the server stamping who awarded it, and refuses its server fields', async () => {
    const data = { studentId: students[1], student: { id: students[1] }, name: 'Sports Bursary', amount: 20000 };
    const pushed = (await push('create', data)).data.syncScholarship;
    expect(pushed.conflicts).toEqual([]);
    const id = pushed.idMappings[0].realId;
    const stored = h.server.services.storage.getRecord('scholarships', id)!.data;
    expect(stored).toMatchObject({ status: 'ACTIVE', type: 'FULL', awardedBy: { id: schoolId, model: 'School' } });

    const refusals = [
      await push('create', { ...data, awardedBy: { id: 'someone', model: 'Staff' } }),
      await push('update', { revokedAt: '2020-01-01T00:00:00.000Z' }, id),
      await push('update', { amount: 0 }, id),
      await push('update', { studentId: students[2], student: { id: students[2] } }, id),
    ];
    for (const refused of refusals) expect(refused.data.syncScholarship.conflicts[0]?.kind).toBe('REJECTED');

    expect(
      (await push('update', { status: 'REVOKED', revokedReason: 'Withdrawn' }, id)).data.syncScholarship.conflicts,
    ).toEqual([]);
    const revoked = h.server.services.storage.getRecord('scholarships', id)!.data;
    expect(revoked).toMatchObject({ status: 'REVOKED', revokedReason: 'Withdrawn' });
    expect(typeof revoked.revokedAt).toBe('string');
  });
});
