import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO_PASSWORDS } from '../../../seed/demo.js';
import { pullDoc, startHarness, type Harness } from '../../../testing/harness.js';

let h: Harness;
let admin: { token: string; id: string };
beforeAll(async () => {
  h = await startHarness();
  admin = await h.signIn('admin');
});
afterAll(() => h.close());

const SELF_SIGNUP =
  'mutation StaffSelfSignup($input: StaffSelfSignupInput!) { staffSelfSignup(input: $input) { success message } }';
const TEACHER_LOGIN =
  'mutation($email: String!, $password: String!) { teacherLogin(email: $email, password: $password) { token } }';
const STAFF_LOGIN =
  'mutation($email: String!, $password: String!) { staffLogin(email: $email, password: $password) { token } }';

const signUp = (joinCode: string, email: string) =>
  h.gql(SELF_SIGNUP, {
    input: { joinCode, staffType: 'TEACHER', firstName: 'Ada', lastName: 'Obi', email, password: 'teach-me-1' },
  });

describe('a new join code', () => {
  it('stops the old one at once, while an account made with the old one can still be approved', async () => {
    const before = await h.gql('query { mySchoolJoinCode }', {}, admin.token);
    const oldCode = before.data.mySchoolJoinCode as string;
    expect((await signUp(oldCode, 'early@example.test')).data.staffSelfSignup.success).toBe(true);

    const renewed = await h.gql('mutation { newSchoolJoinCode }', {}, admin.token);
    const newCode = renewed.data.newSchoolJoinCode as string;
    expect(newCode).not.toBe(oldCode);
    expect((await h.gql('query { mySchoolJoinCode }', {}, admin.token)).data.mySchoolJoinCode).toBe(newCode);

    const refused = await signUp(oldCode, 'late@example.test');
    expect(refused.errors?.[0].message).toBe('No school found with that code.');
    expect((await signUp(newCode, 'late@example.test')).data.staffSelfSignup.success).toBe(true);

    const pending = await h.gql(
      'query($input: TeacherQueryInput!) { getTeachingStaff(input: $input) { items { id email } } }',
      { input: { school: admin.id, status: 'PENDING', limit: 100 } },
      admin.token,
    );
    const early = (pending.data.getTeachingStaff.items as Array<{ id: string; email: string }>).find(
      (t) => t.email === 'early@example.test',
    )!;
    await h.gql('mutation($id: ID!) { approveStaff(id: $id) { id status } }', { id: early.id }, admin.token);
    const signedIn = await h.gql(TEACHER_LOGIN, { email: 'early@example.test', password: 'teach-me-1' });
    expect(signedIn.data.teacherLogin.token).toEqual(expect.any(String));
  });
});

describe("the demo school's waiting sign-ups", () => {
  it("reach the administrator's synced staff only once approved", async () => {
    const { pendingTeacherId } = h.server.demo!;
    const pulledIds = async () => {
      const answer = await h.gql(
        pullDoc('getTeacherChanges', 'id'),
        { input: { storeName: 'teachers', limit: 100, auth: { id: admin.id, type: 'admin' } } },
        admin.token,
      );
      return (answer.data.getTeacherChanges.items as Array<{ id: string }>).map((item) => item.id);
    };
    const before = await pulledIds();
    expect(before).not.toContain(pendingTeacherId);
    await h.gql('mutation($id: ID!) { approveStaff(id: $id) { id } }', { id: pendingTeacherId }, admin.token);
    expect(await pulledIds()).toContain(pendingTeacherId);
  });

  it.each([
    [
      'non-teaching staff member',
      STAFF_LOGIN,
      'ebiere.tamuno@signup.example.test',
      DEMO_PASSWORDS['non-teaching-staff'],
      'pendingStaffId',
    ],
  ] as const)('a disapproved %s cannot sign in', async (_, login, email, password, key) => {
    const waiting = await h.gql(login, { email, password });
    expect(waiting.errors?.[0].message).toMatch(/waiting for your school's approval/);

    const id = h.server.demo![key];
    const decided = await h.gql('mutation($id: ID!) { disapproveStaff(id: $id) { id status } }', { id }, admin.token);
    expect(decided.data.disapproveStaff).toEqual({ id, status: 'DISAPPROVED' });
    const refused = await h.gql(login, { email, password });
    expect(refused.errors?.[0]).toMatchObject({
      message: 'Your sign-up was not approved by your school.',
      extensions: { code: 'FORBIDDEN' },
    });
  });
});
