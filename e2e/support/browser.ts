/**
 * Debian's Chromium driven by playwright-core; never a downloaded browser.
 */
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser, type Page } from 'playwright-core';
import type { LoopbackHost } from './host';

export const CHROMIUM_PATH = '/usr/bin/chromium';

/** Launches headless Chromium with a fresh profile and the flags this machine needs. */
export function launchChromium(): Promise<Browser> {
  return chromium.launch({
    executablePath: CHROMIUM_PATH,
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-quic',
    ],
  });
}

/**
 * Waits until no transition or finite animation runs on the page, so a picture
 * or a contrast check sees the page at rest (endless spinners do not count).
 */
export async function settled(page: Page): Promise<void> {
  await page.waitForFunction(() =>
    document
      .getAnimations()
      .every((a) => a.playState !== 'running' || a.effect?.getComputedTiming().endTime === Infinity),
  );
}

/** Opens the page served by a loopback host through its launch address and waits until it reached the shell. */
export async function openHostPage(browser: Browser, host: Pick<LoopbackHost, 'launchUrl'>): Promise<Page> {
  const page = await browser.newPage();
  page.on('pageerror', (err) => console.error('[page]', err.message));
  await page.goto(host.launchUrl());
  await page.waitForSelector('[data-shell-status="connected"]');
  return page;
}

/** Keeps a full-page screenshot in e2e/test-results/ under `name` for anyone to look at. */
export async function keepScreenshot(page: Page, name: string): Promise<void> {
  const folder = fileURLToPath(new URL('../test-results/', import.meta.url));
  mkdirSync(folder, { recursive: true });
  await page.screenshot({ path: `${folder}${name}`, fullPage: true });
}
