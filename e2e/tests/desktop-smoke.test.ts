// The real desktop window under Xvfb: it opens "main" on the embedded page,
// the page runs and shows sign-in, a sign-in against the stand-in school
// server works, and the stored session survives a restart: the next launch
// opens on the unlock form, which takes the password typed straight away.
//
// The page build talks to the school server at its default address, so the
// stand-in listens on 127.0.0.1:4000 here.
import { execFile, spawn, type ChildProcess } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startServer, type RunningServer } from '../../server/src/index';
import { requestClose, startXvfb, type Display } from '../support/xvfb';

const run = promisify(execFile);
const APP = fileURLToPath(new URL('../../shell/build/qen-admin', import.meta.url));
const SHOTS = fileURLToPath(new URL('../test-results/', import.meta.url));
// The brand panel beside the sign-in and unlock forms (the theme's --primary-strong);
// the administrator's pages behind them do not show it.
const BRAND_PANEL = '#1E3A8A';
// The same panel under the "Logging in..." overlay (the theme's --overlay, black at
// 45 %), which covers the form while a sign-in or an unlock runs.
const BRAND_PANEL_DIMMED = '#10204C';
const ADMIN = { email: 'admin@demo.school', password: 'demo-admin-2024' };

let display: Display;
let home: string;
let server: RunningServer;

beforeAll(async () => {
  display = await startXvfb();
  home = mkdtempSync(join(tmpdir(), 'qen-desktop-'));
  server = await startServer({ port: 4000, dataDir: null });
});

afterAll(async () => {
  await display?.stop();
  await server?.close();
  if (home) rmSync(home, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
});

function launch(): ChildProcess {
  return spawn('dbus-run-session', ['--', APP], {
    env: {
      ...process.env,
      DISPLAY: display.name,
      HOME: home,
      XDG_DATA_HOME: join(home, 'data'),
      XDG_STATE_HOME: join(home, 'state'),
      XDG_CACHE_HOME: join(home, 'cache'),
      XDG_CONFIG_HOME: join(home, 'config'),
    },
    stdio: 'ignore',
  });
}

async function waitFor<T>(what: string, probe: () => Promise<T | undefined>, ms = 30_000): Promise<T> {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await probe().catch(() => undefined);
    if (value !== undefined) return value;
    if (Date.now() > deadline) {
      // What the screen showed instead, for whoever reads the failure.
      mkdirSync(SHOTS, { recursive: true });
      const shot = join(SHOTS, `desktop-smoke-${what.replace(/\W+/g, '-')}.png`);
      await run('import', ['-window', 'root', shot], { env: { ...process.env, DISPLAY: display.name } }).catch(
        () => undefined,
      );
      throw new Error(`timed out waiting for ${what} (screen: ${shot})`);
    }
    await new Promise((r) => setTimeout(r, 300));
  }
}

async function windowId(): Promise<string | undefined> {
  const { stdout } = await run('xdotool', ['search', '--name', '^QEN Admin$'], {
    env: { ...process.env, DISPLAY: display.name },
  });
  return stdout.trim().split('\n')[0] || undefined;
}

/** Pixels of each of `colours` on the screen, counted from one screenshot's histogram. */
async function pixelsOf(...colours: string[]): Promise<number[]> {
  const shot = join(home, 'shot.png');
  await run('import', ['-window', 'root', shot], { env: { ...process.env, DISPLAY: display.name } });
  const { stdout } = await run('convert', [shot, '-format', '%c', 'histogram:info:-'], { maxBuffer: 16 << 20 });
  return colours.map((colour) => {
    const line = stdout.split('\n').find((l) => l.includes(colour));
    return line ? Number(line.trim().split(':')[0]) : 0;
  });
}

/** Closes the window as its close button does and waits for the application to end. */
async function closeAndWait(app: ChildProcess, id: string): Promise<void> {
  const exited = new Promise<number | null>((r) => app.once('exit', r));
  await requestClose(display, id);
  // dbus-run-session passes on the application's own exit status.
  expect(await exited).toBe(0);
}

/** Keys into the focused window: `type` a text, or `key` named keys. */
async function keys(id: string, how: 'type' | 'key', ...what: string[]): Promise<void> {
  const env = { ...process.env, DISPLAY: display.name };
  // No window manager runs under Xvfb: give the window the keyboard focus directly.
  await run('xdotool', ['windowfocus', '--sync', id], { env });
  await run('xdotool', [how, '--delay', '20', ...what], { env });
}

const brandShown = async () => ((await pixelsOf(BRAND_PANEL))[0] > 10_000 ? true : undefined);
// The page leaves the form only once the sign-in or unlock has finished (and the
// session is stored); while it runs the panel still shows, dimmed.
const adminPagesShown = async () =>
  (await pixelsOf(BRAND_PANEL, BRAND_PANEL_DIMMED)).every((n) => n < 1_000) ? true : undefined;

it('opens window "main" on sign-in, signs in, and unlocks the stored session after a restart', async () => {
  const first = launch();
  const id = await waitFor('the window', windowId);
  const { stdout: title } = await run('xdotool', ['getwindowname', id], {
    env: { ...process.env, DISPLAY: display.name },
  });
  expect(title.trim()).toBe('QEN Admin');
  // The brand panel is drawn only by the page's script: the sign-in page is up.
  await waitFor('the sign-in page', brandShown);
  // E-mail and password are the first two fields of the page.
  await keys(id, 'key', 'Tab');
  await keys(id, 'type', ADMIN.email);
  await keys(id, 'key', 'Tab');
  await keys(id, 'type', ADMIN.password);
  await keys(id, 'key', 'Return');
  // The first sign-in builds the database and pulls the school: on a machine
  // busy with other test files that has taken well over 30 s.
  await waitFor("the administrator's pages", adminPagesShown, 120_000);
  // Closed at once: the window writes the web view's storage out before the
  // process ends, so the session stored an instant ago is there at the next start.
  await closeAndWait(first, id);

  // With the session stored, the start page is the unlock form, whose field has the focus:
  // the password typed at once unlocks (a sign-in page would ignore it).
  const second = launch();
  const id2 = await waitFor('the window again', windowId);
  await waitFor('the unlock form', brandShown);
  await keys(id2, 'type', ADMIN.password);
  await keys(id2, 'key', 'Return');
  await waitFor("the administrator's pages after the unlock", adminPagesShown, 120_000);
  await closeAndWait(second, id2);
}, 360_000);
