/**
 * The page's clock under a test's control. `installPageClock` puts it in place before the page
 * loads, together with a count the page keeps of the work it has under way: its requests and its
 * calls to the shell over the loopback bridge. `advanceUntil` moves the clock on a step at a time
 * and starts the next step once the page has finished what the last one set off, rather than after
 * a pause long enough for a busy machine.
 */
import type { Page } from 'playwright-core';
import { expect } from 'vitest';
import { LOOPBACK_BRIDGE_PATH } from '../../web/core/native/protocol';
import { PAGE_WAIT_MS } from './waits';

/** The page's connection check runs every 10 s by its clock; its other periods a test waits for are multiples. */
const CLOCK_STEP_MS = 10_000;

/** The longest a step waits for the page to act on it; a page that keeps no count gets all of it. */
const STEP_SETTLE_MS = 2_000;

/**
 * Steps that may follow one another as soon as the page is idle: a minute of the page's time. A
 * condition still false after that waits for something the page does not count (a message the
 * stand-in sends, a picture decoded), and steps at the settle pace keep the page's clock from
 * running far ahead of the real one meanwhile (its idle lock, its tokens and its dates follow it).
 */
const QUICK_STEPS = 6;

/**
 * Runs in the page before its own scripts: keeps the requests (fetch, which the page uses for all
 * of them) and bridge calls that have not answered yet, each with a few words on what it is, so a
 * page that never goes idle can be told what it is waiting for. A reply is counted off before the
 * page hears of it, and the call it sends next is counted in the same task, so a chain of calls
 * never shows an idle moment between its links.
 */
function countWorkUnderWay(bridgePath: string): void {
  type Work = { what: string; since: number };
  const underWay = new Set<Work>();
  const start = (what: string) => {
    const item: Work = { what, since: performance.now() };
    underWay.add(item);
    return item;
  };
  const pageFetch = window.fetch;
  window.fetch = function (this: unknown, ...args: Parameters<typeof fetch>) {
    const answer = pageFetch.apply(this, args);
    const [input, init] = args;
    const url = input instanceof Request ? input.url : String(input);
    const body = typeof init?.body === 'string' ? init.body : '';
    const operation = /"operationName":"(\w+)"/.exec(body)?.[1] ?? /(query|mutation)\s+(\w+)/.exec(body)?.[2] ?? '';
    const item = start(`fetch ${new URL(url, location.href).pathname} ${operation}`.trim());
    const settle = () => underWay.delete(item);
    answer.then(settle, settle);
    return answer;
  };
  const bridgeCalls = new WeakMap<WebSocket, Map<number, Work>>();
  const PageSocket = window.WebSocket;
  window.WebSocket = class extends PageSocket {
    constructor(url: string | URL, protocols?: string | string[]) {
      super(url, protocols);
      if (new URL(String(url), location.href).pathname !== bridgePath) return;
      const calls = new Map<number, Work>();
      bridgeCalls.set(this, calls);
      this.addEventListener('message', (event: MessageEvent) => {
        if (typeof event.data !== 'string' || !event.data.startsWith('{"kind":"reply"')) return;
        const id = Number(/^\{"kind":"reply","id":(\d+)/.exec(event.data)?.[1]);
        const item = calls.get(id);
        calls.delete(id);
        if (item) underWay.delete(item);
      });
      // Calls a closed bridge never answers are failed by the page; they are not under way any more.
      this.addEventListener('close', () => {
        for (const item of calls.values()) underWay.delete(item);
        calls.clear();
      });
    }

    override send(data: string | ArrayBufferLike | Blob | ArrayBufferView): void {
      const calls = bridgeCalls.get(this);
      super.send(data);
      if (!calls || typeof data !== 'string') return;
      const head = data.slice(0, 300);
      const id = Number(/"id":(\d+)/.exec(head)?.[1]);
      const statement = /"query":"([^"]{0,60})/.exec(head)?.[1];
      const cmd = /"cmd":"([^"]+)"/.exec(head)?.[1] ?? '?';
      calls.set(id, start(`bridge ${cmd}${statement ? ` ${statement}` : ''}`));
    }
  };
  Object.defineProperty(window, 'qenWorkUnderWay', { get: () => underWay.size });
  Object.defineProperty(window, 'qenWorkListed', {
    get: () => [...underWay].map(({ what, since }) => `${what} (${Math.round(performance.now() - since)} ms)`),
  });
}

/**
 * Pages whose clock a test holds, with the file that opened each: a failed test tells what its
 * file's pages were still doing (files that share a worker run side by side).
 */
const clockedPages = new Map<Page, string | undefined>();

/** Puts the page's clock under the test's control before the page loads, with the page's count of its work. */
export async function installPageClock(page: Page): Promise<void> {
  await page.clock.install();
  await page.addInitScript(countWorkUnderWay, LOOPBACK_BRIDGE_PATH);
  clockedPages.set(page, expect.getState().testPath);
  page.once('close', () => clockedPages.delete(page));
}

/** How much of a page's text a failure report shows: enough to tell which screen and which state. */
const SHOWN_TEXT_CHARS = 600;

/**
 * For a failed test: what each page with a held clock still had under way, the notices it showed
 * and the start of its text. A page that waits on a call nobody answers, showed another notice
 * than the one awaited, or another screen, says so here rather than only timing out.
 */
export async function describeClockedPages(testFile: string): Promise<string[]> {
  const pages = [...clockedPages].filter(([, file]) => file === testFile).map(([page]) => page);
  return Promise.all(
    pages.map(async (page) => {
      const listed = await workListed(page);
      const notices = await page
        .locator('[data-sonner-toast]')
        .allTextContents()
        .catch(() => []);
      const text = await page
        .evaluate(() => document.body.innerText.replace(/\s+/g, ' '))
        .catch((error: unknown) => `(unreadable: ${String(error)})`);
      return [
        page.url(),
        `  under way: ${listed.join('; ') || 'nothing'}`,
        `  notices: ${notices.join(' | ') || 'none'}`,
        `  shows: ${text.slice(0, SHOWN_TEXT_CHARS)}`,
      ].join('\n');
    }),
  );
}

/** The page's requests and bridge calls under way; null when the page keeps no count or cannot answer now. */
const workUnderWay = (page: Page): Promise<number | null> =>
  page.evaluate(() => window.qenWorkUnderWay ?? null).catch(() => null);

/** What the page has under way, each with how long it has run; empty when the page keeps no list. */
const workListed = (page: Page): Promise<string[]> => page.evaluate(() => window.qenWorkListed ?? []).catch(() => []);

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * After a step: waits until `holds`, or, for a quick step, until the page has had nothing under way
 * at two looks in a row (the answer of a request may still be read between its arrival and the call
 * it leads to); at most STEP_SETTLE_MS.
 */
async function stepTaken(page: Page, holds: () => Promise<boolean>, quick: boolean): Promise<void> {
  const end = Date.now() + STEP_SETTLE_MS;
  let idleLooks = 0;
  while (Date.now() < end) {
    if (await holds()) return;
    if (quick) {
      idleLooks = (await workUnderWay(page)) === 0 ? idleLooks + 1 : 0;
      if (idleLooks === 2) return;
    }
    await pause(quick ? 50 : 250);
  }
}

/** Waits until the page has had nothing under way at two looks in a row (see `stepTaken`). */
export async function untilPageIdle(page: Page, timeoutMs = PAGE_WAIT_MS): Promise<void> {
  const end = Date.now() + timeoutMs;
  for (let idleLooks = 0; idleLooks < 2; await pause(50)) {
    if (Date.now() > end) {
      const listed = await workListed(page);
      throw new Error(`Timed out waiting for the page to finish its work: ${listed.join('; ') || 'nothing listed'}.`);
    }
    idleLooks = (await workUnderWay(page)) === 0 ? idleLooks + 1 : 0;
  }
}

/**
 * Waits until `holds` while moving the page's clock (installed by `installPageClock`, as
 * `openApp({ clock: true })` does) on 10 s at a time, so the page's periodic work (the connection
 * check, the sync's push delay, the Sync Centre's recount) happens at once instead of in real time.
 * Each step lets the page finish what it set off before the next, so a probe in flight is never cut
 * short by its own timeout (and one cut short never flips the online flag alone).
 */
export async function advanceUntil(
  page: Page,
  holds: () => Promise<boolean>,
  what: string,
  timeoutMs = PAGE_WAIT_MS,
): Promise<void> {
  const end = Date.now() + timeoutMs;
  for (let step = 0; !(await holds()); step += 1) {
    if (Date.now() > end) throw new Error(`Timed out waiting for ${what}.`);
    await page.clock.fastForward(CLOCK_STEP_MS);
    await stepTaken(page, holds, step < QUICK_STEPS);
  }
}

/**
 * Moves the page's clock until its notices have closed by themselves, for a control they lie over
 * (they sit at the top of the page, over the headers' buttons and links).
 */
export function untilNoticesClose(page: Page): Promise<void> {
  const notices = page.locator('[data-sonner-toast]');
  return advanceUntil(page, async () => (await notices.count()) === 0, 'the notices to close');
}
