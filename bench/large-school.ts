/**
 * What a large school does, end to end, through the real page: the stand-in seeded with the large
 * school (in memory), the loopback host and Debian's Chromium. The administrator and then a demo
 * teacher each sign in on a fresh profile; the first sync is timed from the sign-in to "All
 * synced", the page's JavaScript heap is read after it, and every route of the role is opened with
 * the time to its first complete render (the screen shown and no loading indicator left). Prints a
 * table per role and the slowest twenty routes of both; the first sync is set against a plain pull
 * of the same stores' pages from Node (no local work), as `bench:sync-pull` does for one store.
 *
 *   npm run bench:large-school [-- --only admin|teacher] [--keep DIR] [--routes REGEX]
 *
 * The first sync of the large school takes minutes. To time routes again and again without it,
 * keep the run's state in a folder: `--keep /tmp/large` seeds the stand-in into DIR/server, gives
 * each role's host the data folder DIR/host-<role> and saves each role's browser storage in
 * DIR/<role>-storage.json. A later run with the same folder keeps the school, signs in again on
 * the synced database (a catch-up sync, reported as such) and goes straight to the routes; a new
 * build of the page or the shell is taken up, and schema steps run at the database's open as on a
 * user's computer. Delete the folder to start over. `--routes REGEX` opens only the routes whose
 * path matches (such as `--routes 'classes/|students'`).
 *
 * Routes with a parameter open on a class section and one of its students (a new section for the
 * administrator, the teacher's own for the teacher); the others with one are left out and listed. Needs shell/build/qen-loopback-host.
 */
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { startServer, type RunningServer } from '../server/src/index';
import { launchChromium } from '../e2e/support/browser';
import { ACCOUNTS, LOGIN_PATH, ROLE_ROOT, submitSignInForm, submitUnlockForm } from '../e2e/support/demoAccounts';
import { startHost, type LoopbackHost } from '../e2e/support/host';
import { adminTree, teacherTree, type RouteDeclaration } from '../web/core/app/routes/routeDeclarations';
import { ADMIN_ENCRYPTED_STORES, TEACHER_ENCRYPTED_STORES } from '../web/core/data/encryptedStores';
import { adminSyncConfigs, teacherSyncConfigs } from '../web/core/sync/configs/syncConfigs';
import { ADMIN_SYNC_DOCUMENTS } from '../web/core/sync/documents/adminSyncDocuments';
import { TEACHER_SYNC_DOCUMENTS } from '../web/core/sync/documents/teacherSyncDocuments';
import { pullPageLimit } from '../web/core/sync/engine/pullPageSize';
import { DEFAULT_PULL_PAGE_SIZE } from '../web/core/sync/engine/SyncEngine';
import { textArg } from './args';
import { plainPull } from './pullTiming';

type Role = 'admin' | 'teacher';

/** A first sync of a year of records is long: the bound only keeps a stuck page from running for ever. */
const SYNC_BOUND_MS = 60 * 60_000;
/** A route still loading after this is reported as such and the run goes on. */
const ROUTE_BOUND_MS = 60_000;
/** A path that no role has: its not-found screen stands between two routes, so each starts from it. */
const BLANK = '__bench-blank';

interface RouteTime {
  role: Role;
  path: string;
  /** Milliseconds to the first complete render; null when still loading at the bound or failed. */
  ms: number | null;
  /** Why the route could not be timed, when it could not. */
  error?: string;
}

interface RoleResult {
  role: Role;
  /** The sync was a catch-up on a kept database, not a first sync. */
  returning: boolean;
  signInMs: number;
  syncMs: number;
  heapUsedMb: number;
  heapAfterGcMb: number;
  plain: { count: number; ms: number };
  routes: RouteTime[];
  skipped: string[];
}

const seconds = (ms: number) => `${(ms / 1000).toFixed(1)} s`;
const load = () =>
  loadavg()
    .map((n) => n.toFixed(1))
    .join(' ');

/**
 * Every path of a route tree below `root`. `params` fills a route with a parameter by its declared
 * path ("/admin/classes/:id") with a record of the school; answers the paths and those left out.
 */
function routePaths(tree: RouteDeclaration[], root: string, params: Record<string, string>) {
  const paths: string[] = [];
  const skipped: string[] = [];
  const walk = (routes: RouteDeclaration[], base: string, declaredBase: string) => {
    for (const route of routes) {
      if (route.redirect || route.notFound || route.path === '*') continue;
      const declared = route.path ? `${declaredBase}/${route.path}` : declaredBase;
      const path = params[declared] ?? (route.path ? `${base}/${route.path}` : base);
      if ((route.screen || route.index) && !route.children?.length) {
        if (path.includes(':')) skipped.push(declared);
        else paths.push(path);
      }
      if (route.children) walk(route.children, path, declared);
    }
  };
  walk(tree, root, root);
  return { paths: [...new Set(paths)], skipped: [...new Set(skipped)] };
}

/** Moves the page to another path inside the app without reloading it. */
async function navigate(page: Page, path: string): Promise<void> {
  await page.evaluate((to) => {
    history.pushState({}, '', to);
    dispatchEvent(new PopStateEvent('popstate'));
  }, path);
}

/** A demo account's bearer token from the stand-in's own sign-in. */
async function tokenOf(server: RunningServer, role: Role): Promise<string> {
  const root = role === 'admin' ? 'login' : 'teacherLogin';
  const res = await fetch(`${server.url}/graphql`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({
      query: `mutation($email: String!, $password: String!) { ${root}(email: $email, password: $password) { token } }`,
      variables: { ...ACCOUNTS[role] },
    }),
  });
  const body = (await res.json()) as { data?: Record<string, { token: string }>; errors?: Array<{ message: string }> };
  if (!body.data) throw new Error(body.errors?.[0]?.message ?? 'sign-in failed');
  return body.data[root].token;
}

/**
 * Opens `path` in the app and answers the milliseconds to its first complete render, measured in
 * the page: from the navigation until the not-found screen it starts from is gone and no loading
 * indicator (a spinner, a "Loading…" text, a busy region) is left for two frames running.
 */
async function timeRoute(page: Page, role: Role, path: string): Promise<number | null> {
  await navigate(page, `${ROLE_ROOT[role]}/${BLANK}`);
  await page.getByRole('heading', { name: '404 - Page Not Found' }).waitFor({ timeout: ROUTE_BOUND_MS });
  return page.evaluate(
    ({ to, bound }) =>
      new Promise<number | null>((resolve) => {
        const busy = () => {
          if (document.querySelector('h1')?.textContent === '404 - Page Not Found') return true;
          if (document.querySelector('[aria-busy="true"]:not(button)')) return true;
          for (const status of document.querySelectorAll('[role="status"]')) {
            if (status.querySelector(':scope > span[aria-hidden="true"]:empty')) return true;
          }
          const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
          while (walker.nextNode()) {
            const text = walker.currentNode.nodeValue ?? '';
            const parent = walker.currentNode.parentElement;
            if (/^\s*Loading\b/i.test(text) && parent && parent.offsetParent !== null) return true;
          }
          return false;
        };
        const started = performance.now();
        let quiet = 0;
        const check = () => {
          const now = performance.now();
          quiet = busy() ? 0 : quiet + 1;
          if (quiet >= 2) resolve(now - started);
          else if (now - started > bound) resolve(null);
          else requestAnimationFrame(check);
        };
        history.pushState({}, '', to);
        dispatchEvent(new PopStateEvent('popstate'));
        requestAnimationFrame(check);
      }),
    { to: path, bound: ROUTE_BOUND_MS },
  );
}

/** The page's JavaScript heap in megabytes as Chrome reports it, before and after a collection. */
async function heapOf(page: Page): Promise<{ used: number; afterGc: number }> {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const read = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return (metrics.find((m) => m.name === 'JSHeapUsedSize')?.value ?? 0) / 1e6;
  };
  const used = await read();
  await cdp.send('HeapProfiler.collectGarbage');
  const afterGc = await read();
  await cdp.detach();
  return { used, afterGc };
}

/** The plain pull of every store the role syncs, one after another, with the role's token. */
async function plainPullOf(server: RunningServer, role: Role, id: string) {
  const configs =
    role === 'admin' ? adminSyncConfigs(ADMIN_SYNC_DOCUMENTS) : teacherSyncConfigs(TEACHER_SYNC_DOCUMENTS);
  const sealed = role === 'admin' ? ADMIN_ENCRYPTED_STORES : TEACHER_ENCRYPTED_STORES;
  const token = await tokenOf(server, role);
  let count = 0;
  let ms = 0;
  for (const config of configs) {
    const pageSize = pullPageLimit(DEFAULT_PULL_PAGE_SIZE, sealed.includes(config.storeName));
    const pulled = await plainPull(server.url, token, config, { id, type: role }, pageSize);
    count += pulled.count;
    ms += pulled.ms;
  }
  return { count, ms };
}

/** What a run keeps between runs (`--keep`) and which routes it opens (`--routes`). */
interface RunOptions {
  keep: string | null;
  routes: RegExp | null;
  /** The administrator's class and student pages open on this section. */
  adminSectionId: string;
}

/**
 * The browser storage a kept run saved for `role`, moved to the origin of this run's host (its port
 * changes from run to run); its cookies are left out, as the launch address sets this run's.
 */
function savedStorage(path: string, origin: string) {
  const state = JSON.parse(readFileSync(path, 'utf8')) as {
    cookies: unknown[];
    origins: Array<{ origin: string; localStorage: Array<{ name: string; value: string }> }>;
  };
  return { cookies: [], origins: state.origins.map((o) => ({ ...o, origin })) };
}

/**
 * Signs `role` in on `host`: on a fresh profile through the sign-in form, or, when a kept run saved
 * one, on that profile again through whichever form the page asks for.
 */
async function signIn(page: Page, role: Role, host: LoopbackHost, returning: boolean): Promise<void> {
  await page.goto(host.launchUrl());
  await page.waitForSelector('[data-shell-status="connected"]');
  await page.goto(`${host.origin}${returning ? ROLE_ROOT[role] : LOGIN_PATH[role]}`);
  const form = page.locator('#signin-email, #unlock-password').first();
  await form.waitFor({ timeout: ROUTE_BOUND_MS });
  if ((await form.getAttribute('id')) === 'unlock-password') await submitUnlockForm(page, role);
  else await submitSignInForm(page, role, ACCOUNTS[role].password);
}

/**
 * Waits for the sync after the sign-in to end. A kept run's session may have expired on the server
 * since it was saved: the unlock then opens the database, the server refuses the token and the page
 * goes back to the sign-in form, which is answered so that the run goes on over the kept database.
 */
async function awaitSynced(page: Page, role: Role): Promise<void> {
  const synced = page.getByRole('button', { name: /^All synced/ });
  const signInForm = page.locator('#signin-email');
  await synced.or(signInForm).first().waitFor({ timeout: SYNC_BOUND_MS });
  if (!(await signInForm.isVisible())) return;
  console.log('  the kept session had expired: signing in again');
  await submitSignInForm(page, role, ACCOUNTS[role].password);
  await page.waitForURL((url) => url.pathname === ROLE_ROOT[role], { timeout: SYNC_BOUND_MS });
  await synced.waitFor({ timeout: SYNC_BOUND_MS });
}

/** Signs `role` in on a fresh profile of `host` (or a kept one), times the sync and every route. */
async function runRole(
  browser: Browser,
  server: RunningServer,
  role: Role,
  host: LoopbackHost,
  options: RunOptions,
): Promise<RoleResult> {
  const storagePath = options.keep ? join(options.keep, `${role}-storage.json`) : null;
  const returning = !!storagePath && existsSync(storagePath);
  const context = await browser.newContext(returning ? { storageState: savedStorage(storagePath, host.origin) } : {});
  // tsx names the functions it compiles with a helper of its own, which the timing code takes into the page.
  await context.addInitScript({ content: 'globalThis.__name = (fn) => fn;' });
  const page = await context.newPage();
  page.on('pageerror', (err) => console.error(`[page ${role}]`, err.message));
  console.log(
    `\n${role}: signing in and syncing${returning ? ' (catch-up on the kept database)' : ''} (load ${load()})…`,
  );
  const started = performance.now();
  await signIn(page, role, host, returning);
  await page.waitForURL((url) => url.pathname === ROLE_ROOT[role], { timeout: SYNC_BOUND_MS });
  const signInMs = performance.now() - started;
  await awaitSynced(page, role);
  const syncMs = performance.now() - started;
  if (storagePath) await context.storageState({ path: storagePath });
  const heap = await heapOf(page);
  const id = String(JSON.parse((await page.evaluate(() => localStorage.getItem('auth'))) ?? '{}').id);
  console.log(`  landed in ${seconds(signInMs)}, all synced in ${seconds(syncMs)}; heap ${heap.used.toFixed(0)} MB`);
  // A catch-up has nothing to set against a plain pull of every store.
  const plain = returning ? { count: 0, ms: 0 } : await plainPullOf(server, role, id);

  // The class and student pages open on a section of the role's and one of its students.
  const storage = server.services.storage;
  const sectionId =
    role === 'teacher' ? String(storage.getRecord('teachers', id)?.data.classSectionId ?? '') : options.adminSectionId;
  const studentId =
    (storage.db
      .prepare("SELECT id FROM records WHERE collection = 'students' AND json_extract(data, '$.classId') = ? LIMIT 1")
      .pluck()
      .get(sectionId) as string | undefined) ?? '';
  const params: Record<string, string> =
    role === 'admin'
      ? { '/admin/classes/:id': `/admin/classes/${sectionId}`, '/admin/students/:id': `/admin/students/${studentId}` }
      : {
          '/teacher/class/:id': `/teacher/class/${sectionId}`,
          '/teacher/students/:id': `/teacher/students/${studentId}`,
        };
  const { paths, skipped } = routePaths(role === 'admin' ? adminTree() : teacherTree(), ROLE_ROOT[role], params);
  const routes: RouteTime[] = [];
  for (const path of paths.filter((p) => !options.routes || options.routes.test(p))) {
    try {
      routes.push({ role, path, ms: await timeRoute(page, role, path) });
      // Each as it is measured, so a run stopped part-way still tells what it found.
      console.log(`  ${shown(routes[routes.length - 1]).padStart(9)}  ${path}`);
    } catch (error) {
      const message = error instanceof Error ? error.message.split('\n')[0] : String(error);
      console.error(`  ${path}: ${message}`);
      routes.push({ role, path, ms: null, error: message });
    }
  }
  await context.close();
  return {
    role,
    returning,
    signInMs,
    syncMs,
    heapUsedMb: heap.used,
    heapAfterGcMb: heap.afterGc,
    plain,
    routes,
    skipped,
  };
}

const pad = (text: string, width: number) => text.padEnd(width);
const padLeft = (text: string, width: number) => text.padStart(width);
const shown = (t: RouteTime) =>
  t.error ? 'failed' : t.ms === null ? `>${ROUTE_BOUND_MS / 1000} s` : `${Math.round(t.ms)} ms`;

function printResults(results: RoleResult[]): void {
  console.log(`\nFirst sync and memory (load ${load()})`);
  console.log(
    `${pad('role', 8)}${padLeft('landed', 9)}${padLeft('synced', 9)}${padLeft('records', 10)}${padLeft('rec/s', 8)}` +
      `${padLeft('plain rec/s', 13)}${padLeft('x plain', 9)}${padLeft('heap MB', 9)}${padLeft('after GC', 10)}`,
  );
  for (const r of results) {
    if (r.returning) {
      console.log(
        `${pad(r.role, 8)}${padLeft(seconds(r.signInMs), 9)}${padLeft(seconds(r.syncMs), 9)}  (a catch-up on the kept database)` +
          `${padLeft(r.heapUsedMb.toFixed(0), 9)}${padLeft(r.heapAfterGcMb.toFixed(0), 10)}`,
      );
      continue;
    }
    const rate = r.plain.count / (r.syncMs / 1000);
    const plainRate = r.plain.count / (r.plain.ms / 1000);
    console.log(
      `${pad(r.role, 8)}${padLeft(seconds(r.signInMs), 9)}${padLeft(seconds(r.syncMs), 9)}${padLeft(String(r.plain.count), 10)}` +
        `${padLeft(String(Math.round(rate)), 8)}${padLeft(String(Math.round(plainRate)), 13)}` +
        `${padLeft((r.syncMs / r.plain.ms).toFixed(1), 9)}${padLeft(r.heapUsedMb.toFixed(0), 9)}${padLeft(r.heapAfterGcMb.toFixed(0), 10)}`,
    );
  }
  if (results.some((r) => !r.returning)) {
    console.log(
      "  records: what a plain pull of the role's stores gets; \"x plain\": the first sync's time over that pull's.",
    );
  }

  for (const r of results) {
    const done = r.routes.filter((t) => t.ms !== null).map((t) => t.ms!);
    const sorted = [...done].sort((a, b) => a - b);
    const median = sorted[Math.floor(sorted.length / 2)] ?? 0;
    const over = r.routes.filter((t) => !t.error && (t.ms === null || t.ms > 500)).length;
    const failed = r.routes.filter((t) => t.error).length;
    console.log(
      `\n${r.role}: ${r.routes.length} routes opened, median ${Math.round(median)} ms, ${over} over 500 ms` +
        (failed ? `, ${failed} failed` : '') +
        (r.skipped.length ? `; ${r.skipped.length} with a parameter left out (${r.skipped.join(', ')})` : ''),
    );
  }
  const slowest = results
    .flatMap((r) => r.routes)
    .filter((t) => !t.error)
    .sort((a, b) => (b.ms ?? Infinity) - (a.ms ?? Infinity))
    .slice(0, 20);
  console.log('\nThe slowest twenty routes (time to the first complete render)');
  for (const t of slowest) console.log(`  ${padLeft(shown(t), 9)}  ${pad(t.role, 8)}${t.path}`);
}

/** The section the administrator's class pages open on: a new one of the large school, kept with a kept run. */
function adminSectionOf(server: RunningServer, keep: string | null): string {
  const saved = keep ? join(keep, 'bench.json') : null;
  if (server.largeSchool) {
    const sectionId = server.largeSchool.sectionIds[0] ?? '';
    if (saved) writeFileSync(saved, JSON.stringify({ adminSectionId: sectionId }));
    return sectionId;
  }
  if (!saved || !existsSync(saved)) throw new Error('The kept folder holds a school this benchmark did not seed.');
  return String((JSON.parse(readFileSync(saved, 'utf8')) as { adminSectionId: string }).adminSectionId);
}

async function main(): Promise<void> {
  const only = textArg('--only') ?? null;
  const keep = textArg('--keep') ?? null;
  const filter = textArg('--routes');
  if (keep) for (const dir of ['server', 'host-admin', 'host-teacher']) mkdirSync(join(keep, dir), { recursive: true });
  console.log(`Seeding the large school on the stand-in (load ${load()})…`);
  const server = await startServer({ port: 0, dataDir: keep ? join(keep, 'server') : null, largeSchool: true });
  const large = server.largeSchool;
  if (large) {
    const records = Object.values(large.counts).reduce((sum, n) => sum + n, 0);
    console.log(
      `  seeded in ${seconds(large.ms)}: ${large.counts.students} students, ${large.counts.class_sections} sections, ` +
        `${large.counts.attendance} register marks, ${large.counts.grade_records} grades, ${records} records in all`,
    );
  } else {
    console.log(`  kept from an earlier run in ${keep}`);
  }
  const options: RunOptions = {
    keep,
    routes: filter ? new RegExp(filter) : null,
    adminSectionId: adminSectionOf(server, keep),
  };
  // One host a role: a host serves one page.
  const hostOf = (role: Role) => startHost(server.url, keep ? { dataHome: join(keep, `host-${role}`) } : {});
  const hosts = { admin: await hostOf('admin'), teacher: await hostOf('teacher') };
  const browser = await launchChromium();
  const results: RoleResult[] = [];
  try {
    for (const role of ['admin', 'teacher'] as const) {
      if (!only || only === role) results.push(await runRole(browser, server, role, hosts[role], options));
    }
    printResults(results);
    console.log('\nThe window under Xvfb against a bare WebKitGTK window is not measured here.');
  } finally {
    await browser.close();
    await hosts.admin.stop();
    await hosts.teacher.stop();
    await server.close();
  }
}

main().catch((error: unknown) => {
  console.error(error);
  process.exitCode = 1;
});
