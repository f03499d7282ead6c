/**
 * Every component keeps its own online flag, starting from the browser's (which stays online in
 * these tests) until its probes fail twice or one of its requests fails. A form opened after the
 * page went offline may therefore send its first press to the stopped server; that failure turns
 * it offline, and the next press saves on this computer. Each press is let finish (saved or
 * refused) before the next, so at most one record is made.
 */
import type { Locator, Page } from 'playwright-core';
import { advanceUntil, waitUntil } from './schoolRig';
import { PAGE_WAIT_MS } from './waits';

export async function pressUntilSavedOffline(page: Page, button: Locator, offlineNotice: string): Promise<void> {
  for (let press = 1; press <= 2; press += 1) {
    const before = await recordNotices(page);
    await button.click();
    let outcome: 'saved' | 'refused' | null = null;
    await waitUntil(
      async () => (outcome = await pressOutcome(page, before, offlineNotice)) !== null,
      PAGE_WAIT_MS,
      'the press to be saved or refused',
    ).catch(async (error: Error) => {
      // A press sent to a server still reachable ends in that server's success notice: say so.
      const since = await noticesSince(page, before).catch(() => []);
      error.message += ` Notices since the press: ${since.map((n) => `${n.type} "${n.text}"`).join(', ') || 'none'}.`;
      throw error;
    });
    if (outcome === 'saved') return;
  }
  throw new Error(`Not saved offline: no "${offlineNotice}" after a second press.`);
}

interface SeenNotice {
  type: string;
  text: string;
}
type NoticeWindow = Window & { qenNoticesSeen?: SeenNotice[] };

/**
 * Starts recording every notice the page shows (once per page load) and answers how many it has
 * recorded so far. Notices close themselves after a few seconds of real time, and on a loaded
 * machine one could come and go between two looks of a polling wait.
 */
function recordNotices(page: Page): Promise<number> {
  return page.evaluate(() => {
    const view = window as NoticeWindow;
    if (!view.qenNoticesSeen) {
      const seen: SeenNotice[] = (view.qenNoticesSeen = []);
      const note = (node: Node) => {
        if (!(node instanceof Element)) return;
        const toasts = node.matches('[data-sonner-toast]') ? [node] : [...node.querySelectorAll('[data-sonner-toast]')];
        for (const toast of toasts) {
          const title = toast.querySelector('[data-title]') ?? toast;
          seen.push({ type: toast.getAttribute('data-type') ?? '', text: (title.textContent ?? '').trim() });
        }
      };
      new MutationObserver((changes) => changes.forEach((change) => change.addedNodes.forEach(note))).observe(
        document.body,
        { childList: true, subtree: true },
      );
    }
    return view.qenNoticesSeen.length;
  });
}

function noticesSince(page: Page, before: number): Promise<SeenNotice[]> {
  return page.evaluate((from) => ((window as NoticeWindow).qenNoticesSeen ?? []).slice(from), before);
}

/** What a press led to, from the notices recorded after the first `before`, or null while nothing yet. */
async function pressOutcome(page: Page, before: number, offlineNotice: string): Promise<'saved' | 'refused' | null> {
  const since = await noticesSince(page, before);
  if (since.some((notice) => notice.text === offlineNotice)) return 'saved';
  // A notice shown some other way than as a toast is still looked for on the page.
  if (await page.getByText(offlineNotice, { exact: true }).first().isVisible()) return 'saved';
  return since.some((notice) => notice.type === 'error') ? 'refused' : null;
}

/** Moves the page's clock until the frame's sync pill says the page has found the connection gone. */
export async function untilPageOffline(page: Page): Promise<void> {
  await advanceUntil(
    page,
    () =>
      page
        .getByText(/^Offline · /)
        .first()
        .isVisible(),
    'the page to go offline',
  );
}
