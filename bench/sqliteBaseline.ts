/**
 * The yardstick for the write benchmarks: the same rows inserted by SQLite's own command-line
 * tool (`sqlite3`, Debian package sqlite3) in one transaction, into a copy of the benchmark's own
 * database emptied of that table, so schema, triggers and full-text tables are the same. What the
 * page pays above this is the bridge, the sealing and the data layer.
 */
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';
import type { SqlRow } from '../web/core/data/sqlBridge';

export interface CliTimes {
  /** Milliseconds for the command-line tool to insert every row in one transaction. */
  writeMs: number;
  /** Milliseconds for it to read them all back as JSON. */
  readMs: number;
}

function literal(value: unknown): string {
  if (value === null || value === undefined) return 'NULL';
  if (typeof value === 'number') return Number.isFinite(value) ? String(value) : 'NULL';
  if (typeof value === 'boolean') return value ? '1' : '0';
  return `'${String(value).replace(/'/g, "''")}'`;
}

function runCli(file: string, input: string, args: readonly string[] = []): number {
  const started = performance.now();
  const run = spawnSync('sqlite3', [...args, file], { input, maxBuffer: 1 << 30, stdio: ['pipe', 'ignore', 'pipe'] });
  const elapsed = performance.now() - started;
  if (run.error) throw new Error(`sqlite3 could not run (${run.error.message}); install the Debian package sqlite3`);
  if (run.status !== 0) throw new Error(`sqlite3 failed: ${run.stderr.toString().slice(0, 500)}`);
  return elapsed;
}

/**
 * Times the command-line tool writing `rows` into `table` of a copy of `source` (a database file the
 * bridge has open; the copy is emptied of `table` first), then reading them back.
 */
export function sqliteCliBaseline(source: string, table: string, rows: readonly SqlRow[]): CliTimes {
  if (rows.length === 0) throw new Error('the baseline needs rows');
  const folder = mkdtempSync(join(tmpdir(), 'qen-bench-'));
  try {
    const file = join(folder, 'baseline.db');
    runCli(source, `VACUUM INTO ${literal(file)};\n`);
    runCli(file, `PRAGMA journal_mode = WAL;\nDELETE FROM "${table}";\nVACUUM;\n`);
    const columns = Object.keys(rows[0]);
    const head = `INSERT INTO "${table}" (${columns.map((c) => `"${c}"`).join(', ')}) VALUES `;
    const lines = rows.map((row) => `${head}(${columns.map((c) => literal(row[c])).join(', ')});`);
    const script = join(folder, 'rows.sql');
    writeFileSync(script, `PRAGMA synchronous = NORMAL;\nBEGIN;\n${lines.join('\n')}\nCOMMIT;\n`);
    const writeMs = runCli(file, `.read ${script}\n`);
    const readMs = runCli(file, `SELECT * FROM "${table}";\n`, ['-json']);
    return { writeMs, readMs };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

/** "3.2x the sqlite3 tool" style ratio text. */
export function ratioText(ms: number, baselineMs: number, what: string): string {
  return `${(ms / baselineMs).toFixed(1)}x ${what}`;
}
