// The administrator's settings page in Chromium through the loopback host,
// against the stand-in school server: sections save online (the server holds
// the value) and offline (row stored dirty, change queued, sent on
// reconnect); a branding saved offline keeps the school's signature locally
// but never sends it; the password change keeps the local data open under the
// new password; the API key is shown once; "Sync now" reports its counts; the
// account deletion refuses "delete" and asks first when changes are unsent.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import {
  ACCOUNTS,
  navigate,
  pageSql,
  startSchoolRig,
  advanceUntil,
  type SchoolRig,
  openAdminHome,
} from '../support/schoolRig';
import { drawSignature } from '../support/pictures';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';

const NEW_PASSWORD = 'demo-admin-2025!';

let rig: SchoolRig;
let page: Page;
let schoolId: string;

const serverSchool = () =>
  rig.server.services.storage.getRecord('schools', schoolId)!.data as Record<string, Record<string, unknown>>;
const sql = <T>(query: string, values: unknown[] = []) =>
  pageSql<T>(page, `sqlite:mirevald-admin-${schoolId}.db`, query, values);

const pendingSchoolChanges = () =>
  sql<{ n: number }>("SELECT count(*) AS n FROM sync_log WHERE store_name = 'school' AND status = 'pending'").then(
    (r) => Number(r[0].n),
  );
/** The branding as this computer keeps it (the column is not sealed). */
const localBranding = () =>
  sql<{ branding: string | null }>('SELECT branding FROM schools WHERE id = ?', [schoolId]).then(
    (r) => JSON.parse(r[0]?.branding ?? 'null') as Record<string, unknown> | null,
  );
const section = (id: string) => page.locator(`[data-section="${id}"]`);
const toast = (text: string | RegExp) => page.getByText(text).first().waitFor({ timeout: PAGE_WAIT_MS });

async function goToSettings() {
  await navigate(page, '/admin/settings');
  await page.getByRole('navigation', { name: 'Settings sections' }).waitFor();
}

/** Waits until the page's online flag follows the probes. */
async function waitForConnection(text: 'Online' | 'Offline') {
  const flag = page.getByRole('complementary').getByText(text, { exact: true });
  await advanceUntil(page, () => flag.isVisible(), `the page to show "${text}"`);
}

/** The inputs of every school push the page sends from now on. */
function recordSchoolPushes(): Array<{ changes: Array<{ data?: Record<string, any> }> }> {
  const pushes: Array<{ changes: Array<{ data?: Record<string, any> }> }> = [];
  page.on('request', (request) => {
    if (request.method() !== 'POST' || !request.url().endsWith('/graphql')) return;
    const body = request.postDataJSON() as { query?: string; variables?: { input?: never } } | null;
    if (body?.query && /\bsyncSchool\s*\(/.test(body.query) && body.variables?.input) pushes.push(body.variables.input);
  });
  return pushes;
}

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ page } = await rig.openApp({ clock: true, as: 'admin' }));
  schoolId = await rig.signInToRoot(page, 'admin');
  await goToSettings();
});

afterAll(() => rig?.stop());

describe('saving sections', () => {
  it('saves online: the server holds the value', async () => {
    await waitForConnection('Online');
    await section('session').getByRole('switch', { name: 'Session spans two calendar years' }).click();
    await section('session').getByRole('button', { name: 'Save' }).click();
    await toast('Session settings saved');
    expect(serverSchool().sessionSettings).toEqual({ spansTwoYears: false });
  });

  it('records a drawn signature on the server and keeps it in the local copy', async () => {
    await drawSignature(page, section('signature'));
    const signature = serverSchool().branding?.signature;
    expect(signature).toMatch(/\/signatures\//);
    await expect.poll(async () => (await localBranding())?.signature, { timeout: PAGE_WAIT_MS }).toBe(signature);
  });

  it('saves offline: 45 is stored as 30, the changes are queued and sent on reconnect; the branding never sends the signature', async () => {
    const signature = serverSchool().branding?.signature;
    expect(signature).toBeTruthy();
    const pushes = recordSchoolPushes();
    await rig.faults({ probesDown: true });
    await waitForConnection('Offline');
    const flag = section('attendance').getByLabel('Flag after days absent in a row');
    await flag.fill('45');
    expect(await flag.inputValue()).toBe('30');
    await section('attendance').getByRole('button', { name: 'Save' }).click();
    await toast("Attendance settings saved — offline, will sync when you're back online");
    await section('branding').getByRole('button', { name: 'Edit' }).click();
    await section('branding').getByLabel('Theme color').fill('#123456');
    await section('branding').getByRole('button', { name: 'Save' }).first().click();
    await toast("Branding updated — offline, will sync when you're back online");

    // The row is stored with the signature still in it, and the changes are queued.
    await expect.poll(localBranding, { timeout: PAGE_WAIT_MS }).toMatchObject({ themeColor: '#123456', signature });
    expect(await pendingSchoolChanges()).toBeGreaterThan(0);
    expect(serverSchool().markAttendanceSettings?.consecutiveAbsenceAlertDays).not.toBe(30);
    expect(pushes).toEqual([]);

    // The Sync Centre names the queued edit by the school and the fields it carries (both sections' edits wait as one).
    await navigate(page, '/admin/sync');
    await page
      .getByText(/^Edited: Mirevald Demo College — .*Mark attendance settings.*Branding/i)
      .first()
      .waitFor();
    await goToSettings();

    await rig.faults({ probesDown: false });
    await waitForConnection('Online');
    // A push that fails while the stand-in is busy waits for its retry on the page's clock.
    await advanceUntil(
      page,
      async () => serverSchool().markAttendanceSettings?.consecutiveAbsenceAlertDays === 30,
      'the queued settings to reach the stand-in',
      LONG_WAIT_MS,
    );
    await expect.poll(() => serverSchool().branding?.themeColor, { timeout: PAGE_WAIT_MS }).toBe('#123456');
    await expect.poll(pendingSchoolChanges, { timeout: PAGE_WAIT_MS }).toBe(0);

    // What the change log sent carried the branding without the signature; the server's stays.
    const sentBrandings = pushes
      .flatMap((p) => p.changes)
      .map((c) => c.data?.branding)
      .filter(Boolean);
    expect(sentBrandings.length).toBeGreaterThan(0);
    for (const branding of sentBrandings) {
      expect(branding).toMatchObject({ themeColor: '#123456' });
      expect(branding).not.toHaveProperty('signature');
    }
    expect(serverSchool().branding?.signature).toBe(signature);
    expect((await localBranding())?.signature).toBe(signature);
  });
});

describe('integration and sync', () => {
  it('shows a regenerated key once', async () => {
    await section('integration').getByRole('button', { name: 'Regenerate key' }).click();
    await toast("New API key created. Copy it now — it won't be shown again.");
    const key = await section('integration').getByTestId('api-key').textContent();
    expect(key).toMatch(/^qen_[0-9a-f]{48}$/);
    expect((serverSchool().apiAccess as Record<string, unknown>).apiKey).toBeNull();
    // Leaving the page forgets it; the hint stays.
    await openAdminHome(page);
    await goToSettings();
    await section('integration')
      .getByText(`…${key!.slice(-4)}`)
      .waitFor();
    expect(await section('integration').getByTestId('api-key').count()).toBe(0);
  });

  it('"Sync now" reports its counts', async () => {
    await section('sync')
      .getByRole('button', { name: /Sync now/ })
      .click();
    const outcome = page.getByText(/^Sync complete — \d+ stores updated$|^\d+ store\(s\) failed to sync$/).first();
    await outcome.waitFor({ timeout: PAGE_WAIT_MS });
    const text = (await outcome.textContent())!;
    const rows = section('sync').getByRole('listitem');
    if (text.startsWith('Sync complete')) {
      // One "OK" row per store the toast counts.
      expect(await rows.filter({ hasText: 'OK' }).count()).toBe(Number(/\d+/.exec(text)![0]));
    } else {
      expect(await rows.filter({ hasText: 'Failed' }).count()).toBe(Number(/^\d+/.exec(text)![0]));
    }
  });
});

describe('help centre', () => {
  it('counts its topics, searches "(a+" literally and shows typed HTML as text', async () => {
    await navigate(page, '/admin/help');
    const topics = page.getByRole('navigation', { name: 'Topics' });
    await topics.waitFor();
    expect(await topics.getByRole('button', { name: /^All topics/ }).textContent()).toContain('207');
    expect(await topics.getByRole('button', { name: /^Reports/ }).textContent()).toContain('31');
    const search = page.getByLabel('Search help');
    await search.fill('(a+');
    await page.getByText('No results for "(a+"').waitFor();
    await search.fill('<b>bold</b>');
    await page.getByText('No results for "<b>bold</b>"').waitFor();
    expect(await page.locator('[aria-label="Help results"] b').count()).toBe(0);
    await goToSettings();
  });
});

describe('password', () => {
  it('needs 8 characters, then changes it and leaves the local data open under the new one', async () => {
    const security = section('security');
    await security.locator('input[aria-label="Current password"]').fill(ACCOUNTS.admin.password);
    await security.locator('input[aria-label="New password"]').fill('seven77');
    await security.locator('input[aria-label="Confirm new password"]').fill('seven77');
    await security.getByRole('button', { name: /Update Password/ }).click();
    await security.getByText('New password must be at least 8 characters').waitFor();

    await security.locator('input[aria-label="New password"]').fill(NEW_PASSWORD);
    await security.locator('input[aria-label="Confirm new password"]').fill(NEW_PASSWORD);
    await security.getByRole('button', { name: /Update Password/ }).click();
    // The change re-wraps every key this computer keeps under a key derived from the new password:
    // work of a sign-in's size, which took over a minute on two loaded cores.
    await page.getByText('Password changed successfully').first().waitFor({ timeout: LONG_WAIT_MS });

    // A fresh start asks for the password; the new one opens the rows sealed before the change.
    await page.goto(`${rig.host.origin}/`);
    await page.fill('#unlock-password', NEW_PASSWORD);
    await page.getByRole('button', { name: 'Unlock' }).click();
    await page.waitForURL(`${rig.host.origin}/admin`);
    await goToSettings();
    await expect
      .poll(() => section('profile').getByText('admin@demo.school').count(), { timeout: PAGE_WAIT_MS })
      .toBeGreaterThan(0);
  });
});

describe('account deletion', () => {
  it('refuses "delete" in lower case, and with unsent changes asks before signing out', async () => {
    const account = section('account');
    await account.getByRole('button', { name: 'Delete account' }).click();
    await account.getByPlaceholder('DELETE').fill('delete');
    await account.getByRole('button', { name: 'Confirm delete' }).click();
    await toast('Type DELETE to confirm');
    expect(rig.server.services.storage.getRecord('schools', schoolId)!.deleted).toBe(false);

    // An unsent change: saved while the page believes it is offline.
    await rig.faults({ probesDown: true });
    await waitForConnection('Offline');
    await section('mobileApp').getByRole('switch', { name: 'Enable mobile app access' }).click();
    await section('mobileApp').getByRole('button', { name: 'Save' }).click();
    await toast(/Mobile app settings saved — offline/);

    await account.getByPlaceholder('DELETE').fill('DELETE');
    await account.getByRole('button', { name: 'Confirm delete' }).click();
    const prompt = page.getByRole('dialog', { name: 'Unsynced changes' });
    await prompt.waitFor({ timeout: PAGE_WAIT_MS });
    expect(rig.server.services.storage.getRecord('schools', schoolId)!.deleted).toBe(true);
    await prompt.getByRole('button', { name: 'Ok' }).click();
    await page.waitForURL(/\/login/, { timeout: PAGE_WAIT_MS });
    await rig.faults({ probesDown: false });
  });
});
