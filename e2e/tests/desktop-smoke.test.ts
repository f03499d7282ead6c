// The real desktop window under Xvfb: it opens "main" on the embedded page,
// the page runs and shows sign-in, a sign-in against the stand-in school
// server works, and the stored session survives a restart: the next launch
// opens on the unlock form, which takes the password typed straight away.
//
// The page build talks to the school server at its default address, so the
// stand-in listens on 127.0.0.1:4000 here.
import { execFile, spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startServer, type RunningServer } from '../../server/src/index';
import { startXvfb, type Display } from '../support/xvfb';

const run = promisify(execFile);
const APP = fileURLToPath(new URL('../../shell/build/qen-admin', import.meta.url));
// The brand panel beside the sign-in and unlock forms (the theme's --primary-strong);
// the administrator's pages behind them do not show it.
const BRAND_PANEL = '#1E3A8A';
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
  if (home) rmSync(home, { recursive: true, force: true });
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
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 300));
  }
}

async function windowId(): Promise<string | undefined> {
  const { stdout } = await run('xdotool', ['search', '--name', '^QEN Admin$'], { env: { ...process.env, DISPLAY: display.name } });
  return stdout.trim().split('\n')[0] || undefined;
}

/** Pixels of `colour` on the screen, counted from a screenshot's histogram. */
async function pixelsOf(colour: string): Promise<number> {
  const shot = join(home, 'shot.png');
  await run('import', ['-window', 'root', shot], { env: { ...process.env, DISPLAY: display.name } });
  const { stdout } = await run('convert', [shot, '-format', '%c', 'histogram:info:-'], { maxBuffer: 16 << 20 });
  const line = stdout.split('\n').find((l) => l.includes(colour));
  return line ? Number(line.trim().split(':')[0]) : 0;
}

async function closeAndWait(app: ChildProcess, id: string): Promise<void> {
  const exited = new Promise((r) => app.once('exit', r));
  await run('xdotool', ['windowclose', id], { env: { ...process.env, DISPLAY: display.name } });
  await exited;
}

/** Keys into the focused window: `type` a text, or `key` named keys. */
async function keys(id: string, how: 'type' | 'key', ...what: string[]): Promise<void> {
  const env = { ...process.env, DISPLAY: display.name };
  // No window manager runs under Xvfb: give the window the keyboard focus directly.
  await run('xdotool', ['windowfocus', '--sync', id], { env });
  await run('xdotool', [how, '--delay', '20', ...what], { env });
}

const brandShown = async () => ((await pixelsOf(BRAND_PANEL)) > 10_000 ? true : undefined);
const brandGone = async () => ((await pixelsOf(BRAND_PANEL)) < 1_000 ? true : undefined);

it('opens window "main" on sign-in, signs in, and unlocks the stored session after a restart', async () => {
  const first = launch();
  const id = await waitFor('the window', windowId);
  const { stdout: title } = await run('xdotool', ['getwindowname', id], { env: { ...process.env, DISPLAY: display.name } });
  expect(title.trim()).toBe('QEN Admin');
  // The brand panel is drawn only by the page's script: the sign-in page is up.
  await waitFor('the sign-in page', brandShown);
  // E-mail and password are the first two fields of the page.
  await keys(id, 'key', 'Tab');
  await keys(id, 'type', ADMIN.email);
  await keys(id, 'key', 'Tab');
  await keys(id, 'type', ADMIN.password);
  await keys(id, 'key', 'Return');
  await waitFor("the administrator's pages", brandGone);
  // WebKitGTK writes local storage to disk a few seconds after a change, and a
  // window closed sooner loses it (a known gap: the session must then be signed
  // in again). Wait past that before closing.
  await new Promise((r) => setTimeout(r, 6000));
  await closeAndWait(first, id);

  // With the session stored, the start page is the unlock form, whose field has the focus:
  // the password typed at once unlocks (a sign-in page would ignore it).
  const second = launch();
  const id2 = await waitFor('the window again', windowId);
  await waitFor('the unlock form', brandShown);
  await keys(id2, 'type', ADMIN.password);
  await keys(id2, 'key', 'Return');
  await waitFor("the administrator's pages after the unlock", brandGone);
  await closeAndWait(second, id2);
});
