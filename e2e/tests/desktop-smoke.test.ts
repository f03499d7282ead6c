// The real desktop window under Xvfb: it opens "main" on the embedded page,
// the page runs and reaches the shell, and its storage survives a restart.
import { execFile, spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startXvfb, type Display } from '../support/xvfb';

const run = promisify(execFile);
const APP = fileURLToPath(new URL('../../shell/build/qen-admin', import.meta.url));
// The first page's accent: blue on a first launch, green once storage shows
// an earlier one.
const FIRST_LAUNCH = '#0969DA';
const RETURNING = '#1A7F37';

let display: Display;
let home: string;

beforeAll(async () => {
  display = await startXvfb();
  home = mkdtempSync(join(tmpdir(), 'qen-desktop-'));
});

afterAll(async () => {
  await display?.stop();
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

it('opens window "main" on the embedded page and keeps local storage across launches', async () => {
  const first = launch();
  const id = await waitFor('the window', windowId);
  const { stdout: title } = await run('xdotool', ['getwindowname', id], { env: { ...process.env, DISPLAY: display.name } });
  expect(title.trim()).toBe('QEN Admin');
  // The accent bar is drawn only by the page's script.
  await waitFor('the page', async () => ((await pixelsOf(FIRST_LAUNCH)) > 10_000 ? true : undefined));
  // Give the web view a moment to write storage before the window closes.
  await new Promise((r) => setTimeout(r, 1500));
  await closeAndWait(first, id);

  const second = launch();
  const id2 = await waitFor('the window again', windowId);
  await waitFor('the returning page', async () => ((await pixelsOf(RETURNING)) > 10_000 ? true : undefined));
  await closeAndWait(second, id2);
});
