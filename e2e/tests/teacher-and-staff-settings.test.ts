// The teacher's and the non-teaching staff member's settings pages in Chromium
// through the loopback host, against the stand-in school server: the sections
// of the teacher's own record save online (the stand-in holds the value) and
// offline (queued, sent on reconnect, the sign-out asking first meanwhile); an
// empty department is left out of the profile; a document with its file and an
// expiry date; the app preferences kept in browser storage; the password rule
// and the local data opening under the new password; the staff page's
// signature and its sign-out that asks about unsent changes.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import {
  ACCOUNTS,
  navigate,
  pageSql,
  startSchoolRig,
  advanceUntil,
  openTeacherHome,
  waitUntil,
  type SchoolRig,
} from '../support/schoolRig';
import { drawSignature } from '../support/pictures';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

const NEW_TEACHER_PASSWORD = 'demo-teacher-2025!';
const PREFS_KEY = 'mirevald_teacher_prefs';
/** A 1 × 1 PNG, small enough to be the "file" of a document. */
const PNG_1X1 = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==',
  'base64',
);

let rig: SchoolRig;

beforeAll(async () => {
  rig = await startSchoolRig();
});

afterAll(() => rig?.stop());

const toast = (page: Page, text: string | RegExp) => page.getByText(text).first().waitFor({ timeout: PAGE_WAIT_MS });
const inSection = (page: Page, id: string) => page.locator(`[data-section="${id}"]`);

/** The `updateTeacher` inputs the page sends from now on. */
function recordTeacherUpdates(page: Page): Array<Record<string, unknown>> {
  const inputs: Array<Record<string, unknown>> = [];
  page.on('request', (request) => {
    if (request.method() !== 'POST' || !request.url().endsWith('/graphql')) return;
    const body = request.postDataJSON() as { query?: string; variables?: { input?: Record<string, unknown> } } | null;
    if (body?.query && /\bupdateTeacher\s*\(/.test(body.query) && body.variables?.input)
      inputs.push(body.variables.input);
  });
  return inputs;
}

describe('the teacher settings page', () => {
  let page: Page;
  let teacherId: string;
  let updates: Array<Record<string, unknown>>;

  const section = (id: string) => inSection(page, id);
  const serverTeacher = () => rig.server.services.storage.getRecord('teachers', teacherId)!.data as Record<string, any>;
  const pendingTeacherChanges = () =>
    pageSql<{ n: number }>(
      page,
      `sqlite:mirevald-teacher-${teacherId}.db`,
      "SELECT count(*) AS n FROM sync_log WHERE store_name = 'teachers' AND status IN ('pending', 'syncing')",
    ).then((r) => Number(r[0].n));

  async function goToSettings() {
    await navigate(page, '/teacher/settings');
    await page.getByRole('navigation', { name: 'Settings sections' }).waitFor();
  }

  /** Waits until the page's online flag, shown at the foot of the side index, follows the probes. */
  async function waitForConnection(text: 'Online' | 'Offline') {
    const flag = page
      .locator('aside')
      .filter({ has: page.getByRole('navigation', { name: 'Settings sections' }) })
      .getByText(text, { exact: true });
    await advanceUntil(page, () => flag.isVisible(), `the page to show "${text}"`);
  }

  /** Opens an edit-mode section, types into its labelled inputs and saves it. */
  async function editAndSave(id: string, fields: Record<string, string>) {
    await section(id).getByRole('button', { name: 'Edit' }).click();
    for (const [label, value] of Object.entries(fields))
      await section(id).getByLabel(label, { exact: true }).fill(value);
    await section(id).getByRole('button', { name: 'Save' }).first().click();
  }

  beforeAll(async () => {
    ({ page } = await rig.openApp({ clock: true, as: 'teacher' }));
    teacherId = await rig.signInToRoot(page, 'teacher');
    updates = recordTeacherUpdates(page);
    await goToSettings();
    await waitForConnection('Online');
  });

  it('shows the teacher in the side index and the account section', async () => {
    await page.locator('aside').getByText('Mrs Grace Adebayo').first().waitFor();
    const account = section('account');
    await account.getByText(teacherId).waitFor();
    await account.getByText(ACCOUNTS.teacher.email).waitFor();
    await account.getByText('APPROVED', { exact: true }).waitFor();
  });

  it.each<{
    id: string;
    fields: Record<string, string>;
    message: string;
    stored: (t: Record<string, any>) => unknown;
    expected: unknown;
  }>([
    {
      id: 'personal',
      fields: { Street: '12 Marina Road', City: 'Lagos', State: 'Lagos' },
      message: 'Personal information updated',
      stored: (t: Record<string, any>) => t.address,
      expected: { street: '12 Marina Road', city: 'Lagos', state: 'Lagos' },
    },
    {
      id: 'emergency',
      fields: {
        Name: 'Ngozi Adebayo',
        Phone: '+234 802 000 0000',
        Relationship: 'Sister',
        Email: 'ngozi@example.test',
        Address: '4 Allen Avenue',
      },
      message: 'Emergency contact updated',
      stored: (t: Record<string, any>) => t.emergencyContact,
      expected: {
        name: 'Ngozi Adebayo',
        phone: '+234 802 000 0000',
        relationship: 'Sister',
        email: 'ngozi@example.test',
        address: '4 Allen Avenue',
      },
    },
    {
      id: 'bank',
      fields: { 'Account name': 'Grace Adebayo', 'Account number': '0123456789', 'Bank name': 'First Bank' },
      message: 'Bank details updated',
      stored: (t: Record<string, any>) => t.bankDetails,
      expected: { accountName: 'Grace Adebayo', accountNumber: '0123456789', bankName: 'First Bank' },
    },
  ])('$id saves online and the stand-in holds it', async ({ id, fields, message, stored, expected }) => {
    await editAndSave(id, fields);
    await toast(page, message);
    await expect.poll(() => stored(serverTeacher()), { timeout: PAGE_WAIT_MS }).toEqual(expected);
    await section(id).getByRole('button', { name: 'Edit' }).waitFor();
  });

  it('shows only the last four digits of the account number', async () => {
    await section('bank').getByText('•••• •••• 6789').waitFor();
    expect(await section('bank').getByText('0123456789').count()).toBe(0);
  });

  it('saves the profile online, and an empty department is left out of what is sent', async () => {
    const profile = section('profile');
    await profile.getByRole('button', { name: 'Edit' }).click();
    await profile.getByLabel('Phone', { exact: true }).fill('+234 801 234 5678');
    await profile.getByLabel('Department').selectOption('SCIENCES');
    await profile.getByLabel('Specialization').fill('Algebra');
    await profile.getByRole('button', { name: /Save Profile/ }).click();
    await toast(page, 'Profile updated');
    await expect.poll(() => serverTeacher().department, { timeout: PAGE_WAIT_MS }).toBe('SCIENCES');
    expect(serverTeacher()).toMatchObject({
      phone: '+234 801 234 5678',
      specialization: 'Algebra',
      firstName: 'Grace',
      lastName: 'Adebayo',
    });

    const sentBefore = updates.length;
    await profile.getByRole('button', { name: 'Edit' }).click();
    await profile.getByLabel('Department').selectOption('');
    const answered = page.waitForResponse(
      (r) => r.url().endsWith('/graphql') && /\bupdateTeacher\s*\(/.test(r.request().postData() ?? ''),
    );
    await profile.getByRole('button', { name: /Save Profile/ }).click();
    await answered;
    const sent = updates.slice(sentBefore);
    expect(sent).toHaveLength(1);
    expect(sent[0]).not.toHaveProperty('department');
    expect(sent[0]).toMatchObject({ id: teacherId, phone: '+234 801 234 5678' });
    // Nothing asked the stand-in to clear it.
    expect(serverTeacher().department).toBe('SCIENCES');
  });

  it('adds a document with its file and expiry date; the stand-in holds it and the row says it expires soon', async () => {
    const token = await rig.tokenOf('teacher');
    const form = new FormData();
    form.append('image', new Blob([PNG_1X1], { type: 'image/png' }), 'national-id.png');
    form.append('folder', 'teacher-documents');
    const uploaded = await fetch(`${rig.server.url}/image`, {
      method: 'POST',
      body: form,
      headers: { Authorization: `Bearer ${token}` },
    });
    const { link } = (await uploaded.json()) as { link: string };
    expect(link).toMatch(/\.png$/);
    const expiry = new Date(Date.now() + 59 * 86_400_000).toISOString().slice(0, 10);

    const documents = section('documents');
    await documents.getByText('No documents uploaded yet').waitFor();
    await documents.getByRole('button', { name: 'Add documents', exact: true }).click();
    await documents.getByRole('button', { name: 'Add a document', exact: true }).click();
    await documents.getByRole('button', { name: 'Add document', exact: true }).click();
    await documents.getByRole('alert').getByText('Document name is required').waitFor();
    await documents.getByLabel('Document name').fill('  National ID  ');
    await documents.getByLabel('Document type').selectOption('IDENTITY');
    await documents.getByLabel('Expiry date').fill(expiry);
    await documents.getByRole('button', { name: 'Add document', exact: true }).click();
    await documents.getByRole('alert').getByText('Upload a file or provide a link').waitFor();
    await documents.getByRole('button', { name: 'URL', exact: true }).click();
    await documents.getByPlaceholder('Image url').fill(link);
    await documents.getByRole('button', { name: 'Add', exact: true }).click();
    await documents.getByRole('button', { name: 'Add document', exact: true }).click();
    await documents.getByRole('button', { name: /Save Documents/ }).click();
    await toast(page, 'Documents updated');

    await expect.poll(() => serverTeacher().documents?.length ?? 0, { timeout: PAGE_WAIT_MS }).toBe(1);
    expect(serverTeacher().documents[0]).toMatchObject({
      name: 'National ID',
      type: 'IDENTITY',
      url: link,
      fileType: 'png',
      expiryDate: expiry,
    });
    await documents.getByText('Expires soon').waitFor();
    await documents.getByText(/^Identity · PNG · Expires /).waitFor();
  });

  it('saves offline: queued, signing out asks first, and the change is sent on reconnect', async () => {
    await rig.faults({ probesDown: true });
    await waitForConnection('Offline');
    // The signature needs the server, so offline it only says so.
    await section('signature').getByText('Connect to the internet to view or change your signature.').waitFor();

    await editAndSave('emergency', { Name: 'Ngozi Obi' });
    await toast(page, "Emergency contact updated — offline, will sync when you're back online");
    expect(await pendingTeacherChanges()).toBeGreaterThan(0);
    expect(serverTeacher().emergencyContact.name).toBe('Ngozi Adebayo');

    await section('account').getByRole('button', { name: 'Sign out of account' }).click();
    const prompt = page.getByRole('dialog', { name: 'Unsynced changes' });
    await prompt.getByText(/reached the server yet/).waitFor();
    await prompt.getByRole('button', { name: 'Cancel' }).click();
    await prompt.waitFor({ state: 'hidden' });
    expect(new URL(page.url()).pathname).toBe('/teacher/settings');

    await rig.faults({ probesDown: false });
    await waitForConnection('Online');
    await expect.poll(() => serverTeacher().emergencyContact?.name, { timeout: LONG_WAIT_MS }).toBe('Ngozi Obi');
    await expect.poll(pendingTeacherChanges, { timeout: PAGE_WAIT_MS }).toBe(0);
    expect(serverTeacher().emergencyContact).toMatchObject({ relationship: 'Sister', email: 'ngozi@example.test' });
  });

  it("records a drawn signature with the stand-in, on the teacher's own record", async () => {
    await drawSignature(page, section('signature'));
    expect(serverTeacher().signature).toMatch(/\/signatures\//);
    await section('signature').getByRole('img', { name: 'Your signature' }).waitFor();
  });

  it('keeps the app preferences in browser storage: unreadable ones show the defaults, a change writes a full object', async () => {
    await page.evaluate((key) => localStorage.setItem(key, '{not json'), PREFS_KEY);
    // The preferences are read when the page opens.
    await openTeacherHome(page);
    await goToSettings();
    const interval = section('app').getByLabel('Sync interval');
    expect(await interval.inputValue()).toBe('5');
    expect(await section('app').getByRole('switch', { name: 'Compact view' }).getAttribute('aria-checked')).toBe(
      'false',
    );
    await interval.selectOption('30');
    const stored = JSON.parse((await page.evaluate((key) => localStorage.getItem(key), PREFS_KEY))!);
    expect(stored).toEqual({
      darkMode: false,
      compactView: false,
      notificationsEnabled: true,
      autoSync: true,
      syncIntervalMin: 30,
      showAttendanceReminder: true,
      defaultTab: 'dashboard',
      language: 'en',
    });
  });

  it('"Open the Sync Centre" opens it under the teacher\'s root', async () => {
    await section('sync')
      .getByRole('button', { name: /Open the Sync Centre/ })
      .click();
    await page.waitForURL(`${rig.host.origin}/teacher/sync`);
    await goToSettings();
  });

  it('needs 8 characters, then changes the password and leaves the local data open under the new one', async () => {
    const security = section('security');
    await security.getByLabel('Current password', { exact: true }).fill(ACCOUNTS.teacher.password);
    await security.getByLabel('New password', { exact: true }).fill('seven77');
    await security.getByLabel('Confirm new password', { exact: true }).fill('seven77');
    await security.getByRole('button', { name: /Update Password/ }).click();
    await security.getByText('New password must be at least 8 characters').waitFor();
    expect(
      await rig.graphql(
        'mutation($email: String!, $password: String!) { teacherLogin(email: $email, password: $password) { token } }',
        { email: ACCOUNTS.teacher.email, password: ACCOUNTS.teacher.password },
      ),
    ).toBeTruthy();

    await security.getByLabel('New password', { exact: true }).fill(NEW_TEACHER_PASSWORD);
    await security.getByLabel('Confirm new password', { exact: true }).fill(NEW_TEACHER_PASSWORD);
    await security.getByRole('button', { name: /Update Password/ }).click();
    // The change derives keys from both passwords and wraps the data keys again before it answers:
    // on a busy machine that alone can pass the usual notice wait.
    await page.getByText('Password changed successfully').first().waitFor({ timeout: LONG_WAIT_MS });
    await rig.graphql(
      'mutation($email: String!, $password: String!) { teacherLogin(email: $email, password: $password) { token } }',
      { email: ACCOUNTS.teacher.email, password: NEW_TEACHER_PASSWORD },
    );

    // A fresh start asks for the password; the new one opens the rows sealed before the change.
    await page.goto(`${rig.host.origin}/`);
    await page.fill('#unlock-password', NEW_TEACHER_PASSWORD);
    await page.getByRole('button', { name: 'Unlock' }).click();
    await page.waitForURL(`${rig.host.origin}/teacher`);
    await goToSettings();
    await section('emergency').getByText('Ngozi Obi').waitFor({ timeout: PAGE_WAIT_MS });
    await section('bank').getByText('•••• •••• 6789').waitFor();
  });
});

describe('the non-teaching staff settings page', () => {
  let page: Page;
  let staffId: string;

  beforeAll(async () => {
    ({ page } = await rig.openApp({ as: 'non-teaching-staff' }));
    staffId = await rig.signInToRoot(page, 'non-teaching-staff');
    await navigate(page, '/non-teaching-staff/settings');
    await page.getByRole('heading', { name: 'Mr Tunde Bakare', exact: true }).first().waitFor();
  });

  it("shows the staff member's contacts and records a drawn signature on their own record", async () => {
    await page.getByText(ACCOUNTS['non-teaching-staff'].email, { exact: true }).first().waitFor();
    const card = page
      .locator('section, div')
      .filter({ has: page.getByRole('heading', { name: 'Signature', exact: true }) })
      .last();
    await card.getByText('Your own signature. Draw it, or upload a photo of it.').waitFor();
    await drawSignature(page, card);
    const staff = rig.server.services.storage.getRecord('non_teaching_staff', staffId)!.data as Record<string, unknown>;
    expect(staff.signature).toMatch(/\/signatures\//);
    await card.getByRole('img', { name: 'Your signature' }).waitFor();
  });

  it('asks before signing out while a change is unsent; "Cancel" keeps the user signed in, "Ok" signs out', async () => {
    // A change this computer never sent, as left by an earlier session.
    await pageSql(
      page,
      `sqlite:mirevald-non-teaching-staff-${staffId}.db`,
      "INSERT INTO sync_log (id, store_name, record_id, operation, payload, status, created_at) VALUES (?, 'non_teaching_staff', ?, 'update', NULL, 'pending', ?)",
      ['unsent-change-1', staffId, new Date().toISOString()],
      true,
    );
    const signOut = page.getByRole('button', { name: 'Sign out', exact: true });
    const prompt = page.getByRole('dialog', { name: 'Unsynced changes' });
    await signOut.click();
    await prompt.getByText("1 change hasn't reached the server yet.", { exact: false }).waitFor();
    await prompt.getByRole('button', { name: 'Cancel' }).click();
    await prompt.waitFor({ state: 'hidden' });
    expect(new URL(page.url()).pathname).toBe('/non-teaching-staff/settings');

    await signOut.click();
    await prompt.getByRole('button', { name: 'Ok' }).click();
    await page.waitForURL(/\/login/, { timeout: PAGE_WAIT_MS });
    await waitUntil(
      async () => (await page.evaluate(() => localStorage.getItem('auth'))) === null,
      PAGE_WAIT_MS,
      'the session to be cleared',
    );
  });
});
