/**
 * Times seeding the stand-in's demo school into an empty in-memory store, which every server test
 * and every start of the run command does: the goal is well under a second. Prints the median and
 * the slowest of several runs, against a yardstick measured in the same run: hashing the three
 * demo passwords, which the seeding must do too.
 *
 *   npm run bench:seed-demo [-- --runs N]      (from the repository root)
 */
import { performance } from 'node:perf_hooks';
import { seedDemoSchool } from '../server/src/seed/demo';
import { Storage } from '../server/src/storage/db';
import { hashPassword } from '../server/src/storage/password';

const argAt = process.argv.indexOf('--runs');
const RUNS = argAt > 0 ? Number(process.argv[argAt + 1]) : 10;

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
  const totals: number[] = [];
  let records = 0;
  for (let run = 0; run < RUNS; run += 1) {
    const storage = new Storage(null);
    const start = performance.now();
    await seedDemoSchool(storage);
    totals.push(performance.now() - start);
    records = (storage.db.prepare('SELECT COUNT(*) AS n FROM records').get() as { n: number }).n;
    storage.close();
  }
  const hashStart = performance.now();
  await Promise.all(['a', 'b', 'c'].map((password) => hashPassword(password)));
  const hashing = performance.now() - hashStart;
  console.log(`demo school: ${records} records, ${RUNS} runs`);
  console.log(`  median ${median(totals).toFixed(0)} ms, slowest ${Math.max(...totals).toFixed(0)} ms`);
  console.log(`  of which hashing three passwords: about ${hashing.toFixed(0)} ms`);
}

void main();
