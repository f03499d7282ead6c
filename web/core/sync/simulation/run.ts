/**
 * Runs many seeds of the sync simulation outside the test runner:
 *
 *   npm run sim:sync -- --seeds 1000 [--from 1] [--workers 4] [--steps 40] [--computers 3]
 *   npm run sim:sync -- --seed 17        (replays one seed and prints its steps)
 *
 * Each worker is a process with its own stand-in server and loopback host, so the server's faults
 * of one seed never reach another. Prints every failing seed with its steps, then the time taken;
 * exits 1 when any seed failed. Needs shell/build/qen-loopback-host.
 */
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { startLoopbackHost } from '../../../testing/loopbackHost';
import { startStandInServer } from '../testSupport/standInProcess';
import { describeFailure, runSimulation } from './simulation';

function numberArg(name: string): number | undefined {
  const at = process.argv.indexOf(name);
  if (at < 0) return undefined;
  const value = Number(process.argv[at + 1]);
  if (!Number.isInteger(value) || value < 0) throw new Error(`${name} needs a whole number`);
  return value;
}

const single = numberArg('--seed');
const from = single ?? numberArg('--from') ?? 1;
const seeds = single !== undefined ? 1 : (numberArg('--seeds') ?? 100);
const workers = single !== undefined ? 1 : Math.max(1, numberArg('--workers') ?? 4);
const steps = numberArg('--steps');
const computers = numberArg('--computers');
const inWorker = process.argv.includes('--worker');

/** Runs seeds from..from+seeds-1 in this process; answers how many failed. */
async function runHere(): Promise<number> {
  const quiet = () => {};
  if (single === undefined) {
    console.info = quiet;
    console.warn = quiet;
  }
  const host = await startLoopbackHost();
  const server = await startStandInServer();
  let failed = 0;
  try {
    const session = await server.signInAdmin();
    for (let seed = from; seed < from + seeds; seed++) {
      const result = await runSimulation(server, session, { seed, steps, computers });
      if (result.problems.length > 0) {
        failed++;
        console.log(describeFailure(result));
        if (inWorker) console.log(`#failed ${seed}`);
      } else if (single !== undefined) {
        console.log(`seed ${seed} passed; steps:\n${result.steps.map((s) => `  ${s}`).join('\n')}`);
      }
    }
  } finally {
    await server.stop();
    await host.stop();
  }
  return failed;
}

/** Splits the seeds over worker processes and waits for them all. */
async function runWorkers(): Promise<number> {
  const per = Math.ceil(seeds / workers);
  const runs: Promise<number>[] = [];
  let failed = 0;
  for (let w = 0; w < workers; w++) {
    const start = from + w * per;
    const count = Math.min(per, from + seeds - start);
    if (count <= 0) break;
    const args = [fileURLToPath(import.meta.url), '--worker', '--from', String(start), '--seeds', String(count)];
    if (steps !== undefined) args.push('--steps', String(steps));
    if (computers !== undefined) args.push('--computers', String(computers));
    const child = spawn(process.execPath, [...process.execArgv, ...args], { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout!.on('data', (chunk: Buffer) => {
      out += chunk.toString();
      const lines = out.split('\n');
      out = lines.pop() ?? '';
      for (const line of lines) {
        if (line.startsWith('#failed')) failed++;
        else console.log(line);
      }
    });
    runs.push(new Promise((resolve) => child.once('exit', (code) => resolve(code ?? 1))));
  }
  const codes = await Promise.all(runs);
  // A worker that died without naming a failed seed still fails the run.
  return failed > 0 ? failed : codes.filter((c) => c !== 0).length;
}

const started = Date.now();
const failures = inWorker || workers === 1 ? await runHere() : await runWorkers();
if (!inWorker) {
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  console.log(
    `${seeds} seed(s) from ${from} in ${seconds} s with ${workers} worker(s): ${failures === 0 ? 'all passed' : `${failures} failed`}`,
  );
}
process.exit(failures === 0 ? 0 : 1);
