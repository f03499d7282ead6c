// The administrator's settings page in Chromium through the loopback host,
// against the stand-in school server: sections save online (the server holds
// the value) and offline (row stored dirty, change queued, sent on
// reconnect); the password change keeps the local data open under the new
// password; the API key is shown once; "Sync now" reports its counts; the
// account deletion refuses "delete" and asks first when changes are unsent.
//
// The page build talks to the school server at its default address, so the
// stand-in listens on 127.0.0.1:4000 here.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { startServer, type RunningServer } from '../../server/src/index';
import { launchChromium } from '../support/browser';
import { startHost, type LoopbackHost } from '../support/host';

const SERVER_PORT = 4000;
const ADMIN = { email: 'admin@demo.school', password: 'demo-admin-2024' };
const NEW_PASSWORD = 'demo-admin-2025!';

let server: RunningServer;
let host: LoopbackHost;
let browser: Browser;
let context: BrowserContext;
let page: Page;
let schoolId: string;

async function faults(patch: Record<string, unknown>): Promise<void> {
  const res = await fetch(`${server.controlUrl}/__test/faults`, { method: 'POST', body: JSON.stringify(patch), headers: { 'Content-Type': 'application/json' } });
  expect(res.status).toBe(200);
}

const serverSchool = () => server.services.storage.getRecord('schools', schoolId)!.data as Record<string, Record<string, unknown>>;

async function sql<T>(query: string, values: unknown[] = []): Promise<T[]> {
  return page.evaluate(
    async ({ db, query, values }) => {
      const native = (window as unknown as { qenNative: { invoke(cmd: string, args: unknown): Promise<unknown> } }).qenNative;
      return (await native.invoke('plugin:sql|select', { db, query, values })) as never;
    },
    { db: `sqlite:mirevald-admin-${schoolId}.db`, query, values },
  );
}

const pendingSchoolChanges = () => sql<{ n: number }>("SELECT count(*) AS n FROM sync_log WHERE store_name = 'school' AND status = 'pending'").then((r) => Number(r[0].n));
const section = (id: string) => page.locator(`[data-section="${id}"]`);
const toast = (text: string | RegExp) => page.getByText(text).first().waitFor({ timeout: 20_000 });

async function goToSettings() {
  await page.evaluate(() => {
    history.pushState({}, '', '/admin/settings');
    dispatchEvent(new PopStateEvent('popstate'));
  });
  await page.getByRole('navigation', { name: 'Settings sections' }).waitFor();
}

/** Waits until the page's online flag follows the probes. */
async function waitForConnection(text: 'Online' | 'Offline') {
  await page.getByRole('complementary').getByText(text, { exact: true }).waitFor({ timeout: 40_000 });
}

beforeAll(async () => {
  server = await startServer({ port: SERVER_PORT, dataDir: null, testMode: true });
  host = await startHost();
  browser = await launchChromium();
  context = await browser.newContext();
  page = await context.newPage();
  page.on('pageerror', (err) => console.error('[page]', err.message));
  await page.goto(`${host.origin}/#token=${host.token}`);
  await page.waitForSelector('[data-shell-status="connected"]');
  await page.goto(`${host.origin}/login/admin`);
  await page.fill('#signin-email', ADMIN.email);
  await page.fill('#signin-password', ADMIN.password);
  await page.getByRole('button', { name: 'Sign in' }).click();
  await page.waitForURL(`${host.origin}/admin`);
  schoolId = JSON.parse((await page.evaluate(() => localStorage.getItem('auth')))!).id;
  await goToSettings();
}, 120_000);

afterAll(async () => {
  await context?.close();
  await browser?.close();
  await host?.stop();
  await server?.close();
});

describe('saving sections', () => {
  it('saves online: the server holds the value', async () => {
    await waitForConnection('Online');
    await section('session').getByRole('switch', { name: 'Session spans two calendar years' }).click();
    await section('session').getByRole('button', { name: 'Save' }).click();
    await toast('Session settings saved');
    expect(serverSchool().sessionSettings).toEqual({ spansTwoYears: false });
  });

  it("saves offline: 45 is stored as 30, the change is queued and sent on reconnect; the branding keeps the server's signature", async () => {
    const signature = serverSchool().branding?.signature ?? null;
    await faults({ probesDown: true });
    await waitForConnection('Offline');
    const flag = section('attendance').getByLabel('Flag after days absent in a row');
    await flag.fill('45');
    expect(await flag.inputValue()).toBe('30');
    await section('attendance').getByRole('button', { name: 'Save' }).click();
    await toast("Attendance settings saved — offline, will sync when you're back online");
    await section('branding').getByRole('button', { name: 'Edit' }).click();
    await section('branding').getByRole('button', { name: 'Save' }).first().click();
    await toast("Branding updated — offline, will sync when you're back online");

    // The row is stored (the store's record mirror then rewrites it from the merged school) and the change is queued.
    expect(await sql('SELECT id FROM schools WHERE id = ?', [schoolId])).toHaveLength(1);
    expect(await pendingSchoolChanges()).toBeGreaterThan(0);
    expect(serverSchool().markAttendanceSettings?.consecutiveAbsenceAlertDays).not.toBe(30);

    await faults({ probesDown: false });
    await waitForConnection('Online');
    await expect.poll(() => serverSchool().markAttendanceSettings?.consecutiveAbsenceAlertDays, { timeout: 60_000 }).toBe(30);
    await expect.poll(pendingSchoolChanges, { timeout: 30_000 }).toBe(0);
    expect(serverSchool().branding?.signature ?? null).toBe(signature);
  }, 120_000);
});

describe('integration and sync', () => {
  it('shows a regenerated key once', async () => {
    await section('integration').getByRole('button', { name: 'Regenerate key' }).click();
    await toast("New API key created. Copy it now — it won't be shown again.");
    const key = await section('integration').getByTestId('api-key').textContent();
    expect(key).toMatch(/^qen_[0-9a-f]{48}$/);
    expect((serverSchool().apiAccess as Record<string, unknown>).apiKey).toBeNull();
    // Leaving the page forgets it; the hint stays.
    await page.evaluate(() => {
      history.pushState({}, '', '/admin');
      dispatchEvent(new PopStateEvent('popstate'));
    });
    await goToSettings();
    await section('integration').getByText(`…${key!.slice(-4)}`).waitFor();
    expect(await section('integration').getByTestId('api-key').count()).toBe(0);
  });

  it('"Sync now" reports its counts', async () => {
    await section('sync').getByRole('button', { name: /Sync now/ }).click();
    const outcome = page.getByText(/^Sync complete — \d+ stores updated$|^\d+ store\(s\) failed to sync$/).first();
    await outcome.waitFor({ timeout: 30_000 });
    const text = (await outcome.textContent())!;
    const rows = section('sync').getByRole('listitem');
    if (text.startsWith('Sync complete')) {
      // One "OK" row per store the toast counts.
      expect(await rows.filter({ hasText: 'OK' }).count()).toBe(Number(/\d+/.exec(text)![0]));
    } else {
      expect(await rows.filter({ hasText: 'Failed' }).count()).toBe(Number(/^\d+/.exec(text)![0]));
    }
  }, 60_000);
});

describe('help centre', () => {
  it('counts its topics, searches "(a+" literally and shows typed HTML as text', async () => {
    await page.evaluate(() => {
      history.pushState({}, '', '/admin/help');
      dispatchEvent(new PopStateEvent('popstate'));
    });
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
    await security.locator('input[aria-label="Current password"]').fill(ADMIN.password);
    await security.locator('input[aria-label="New password"]').fill('seven77');
    await security.locator('input[aria-label="Confirm new password"]').fill('seven77');
    await security.getByRole('button', { name: /Update Password/ }).click();
    await security.getByText('New password must be at least 8 characters').waitFor();

    await security.locator('input[aria-label="New password"]').fill(NEW_PASSWORD);
    await security.locator('input[aria-label="Confirm new password"]').fill(NEW_PASSWORD);
    await security.getByRole('button', { name: /Update Password/ }).click();
    await toast('Password changed successfully');

    // A fresh start asks for the password; the new one opens the rows sealed before the change.
    await page.goto(`${host.origin}/`);
    await page.fill('#unlock-password', NEW_PASSWORD);
    await page.getByRole('button', { name: 'Unlock' }).click();
    await page.waitForURL(`${host.origin}/admin`);
    await goToSettings();
    await expect.poll(() => section('profile').getByText('admin@demo.school').count(), { timeout: 20_000 }).toBeGreaterThan(0);
  }, 90_000);
});

describe('account deletion', () => {
  it('refuses "delete" in lower case, and with unsent changes asks before signing out', async () => {
    const account = section('account');
    await account.getByRole('button', { name: 'Delete account' }).click();
    await account.getByPlaceholder('DELETE').fill('delete');
    await account.getByRole('button', { name: 'Confirm delete' }).click();
    await toast('Type DELETE to confirm');
    expect(server.services.storage.getRecord('schools', schoolId)!.deleted).toBe(false);

    // An unsent change: saved while the page believes it is offline.
    await faults({ probesDown: true });
    await waitForConnection('Offline');
    await section('mobileApp').getByRole('switch', { name: 'Enable mobile app access' }).click();
    await section('mobileApp').getByRole('button', { name: 'Save' }).click();
    await toast(/Mobile app settings saved — offline/);

    await account.getByPlaceholder('DELETE').fill('DELETE');
    await account.getByRole('button', { name: 'Confirm delete' }).click();
    const prompt = page.getByRole('dialog', { name: 'Unsynced changes' });
    await prompt.waitFor({ timeout: 20_000 }).catch(async (error) => {
      await page.screenshot({ path: '/tmp/qen-settings-delete.png' });
      throw error;
    });
    expect(server.services.storage.getRecord('schools', schoolId)!.deleted).toBe(true);
    await prompt.getByRole('button', { name: 'Ok' }).click();
    await page.waitForURL(/\/login/, { timeout: 20_000 });
    await faults({ probesDown: false });
  }, 90_000);
});
