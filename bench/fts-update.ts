/**
 * Times writes of students with their full-text rows through the shell's SQL
 * bridge: N inserts, then N updates of the same students, for several N.
 * Update triggers must find a student's full-text row by index, so updates
 * should cost about what inserts cost and the ratio should not grow with N.
 *
 * The inserts are set against the sqlite3 command-line tool inserting the same
 * rows in one transaction, measured in the same run.
 *
 *   npm run bench:fts-update [-- sizes… --scanning]      (from the repository root)
 *
 * Sizes default to 5000 10000 20000. --scanning swaps in update and delete
 * triggers that find the row by its unindexed id column, for comparison.
 * Needs shell/build/qen-loopback-host and the sqlite3 tool.
 */
import { randomBytes } from 'node:crypto';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';
import { LocalDatabase } from '../web/core/data/DB';
import type { SqlHandle, SqlValue } from '../web/core/data/sqlBridge';
import { startLoopbackHost } from '../web/testing/loopbackHost';
import { ratioText, sqliteCliBaseline } from './sqliteBaseline';

const COLUMNS = ['id', 'student_id', 'first_name', 'last_name', 'email'] as const;
// Bulk writes bind at most 900 values per statement, as the record writes do.
const ROWS_PER_STATEMENT = Math.floor(900 / COLUMNS.length);

const SCANNING_TRIGGERS = [
  'DROP TRIGGER students_fts_update',
  'DROP TRIGGER students_fts_delete',
  `CREATE TRIGGER students_fts_update AFTER UPDATE ON students BEGIN
     UPDATE students_fts SET first_name = new.first_name, last_name = new.last_name, student_id = new.student_id,
       email = new.email WHERE id = old.id;
   END`,
  `CREATE TRIGGER students_fts_delete AFTER DELETE ON students BEGIN
     DELETE FROM students_fts WHERE id = old.id;
   END`,
];

function studentRows(count: number, round: string): SqlValue[][] {
  return Array.from({ length: count }, (_, i) => [
    `bench-${i}`,
    `N${String(i).padStart(6, '0')}`,
    `Name${i}${round}`,
    `Family${i}`,
    `student${i}@school.test`,
  ]);
}

/** Writes rows as multi-row upserts; returns the elapsed milliseconds. */
async function upsertAll(handle: SqlHandle, rows: SqlValue[][]): Promise<number> {
  const placeholders = `(${COLUMNS.map(() => '?').join(', ')})`;
  const updates = COLUMNS.filter((c) => c !== 'id')
    .map((c) => `${c} = excluded.${c}`)
    .join(', ');
  const started = performance.now();
  for (let at = 0; at < rows.length; at += ROWS_PER_STATEMENT) {
    const chunk = rows.slice(at, at + ROWS_PER_STATEMENT);
    await handle.execute(
      `INSERT INTO students (${COLUMNS.join(', ')}) VALUES ${chunk.map(() => placeholders).join(', ')}
       ON CONFLICT(id) DO UPDATE SET ${updates}`,
      chunk.flat(),
    );
  }
  return performance.now() - started;
}

interface Measured {
  insertMs: number;
  updateMs: number;
  cliInsertMs: number;
}

async function measure(appDataDir: string, size: number, scanning: boolean): Promise<Measured> {
  const db = new LocalDatabase();
  const dbName = `mirevald-admin-${randomBytes(12).toString('hex')}`;
  const handle = await db.init({ dbName });
  try {
    if (scanning) for (const statement of SCANNING_TRIGGERS) await handle.execute(statement);
    const inserted = studentRows(size, 'a');
    const insertMs = await upsertAll(handle, inserted);
    const updateMs = await upsertAll(handle, studentRows(size, 'b'));
    const [{ n }] = await handle.select<{ n: number }>(
      `SELECT count(*) AS n FROM students_fts WHERE students_fts MATCH 'name*'`,
    );
    if (n !== size) throw new Error(`expected ${size} full-text rows, found ${n}`);
    const rows = inserted.map((values) => Object.fromEntries(COLUMNS.map((c, i) => [c, values[i]])));
    const cli = sqliteCliBaseline(join(appDataDir, `${dbName}.db`), 'students', rows);
    return { insertMs, updateMs, cliInsertMs: cli.writeMs };
  } finally {
    await db.close();
  }
}

async function main(): Promise<void> {
  const args = process.argv.slice(2);
  const scanning = args.includes('--scanning');
  const sizes = args.filter((a) => /^\d+$/.test(a)).map(Number);
  const host = await startLoopbackHost();
  try {
    console.log(`students with full-text rows${scanning ? ' (update/delete triggers scan by id)' : ''}`);
    console.log('rows      inserts (ms)  updates (ms)  updates / inserts  sqlite3 tool inserts (ms)  inserts / tool');
    for (const size of sizes.length ? sizes : [5000, 10000, 20000]) {
      const { insertMs, updateMs, cliInsertMs } = await measure(host.appDataDir, size, scanning);
      console.log(
        `${String(size).padEnd(9)} ${insertMs.toFixed(0).padStart(12)}  ${updateMs.toFixed(0).padStart(12)}  ${(updateMs / insertMs).toFixed(2).padStart(17)}  ${cliInsertMs.toFixed(0).padStart(25)}  ${ratioText(insertMs, cliInsertMs, '').trim().padStart(14)}`,
      );
    }
  } finally {
    await host.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
