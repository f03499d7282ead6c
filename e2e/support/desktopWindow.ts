/**
 * Drives the real desktop window under a private Xvfb display: starts the application with a
 * fresh home, finds its window, types into it and reads the screen. Shared by the desktop smoke
 * test and the window sign-in benchmark, so it imports no test framework.
 */
import { execFile, spawn, type ChildProcess } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { requestClose, startXvfb, type Display } from './xvfb';
import { LONG_WAIT_MS } from './waits';

const run = promisify(execFile);
const APP = fileURLToPath(new URL('../../shell/build/qen-admin', import.meta.url));
const SHOTS = fileURLToPath(new URL('../test-results/', import.meta.url));
// The brand panel beside the sign-in and unlock forms (the theme's --primary-strong);
// the administrator's pages behind them do not show it.
const BRAND_PANEL = '#1E3A8A';
// The same panel under the "Logging in..." overlay (the theme's --overlay, black at
// 45 %), which covers the form while a sign-in or an unlock runs.
const BRAND_PANEL_DIMMED = '#10204C';

export interface LaunchOptions {
  /** Extra environment for the application. */
  env?: Record<string, string>;
  /** Called with each line the application writes (its output and error output, mixed). */
  onOutput?: (line: string) => void;
}

export interface DesktopWindow {
  display: Display;
  launch(options?: LaunchOptions): ChildProcess;
  windowId(): Promise<string | undefined>;
  /** Keys into the window: `type` a text, or `key` named keys. */
  keys(id: string, how: 'type' | 'key', ...what: string[]): Promise<void>;
  /**
   * Signs in on the sign-in page, whose e-mail and password are its first two fields.
   * `keyDelayMs` is the time between two keys (20 ms unless given).
   */
  typeSignIn(id: string, email: string, password: string, keyDelayMs?: number): Promise<void>;
  /**
   * Unlocks on the unlock form, whose field has the focus: the password typed at once unlocks
   * (a sign-in page would ignore it).
   */
  typeUnlock(id: string, password: string, keyDelayMs?: number): Promise<void>;
  /** Closes the window as its close button does; answers the application's exit status. */
  closeAndWait(app: ChildProcess, id: string): Promise<number | null>;
  /**
   * Polls `probe` until it answers; when the time runs out or the application exits first, fails
   * with a screenshot and the application's last output.
   */
  waitFor<T>(what: string, probe: () => Promise<T | undefined>, ms?: number): Promise<T>;
  /** The sign-in or unlock form is up (its brand panel shows). */
  brandShown(): Promise<true | undefined>;
  /** The form has gone: the role's pages show (a running sign-in keeps the panel, dimmed). */
  formGone(): Promise<true | undefined>;
  stop(): Promise<void>;
}

export async function startDesktopWindow(): Promise<DesktopWindow> {
  const display = await startXvfb();
  const home = mkdtempSync(join(tmpdir(), 'qen-desktop-'));
  const env = () => ({ ...process.env, DISPLAY: display.name });
  // The latest launch and its last lines of output, so a failed wait says what the application did.
  let latest: ChildProcess | undefined;
  const recentOutput: string[] = [];

  /** Pixels of each of `colours` on the screen, counted from one screenshot's histogram. */
  async function pixelsOf(...colours: string[]): Promise<number[]> {
    const shot = join(home, 'shot.png');
    await run('import', ['-window', 'root', shot], { env: env() });
    const { stdout } = await run('convert', [shot, '-format', '%c', 'histogram:info:-'], { maxBuffer: 16 << 20 });
    return colours.map((colour) => {
      const line = stdout.split('\n').find((l) => l.includes(colour));
      return line ? Number(line.trim().split(':')[0]) : 0;
    });
  }

  async function keysAtPace(id: string, keyDelayMs: number, how: 'type' | 'key', ...what: string[]): Promise<void> {
    // No window manager runs under Xvfb: give the window the keyboard focus directly.
    await run('xdotool', ['windowfocus', '--sync', id], { env: env() });
    await run('xdotool', [how, '--delay', String(keyDelayMs), ...what], { env: env() });
  }
  const keys = (id: string, how: 'type' | 'key', ...what: string[]) => keysAtPace(id, 20, how, ...what);

  return {
    display,
    launch({ env: extra = {}, onOutput } = {}) {
      const app = spawn('dbus-run-session', ['--', APP], {
        env: {
          ...env(),
          HOME: home,
          XDG_DATA_HOME: join(home, 'data'),
          XDG_STATE_HOME: join(home, 'state'),
          XDG_CACHE_HOME: join(home, 'cache'),
          XDG_CONFIG_HOME: join(home, 'config'),
          ...extra,
        },
        stdio: ['ignore', 'pipe', 'pipe'],
      });
      latest = app;
      recentOutput.length = 0;
      let pending = '';
      const take = (chunk: Buffer) => {
        const lines = (pending + chunk.toString('utf8')).split('\n');
        pending = lines.pop() ?? '';
        for (const line of lines) {
          recentOutput.push(line);
          if (recentOutput.length > 40) recentOutput.shift();
          onOutput?.(line);
        }
      };
      app.stdout!.on('data', take);
      // The web view's process writes the page's console to its error output.
      app.stderr!.on('data', take);
      return app;
    },
    async windowId() {
      const { stdout } = await run('xdotool', ['search', '--name', '^QEN Admin$'], { env: env() });
      return stdout.trim().split('\n')[0] || undefined;
    },
    keys,
    async typeSignIn(id, email, password, keyDelayMs = 20) {
      await keysAtPace(id, keyDelayMs, 'key', 'Tab');
      await keysAtPace(id, keyDelayMs, 'type', email);
      await keysAtPace(id, keyDelayMs, 'key', 'Tab');
      await keysAtPace(id, keyDelayMs, 'type', password);
      await keys(id, 'key', 'Return');
    },
    async typeUnlock(id, password, keyDelayMs = 20) {
      await keysAtPace(id, keyDelayMs, 'type', password);
      await keys(id, 'key', 'Return');
    },
    async closeAndWait(app, id) {
      const exited = new Promise<number | null>((r) => app.once('exit', r));
      await requestClose(display, id);
      // dbus-run-session passes on the application's own exit status.
      return exited;
    },
    async waitFor(what, probe, ms = LONG_WAIT_MS) {
      const deadline = Date.now() + ms;
      for (;;) {
        const value = await probe().catch(() => undefined);
        if (value !== undefined) return value;
        const exited = latest && latest.exitCode !== null;
        if (exited || Date.now() > deadline) {
          // What the screen showed instead, and what the application said, for whoever reads the failure.
          mkdirSync(SHOTS, { recursive: true });
          const shot = join(SHOTS, `desktop-${what.replace(/\W+/g, '-')}.png`);
          await run('import', ['-window', 'root', shot], { env: env() }).catch(() => undefined);
          const why = exited
            ? `the application exited (status ${latest!.exitCode}) before ${what}`
            : `timed out waiting for ${what}`;
          throw new Error(`${why} (screen: ${shot}); its last output:\n${recentOutput.join('\n')}`);
        }
        await new Promise((r) => setTimeout(r, 300));
      }
    },
    async brandShown() {
      return (await pixelsOf(BRAND_PANEL))[0] > 10_000 ? true : undefined;
    },
    async formGone() {
      return (await pixelsOf(BRAND_PANEL, BRAND_PANEL_DIMMED)).every((n) => n < 1_000) ? true : undefined;
    },
    async stop() {
      await display.stop();
      rmSync(home, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
    },
  };
}
