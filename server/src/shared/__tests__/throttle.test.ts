import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO_PASSWORDS } from '../../seed/demo.js';
import { startHarness, type Harness } from '../../testing/harness.js';

let h: Harness;

beforeAll(async () => {
  h = await startHarness();
  const admin = await h.signIn('admin');
  // The demo school locks an account after three failed attempts, for ten minutes.
  const policy = { passwordMinLength: 8, maxLoginAttempts: 3, lockoutDurationMinutes: 10 };
  await h.gql(
    'mutation($input: SecuritySettingsUpdate!) { securitySettingsUpdate(input: $input) { id } }',
    { input: { securitySettings: policy } },
    admin.token,
  );
});
afterAll(() => h.close());

const TEACHER =
  'mutation($email: String!, $password: String!) { teacherLogin(email: $email, password: $password) { token } }';
const LOCKED = {
  message: 'Too many failed sign-in attempts. Try again in 10 minutes.',
  extensions: { code: 'TOO_MANY_REQUESTS', retryAfterSeconds: 600 },
};

describe('the sign-in throttle', () => {
  it("locks an account after the school's maxLoginAttempts, across transports, even for the right password", async () => {
    const email = 'teacher1@demo.school';
    const wrong = { email, password: 'not-it' };
    expect((await h.gql(TEACHER, wrong)).errors?.[0].message).toBe('Incorrect email or password.');
    expect((await h.ws(TEACHER, wrong)).errors?.[0].message).toBe('Incorrect email or password.');
    expect((await h.gql(TEACHER, wrong)).errors?.[0].message).toBe('Incorrect email or password.');
    expect((await h.ws(TEACHER, wrong)).errors?.[0]).toMatchObject(LOCKED);
    expect((await h.gql(TEACHER, { email, password: DEMO_PASSWORDS.teacher })).errors?.[0]).toMatchObject(LOCKED);
    // Another account of the same school is not locked by it.
    expect(
      (await h.gql(TEACHER, { email: 'teacher2@demo.school', password: DEMO_PASSWORDS.teacher })).errors,
    ).toBeUndefined();
  });

  it('counts every alias of one request', async () => {
    const attempt = (alias: string) => `${alias}: staffLogin(email: "staff@demo.school", password: "not-it") { token }`;
    const answer = await h.gql(`mutation { ${['a', 'b', 'c'].map(attempt).join(' ')} }`);
    expect(answer.errors?.map((e) => e.message)).toEqual([
      'Incorrect email or password.',
      'Incorrect email or password.',
      'Incorrect email or password.',
    ]);
    const next = await h.gql(`mutation { ${attempt('d')} }`);
    expect(next.errors?.[0]).toMatchObject(LOCKED);
  });

  it('starts an account afresh after a correct password', async () => {
    const wrong = { email: 'admin@demo.school', password: 'not-it' };
    const LOGIN =
      'mutation($email: String!, $password: String!) { login(email: $email, password: $password) { token } }';
    for (let i = 0; i < 2; i++)
      expect((await h.gql(LOGIN, wrong)).errors?.[0].message).toBe('Incorrect email or password.');
    expect((await h.gql(LOGIN, { ...wrong, password: DEMO_PASSWORDS.admin })).errors).toBeUndefined();
    for (let i = 0; i < 3; i++)
      expect((await h.gql(LOGIN, wrong)).errors?.[0].message).toBe('Incorrect email or password.');
  });

  it('throttles an unknown address with the default limit, as it would a known one', async () => {
    const unknown = { email: 'nobody@nowhere.test', password: 'guess' };
    for (let i = 0; i < 5; i++)
      expect((await h.gql(TEACHER, unknown)).errors?.[0].message).toBe('Incorrect email or password.');
    expect((await h.gql(TEACHER, unknown)).errors?.[0]).toMatchObject({
      message: 'Too many failed sign-in attempts. Try again in 15 minutes.',
    });
  });

  it('throttles one client trying many accounts', async () => {
    let refused = null;
    for (let i = 0; i < 40 && !refused; i++) {
      const answer = await h.gql(TEACHER, { email: `guess-${i}@nowhere.test`, password: 'guess' });
      if (answer.errors?.[0].extensions?.code === 'TOO_MANY_REQUESTS') refused = i;
    }
    // This client had failed attempts before; the limit is 30 across all accounts.
    expect(refused).not.toBeNull();
    expect(
      (await h.gql(TEACHER, { email: 'teacher2@demo.school', password: DEMO_PASSWORDS.teacher })).errors?.[0].extensions
        ?.code,
    ).toBe('TOO_MANY_REQUESTS');
  });
});
