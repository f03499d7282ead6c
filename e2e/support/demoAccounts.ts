/** The demo school's accounts, where each signs in and where it lands. */
import type { Page } from 'playwright-core';
import { LONG_WAIT_MS } from './waits';

/** The demo school's accounts (printed by the run command too). */
export const ACCOUNTS = {
  admin: { email: 'admin@demo.school', password: 'demo-admin-2024' },
  teacher: { email: 'teacher1@demo.school', password: 'demo-teacher-2024' },
  teacher2: { email: 'teacher2@demo.school', password: 'demo-teacher-2024' },
  'non-teaching-staff': { email: 'staff@demo.school', password: 'demo-staff-2024' },
  'reports-staff': { email: 'reports@demo.school', password: 'demo-staff-2024' },
} as const;

export type DemoAccount = keyof typeof ACCOUNTS;

/** The sign-in page of each account's role. */
export const LOGIN_PATH: Record<DemoAccount, string> = {
  admin: '/login/admin',
  teacher: '/login/teacher',
  teacher2: '/login/teacher',
  'non-teaching-staff': '/login/non-teaching-staff',
  'reports-staff': '/login/non-teaching-staff',
};

/** Where each role lands after signing in. */
export const ROLE_ROOT: Record<DemoAccount, string> = {
  admin: '/admin',
  teacher: '/teacher',
  teacher2: '/teacher',
  'non-teaching-staff': '/non-teaching-staff',
  'reports-staff': '/non-teaching-staff',
};

/** Fills the sign-in form on the page and submits it. */
export async function submitSignInForm(
  page: Page,
  account: DemoAccount,
  password: string = ACCOUNTS[account].password,
): Promise<void> {
  await page.fill('#signin-email', ACCOUNTS[account].email);
  await page.fill('#signin-password', password);
  await page.getByRole('button', { name: 'Sign in' }).click();
}

/** Answers the unlock form with the account's password and waits for it to go. */
export async function submitUnlockForm(page: Page, account: DemoAccount): Promise<void> {
  await page.locator('#unlock-password').waitFor({ timeout: LONG_WAIT_MS });
  await page.fill('#unlock-password', ACCOUNTS[account].password);
  await page.getByRole('button', { name: 'Unlock' }).click();
  await page.locator('#unlock-password').waitFor({ state: 'detached', timeout: LONG_WAIT_MS });
}
