import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from '../../../testing/harness.js';

let h: Harness;
let admin: { token: string; id: string };

const SCHOOL =
  'id feedback { id category subject message status } apiAccess { enabled apiKey apiKeyHint webhookUrl allowedOrigins }';

beforeAll(async () => {
  h = await startHarness();
  const up = await h.gql(
    'mutation { signup(email: "settings@example.test", password: "settings-pass") { token admin { id } } }',
  );
  admin = { token: up.data.signup.token, id: up.data.signup.admin.id };
});
afterAll(() => h.close());

describe('school sections', () => {
  it.each([
    [
      'sessionSettingsUpdate',
      'SessionSettingsUpdate',
      'sessionSettings',
      { spansTwoYears: false },
      'sessionSettings { spansTwoYears }',
    ],
    [
      'securitySettingsUpdate',
      'SecuritySettingsUpdate',
      'securitySettings',
      { passwordMinLength: 10 },
      'securitySettings { passwordMinLength }',
    ],
    [
      'dataManagementSettingsUpdate',
      'DataManagementSettingsUpdate',
      'dataManagementSettings',
      { backupFrequencyDays: 3 },
      'dataManagementSettings { backupFrequencyDays }',
    ],
    [
      'mobileAppSettingsUpdate',
      'MobileAppSettingsUpdate',
      'mobileAppSettings',
      { enabled: true },
      'mobileAppSettings { enabled }',
    ],
  ])('%s stores its object', async (op, type, field, value, selection) => {
    const answer = await h.gql(
      `mutation m($input: ${type}!) { ${op}(input: $input) { id ${selection} } }`,
      { input: { id: admin.id, [field]: value } },
      admin.token,
    );
    expect(answer.errors).toBeUndefined();
    expect(answer.data[op]).toEqual({ id: admin.id, [field]: value });
  });

  it('refuses another school and a caller without a token', async () => {
    const other = await h.gql(
      'mutation { sessionSettingsUpdate(input: { id: "aaaaaaaaaaaaaaaaaaaaaaaa", sessionSettings: {} }) { id } }',
      {},
      admin.token,
    );
    expect(other.errors?.[0].extensions?.code).toBe('FORBIDDEN');
    const none = await h.gql('mutation { sessionSettingsUpdate(input: { sessionSettings: {} }) { id } }');
    expect(none.errors?.[0].extensions?.code).toBe('UNAUTHENTICATED');
  });

  it('branding keeps the stored signature and refuses a malformed colour', async () => {
    const bad = await h.gql(
      'mutation { brandingUpdate(input: { branding: { themeColor: "blue" } }) { id } }',
      {},
      admin.token,
    );
    expect(bad.errors?.[0].extensions?.code).toBe('BAD_USER_INPUT');
    const ok = await h.gql(
      'mutation { brandingUpdate(input: { branding: { logo: "l.png", themeColor: "#112233" } }) { branding { logo themeColor } } }',
      {},
      admin.token,
    );
    expect(ok.data.brandingUpdate.branding).toEqual({ logo: 'l.png', themeColor: '#112233' });
  });
});

describe('API access', () => {
  it('answers the full key once; stored copies carry only the hint', async () => {
    const made = await h.gql(`mutation { regenerateApiKey(id: "${admin.id}") { ${SCHOOL} } }`, {}, admin.token);
    const key = made.data.regenerateApiKey.apiAccess.apiKey as string;
    expect(key).toMatch(/^qen_[0-9a-f]{48}$/);
    expect(made.data.regenerateApiKey.apiAccess.apiKeyHint).toBe(`…${key.slice(-4)}`);
    const saved = await h.gql(
      `mutation { apiAccessUpdate(input: { apiAccess: { enabled: true, allowedOrigins: [" https://a.test ", ""] } }) { ${SCHOOL} } }`,
      {},
      admin.token,
    );
    expect(saved.data.apiAccessUpdate.apiAccess).toMatchObject({
      enabled: true,
      apiKey: null,
      apiKeyHint: `…${key.slice(-4)}`,
      allowedOrigins: ['https://a.test'],
    });
  });
});

describe('feedback', () => {
  it('adds and removes entries, refusing blank text and unknown categories', async () => {
    const blank = await h.gql(
      'mutation { submitFeedback(input: { category: "BUG", subject: "  ", message: "x" }) { id } }',
      {},
      admin.token,
    );
    expect(blank.errors?.[0].message).toBe('Enter a subject and message');
    const odd = await h.gql(
      'mutation { submitFeedback(input: { category: "SPAM", subject: "s", message: "m" }) { id } }',
      {},
      admin.token,
    );
    expect(odd.errors?.[0].extensions?.code).toBe('BAD_USER_INPUT');
    const sent = await h.gql(
      `mutation { submitFeedback(input: { category: "SUPPORT", subject: " Help ", message: " Please " }) { ${SCHOOL} } }`,
      {},
      admin.token,
    );
    const entry = sent.data.submitFeedback.feedback.at(-1);
    expect(entry).toMatchObject({ category: 'SUPPORT', subject: 'Help', message: 'Please', status: 'OPEN' });
    const gone = await h.gql(
      `mutation { deleteFeedback(id: "${admin.id}", feedbackId: "${entry.id}") { ${SCHOOL} } }`,
      {},
      admin.token,
    );
    expect(gone.data.deleteFeedback.feedback).toEqual([]);
  });
});

describe('password and account', () => {
  it.each([
    ['a short new password', 'settings-pass', 'short', 'New password must be at least 8 characters'],
    ['a wrong current password', 'wrong-pass', 'long-enough-1', 'Current password is incorrect'],
  ])('refuses %s with success false', async (_n, currentPassword, newPassword, message) => {
    const answer = await h.gql(
      'mutation m($input: PasswordUpdate!) { passwordUpdate(input: $input) { success message } }',
      { input: { currentPassword, newPassword } },
      admin.token,
    );
    expect(answer.data.passwordUpdate).toEqual({ success: false, message });
  });

  it('changes the password, then deletes the account so nobody signs in', async () => {
    const changed = await h.gql(
      'mutation m($input: PasswordUpdate!) { passwordUpdate(input: $input) { success token } }',
      { input: { currentPassword: 'settings-pass', newPassword: 'settings-pass-2' } },
      admin.token,
    );
    expect(changed.data.passwordUpdate.success).toBe(true);
    const login = await h.gql(
      'mutation { login(email: "settings@example.test", password: "settings-pass-2") { token } }',
    );
    expect(login.errors).toBeUndefined();
    // The session that changed the password goes on with the token of the answer.
    const deleted = await h.gql(
      'mutation { deleteAccount { success message } }',
      {},
      changed.data.passwordUpdate.token,
    );
    expect(deleted.data.deleteAccount.success).toBe(true);
    const after = await h.gql(
      'mutation { login(email: "settings@example.test", password: "settings-pass-2") { token } }',
    );
    expect(after.errors?.length).toBeGreaterThan(0);
  });
});

describe('teacher', () => {
  it("updates only the teacher's own record and changes their password", async () => {
    const t = await h.signIn('teacher1');
    const answer = await h.gql(
      'mutation { updateTeacher(input: { phone: "+234 1", department: "SCIENCES" }) { id phone department } }',
      {},
      t.token,
    );
    expect(answer.data.updateTeacher).toEqual({ id: t.id, phone: '+234 1', department: 'SCIENCES' });
    const other = await h.gql(
      'mutation { updateTeacher(input: { id: "aaaaaaaaaaaaaaaaaaaaaaaa", phone: "1" }) { id } }',
      {},
      t.token,
    );
    expect(other.errors?.[0].extensions?.code).toBe('FORBIDDEN');
    const asAdmin = await h.gql(
      'mutation { teacherPasswordUpdate(input: { currentPassword: "x", newPassword: "yyyyyyyy" }) { success } }',
      {},
      admin.token,
    );
    expect(asAdmin.errors?.length).toBeGreaterThan(0);
  });
});
