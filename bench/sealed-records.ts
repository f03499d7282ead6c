/**
 * Times sealed (encrypted) student records through the shell's SQL bridge:
 * writing and reading back 10,000 of them, then reading one 50-row page out
 * of 100,000 (first page, a deep page, a filtered page and a text search).
 *
 * The write and the read are set against the sqlite3 command-line tool inserting the same stored
 * rows in one transaction and reading them back, measured in the same run.
 *
 *   npm run bench:sealed-records [-- --large N]      (from the repository root)
 *
 * --large sets the size of the big store (default 100000). Needs
 * shell/build/qen-loopback-host and the sqlite3 tool.
 */
import { randomBytes } from 'node:crypto';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';
import { LocalDatabase } from '../web/core/data/DB';
import { ADMIN_ENCRYPTED_STORES } from '../web/core/data/encryptedStores';
import { startLoopbackHost } from '../web/testing/loopbackHost';
import { ratioText, sqliteCliBaseline } from './sqliteBaseline';

const SMALL = 10_000;
const argAt = process.argv.indexOf('--large');
const LARGE = argAt > 0 ? Number(process.argv[argAt + 1]) : 100_000;
const PAGE = 50;
const WRITE_BATCH = 1_000;

const serverId = () => randomBytes(12).toString('hex');

function studentRecord(i: number) {
  return {
    id: serverId(),
    studentId: `N${String(i).padStart(7, '0')}-${serverId().slice(0, 6)}`,
    firstName: `First${i}`,
    lastName: `Family${i % 997}`,
    email: `student${i}@school.test`,
    classId: `class-${i % 40}`,
    address: { street: `${i} Long Road`, city: 'Lagos' },
    guardians: [{ name: `Guardian ${i}`, phone: '+234000000' }],
    healthInfo: { allergies: i % 7 === 0 ? ['peanuts'] : [] },
  };
}

async function timed<T>(work: () => Promise<T>): Promise<[T, number]> {
  const started = performance.now();
  const result = await work();
  return [result, performance.now() - started];
}

/**
 * Writes in calls of 1,000 as an import or a pull does: each call sealed while the one before is
 * stored, and sent after it.
 */
async function writeStudents(db: LocalDatabase, from: number, count: number): Promise<void> {
  let previous: Promise<unknown> = Promise.resolve();
  for (let at = 0; at < count; at += WRITE_BATCH) {
    const batch = Array.from({ length: Math.min(WRITE_BATCH, count - at) }, (_, k) => studentRecord(from + at + k));
    const writing = db.bulkPutAtomic('students', batch, false, { after: previous });
    writing.catch(() => {});
    await previous;
    previous = writing;
  }
  await previous;
}

const ms = (value: number) => `${value.toFixed(0).padStart(7)} ms`;

async function main(): Promise<void> {
  const host = await startLoopbackHost();
  try {
    const db = new LocalDatabase({ isOffline: () => false });
    const dbName = `mirevald-admin-${serverId()}`;
    const [, firstOpenMs] = await timed(() => db.init({ dbName, encryptedStores: ADMIN_ENCRYPTED_STORES }));
    await db.close();
    const [, laterOpenMs] = await timed(() => db.init({ dbName, encryptedStores: ADMIN_ENCRYPTED_STORES }));
    console.log(`open, schema script run (first open):        ${ms(firstOpenMs)}`);
    console.log(`open, schema script current (later opens):   ${ms(laterOpenMs)}`);
    db.setPassword('benchmark password');
    const [, deriveMs] = await timed(() => db.deriveKey(serverId()));
    db.confirmUnlocked();
    console.log(`key derivation (PBKDF2 310,000 + HKDF):      ${ms(deriveMs)}`);

    const [, writeMs] = await timed(() => writeStudents(db, 0, SMALL));
    console.log(
      `write ${SMALL} sealed students (bulkPutAtomic):  ${ms(writeMs)}  (${((writeMs * 1000) / SMALL).toFixed(0)} µs/record)`,
    );
    const [all, readMs] = await timed(() => db.getAll('students'));
    if (all.length !== SMALL) throw new Error(`read back ${all.length} of ${SMALL}`);
    console.log(
      `read back ${SMALL} sealed students (getAll):     ${ms(readMs)}  (${((readMs * 1000) / SMALL).toFixed(0)} µs/record)`,
    );
    const stored = await db._getDb()!.select('SELECT * FROM students');
    const cli = sqliteCliBaseline(join(host.appDataDir, `${dbName}.db`), 'students', stored);
    console.log(`  baseline, sqlite3 tool, same rows:          write ${ms(cli.writeMs)}  read ${ms(cli.readMs)}`);
    console.log(
      `  ratio: write ${ratioText(writeMs, cli.writeMs, 'the tool')}, read ${ratioText(readMs, cli.readMs, 'the tool')}`,
    );
    const single = await timed(() => db.put('students', { ...studentRecord(SMALL + 1) }, true));
    console.log(`one local edit (put, queued, payload sealed): ${ms(single[1])}`);

    const [, fillMs] = await timed(() => writeStudents(db, SMALL, LARGE - SMALL));
    console.log(`fill to ${LARGE} sealed students:              ${ms(fillMs)}`);
    const pages: [string, () => Promise<unknown>][] = [
      ['first page', () => db.getPage('students', PAGE, 0)],
      ['deep page (offset half-way)', () => db.getPage('students', PAGE, Math.floor(LARGE / 2))],
      [
        'filtered page (one class)',
        () => db.getPage('students', PAGE, 0, { clause: 'class_id = ?', params: ['class-7'] }, 'last_name ASC'),
      ],
      ['text search page ("family12")', () => db.searchPage('students', 'family12', null, PAGE, 0)],
      [
        'text search + filter page',
        () => db.searchPage('students', 'first1', null, PAGE, 0, null, { clause: 'class_id = ?', params: ['class-3'] }),
      ],
    ];
    for (const [name, read] of pages) {
      await read(); // warm the page cache once
      const runs: number[] = [];
      for (let i = 0; i < 5; i++) runs.push((await timed(read))[1]);
      runs.sort((a, b) => a - b);
      console.log(
        `${PAGE}-row ${name.padEnd(32)} of ${LARGE}: median ${ms(runs[2])}  (min ${runs[0].toFixed(0)}, max ${runs[4].toFixed(0)})`,
      );
    }
    // The idle-lock timer would keep the process alive for 15 minutes.
    db.clearSession();
    await db.close();
  } finally {
    await host.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
