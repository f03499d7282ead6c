/**
 * Every component keeps its own online flag, starting from the browser's (which stays online in
 * these tests) until its probes fail twice or one of its requests fails. A form opened after the
 * page went offline may therefore send its first press to the stopped server; that failure turns
 * it offline, and the next press saves on this computer. Each press is let finish (saved or
 * refused) before the next, so at most one record is made.
 */
import type { Locator, Page } from 'playwright-core';
import { advanceUntil, waitUntil } from './schoolRig';

export async function pressUntilSavedOffline(page: Page, button: Locator, offlineNotice: string): Promise<void> {
  const saved = page.getByText(offlineNotice, { exact: true }).first();
  const refusals = page.locator('[data-sonner-toast][data-type="error"]');
  for (let press = 1; press <= 2; press += 1) {
    const refusedBefore = await refusals.count();
    await button.click();
    await waitUntil(
      async () => (await saved.isVisible()) || (await refusals.count()) > refusedBefore,
      20_000,
      'the press to be saved or refused',
    );
    if (await saved.isVisible()) return;
  }
  throw new Error(`Not saved offline: no "${offlineNotice}" after a second press.`);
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
