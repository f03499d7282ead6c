import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from '../../testing/harness.js';

let h: Harness;
let admin: { token: string; id: string };

beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
});
afterAll(() => h.close());

const aliases = (n: number, field = '_health') =>
  `{ ${Array.from({ length: n }, (_, i) => `a${i}: ${field}`).join(' ')} }`;
const nested = (depth: number) =>
  `{ getSchoolChanges(input: { storeName: "school" }) { items { ${'reportPreferences { '.repeat(depth)}x${' }'.repeat(depth)} } } }`;

describe('query limits', () => {
  it.each([
    [
      'an anonymous flood of thousands of aliases',
      () => aliases(5000),
      null,
      /too large: more than 600 tokens/,
      'QUERY_TOO_COMPLEX',
    ],
    [
      'an anonymous request of four aliases',
      () => aliases(4),
      null,
      /Aliases limit of 3 exceeded, found 4/,
      'QUERY_TOO_COMPLEX',
    ],
    [
      'a signed-in flood of thousands of aliases',
      () => aliases(3000),
      'admin',
      /Aliases limit of 50 exceeded, found 3000/,
      'QUERY_TOO_COMPLEX',
    ],
    [
      'a signed-in request nested too deep',
      () => nested(20),
      'admin',
      /Query depth limit of 12 exceeded/,
      'QUERY_TOO_COMPLEX',
    ],
    [
      'an anonymous request selecting too much',
      () => `{ schoolByJoinCode(joinCode: "DEMO42") { ${Array.from({ length: 200 }, () => 'name').join(' ')} } }`,
      null,
      /Query Cost limit of 150 exceeded/,
      'QUERY_TOO_COMPLEX',
    ],
  ])('refuses %s with the limit error', async (_label, query, who, message, code) => {
    const answer = await h.gql(query(), {}, who ? admin.token : null);
    expect(answer.status).toBe(400);
    expect(answer.errors?.[0]).toMatchObject({ message: expect.stringMatching(message), extensions: { code } });
  });

  it('counts an expired token as no token, and tells its holder the session expired', async () => {
    const { token } = await h.server.services.tokens.issue({ userId: admin.id, role: 'admin', schoolId: admin.id }, -5);
    const expired = await h.gql(aliases(10), {}, token);
    expect(expired.errors?.[0]).toMatchObject({
      message: 'Your session has expired. Please sign in again.',
      extensions: { code: 'UNAUTHENTICATED' },
    });
    expect((await h.gql(aliases(10), {}, admin.token)).errors).toBeUndefined();
  });

  it('applies the same limits over the WebSocket', async () => {
    const answer = await h.ws(aliases(4));
    expect(answer.errors?.[0].message).toMatch(/Aliases limit of 3 exceeded/);
  });
});
