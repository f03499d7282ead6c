/**
 * A first sign-in costs a journey most of its start: the page builds the user's database and
 * pulls the whole demo school into it, which took a fifth of the browser tests' CPU when every
 * file did it. The run does it once per demo account before the files start
 * (`buildSignedInSnapshot`), keeping the stand-in's data folder, each account's database and its
 * browser-storage entries. A rig then starts its stand-in on a copy of that folder
 * (`copySnapshotServer`), and `restoreSignedIn` puts an account's database where the page looks
 * for it: signing in becomes an unlock, followed by the page's usual catch-up sync of what a test
 * changed on the server since.
 */
import {
  copyFileSync,
  cpSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { startServer } from '../../server/src/index';
import type { DemoSchool } from '../../server/src/seed/demo';
import { DEFAULT_SCHOOL_TIME_ZONE, localMoment } from '../../server/src/shared/schoolDay';
import { launchChromium } from './browser';
import { ACCOUNTS, LOGIN_PATH, ROLE_ROOT, submitSignInForm, submitUnlockForm, type DemoAccount } from './demoAccounts';
import { hostServerUrl, startHost, type LoopbackHost } from './host';
import { LONG_WAIT_MS } from './waits';

/** Where the run's snapshot lives; unset, every sign-in is a real first one. */
export const SNAPSHOT_ENV = 'QEN_E2E_SIGNED_IN_SNAPSHOT';

interface AccountCopy {
  id: string;
  /** The application data folder the account signed in with, kept after its host stopped. */
  appDataDir: string;
  /** The account's files there (the database and its journal). */
  files: string[];
  /** The page's browser-storage entries once signed in and synced. */
  local: Array<[string, string]>;
}

interface Manifest {
  demo: DemoSchool;
  /** When the stand-in seeded the demo school: its records of "today" are of that school day. */
  seededAt: number;
  /**
   * When the accounts' sessions end at the earliest (ms since the epoch): every token was issued
   * after the seeding, with the lifetime the snapshot's stand-in was given.
   */
  sessionsEndAt: number;
  accounts: Partial<Record<DemoAccount, AccountCopy>>;
}

const MANIFEST = 'manifest.json';
const accountFolder = (dir: string, account: DemoAccount) => join(dir, 'accounts', account);

/** Signs every demo account in against one stand-in, waits for each first sync, and keeps the result in `dir`. */
export async function buildSignedInSnapshot(dir: string): Promise<void> {
  // A folder used before still holds its stand-in's data, which would seed no demo school and sync nothing new.
  for (const left of ['server', 'accounts', MANIFEST]) rmSync(join(dir, left), { recursive: true, force: true });
  const seededAt = Date.now();
  const sessionsEndAt = seededAt + SNAPSHOT_TOKEN_LIFETIME_SEC * 1_000;
  const server = await startServer({ port: 0, dataDir: join(dir, 'server'), testMode: true });
  await outlastTheRun(server.controlUrl!);
  const browser = await launchChromium();
  const hosts: LoopbackHost[] = [];
  const accounts: Manifest['accounts'] = {};
  try {
    // One host per account: each page keeps its database in a data folder of its own.
    await Promise.all(
      (Object.keys(ACCOUNTS) as DemoAccount[]).map(async (account) => {
        const host = await startHost(server.url, { dataHome: accountFolder(dir, account) });
        hosts.push(host);
        const context = await browser.newContext();
        // Every account loads and syncs at once, beside the other test stages: waits get room.
        context.setDefaultTimeout(LONG_WAIT_MS);
        const page = await context.newPage();
        // Kept to tell why an account's sync never finished, should it not.
        const warnings: string[] = [];
        page.on('console', (message) => {
          if (message.type() === 'warning' || message.type() === 'error')
            warnings.push(`${new Date().toISOString()} ${message.text()}`);
        });
        await page.goto(host.launchUrl(LOGIN_PATH[account]));
        await page.waitForSelector('[data-shell-status="connected"]');
        await submitSignInForm(page, account);
        await page.waitForURL(`${host.origin}${ROLE_ROOT[account]}`);
        // The sync engine stamps a full run that left no store behind. A store that failed on a
        // loaded machine is tried again at the engine's next interval (five minutes), so the
        // wait outlasts one.
        await page
          .waitForFunction(() => localStorage.getItem('mirevald_last_sync') !== null, null, {
            timeout: 400_000,
            polling: 250,
          })
          .catch((error: unknown) => {
            throw new Error(
              `${account}: the first sync did not finish (${String(error)}); the page said:\n${warnings.slice(-30).join('\n')}`,
            );
          });
        const local = await page.evaluate(() => Object.entries(localStorage));
        const id = (JSON.parse(local.find(([key]) => key === 'auth')![1]) as { id: string }).id;
        await context.close();
        accounts[account] = { id, local, appDataDir: host.appDataDir, files: [] };
      }),
    );
  } finally {
    await browser.close().catch(() => undefined);
    await Promise.all(hosts.map((host) => host.stop()));
    await server.close();
  }
  // Listed once the hosts have stopped, which closed the databases: the files are whole.
  for (const copy of Object.values(accounts) as AccountCopy[])
    copy.files = readdirSync(copy.appDataDir).filter((file) => file.includes(copy.id));
  writeFileSync(
    join(dir, MANIFEST),
    JSON.stringify({ demo: server.demo!, seededAt, sessionsEndAt, accounts } satisfies Manifest),
  );
}

/**
 * The accounts' sessions must outlast the run. With the stand-in's usual hour, a file that began
 * an hour after the snapshot (the end-to-end stage on a slow two-core machine) unlocked with an
 * expired token, and its first request sent the page back to the sign-in form. The journeys about
 * expiry issue short tokens of their own.
 */
const SNAPSHOT_TOKEN_LIFETIME_SEC = 24 * 60 * 60;

async function outlastTheRun(controlUrl: string): Promise<void> {
  const res = await fetch(`${controlUrl}/__test/faults`, {
    method: 'POST',
    body: JSON.stringify({ tokenLifetimeSec: SNAPSHOT_TOKEN_LIFETIME_SEC }),
    headers: { 'Content-Type': 'application/json' },
  });
  if (res.status !== 200)
    throw new Error(`The snapshot's stand-in refused a day-long token lifetime: ${await res.text()}`);
}

/** Whether `dir` holds a whole snapshot (the manifest is written last). */
export const isSignedInSnapshot = (dir: string) => existsSync(join(dir, MANIFEST));

let loaded: { dir: string; manifest: Manifest } | null | undefined;

function snapshot(): { dir: string; manifest: Manifest } | null {
  if (loaded === undefined) {
    const dir = process.env[SNAPSHOT_ENV];
    loaded =
      dir && isSignedInSnapshot(dir)
        ? { dir, manifest: JSON.parse(readFileSync(join(dir, MANIFEST), 'utf8')) as Manifest }
        : null;
  }
  return loaded;
}

/**
 * What a file needs left of the snapshot's sessions when its rig starts: its requests until its
 * last test, on a loaded two-core machine. An unlock with a token that ends meanwhile succeeds (it
 * checks nothing with the server), and the page's first refused request then sends it back to the
 * sign-in form in the middle of a journey.
 */
const SESSION_LEFT_FOR_A_FILE_MS = 60 * 60 * 1_000;

/** Whether the snapshot's sessions outlast a file started now; a manifest that does not say is taken as ended. */
const sessionsOutlastAFile = (manifest: Manifest) =>
  typeof manifest.sessionsEndAt === 'number' && manifest.sessionsEndAt - Date.now() > SESSION_LEFT_FOR_A_FILE_MS;

/** The demo school's day (its time zone's date) at `ms`. */
const demoSchoolDay = (ms: number) => localMoment(ms, DEFAULT_SCHOOL_TIME_ZONE).dateKey;

/** The stand-ins (by address) running on a copy of the snapshot's data: only their pages may restore its accounts. */
const snapshotStandIns = new Set<string>();

export interface SnapshotChoice {
  /**
   * The file reads the demo's records of "today" (its overdue registers, the lessons of the teacher
   * away): a snapshot seeded on an earlier school day (a run that went past the school's midnight)
   * is not used, and the rig's stand-in seeds the demo school afresh.
   */
  seededToday?: boolean;
}

/**
 * A fresh copy of the snapshot's stand-in data folder and its demo school, or null without a
 * snapshot, with one whose sessions end too soon (the rig's stand-in seeds afresh and its pages
 * sign in for real), or without one seeded today where the file asks for that.
 */
export function copySnapshotServer(choice: SnapshotChoice = {}): { dataDir: string; demo: DemoSchool } | null {
  const found = snapshot();
  if (!found || !sessionsOutlastAFile(found.manifest)) return null;
  if (choice.seededToday && demoSchoolDay(found.manifest.seededAt) !== demoSchoolDay(Date.now())) return null;
  const dataDir = join(mkdtempSync(join(tmpdir(), 'qen-stand-in-')), 'server');
  cpSync(join(found.dir, 'server'), dataDir, { recursive: true });
  return { dataDir, demo: found.manifest.demo };
}

/** Marks the stand-in at `url` as started on a copy from `copySnapshotServer`, until it stops. */
export function snapshotStandInStarted(url: string): () => void {
  snapshotStandIns.add(url);
  return () => snapshotStandIns.delete(url);
}

/**
 * Puts the account's synced database from the snapshot into the host's data folder and answers the
 * page storage entries that go with it. Answers null (and changes nothing) without a snapshot, when
 * the host's stand-in was not started on the snapshot's data, or when this host already holds the
 * account's database, which a page may have open.
 */
export function placeSignedIn(host: LoopbackHost, account: DemoAccount): Array<[string, string]> | null {
  const copy = snapshot()?.manifest.accounts[account];
  if (!copy) return null;
  const server = hostServerUrl(host);
  if (!server || !snapshotStandIns.has(server)) return null;
  if (copy.files.some((file) => existsSync(join(host.appDataDir, file)))) return null;
  mkdirSync(host.appDataDir, { recursive: true });
  for (const file of copy.files) copyFileSync(join(copy.appDataDir, file), join(host.appDataDir, file));
  return copy.local;
}

/**
 * Signs the account in from the snapshot on a page already open: its database into the host's data
 * folder, its entries into the page's storage, then the role's root and the unlock. Answers false
 * (and changes nothing) where `placeSignedIn` would answer null.
 */
export async function restoreSignedIn(page: Page, host: LoopbackHost, account: DemoAccount): Promise<boolean> {
  const local = placeSignedIn(host, account);
  if (!local) return false;
  if (!page.url().startsWith(`${host.origin}/`)) await page.goto(host.launchUrl());
  await page.evaluate((entries) => {
    for (const [key, value] of entries) localStorage.setItem(key, value);
  }, local);
  await page.goto(`${host.origin}${ROLE_ROOT[account]}`);
  await unlockAtRoot(page, host, account);
  return true;
}

/** Unlocks a page showing the account's unlock form and waits for the role's root. */
export async function unlockAtRoot(page: Page, host: LoopbackHost, account: DemoAccount): Promise<void> {
  await submitUnlockForm(page, account);
  await page.waitForURL(`${host.origin}${ROLE_ROOT[account]}`);
}
