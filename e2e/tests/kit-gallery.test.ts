// The widget gallery in Chromium through the loopback host: every kit renders,
// a few widgets answer the keyboard and mouse, and a screenshot of the whole
// gallery is kept in test-results/ for anyone to look at.
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { settled } from '../support/browser';
import { startHostRig, type HostRig } from '../support/schoolRig';

const OUTPUT_DIR = fileURLToPath(new URL('../test-results/', import.meta.url));

let rig: HostRig;
let page: Page;
const pageErrors: string[] = [];

beforeAll(async () => {
  rig = await startHostRig();
  page = await rig.browser.newPage({ viewport: { width: 1440, height: 900 } });
  page.on('pageerror', (err) => pageErrors.push(err.message));
  await page.goto(rig.host.launchUrl('/kit-gallery'));
  await page.waitForSelector('[data-gallery="ready"]');
});

afterAll(() => rig?.stop());

describe('the kit gallery', () => {
  it('renders both kits without a page error', async () => {
    for (const heading of ['Buttons and cards', 'Fields', 'Progress and information', 'Slides', 'Notices', 'Fees']) {
      expect(await page.getByRole('heading', { name: heading }).count()).toBe(1);
    }
    expect(await page.getByRole('table').count()).toBe(1);
    expect(pageErrors).toEqual([]);
  });

  it('refuses a 21st character in a 20-character field with a toast', async () => {
    const field = page.getByPlaceholder('Class name (3–20 characters)');
    await field.fill('a'.repeat(20));
    await field.press('b');
    expect(await field.inputValue()).toBe('a'.repeat(20));
    await page.getByText("Text can't be longer than 20 characters").waitFor();
  });

  it('switches the table to its empty, loading and error states', async () => {
    for (const [tab, text] of [
      ['Empty', 'No fees set for this term.'],
      ['Loading', 'Loading…'],
      ['Error', 'Could not reach the school server.'],
    ]) {
      await page.getByRole('tab', { name: tab }).click();
      await page.getByText(text).waitFor();
    }
    await page.getByRole('tab', { name: 'Fees' }).click();
    await page.getByRole('cell', { name: 'Tuition' }).waitFor();
  });

  it('finds a person after a pause in typing and picks them', async () => {
    await page.getByPlaceholder('Type a name or student ID').fill('ada');
    await page.getByRole('button', { name: /Adaeze Okafor/ }).click();
    await page.getByRole('button', { name: 'Change' }).waitFor();
  });

  it('shows an alert that "Ok" dismisses', async () => {
    await page.getByRole('button', { name: 'Alert', exact: true }).click();
    await page.getByRole('heading', { name: 'Session Expired' }).waitFor();
    await page.getByRole('button', { name: 'Ok', exact: true }).click();
    await page.getByRole('heading', { name: 'Session Expired' }).waitFor({ state: 'detached' });
  });

  it('asks before a delete and takes Escape as "no"', async () => {
    await page.getByRole('button', { name: 'Delete', exact: true }).filter({ hasText: 'Delete' }).click();
    const dialog = page.getByRole('alertdialog');
    await dialog.getByText('Delete the PTA levy for every student?').waitFor();
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
  });

  it('saves a screenshot of the gallery with a toast showing', async () => {
    await page.getByRole('button', { name: 'Success toast' }).click();
    await page.getByText('Success notice').waitFor();
    await page.mouse.move(0, 0);
    await page.evaluate(() => window.scrollTo(0, 0));
    // The toast has finished sliding in.
    await settled(page);
    mkdirSync(OUTPUT_DIR, { recursive: true });
    await page.screenshot({ path: `${OUTPUT_DIR}kit-gallery.png`, fullPage: true });
  });
});
