// The update notice with the real desktop window under Xvfb and the shell's
// own updater: a loopback release manifest, releases signed with a minisign
// key made for this test, and a build of the shell that trusts that key and
// reads its manifest from the loopback address (built here when missing).
//
// A newer version shows the card; a release whose file was tampered with
// brings the card back to "available"; "Later" hides it; a good release fills
// the bar, installs over the running executable, and "Restart Now" runs the
// installed file (a script that leaves a marker).
import { execFile, spawn, type ChildProcess } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { afterAll, afterEach, beforeAll, expect, it } from 'vitest';
import { LONG_WAIT_MS, PAGE_WAIT_MS } from '../support/waits';
import { startXvfb, type Display } from '../support/xvfb';

const run = promisify(execFile);
const SHELL = fileURLToPath(new URL('../../shell', import.meta.url));
const BUILD = join(SHELL, 'build-update-test');
const KEY_DIR = join(BUILD, 'release-key');
// The manifest address is built into this shell; the build names its port (scripts/build-update-test-shell.sh).
let manifestPort: number;
// The card's primary button and progress fill (the theme's --primary), and the plain button's border (--border).
const PRIMARY = '#1D4ED8';
const BORDER = '#D5DAE1';
const RELEASE_SIZE = 24 << 20;

let display: Display;
let home: string;
let releases: Server;
let served: { manifest: string; file: Buffer } = { manifest: '{}', file: Buffer.alloc(0) };

/** The shell with the test key and the loopback manifest address (the test command builds it beforehand). */
async function buildShell(): Promise<void> {
  await run(join(SHELL, '..', 'scripts', 'build-update-test-shell.sh'), [], { maxBuffer: 64 << 20 });
}

/** Signs `bytes` with the test key; answers the signature file's text. */
async function sign(bytes: Buffer): Promise<string> {
  const file = join(home, `to-sign-${Date.now()}`);
  writeFileSync(file, bytes);
  await run('minisign', ['-S', '-s', join(KEY_DIR, 'release.key'), '-m', file]);
  return readFileSync(`${file}.minisig`, 'utf8');
}

/** A release that, run, leaves a marker: padded so the download takes a few seconds. */
function releaseScript(marker: string): Buffer {
  const script = Buffer.from(`#!/bin/sh\ntouch '${marker}'\nexit 0\n#`);
  return Buffer.concat([script, Buffer.alloc(RELEASE_SIZE - script.length, 'x'), Buffer.from('\n')]);
}

function offer(version: string, signature: string) {
  const entry = { url: `http://127.0.0.1:${manifestPort}/qen-admin`, signature };
  return JSON.stringify({
    version,
    notes: 'Faster sync and a clearer Sync Centre.',
    pub_date: '2026-12-01T10:00:00Z',
    platforms: { 'linux-x86_64': entry, 'linux-aarch64': entry },
  });
}

beforeAll(async () => {
  home = mkdtempSync(join(tmpdir(), 'qen-update-'));
  await buildShell();
  manifestPort = Number(readFileSync(join(BUILD, 'manifest-port'), 'utf8'));
  display = await startXvfb();
  releases = createServer((req, res) => {
    if (req.url === '/latest.json') {
      res.writeHead(200, { 'content-type': 'application/json' }).end(served.manifest);
      return;
    }
    // Slow enough that the bar can be watched filling.
    res.writeHead(200, { 'content-type': 'application/octet-stream', 'content-length': served.file.length });
    let at = 0;
    const timer = setInterval(() => {
      if (at >= served.file.length || res.destroyed) {
        clearInterval(timer);
        res.end();
        return;
      }
      res.write(served.file.subarray(at, (at += 1 << 20)));
    }, 200);
  });
  await new Promise<void>((r) => releases.listen(manifestPort, '127.0.0.1', r));
}, 600_000);

afterAll(async () => {
  await display?.stop();
  await new Promise((r) => releases?.close(r));
  if (home) rmSync(home, { recursive: true, force: true });
});

const env = () => ({ ...process.env, DISPLAY: display.name });

/** The applications a try started, stopped after it whether it passed or not. */
const launched = new Set<ChildProcess>();
afterEach(() => {
  for (const app of launched) {
    if (app.exitCode === null && app.pid) {
      try {
        process.kill(-app.pid, 'SIGKILL');
      } catch {
        // already gone
      }
    }
  }
  launched.clear();
});

function launch(executable: string): ChildProcess {
  const app = spawn('dbus-run-session', ['--', executable], {
    env: {
      ...env(),
      HOME: home,
      XDG_DATA_HOME: join(home, 'data'),
      XDG_CONFIG_HOME: join(home, 'config'),
      XDG_CACHE_HOME: join(home, 'cache'),
    },
    stdio: 'ignore',
    // A group of its own, so a failed try can stop the session and the application in it together.
    detached: true,
  });
  launched.add(app);
  return app;
}

async function waitFor<T>(what: string, probe: () => Promise<T | undefined>, ms = LONG_WAIT_MS): Promise<T> {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await probe().catch(() => undefined);
    if (value !== undefined) return value;
    if (Date.now() > deadline) {
      await run('import', ['-window', 'root', join(tmpdir(), 'qen-update-timeout.png')], { env: env() }).catch(
        () => undefined,
      );
      throw new Error(`timed out waiting for ${what} (screen saved as qen-update-timeout.png in the temporary folder)`);
    }
    await new Promise((r) => setTimeout(r, 250));
  }
}

interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
}

async function windowBox(): Promise<Box> {
  const { stdout: id } = await run('xdotool', ['search', '--name', '^QEN Admin$'], { env: env() });
  const { stdout } = await run('xdotool', ['getwindowgeometry', '--shell', id.trim().split('\n')[0]], { env: env() });
  const v = Object.fromEntries(
    stdout
      .trim()
      .split('\n')
      .map((l) => l.split('=')),
  );
  return { x: Number(v.X), y: Number(v.Y), w: Number(v.WIDTH), h: Number(v.HEIGHT) };
}

/**
 * Where `colour` lies within the strip of the card's action row (by default
 * 14 to 52 px above the card's bottom edge, which sits 20 px from the window's corner): its bounding box in
 * screen pixels and how many pixels it has, or null.
 */
async function inActionRow(
  colour: string,
  rows: [number, number] = [14, 52],
): Promise<(Box & { count: number }) | null> {
  const win = await windowBox();
  // Inset by the card's own 1 px border, which has the plain button's colour.
  const strip: Box = { x: win.x + win.w - 20 - 320 + 2, y: win.y + win.h - 20 - rows[1], w: 316, h: rows[1] - rows[0] };
  const shot = join(home, 'shot.png');
  await run('import', ['-window', 'root', '-crop', `${strip.w}x${strip.h}+${strip.x}+${strip.y}`, '+repage', shot], {
    env: env(),
  });
  const { stdout } = await run('convert', [
    shot,
    '-fill',
    'black',
    '+opaque',
    colour,
    '-fill',
    'white',
    '-opaque',
    colour,
    '-format',
    '%[fx:mean*w*h] %@',
    'info:',
  ]);
  const [count, geometry] = stdout.trim().split(' ');
  const m = /^(\d+)x(\d+)\+(\d+)\+(\d+)$/.exec(geometry ?? '');
  if (Number(count) < 20 || !m) return null;
  return {
    count: Number(count),
    w: Number(m[1]),
    h: Number(m[2]),
    x: strip.x + Number(m[3]),
    y: strip.y + Number(m[4]),
  };
}

async function click(box: Box): Promise<void> {
  await run(
    'xdotool',
    ['mousemove', '--sync', String(box.x + Math.floor(box.w / 2)), String(box.y + Math.floor(box.h / 2)), 'click', '1'],
    { env: env() },
  );
}

/** The primary button of the action row ("Update Now" or "Restart Now"), not the thin progress fill. */
const updateNowButton = () => inActionRow(PRIMARY).then((b) => (b && b.h >= 20 ? b : undefined));
const laterButton = () => inActionRow(BORDER).then((b) => b ?? undefined);
/** The progress fill: a primary bar a few pixels high just above the percentage (no button is there while downloading). */
const progressBar = async () => {
  const b = await inActionRow(PRIMARY, [34, 56]);
  return b && b.h <= 8 ? b : undefined;
};
const cardGone = async () =>
  (await inActionRow(PRIMARY)) === null && (await inActionRow(BORDER)) === null ? true : undefined;

async function closeAndWait(app: ChildProcess): Promise<void> {
  if (app.exitCode !== null) return;
  const exited = new Promise((r) => app.once('exit', r));
  const { stdout } = await run('xdotool', ['search', '--name', '^QEN Admin$'], { env: env() });
  await run('xdotool', ['windowclose', stdout.trim().split('\n')[0]], { env: env() });
  await exited;
}

it(
  'offers a newer release, recovers from a tampered file, and installs and restarts into a good one',
  { timeout: 600_000 },
  async () => {
    // A folder of its own per try: a retry must not copy over an executable a failed try left running.
    const executable = join(mkdtempSync(join(home, 'bin-')), 'qen-admin');
    copyFileSync(join(BUILD, 'qen-admin'), executable);
    await run('chmod', ['+x', executable]);
    const marker = join(home, 'restarted');
    const good = releaseScript(marker);

    // A release whose file does not match its signature.
    served = {
      manifest: offer('1.0.13', await sign(good)),
      file: Buffer.concat([good.subarray(0, -1), Buffer.from('!')]),
    };
    const first = launch(executable);
    await click(await waitFor('the update card', updateNowButton));
    // Downloading: the action row holds only the percentage; the fill sits in the track above it.
    await waitFor('the download to start', progressBar, PAGE_WAIT_MS);
    const later = await waitFor(
      'the card back at "available" after the signature check failed',
      laterButton,
      LONG_WAIT_MS,
    );
    expect(await updateNowButton()).toBeDefined();
    await click(later);
    await waitFor('the card to hide after "Later"', cardGone);
    await closeAndWait(first);

    // A good release: the bar fills, the executable is replaced, and the restart runs it.
    served = { manifest: offer('1.0.14', await sign(good)), file: good };
    const second = launch(executable);
    await click(await waitFor('the update card', updateNowButton));
    const early = await waitFor('the bar', progressBar, PAGE_WAIT_MS);
    const later2 = await waitFor(
      'the bar to grow',
      async () => {
        const now = await progressBar();
        return now && now.w > early.w ? now : undefined;
      },
      30_000,
    );
    expect(later2.w).toBeGreaterThan(early.w);
    // Ready: "Restart Now" is the primary button of the action row.
    const restart = await waitFor(
      '"Restart Now"',
      async () => ((await inActionRow(BORDER)) === null ? updateNowButton() : undefined),
      60_000,
    );
    expect(readFileSync(executable).subarray(0, 9).toString()).toBe('#!/bin/sh');
    await click(restart);
    await waitFor('the installed release to run', async () => (existsSync(marker) ? true : undefined), PAGE_WAIT_MS);
    await new Promise((r) => (second.exitCode !== null ? r(null) : second.once('exit', r)));
  },
);
