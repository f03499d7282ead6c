import { availableParallelism, totalmem } from 'node:os';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { readFileSync } from 'node:fs';
import { defineConfig } from 'vitest/config';
import { BaseSequencer, type TestSpecification } from 'vitest/node';

const require = createRequire(import.meta.url);

/**
 * The files that drive the real window under Xvfb are short on disk, which is how files are
 * ordered on a clean checkout, but among the longest to run: started last, one of them kept a
 * worker busy after the others had finished. They start first.
 */
class WindowFilesFirst extends BaseSequencer {
  override async sort(files: TestSpecification[]): Promise<TestSpecification[]> {
    const sorted = await super.sort(files);
    const drivesWindow = (file: TestSpecification) =>
      /from '\.\.\/support\/(xvfb|desktopWindow)'/.test(readFileSync(file.moduleId, 'utf8'));
    return [...sorted.filter(drivesWindow), ...sorted.filter((file) => !drivesWindow(file))];
  }
}

/**
 * Three workers for every four cores this run may use (the affinity counts, so `taskset` is heard),
 * and no more than the memory holds: a worker's Chromium, loopback host and stand-in take up to
 * about 2 GiB together at their peak. A file keeps about one core busy on average, in bursts (a
 * page's load, a sync) between waits, so one worker on two cores left them idle for much of the
 * stage: pinned to two cores, two workers ran every file green in 37 minutes.
 */
function workersForThisMachine(): number {
  const byCores = Math.max(1, Math.ceil((availableParallelism() * 3) / 4));
  const byMemory = Math.max(1, Math.floor(totalmem() / 2 ** 31));
  return Math.min(byCores, byMemory);
}

export default defineConfig({
  resolve: {
    // The stand-in runs in-process here; graphql-ws loads graphql's CommonJS
    // entry outside Vite, so the server's own imports must use that same copy
    // or subscriptions fail with a schema "from another realm".
    alias: [
      { find: /^graphql$/, replacement: require.resolve('graphql') },
      // The contract tests read the page's documents, which import through the page's alias.
      { find: /^@\//, replacement: fileURLToPath(new URL('../web/', import.meta.url)) },
    ],
  },
  test: {
    include: ['tests/**/*.test.ts'],
    // Each demo account signs in and syncs once per run; the files restore that state.
    globalSetup: ['support/globalSetup.ts'],
    setupFiles: ['support/failureReport.ts'],
    // Each file starts its own stand-in, host and browser on ports the system
    // picks, so files run side by side.
    fileParallelism: true,
    sequence: { sequencer: WindowFilesFirst },
    // Every file builds its own stand-in, host and browser, so a worker can keep the modules it
    // has loaded (the stand-in's, Playwright's) for its next file instead of loading them again.
    isolate: false,
    maxWorkers: Number(process.env.QEN_E2E_WORKERS) || workersForThisMachine(),
    // The bounds are on a journey that has stopped moving, not on the machine's speed: each step waits
    // for what it expects (support/waits.ts), and a test or a file's start (a stand-in, a host, a
    // browser and a sign-in) gets room for a two-core machine busy with other work.
    testTimeout: 300_000,
    hookTimeout: 600_000,
    // A step that fails once under load gets one more try; a fault that fails twice still fails the run.
    retry: 1,
    // A poll waits as long as a step does (PAGE_WAIT_MS in support/waits.ts).
    expect: { poll: { timeout: 60_000 } },
  },
});
