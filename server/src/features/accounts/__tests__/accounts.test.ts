import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { pullDoc, startHarness, type Harness } from '../../../testing/harness.js';

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(() => h.close());

const SIGNUP = `mutation signup($email: String!, $password: String!) {
  signup(email: $email, password: $password) { token expiresIn admin { email id } password }
}`;
const VERIFY = `mutation verifySignupEmail($id: ID!, $code: String!) {
  verifySignupEmail(id: $id, code: $code) { id emailVerification { verified verifiedAt } }
}`;
const RESEND = 'mutation resendSignupCode($id: ID!) { resendSignupCode(id: $id) { success message } }';

async function outbox(to: string): Promise<Array<{ code: string }>> {
  const res = await fetch(`${h.server.controlUrl}/__test/outbox?to=${encodeURIComponent(to)}`);
  return (await res.json()) as Array<{ code: string }>;
}

describe('school sign-up with an e-mail code', () => {
  it('creates an unverified school, never answers the password, and verifies with the mailed code', async () => {
    const up = await h.gql(SIGNUP, { email: 'New.School@Example.test', password: 'correct-horse' });
    expect(up.errors).toBeUndefined();
    const { token, admin, password, expiresIn } = up.data.signup;
    expect(password).toBeNull();
    expect(expiresIn).toBe('3600');
    expect(admin.email).toBe('new.school@example.test');

    const mails = await outbox('new.school@example.test');
    expect(mails).toHaveLength(1);
    expect(mails[0].code).toMatch(/^\d{6}$/);

    const wrong = mails[0].code === '000000' ? '111111' : '000000';
    const bad = await h.gql(VERIFY, { id: admin.id, code: wrong }, token);
    expect(bad.errors?.[0]).toMatchObject({ extensions: { code: 'BAD_USER_INPUT' } });

    const ok = await h.gql(VERIFY, { id: admin.id, code: mails[0].code }, token);
    expect(ok.data.verifySignupEmail.emailVerification).toEqual({ verified: true, verifiedAt: expect.any(String) });

    const login = await h.gql(
      'mutation($email: String!, $password: String!) { login(email: $email, password: $password) { admin { emailVerification { verified } } } }',
      { email: 'new.school@example.test', password: 'correct-horse' },
    );
    expect(login.data.login.admin.emailVerification.verified).toBe(true);
  });

  it('allows five wrong codes, then only a new code', async () => {
    const up = (await h.gql(SIGNUP, { email: 'tries@example.test', password: 'correct-horse' })).data.signup;
    const [mail] = await outbox('tries@example.test');
    const wrong = mail.code === '123456' ? '654321' : '123456';
    for (let i = 0; i < 5; i++) await h.gql(VERIFY, { id: up.admin.id, code: wrong }, up.token);
    const locked = await h.gql(VERIFY, { id: up.admin.id, code: mail.code }, up.token);
    expect(locked.errors?.[0].message).toMatch(/Too many wrong codes/);
    // A resend within 30 seconds is refused without sending anything.
    const soon = await h.gql(RESEND, { id: up.admin.id }, up.token);
    expect(soon.data.resendSignupCode.success).toBe(false);
    expect(await outbox('tries@example.test')).toHaveLength(1);
  });

  it.each([
    ['a duplicate e-mail', 'admin@demo.school', 'long-enough', /already exists/],
    ['a bad e-mail', 'not-an-email', 'long-enough', /valid e-mail/],
    ['a short password', 'short@example.test', '123', /at least 6/],
  ])('refuses %s', async (_label, email, password, message) => {
    const answer = await h.gql(SIGNUP, { email, password });
    expect(answer.errors?.[0]).toMatchObject({
      message: expect.stringMatching(message),
      extensions: { code: 'BAD_USER_INPUT' },
    });
  });

  it('verifies only the account of the token', async () => {
    const mine = (await h.gql(SIGNUP, { email: 'mine@example.test', password: 'correct-horse' })).data.signup;
    const theirs = (await h.gql(SIGNUP, { email: 'theirs@example.test', password: 'correct-horse' })).data.signup;
    const answer = await h.gql(VERIFY, { id: theirs.admin.id, code: '000000' }, mine.token);
    expect(answer.errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });
});

describe('join codes and staff approval', () => {
  const SELF_SIGNUP =
    'mutation StaffSelfSignup($input: StaffSelfSignupInput!) { staffSelfSignup(input: $input) { success message } }';
  const TEACHER_LOGIN =
    'mutation($email: String!, $password: String!) { teacherLogin(email: $email, password: $password) { token teacher { id firstName schoolId role } } }';

  it('finds the school by its code and keeps a self-signed teacher pending until approved', async () => {
    const lookup = await h.gql(
      'query SchoolByJoinCode($joinCode: String!) { schoolByJoinCode(joinCode: $joinCode) { id name branding { logo } } }',
      { joinCode: 'demo42' },
    );
    expect(lookup.data.schoolByJoinCode).toMatchObject({ id: h.server.demo!.schoolId, name: 'Mirevald Demo College' });

    const input = {
      joinCode: 'DEMO42',
      staffType: 'TEACHER',
      firstName: 'Ngozi',
      lastName: 'Okeke',
      email: 'ngozi@example.test',
      password: 'teach-me-1',
    };
    const signed = await h.gql(SELF_SIGNUP, { input });
    expect(signed.data.staffSelfSignup.success).toBe(true);

    const early = await h.gql(TEACHER_LOGIN, { email: 'ngozi@example.test', password: 'teach-me-1' });
    expect(early.errors?.[0]).toMatchObject({
      message: expect.stringMatching(/waiting for your school's approval/),
      extensions: { code: 'FORBIDDEN' },
    });

    const admin = await h.signIn('admin');
    const pending = await h.gql(
      'query GetTeachingStaffPending($input: TeacherQueryInput!) { getTeachingStaff(input: $input) { items { id email status } total } }',
      {
        input: { school: admin.id, status: 'PENDING', limit: 100 },
      },
      admin.token,
    );
    const request = pending.data.getTeachingStaff.items.find(
      (item: { email: string }) => item.email === 'ngozi@example.test',
    );
    expect(request).toMatchObject({ email: 'ngozi@example.test', status: 'PENDING' });

    const approved = await h.gql(
      'mutation ApproveStaff($id: ID!) { approveStaff(id: $id) { id status } }',
      { id: request.id },
      admin.token,
    );
    expect(approved.data.approveStaff).toEqual({ id: request.id, status: 'APPROVED' });

    const now = await h.gql(TEACHER_LOGIN, { email: 'ngozi@example.test', password: 'teach-me-1' });
    expect(now.data.teacherLogin.teacher).toEqual({
      id: request.id,
      firstName: 'Ngozi',
      schoolId: admin.id,
      role: 'TEACHER',
    });
  });

  it('answers NOT_FOUND when approving someone outside the school', async () => {
    const admin = await h.signIn('admin');
    const answer = await h.gql(
      'mutation { approveStaff(id: "dddddddddddddddddddddddd") { id status } }',
      {},
      admin.token,
    );
    expect(answer.errors?.[0].extensions?.code).toBe('NOT_FOUND');
  });

  it('refuses an unknown join code', async () => {
    const answer = await h.gql(SELF_SIGNUP, {
      input: {
        joinCode: 'NOPE99',
        staffType: 'TEACHER',
        firstName: 'Al',
        lastName: 'Bo',
        email: 'x@example.test',
        password: 'secret-1',
      },
    });
    expect(answer.errors?.[0].message).toBe('No school found with that code.');
  });
});

describe('tokens', () => {
  it.each([
    ['admin', 'refreshToken'],
    ['teacher1', 'teacherRefreshToken'],
    ['staff', 'staffRefreshToken'],
  ] as const)("%s refreshes with %s, and not with another role's operation", async (who, field) => {
    const { token } = await h.signIn(who);
    const ok = await h.gql(`mutation { ${field} { token expiresIn } }`, {}, token);
    expect(ok.data[field]).toEqual({ token: expect.any(String), expiresIn: '3600' });
    const other = field === 'refreshToken' ? 'teacherRefreshToken' : 'refreshToken';
    const refused = await h.gql(`mutation { ${other} { token } }`, {}, token);
    expect(refused.errors?.[0].extensions?.code).toBe('FORBIDDEN');
  });

  it('answers UNAUTHENTICATED for an expired or forged token, before running anything', async () => {
    const admin = await h.signIn('admin');
    const { token: expired } = await h.server.services.tokens.issue(
      { userId: admin.id, role: 'admin', schoolId: admin.id },
      -5,
    );
    const forged = admin.token.slice(0, -4) + (admin.token.endsWith('AAAA') ? 'BBBB' : 'AAAA');
    for (const token of [expired, forged]) {
      const answer = await h.gql(pullDoc('getSubjectChanges'), { input: { storeName: 'subjects', limit: 50 } }, token);
      expect(answer.data).toBeUndefined();
      expect(answer.errors?.[0].extensions?.code).toBe('UNAUTHENTICATED');
    }
    // Sign-in still works with a stale token attached: its fields are public.
    const login = await h.gql(
      'mutation { login(email: "admin@demo.school", password: "demo-admin-2024") { token } }',
      {},
      expired,
    );
    expect(login.data.login.token).toEqual(expect.any(String));
  });

  it('answers UNAUTHENTICATED without a token', async () => {
    const answer = await h.gql(pullDoc('getSubjectChanges'), { input: { storeName: 'subjects' } });
    expect(answer.errors?.[0].extensions?.code).toBe('UNAUTHENTICATED');
  });

  it('uses the test-mode token lifetime for expiresIn', async () => {
    await h.faults({ tokenLifetimeSec: 120 });
    const login = await h.gql(
      'mutation { login(email: "admin@demo.school", password: "demo-admin-2024") { expiresIn } }',
    );
    await h.faults({ tokenLifetimeSec: null });
    expect(login.data.login.expiresIn).toBe('120');
  });

  it.each([
    ['a wrong password', 'admin@demo.school', 'wrong-password'],
    ['an unknown e-mail', 'nobody@demo.school', 'demo-admin-2024'],
  ])('refuses sign-in with %s with one message', async (_label, email, password) => {
    const answer = await h.gql(
      'mutation($email: String!, $password: String!) { login(email: $email, password: $password) { token } }',
      { email, password },
    );
    expect(answer.errors?.[0]).toMatchObject({
      message: 'Incorrect email or password.',
      extensions: { code: 'BAD_USER_INPUT' },
    });
  });

  it.each([
    [
      'login',
      'teacher1@demo.school',
      'demo-teacher-2024',
      "This account is a teacher's: use the teacher sign-in.",
      'teacher',
    ],
    [
      'teacherLogin',
      'staff@demo.school',
      'demo-staff-2024',
      "This account is a non-teaching staff member's: use the non-teaching staff sign-in.",
      'non-teaching-staff',
    ],
    [
      'staffLogin',
      'admin@demo.school',
      'demo-admin-2024',
      "This account is the school administrator's: use the admin sign-in.",
      'admin',
    ],
    // Without the right password nothing tells whether the e-mail has an account elsewhere.
    ['login', 'teacher1@demo.school', 'wrong-password', 'Incorrect email or password.', undefined],
  ])(
    '%s with the details of %s answers which form they belong to, only with the right password',
    async (field, email, password, message, accountRole) => {
      const answer = await h.gql(
        `mutation($email: String!, $password: String!) { ${field}(email: $email, password: $password) { token } }`,
        { email, password },
      );
      expect(answer.errors?.[0]).toMatchObject({ message, extensions: { code: 'BAD_USER_INPUT' } });
      expect((answer.errors?.[0].extensions as { accountRole?: string }).accountRole).toBe(accountRole);
    },
  );
});
