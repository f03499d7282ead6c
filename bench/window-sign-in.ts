/**
 * Times sign-in and unlock in the real desktop window under Xvfb, from the key press to the
 * administrator's frame, against the stand-in school server with the demo school. Each run
 * starts with a fresh home: a first sign-in (which builds the user's database), then a restart
 * and an unlock. The page's own phase times (server answer, database opened, key derived, …) are
 * read from its console, which the shell writes to its output when QEN_WEB_CONSOLE_TO_STDOUT=1.
 *
 *   npm run bench:window-sign-in [-- --runs N --key-delay MS]      (from the repository root)
 *
 * Needs shell/build/qen-admin, Xvfb, xdotool and ImageMagick (the test command's set-up has them).
 * The stand-in listens on 127.0.0.1:4000, the page build's default server address.
 */
import { loadavg } from 'node:os';
import { startServer } from '../server/src/index';
import { startDesktopWindow } from '../e2e/support/desktopWindow';
import { numberArg } from './args';

const RUNS = numberArg('--runs') ?? 5;
// A person's typing pace: the press comes a few seconds after the form shows, as it does in use,
// not while the page is still starting up.
const KEY_DELAY_MS = numberArg('--key-delay') ?? 120;
const ADMIN = { email: 'admin@demo.school', password: 'demo-admin-2024' };

interface Timing {
  /** From the Return key to the form gone from the screen, as the user sees it. */
  seenMs: number;
  /** The page's own line: the frame's time after the press and each phase. */
  pageLine: string | null;
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** A figure of the page's line ("frame on screen 1234 ms", "key derived 210 ms"), when it has one. */
function pageFigure(timing: Timing, pattern: RegExp): number | null {
  const match = timing.pageLine ? pattern.exec(timing.pageLine) : null;
  return match ? Number(match[1]) : null;
}

/** The median of the page's own figures over the runs that wrote one. */
function pageMedian(timings: Timing[], pattern: RegExp): string {
  const values = timings.map((t) => pageFigure(t, pattern)).filter((v): v is number => v !== null);
  return values.length > 0 ? `${median(values)} ms` : 'none written';
}

async function oneRun(): Promise<{ signIn: Timing; unlock: Timing }> {
  const desktop = await startDesktopWindow();
  const lines: string[] = [];
  const launchOptions = {
    env: { QEN_WEB_CONSOLE_TO_STDOUT: '1' },
    onOutput: (line: string) => {
      if (line.includes(' timing] ')) lines.push(line);
    },
  };
  const pageLine = (kind: string) => lines.find((line) => line.includes(`[${kind} timing]`)) ?? null;
  /** One launch: waits for the form, types into it and times the way to the frame. */
  async function launchAndTime(kind: 'sign-in' | 'unlock', type: (id: string) => Promise<void>): Promise<Timing> {
    const app = desktop.launch(launchOptions);
    const id = await desktop.waitFor(`the window (${kind})`, desktop.windowId);
    await desktop.waitFor(`the ${kind} form`, desktop.brandShown);
    await type(id);
    const pressed = Date.now();
    await desktop.waitFor(`the administrator's pages (${kind})`, desktop.formGone, 180_000);
    const seenMs = Date.now() - pressed;
    // The page writes its line when the frame has its record, a moment after the form goes.
    await desktop.waitFor(`the ${kind} timing line`, async () => pageLine(kind) ?? undefined, 10_000).catch(() => null);
    const timing = { seenMs, pageLine: pageLine(kind) };
    await desktop.closeAndWait(app, id);
    return timing;
  }
  try {
    const signIn = await launchAndTime('sign-in', (id) =>
      desktop.typeSignIn(id, ADMIN.email, ADMIN.password, KEY_DELAY_MS),
    );
    const unlock = await launchAndTime('unlock', (id) => desktop.typeUnlock(id, ADMIN.password, KEY_DELAY_MS));
    return { signIn, unlock };
  } finally {
    await desktop.stop();
  }
}

async function main() {
  const server = await startServer({ port: 4000, dataDir: null });
  const runs: Array<{ signIn: Timing; unlock: Timing }> = [];
  try {
    console.log(
      `load average at start: ${loadavg()
        .map((n) => n.toFixed(2))
        .join(' ')}`,
    );
    for (let run = 1; run <= RUNS; run += 1) {
      const result = await oneRun();
      runs.push(result);
      console.log(
        `run ${run}: sign-in seen after ${result.signIn.seenMs} ms; unlock seen after ${result.unlock.seenMs} ms`,
      );
      console.log(`  ${result.signIn.pageLine?.replace(/^.*?\[/, '[') ?? '(no sign-in line from the page)'}`);
      console.log(`  ${result.unlock.pageLine?.replace(/^.*?\[/, '[') ?? '(no unlock line from the page)'}`);
    }
  } finally {
    await server.close();
  }
  console.log(
    `median of ${RUNS}: sign-in ${median(runs.map((r) => r.signIn.seenMs))} ms, unlock ${median(runs.map((r) => r.unlock.seenMs))} ms ` +
      `(from the key press to the form gone from a screenshot, so late by up to two screenshots' time; load average at the end: ${loadavg()
        .map((n) => n.toFixed(2))
        .join(' ')})`,
  );
  const onScreen = /frame on screen (\d+) ms/;
  const derivation = /key derived (\d+) ms/;
  const signIns = runs.map((r) => r.signIn);
  const unlocks = runs.map((r) => r.unlock);
  console.log(
    `page's own figures, median (from the press to the frame's first paint): sign-in ${pageMedian(signIns, onScreen)} ` +
      `(key derivation ${pageMedian(signIns, derivation)}), unlock ${pageMedian(unlocks, onScreen)} ` +
      `(key derivation ${pageMedian(unlocks, derivation)})`,
  );
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
