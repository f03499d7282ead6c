// The Backup & Restore panel and the download centre in Chromium through the
// loopback host: a passphrase backup exported and restored (the page reloads
// onto the restored data), the passphrase checks, rotating backups copied into
// a folder with progress, and the CSV export saved as a ZIP.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { watchForText } from '../support/browser';
import { installPageClock } from '../support/pageClock';
import { advanceUntil, hostDoor, startHostRig, type HostRig } from '../support/schoolRig';
import { PAGE_WAIT_MS } from '../support/waits';

const USER_ID = '65f1c0ffee00112233445566';
const DB = `sqlite:mirevald-admin-${USER_ID}.db`;

type Bridge = { qenNative: { invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown> } };

let rig: HostRig;
let page: Page;
const pageErrors: string[] = [];

const testDoor = (route: string, body?: unknown) => hostDoor(rig.host, route, body);

async function sessionCount(): Promise<string> {
  return (await page.getByTestId('session-count').textContent()) ?? '';
}

const toast = (text: string) => page.getByText(text, { exact: true }).first().waitFor();

beforeAll(async () => {
  rig = await startHostRig();
  page = await rig.browser.newPage({ viewport: { width: 1280, height: 1000 } });
  page.on('pageerror', (err) => pageErrors.push(err.message));
  // The page's clock is the test's to move: the downloads tray keeps finished rows for a while.
  await installPageClock(page);
  await page.addInitScript((userId) => {
    localStorage.setItem('auth', JSON.stringify({ id: userId, name: 'Greenfield College', type: 'admin' }));
  }, USER_ID);
  await page.goto(rig.host.launchUrl('/backup-test'));
  await page.waitForSelector('[data-backup-test="ready"]');
  for (const folder of ['usb', 'copies']) mkdirSync(join(rig.host.dataHome, folder));
});

afterAll(() => rig?.stop());

/** Runs one statement on the signed-in user's database, as the page's bridge does. */
async function run(query: string, values: unknown[] = []) {
  return page.evaluate(
    ([db, q, v]) =>
      (window as unknown as Bridge).qenNative.invoke(
        q.startsWith('SELECT') ? 'plugin:sql|select' : 'plugin:sql|execute',
        { db, query: q, values: v },
      ),
    [DB, query, values] as const,
  );
}

describe('passphrase backups', () => {
  it('refuses a short passphrase and a mismatched confirmation', async () => {
    await page.getByPlaceholder('Backup passphrase (min. 8 characters)').fill('1234567');
    await page.getByPlaceholder('Confirm passphrase').fill('1234567');
    await page.getByRole('button', { name: 'Export backup' }).click();
    await toast('Choose a passphrase of at least 8 characters.');

    await page.getByPlaceholder('Backup passphrase (min. 8 characters)').fill('12345678');
    await page.getByPlaceholder('Confirm passphrase').fill('12345679');
    await page.getByRole('button', { name: 'Export backup' }).click();
    await toast("Passphrases don't match.");
    expect((await testDoor('record')).dialogs).toEqual([]);
  });

  it('exports a backup to the chosen file', async () => {
    await run(
      "INSERT INTO sessions (id, year) VALUES ('65f1c0ffee00112233440001', 2024), ('65f1c0ffee00112233440002', 2025)",
    );
    const chosen = join(rig.host.dataHome, 'usb', 'school.mirevaldbackup');
    await testDoor('dialog-answers', [chosen]);
    await page.getByPlaceholder('Backup passphrase (min. 8 characters)').fill('correct horse');
    await page.getByPlaceholder('Confirm passphrase').fill('correct horse');
    await page.getByRole('button', { name: 'Export backup' }).click();
    await toast(`Backup saved to ${chosen}.`);
    expect(readFileSync(chosen).subarray(0, 4).toString('latin1')).toBe('MRVB');
    expect((await testDoor('record')).dialogs.at(-1)).toMatchObject({
      kind: 'save',
      title: 'Save QEN backup',
      defaultPath: `mirevald-backup-${new Date().toISOString().slice(0, 10)}.mirevaldbackup`,
    });
    expect(await page.getByPlaceholder('Confirm passphrase').inputValue()).toBe('');
  });

  it('makes no safety copy when the file dialog is dismissed', async () => {
    await testDoor('dialog-answers', [null]);
    await page.getByPlaceholder('Backup passphrase', { exact: true }).fill('correct horse');
    await page.getByRole('button', { name: 'Choose backup file & restore' }).click();
    await page.getByRole('dialog', { name: 'Restore from backup?' }).getByRole('button', { name: 'Ok' }).click();
    await expect
      .poll(async () => (await testDoor('record')).dialogs.at(-1))
      .toMatchObject({ kind: 'open', title: 'Restore QEN backup' });
    await page.getByRole('button', { name: 'Choose backup file & restore' }).and(page.locator(':enabled')).waitFor();
    expect(existsSync(join(rig.host.appDataDir, 'backups'))).toBe(false);
  });

  it('says so for a wrong passphrase and keeps the page as it is', async () => {
    await run('DELETE FROM sessions');
    await testDoor('dialog-answers', [join(rig.host.dataHome, 'usb', 'school.mirevaldbackup')]);
    await page.getByPlaceholder('Backup passphrase', { exact: true }).fill('wrong horse');
    await page.getByRole('button', { name: 'Choose backup file & restore' }).click();
    await page.getByRole('dialog', { name: 'Restore from backup?' }).getByRole('button', { name: 'Ok' }).click();
    await toast('Wrong passphrase, or the backup file is corrupted.');
    expect(await page.getByPlaceholder('Backup passphrase', { exact: true }).inputValue()).toBe('wrong horse');
    expect(await run('SELECT COUNT(*) AS n FROM sessions')).toEqual([{ n: 0 }]);
  });

  it('restores the backup, reloads the page and shows the data again', async () => {
    await testDoor('dialog-answers', [join(rig.host.dataHome, 'usb', 'school.mirevaldbackup')]);
    await page.getByPlaceholder('Backup passphrase', { exact: true }).fill('correct horse');
    await page.getByRole('button', { name: 'Choose backup file & restore' }).click();
    const reloaded = page.waitForEvent('load');
    const restoredShown = await watchForText(page, 'Backup restored. Reloading…');
    await page.getByRole('dialog', { name: 'Restore from backup?' }).getByRole('button', { name: 'Ok' }).click();
    await reloaded;
    expect(restoredShown()).toBe(true);
    await page.waitForSelector('[data-backup-test="ready"]');
    expect(await sessionCount()).toBe('2');
    // The safety copy of the emptied database was made before the restore.
    const backups = readdirSync(join(rig.host.appDataDir, 'backups'));
    expect(backups).toHaveLength(2);
  });
});

describe('rotating backups', () => {
  it('runs one, lists them and copies the selected ones into a folder', async () => {
    await page.getByRole('button', { name: 'Run a rotating backup now' }).click();
    await page
      .getByText(/^Rotating backup saved \(.*\)\.$/)
      .first()
      .waitFor();
    const rows = page.locator('main').getByRole('listitem');
    await expect.poll(() => rows.count()).toBe(3);

    const folder = join(rig.host.dataHome, 'copies');
    await testDoor('dialog-answers', [folder]);
    await rows.nth(0).getByRole('checkbox').check();
    await rows.nth(2).getByRole('checkbox').check();
    await page.getByRole('button', { name: 'Download selected (2)' }).click();
    await toast('Copying 2 backups — see the downloads tray.');

    const tray = page.getByRole('region', { name: 'Downloads' });
    await expect
      .poll(async () => tray.locator('li[data-status="completed"]').count(), { timeout: PAGE_WAIT_MS })
      .toBe(2);
    const copied = readdirSync(folder).sort();
    expect(copied).toHaveLength(2);
    expect(copied.filter((name) => name.endsWith('.part'))).toEqual([]);
    for (const name of copied) {
      expect(readFileSync(join(folder, name)).equals(readFileSync(join(rig.host.appDataDir, 'backups', name)))).toBe(
        true,
      );
    }
    expect((await testDoor('record')).dialogs.at(-1)).toMatchObject({ kind: 'open', directory: true });
  });
});

describe('the data export', () => {
  it('saves a ZIP of the stores it can read through the save dialog', async () => {
    const chosen = join(rig.host.dataHome, 'usb', 'data.zip');
    await testDoor('dialog-answers', [chosen]);
    // The tray of the copies above lies over the button until it lets their finished rows go.
    const tray = page.getByRole('region', { name: 'Downloads' });
    await advanceUntil(page, async () => (await tray.count()) === 0, 'the downloads tray to empty');
    await page.getByRole('button', { name: 'Export data' }).click();
    await toast('Data exported. See the downloads tray.');
    await expect.poll(() => existsSync(chosen), { timeout: PAGE_WAIT_MS }).toBe(true);
    // Sonner stacks toasts, so this one may sit behind earlier ones.
    await page
      .getByText(`mirevald-data-${new Date().toISOString().slice(0, 10)}.zip downloaded.`)
      .first()
      .waitFor({ state: 'attached' });
    expect(execFileSync('unzip', ['-t', chosen], { encoding: 'utf8' })).toContain('No errors detected');
    const entries = execFileSync('unzip', ['-Z1', chosen], { encoding: 'utf8' }).trim().split('\n');
    expect(entries).toEqual(['sessions.csv', 'README.txt']);
    expect((await testDoor('record')).notifications).toContainEqual({
      title: 'Download complete',
      body: `mirevald-data-${new Date().toISOString().slice(0, 10)}.zip`,
    });
    expect(pageErrors).toEqual([]);
  });
});
