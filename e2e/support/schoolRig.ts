/**
 * What most browser test files need: the stand-in school server in this
 * process, a loopback host serving the page, and Debian's Chromium.
 *
 *   let rig: SchoolRig;
 *   beforeAll(async () => { rig = await startSchoolRig(); });
 *   afterAll(() => rig?.stop());
 *   ...
 *   const { page } = await rig.openApp();
 *   await rig.signIn(page, 'admin');
 *
 * Every rig's stand-in listens on a port the system picks, and its host hands
 * that address to the page it serves, so test files run side by side. Pages
 * that need no school server use startHostRig() (host and Chromium only) and
 * hostDoor() for the host's scripted dialogs and recorded notices.
 */
import { rmSync } from 'node:fs';
import { dirname } from 'node:path';
import { expect } from 'vitest';
import type { Browser, BrowserContext, Page, Route } from 'playwright-core';
import { startServer, type RunningServer } from '../../server/src/index';
import { fileBrowser, openHostPage, releaseFileBrowser } from './browser';
import { NO_SCHOOL_SERVER, startHost, type LoopbackHost } from './host';
import { ACCOUNTS, LOGIN_PATH, ROLE_ROOT, submitSignInForm, submitUnlockForm, type DemoAccount } from './demoAccounts';
import { installPageClock } from './pageClock';
import {
  copySnapshotServer,
  placeSignedIn,
  restoreSignedIn,
  snapshotStandInStarted,
  unlockAtRoot,
  type SnapshotChoice,
} from './signedInSnapshot';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from './waits';

export { ACCOUNTS, ROLE_ROOT, type DemoAccount } from './demoAccounts';
export { advanceUntil, untilNoticesClose, untilPageIdle } from './pageClock';

export interface OpenOptions {
  /** Put the page's clock under the test's control before the page loads. */
  clock?: boolean;
  /**
   * The account `signInToRoot` will sign in on this page. With the run's signed-in snapshot its
   * database and storage go in before the page first loads, which then opens on the account's
   * unlock form: the page loads once instead of twice.
   */
  as?: DemoAccount;
}

export interface SchoolRig {
  server: RunningServer;
  host: LoopbackHost;
  browser: Browser;
  /** A GraphQL request straight to the stand-in; throws the first error's message. */
  graphql<T = Record<string, any>>(query: string, variables?: Record<string, unknown>, token?: string): Promise<T>;
  /** A bearer token of a demo account, from the stand-in's own sign-in. */
  tokenOf(account: DemoAccount): Promise<string>;
  /** Changes the stand-in's test-mode faults (server down, probes down, latency, …). */
  faults(patch: Record<string, unknown>): Promise<void>;
  /** The codes the stand-in "mailed" to an address, oldest first. */
  mailedCodes(to: string): Promise<string[]>;
  /** Desktop notices the loopback host recorded. */
  recordedNotices(): Promise<Array<{ title: string; body: string }>>;
  /** A fresh browser profile on the start page, connected to the shell. */
  openApp(options?: OpenOptions): Promise<{ context: BrowserContext; page: Page }>;
  /** Fills the role's sign-in form and submits it (does not wait for the landing). */
  signIn(page: Page, account: DemoAccount, password?: string): Promise<void>;
  /**
   * Signs in and waits for the role's root; answers the signed-in record's id. With the run's
   * signed-in snapshot the account's synced database is restored and unlocked instead.
   */
  signInToRoot(page: Page, account: DemoAccount): Promise<string>;
  stop(): Promise<void>;
}

/** SQL on a user's database through the page's own bridge (reads answer rows; writes answer nothing). */
export function pageSql<T>(page: Page, db: string, query: string, values: unknown[] = [], write = false): Promise<T[]> {
  return page.evaluate(
    async ({ db, query, values, write }) => {
      const native = (window as unknown as { qenNative: { invoke(cmd: string, args: unknown): Promise<unknown> } })
        .qenNative;
      await native.invoke('plugin:sql|load', { db });
      if (write) {
        await native.invoke('plugin:sql|execute', { db, query, values });
        return [];
      }
      return (await native.invoke('plugin:sql|select', { db, query, values })) as never;
    },
    { db, query, values, write },
  );
}

/** The id in the page's stored session ("auth"). */
export async function sessionId(page: Page): Promise<string> {
  return JSON.parse((await page.evaluate(() => localStorage.getItem('auth')))!).id;
}

/** Reloads the page, which drops the record key, and unlocks again with the account's password. */
export async function reloadAndUnlock(page: Page, account: DemoAccount): Promise<void> {
  await page.reload();
  await submitUnlockForm(page, account);
}

/** The pages whose requests to their school server are cut off, with the handler that refuses them. */
const cutOff = new WeakMap<Page, { matches: (url: URL) => boolean; refuse: (route: Route) => Promise<void> }>();

/**
 * Sets the browser's own online flag and tells the page, as the machine going off or on line would.
 * Going off line also cuts the page's requests to its school server, as a machine without a network
 * finds it: the page probes the server whatever the flag says, and an answer would bring it back on.
 */
export async function setBrowserOnline(page: Page, online: boolean): Promise<void> {
  const cut = cutOff.get(page);
  if (!online && !cut) {
    const server = await page.evaluate(
      () => document.querySelector<HTMLMetaElement>('meta[name="qen-server"]')?.content ?? '',
    );
    if (server) {
      const origin = new URL(server).origin;
      const entry = {
        matches: (url: URL) => url.origin === origin,
        refuse: (route: Route) => route.abort('internetdisconnected'),
      };
      cutOff.set(page, entry);
      await page.route(entry.matches, entry.refuse);
    }
  } else if (online && cut) {
    cutOff.delete(page);
    await page.unroute(cut.matches, cut.refuse);
  }
  await page.evaluate((value) => {
    Object.defineProperty(navigator, 'onLine', { configurable: true, get: () => value });
    dispatchEvent(new Event(value ? 'online' : 'offline'));
  }, online);
}

/** Moves the page to another path inside the app without reloading it. */
export async function navigate(page: Page, path: string): Promise<void> {
  await page.evaluate((to) => {
    history.pushState({}, '', to);
    dispatchEvent(new PopStateEvent('popstate'));
  }, path);
}

/**
 * Goes to the administrator's home and waits for it: the home's screen loads on demand, and until
 * it has, the screen left stays mounted with what was typed in it.
 */
export async function openAdminHome(page: Page): Promise<void> {
  await navigate(page, '/admin');
  await page.getByRole('heading', { name: 'Welcome to MirevaldTanso', exact: true }).waitFor({ timeout: PAGE_WAIT_MS });
}

/** Goes to the teacher's home and waits for it, as `openAdminHome` does for the administrator's. */
export async function openTeacherHome(page: Page): Promise<void> {
  await navigate(page, '/teacher');
  await page.getByRole('heading', { name: /^Good (morning|afternoon|evening), / }).waitFor({ timeout: PAGE_WAIT_MS });
}

/**
 * Signs a teacher out from their settings page, confirming the warning about changes not yet sent
 * when it shows, and waits for the sign-in page.
 */
export async function signOutTeacher(page: Page): Promise<void> {
  await navigate(page, '/teacher/settings');
  await page.getByRole('button', { name: 'Sign out of account' }).click();
  const unsent = page.getByRole('dialog', { name: 'Unsynced changes', exact: true });
  await Promise.race([
    page.waitForURL(/\/login/, { timeout: PAGE_WAIT_MS }),
    unsent.waitFor({ timeout: PAGE_WAIT_MS }).then(() => unsent.getByRole('button', { name: 'Ok' }).click()),
  ]);
  await page.waitForURL(/\/login/, { timeout: PAGE_WAIT_MS });
}

/** Polls `check` every 250 ms until it holds. */
export async function waitUntil(
  check: () => Promise<boolean> | boolean,
  timeoutMs: number,
  what = 'the condition',
): Promise<void> {
  const end = Date.now() + timeoutMs;
  while (!(await check())) {
    if (Date.now() > end) throw new Error(`Timed out waiting for ${what}.`);
    await new Promise((r) => setTimeout(r, 250));
  }
}

/** Runs in the page before its own scripts: the account's entries, as its first sign-in left them. */
function seedStorage(entries: Array<[string, string]>): void {
  for (const [key, value] of entries) localStorage.setItem(key, value);
}

/** Pages opened on an account's unlock form from the snapshot, and whose. */
const awaitingUnlock = new WeakMap<Page, DemoAccount>();

/**
 * `host` starts the loopback host otherwise: another build of it, its data folder, more environment.
 * `seededToday` as for `copySnapshotServer`.
 */
export async function startSchoolRig(
  options: { host?: Parameters<typeof startHost>[1] } & SnapshotChoice = {},
): Promise<SchoolRig> {
  const fromSnapshot = copySnapshotServer(options);
  const started = await startServer({ port: 0, dataDir: fromSnapshot?.dataDir ?? null, testMode: true });
  const leftSnapshot = fromSnapshot ? snapshotStandInStarted(started.url) : () => undefined;
  // A stand-in started on a copied data folder seeds nothing, so it does not know the demo school by itself.
  const server = fromSnapshot ? { ...started, demo: fromSnapshot.demo } : started;
  const host = await startHost(server.url, options.host);
  const browser = await fileBrowser();
  const tokens = new Map<DemoAccount, string>();

  const graphql = async <T>(query: string, variables: Record<string, unknown> = {}, token?: string): Promise<T> => {
    const res = await fetch(`${server.url}/graphql`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
      body: JSON.stringify({ query, variables }),
    });
    const body = (await res.json()) as { data?: T; errors?: Array<{ message: string }> };
    if (body.errors?.length) throw new Error(body.errors[0].message);
    return body.data as T;
  };

  const rig: SchoolRig = {
    server,
    host,
    browser,
    graphql,
    async tokenOf(account) {
      const known = tokens.get(account);
      if (known) return known;
      const root =
        account === 'admin'
          ? 'login'
          : account === 'non-teaching-staff' || account === 'reports-staff'
            ? 'staffLogin'
            : 'teacherLogin';
      const data = await graphql<Record<string, { token: string }>>(
        `mutation($email: String!, $password: String!) { ${root}(email: $email, password: $password) { token } }`,
        { ...ACCOUNTS[account] },
      );
      tokens.set(account, data[root].token);
      return data[root].token;
    },
    async faults(patch) {
      const res = await fetch(`${server.controlUrl}/__test/faults`, {
        method: 'POST',
        body: JSON.stringify(patch),
        headers: { 'Content-Type': 'application/json' },
      });
      expect(res.status).toBe(200);
    },
    async mailedCodes(to) {
      const res = await fetch(`${server.controlUrl}/__test/outbox?to=${encodeURIComponent(to)}`);
      expect(res.status).toBe(200);
      return ((await res.json()) as Array<{ code: string | null }>).map(({ code }) => code ?? '');
    },
    async recordedNotices() {
      const res = await fetch(`${host.origin}/__qen/test/record`, { headers: { 'X-QEN-Token': host.token } });
      return ((await res.json()) as { notifications: Array<{ title: string; body: string }> }).notifications;
    },
    async openApp(options = {}) {
      const local = options.as ? placeSignedIn(host, options.as) : null;
      const context = await browser.newContext();
      const seeding = local ? await context.addInitScript(seedStorage, local) : null;
      const page = await context.newPage();
      page.on('pageerror', (err) => console.error('[page]', err.message));
      if (options.clock) await installPageClock(page);
      await page.goto(host.launchUrl(local ? ROLE_ROOT[options.as!] : '/'));
      await page.waitForSelector('[data-shell-status="connected"]');
      // Later loads keep what the test did since: a sign-out, another account.
      await seeding?.dispose();
      if (local) awaitingUnlock.set(page, options.as!);
      return { context, page };
    },
    async signIn(page, account, password = ACCOUNTS[account].password) {
      // A page already showing the app moves there in the app: loading it again would cost the
      // browser a second parse of the whole page for nothing the test looks at.
      const inApp = page.url().startsWith(`${host.origin}/`) && (await page.locator('[data-shell-status]').count()) > 0;
      if (inApp) await navigate(page, LOGIN_PATH[account]);
      else await page.goto(`${host.origin}${LOGIN_PATH[account]}`);
      await submitSignInForm(page, account, password);
    },
    async signInToRoot(page, account) {
      if (awaitingUnlock.get(page) === account) {
        awaitingUnlock.delete(page);
        await unlockAtRoot(page, host, account);
        return sessionId(page);
      }
      if (await restoreSignedIn(page, host, account)) return sessionId(page);
      await rig.signIn(page, account);
      await page.waitForURL(`${host.origin}${ROLE_ROOT[account]}`);
      return sessionId(page);
    },
    async stop() {
      await releaseFileBrowser(browser);
      await host.stop();
      await server.close();
      leftSnapshot();
      if (fromSnapshot) rmSync(dirname(fromSnapshot.dataDir), { recursive: true, force: true });
    },
  };
  return rig;
}

/**
 * A page signed in as `account` on another host than the rig's, for a user who stays signed in beside
 * the rig's page (a host serves one page at a time); answers it with the signed-in record's id. From
 * the run's signed-in snapshot where there is one. `clock` as for `openApp`.
 */
export async function signInOnHost(
  rig: SchoolRig,
  host: LoopbackHost,
  account: DemoAccount,
  options: OpenOptions = {},
): Promise<[Page, string]> {
  const page = await (await rig.browser.newContext()).newPage();
  page.on('pageerror', (err) => console.error('[page]', err.message));
  if (options.clock) await installPageClock(page);
  await page.goto(host.launchUrl());
  await page.waitForSelector('[data-shell-status="connected"]');
  if (!(await restoreSignedIn(page, host, account))) {
    await navigate(page, LOGIN_PATH[account]);
    await submitSignInForm(page, account);
    await page.waitForURL(`${host.origin}${ROLE_ROOT[account]}`);
  }
  return [page, await sessionId(page)];
}

/** What the loopback host's test door has recorded since it started. */
export interface HostRecord {
  dialogs: Array<Record<string, unknown>>;
  notifications: Array<{ title: string; body: string }>;
  opened: string[];
  pendingDialogAnswers: number;
}

/**
 * The loopback host's test door, reached with its launch token: `record`
 * answers what the host recorded; `dialog-answers` with a list queues the
 * answers of the next file dialogs (null for a dismissed one).
 */
export async function hostDoor(host: LoopbackHost, route: string, body?: unknown): Promise<HostRecord> {
  const res = await fetch(`${host.origin}/__qen/test/${route}`, {
    method: body === undefined ? 'GET' : 'POST',
    headers: { 'X-QEN-Token': host.token, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  expect(res.status).toBe(200);
  return (await res.json()) as HostRecord;
}

/** The loopback host and Chromium alone, for pages that need no school server. */
export interface HostRig {
  host: LoopbackHost;
  browser: Browser;
  /** A new page on the start page, connected to the shell. */
  openPage(): Promise<Page>;
  stop(): Promise<void>;
}

export async function startHostRig(): Promise<HostRig> {
  const host = await startHost(NO_SCHOOL_SERVER);
  const browser = await fileBrowser().catch(async (error: unknown) => {
    await host.stop();
    throw error;
  });
  return {
    host,
    browser,
    openPage: () => openHostPage(browser, host),
    async stop() {
      await releaseFileBrowser(browser);
      await host.stop();
    },
  };
}

/** The administrator on the rig's host and a teacher on a second host of their own (one client a host), signed in. */
export interface AdminAndTeacherRig {
  rig: SchoolRig;
  admin: Page;
  teacher: Page;
  stop(): Promise<void>;
}

/** Starts a rig with the administrator and a teacher signed in side by side: from the run's signed-in copy where there is one. */
export async function startAdminAndTeacher(account: 'teacher' | 'teacher2'): Promise<AdminAndTeacherRig> {
  const rig = await startSchoolRig();
  const hostB = await startHost(rig.server.url);
  const { page: admin } = await rig.openApp();
  const teacher = await openHostPage(rig.browser, hostB);
  const signInTeacher = async () => {
    if (await restoreSignedIn(teacher, hostB, account)) return;
    await navigate(teacher, LOGIN_PATH[account]);
    await submitSignInForm(teacher, account);
    await teacher.waitForURL(/\/teacher$/, { timeout: LONG_WAIT_MS });
  };
  await Promise.all([rig.signInToRoot(admin, 'admin'), signInTeacher()]);
  return {
    rig,
    admin,
    teacher,
    async stop() {
      await rig.stop();
      await hostB.stop();
    },
  };
}
