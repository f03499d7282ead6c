import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { codeOf, startHarness, type Harness } from '../../../testing/harness.js';

const LOOK_UP = 'query($code: String!) { schoolByJoinCode(joinCode: $code) { id } }';
const SCHOOL_SIGNUP =
  'mutation($email: String!, $password: String!) { signup(email: $email, password: $password) { token } }';
const STAFF_SIGNUP = 'mutation($input: StaffSelfSignupInput!) { staffSelfSignup(input: $input) { success } }';

// Every call of this file comes from one address, so the cases share its counts and run in order.
let h: Harness;
let joinCode: string;

beforeAll(async () => {
  h = await startHarness();
  const admin = await h.signIn('admin');
  joinCode = (await h.gql('query { mySchoolJoinCode }', {}, admin.token)).data.mySchoolJoinCode;
});
afterAll(() => h?.close());

describe('the doors open without a sign-in', () => {
  it('join codes: a right one never counts; twenty that find nothing, then the address waits', async () => {
    for (let i = 0; i < 25; i++)
      expect((await h.gql(LOOK_UP, { code: joinCode })).data.schoolByJoinCode).not.toBeNull();
    const guesses = await Promise.all(
      Array.from({ length: 21 }, (_, i) => h.gql(LOOK_UP, { code: `GUESS${String(i).padStart(3, '0')}` })),
    );
    expect(guesses.filter((g) => !g.errors && g.data.schoolByJoinCode === null)).toHaveLength(20);
    expect(guesses.filter((g) => codeOf(g) === 'TOO_MANY_REQUESTS')).toHaveLength(1);
    expect(codeOf(await h.gql(LOOK_UP, { code: joinCode }))).toBe('TOO_MANY_REQUESTS');
  });

  it('sign-ups: thirty an hour from one address, school and staff alike, even refused ones', async () => {
    const schools = await Promise.all(
      Array.from({ length: 30 }, (_, i) => h.gql(SCHOOL_SIGNUP, { email: `not-an-address-${i}`, password: 'x' })),
    );
    expect(schools.map(codeOf)).toEqual(Array(30).fill('BAD_USER_INPUT'));
    const staff = await h.gql(STAFF_SIGNUP, {
      input: {
        joinCode,
        staffType: 'TEACHER',
        firstName: 'Ada',
        lastName: 'Obi',
        email: 'ada@example.test',
        password: 'teach-me-1',
      },
    });
    expect(staff.errors?.[0]).toMatchObject({
      message: expect.stringMatching(/^Too many sign-ups from this address\. Try again in \d+ minutes\.$/),
      extensions: { code: 'TOO_MANY_REQUESTS' },
    });
    expect(codeOf(await h.gql(SCHOOL_SIGNUP, { email: 'new@example.test', password: 'long-enough-1' }))).toBe(
      'TOO_MANY_REQUESTS',
    );
  });
});
