// Prints the slowest test files of a run of scripts/test-all.sh, across its stages: the Vitest
// stages' JSON reports (one per file) and CTest's JUnit reports (one per test program case).
// Usage: node scripts/lib/slowest-files.mjs TIMINGS_DIR [COUNT]
import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';

const [dir, count = '20'] = process.argv.slice(2);
const rows = [];
for (const file of readdirSync(dir)) {
  if (!/\.(json|xml)$/.test(file)) continue;
  const stage = file.replace(/\.(json|xml)$/, '');
  const text = readFileSync(join(dir, file), 'utf8');
  if (file.endsWith('.json')) {
    let report;
    try {
      report = JSON.parse(text);
    } catch {
      continue; // a stage that stopped before writing its report
    }
    for (const result of report.testResults ?? []) {
      const seconds = (result.endTime - result.startTime) / 1000;
      if (Number.isFinite(seconds)) rows.push({ stage, name: relative(process.cwd(), result.name), seconds });
    }
  } else {
    for (const match of text.matchAll(/<testcase\s+name="([^"]*)"[^>]*\stime="([\d.]+)"/g)) {
      rows.push({ stage, name: match[1], seconds: Number(match[2]) });
    }
  }
}
rows.sort((a, b) => b.seconds - a.seconds);
const clock = (seconds) => {
  const s = Math.round(seconds);
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
};
for (const row of rows.slice(0, Number(count))) {
  console.log(`  ${clock(row.seconds).padStart(6)}  ${row.stage.padEnd(10)}  ${row.name}`);
}
