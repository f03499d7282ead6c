import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from '../../../testing/harness.js';

let h: Harness;
let admin: { token: string; id: string };
/** Halima Musa's admission number, as the seed made it. */
let admission: string;
// Stands for that admission number in the table below, which is written before the seed runs.
const ADMISSION = '<admission>';

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
  const { storage } = h.server.services;
  const halima = storage
    .listLive({ collection: 'students', schoolId: h.server.demo!.schoolId, where: [], offset: 0, limit: 100_000 })
    .items.find((s) => s.data.firstName === 'Halima' && s.data.lastName === 'Musa')!;
  admission = String(halima.data.studentId);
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
        ['STUDENT', 'Halima Musa', ADMISSION],
      ],
    ],
    ['MUSA', 'STAFF', [['STAFF', 'Musa Ibrahim', 'Teacher']]],
    ['musa', 'STUDENT', [['STUDENT', 'Halima Musa', ADMISSION]]],
    // A student is found by admission number too, and shows it, so two of one name differ.
    [ADMISSION, 'STUDENT', [['STUDENT', 'Halima Musa', ADMISSION]]],
    [ADMISSION, undefined, [['STUDENT', 'Halima Musa', ADMISSION]]],
    ['tunde', undefined, [['STAFF', 'Tunde Bakare', 'BURSAR']]],
    ['m', undefined, []], // one letter searches nothing
    ['%', undefined, []], // wildcards mean themselves
    ["'; DROP TABLE records; --", undefined, []],
  ])('%s (%s) finds the right people', async (typed, kind, rows) => {
    const text = typed === ADMISSION ? admission : typed;
    const expected = rows.map((row) => row.map((cell) => (cell === ADMISSION ? admission : cell)));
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
