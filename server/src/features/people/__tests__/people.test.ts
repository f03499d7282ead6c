import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from '../../../testing/harness.js';

let h: Harness;
let admin: { token: string; id: string };

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
});
afterAll(async () => {
  await h.close();
});

const QUERY =
  'query SchoolPeople($search: String!, $kind: String) { schoolPeople(search: $search, kind: $kind) { id kind name detail } }';

async function search(search: string, kind?: string, token = admin.token) {
  return h.gql(QUERY, { search, kind }, token);
}

describe('schoolPeople', () => {
  it.each([
    [
      'musa',
      undefined,
      [
        ['STAFF', 'Musa Ibrahim', 'Teacher'],
        ['STUDENT', 'Halima Musa', null],
      ],
    ],
    ['MUSA', 'STAFF', [['STAFF', 'Musa Ibrahim', 'Teacher']]],
    ['musa', 'STUDENT', [['STUDENT', 'Halima Musa', null]]],
    ['tunde', undefined, [['STAFF', 'Tunde Bakare', 'BURSAR']]],
    ['m', undefined, []], // one letter searches nothing
    ['%', undefined, []], // wildcards mean themselves
    ["'; DROP TABLE records; --", undefined, []],
  ])('%s (%s) finds the right people', async (text, kind, expected) => {
    const answer = await search(text, kind);
    expect(answer.errors).toBeUndefined();
    const found = (answer.data.schoolPeople as Array<{ kind: string; name: string; detail: string | null }>)
      .map((p) => [p.kind, p.name, p.detail])
      .sort((a, b) => String(a[1]).localeCompare(String(b[1])));
    expect(found).toEqual([...expected].sort((a, b) => String(a[1]).localeCompare(String(b[1]))));
  });

  it('needs a signed-in caller and stays inside their school', async () => {
    const anonymous = await h.gql(QUERY, { search: 'musa' });
    expect(anonymous.errors?.[0]?.extensions?.code).toBe('UNAUTHENTICATED');
    const other = await h.gql('mutation { signup(email: "people@example.test", password: "people-pass") { token } }');
    const elsewhere = await search('musa', undefined, other.data.signup.token);
    expect(elsewhere.data.schoolPeople).toEqual([]);
  });
});
