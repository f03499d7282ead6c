/**
 * Debian's Chromium driven by playwright-core; never a downloaded browser.
 */
import { mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser, type Page } from 'playwright-core';
import type { LoopbackHost } from './host';
import { PAGE_WAIT_MS } from './waits';

export const CHROMIUM_PATH = '/usr/bin/chromium';

/**
 * Headless Chromium still preloads the omnibox's popups in a renderer of their own, which no test
 * sees: a few seconds of a core for every browser a test file starts.
 */
const UNSEEN_BROWSER_UI = 'WebUIOmniboxPopup,WebUIOmniboxAimPopup';

/**
 * Playwright's own "--disable-features=…" switch, read once per worker from the command line of
 * the first browser it started here; later launches extend it instead of hiding it behind a second.
 */
let playwrightDisabledFeatures: string | null = null;

function learnDisabledFeatures(): void {
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const parentPid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (parentPid !== process.pid) continue;
      const args = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
      const switchText = args.find((arg) => arg.startsWith('--disable-features='));
      if (args.includes('--no-first-run') && switchText) playwrightDisabledFeatures = switchText;
    } catch {
      // gone in between
    }
  }
}

/**
 * Launches headless Chromium with a fresh profile and the flags this machine needs. Every page asks
 * for reduced motion, as a user can: notices appear and leave without fading (so a picture or a
 * contrast check never meets one half-transparent), and no spinner keeps the compositor drawing
 * frames through a whole first sync, which cost the tests a fifth of the browser's time.
 */
export async function launchChromium(): Promise<Browser> {
  const known = playwrightDisabledFeatures;
  const browser = await chromium.launch({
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
      ...(known ? [`${known},${UNSEEN_BROWSER_UI}`] : []),
    ],
    // Chromium heeds only the last --disable-features, so ours replaces Playwright's and carries its list.
    ...(known ? { ignoreDefaultArgs: [known] } : {}),
  });
  if (!known) learnDisabledFeatures();
  // Playwright sets the media features per context (Chromium's own switch for it goes unheard),
  // and its newPage makes its context through newContext.
  // Every wait without its own bound (a click, a fill, a locator's wait) gets the generous one.
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options = {}) => {
    const context = await newContext({ reducedMotion: 'reduce', ...options });
    context.setDefaultTimeout(PAGE_WAIT_MS);
    return context;
  };
  return browser;
}

/** The worker's Chromium, started by its first file; a file that crashed it gets a new one. */
let workerBrowser: Promise<Browser> | null = null;

/**
 * A browser for one test file, to be handed back with `releaseFileBrowser`. The files of a worker
 * run one after another in one process, so they share one Chromium and each gets fresh contexts:
 * starting and stopping a Chromium cost every file about 0.4 s of several cores. A context is a
 * profile of its own (storage, cache, permissions), so nothing of a file reaches the next.
 */
export async function fileBrowser(): Promise<Browser> {
  const running = await workerBrowser?.catch(() => null);
  if (running?.isConnected()) return running;
  workerBrowser = launchChromium();
  return workerBrowser;
}

/** Closes every context the file opened; the browser stays for the worker's next file. */
export async function releaseFileBrowser(browser: Browser): Promise<void> {
  await Promise.all(browser.contexts().map((context) => context.close().catch(() => undefined)));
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

let watchCount = 0;

/**
 * Starts watching the page for `text` and answers a check that turns true once it has been shown,
 * however briefly: a notice a page shows just before it reloads can come and go between two of
 * Playwright's looks when the machine is busy. Watches the document the page has now.
 */
export async function watchForText(page: Page, text: string): Promise<() => boolean> {
  let seen = false;
  const binding = `__qenSawText${++watchCount}`;
  await page.exposeFunction(binding, () => {
    seen = true;
  });
  await page.evaluate(
    ([binding, text]) => {
      const tell = (window as unknown as Record<string, () => void>)[binding];
      const look = () => {
        if (!document.body?.textContent?.includes(text)) return false;
        tell();
        return true;
      };
      if (look()) return;
      const observer = new MutationObserver(() => look() && observer.disconnect());
      observer.observe(document.documentElement, { subtree: true, childList: true, characterData: true });
    },
    [binding, text] as const,
  );
  return () => seen;
}
