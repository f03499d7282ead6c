/** A teacher signed in on a loopback host of their own, beside the administrator's page. */
import type { Page } from 'playwright-core';
import type { LoopbackHost } from './host';
import { ACCOUNTS, navigate } from './schoolRig';
import { restoreSignedIn } from './signedInSnapshot';
import { LONG_WAIT_MS } from './waits';

/**
 * Signs the teacher in on their own host, from the run's signed-in copy where there is one, and
 * waits for the landing's first sync to be through (moving on before it would be undone).
 */
export async function signInTeacherOnHost(page: Page, host: LoopbackHost, account: 'teacher' | 'teacher2') {
  if (await restoreSignedIn(page, host, account)) return;
  await navigate(page, '/login/teacher');
  await page.fill('#signin-email', ACCOUNTS[account].email);
  await page.fill('#signin-password', ACCOUNTS[account].password);
  await page.getByRole('button', { name: 'Sign in' }).click();
  await page.waitForURL(/\/teacher$/, { timeout: LONG_WAIT_MS });
  await page
    .getByText(/^All synced/)
    .first()
    .waitFor({ timeout: LONG_WAIT_MS });
}
