/**
 * Seeding the whole demo school takes a file's server a second or two of a core, and most test files
 * start one or more. The run seeds it once (`seedSchoolOnce`, from the suite's global set-up) into a
 * data folder, and `copySeededSchool` hands each server a copy of that folder: the same school, with
 * the same ids, for the price of a file copy. Without that folder (a file run on its own by a tool
 * that skips the global set-up) servers seed their own as before.
 */
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { DemoSchool } from '../seed/demo.js';
import { startServer } from '../server.js';

export const SEEDED_SCHOOL_ENV = 'QEN_SERVER_SEEDED_SCHOOL';
const DEMO_FILE = 'demo.json';

// Copies live in memory where the machine offers it: SQLite's flushes on disk cost more than the seeding saves.
const scratch = () => (existsSync('/dev/shm') ? '/dev/shm' : tmpdir());

/** Seeds the demo school into a fresh folder and answers it (with a function that removes it). */
export async function seedSchoolOnce(): Promise<{ dir: string; remove: () => void }> {
  const dir = mkdtempSync(join(scratch(), 'qen-seeded-school-'));
  const server = await startServer({ port: 0, dataDir: join(dir, 'data'), testMode: true });
  writeFileSync(join(dir, DEMO_FILE), JSON.stringify(server.demo));
  await server.close();
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

/** A private copy of the run's seeded school, or null when the run seeded none. */
export function copySeededSchool(): { dataDir: string; demo: DemoSchool; remove: () => void } | null {
  const seeded = process.env[SEEDED_SCHOOL_ENV];
  if (!seeded || !existsSync(join(seeded, DEMO_FILE))) return null;
  const copy = mkdtempSync(join(scratch(), 'qen-school-copy-'));
  const dataDir = join(copy, 'data');
  cpSync(join(seeded, 'data'), dataDir, { recursive: true });
  return {
    dataDir,
    demo: JSON.parse(readFileSync(join(seeded, DEMO_FILE), 'utf8')) as DemoSchool,
    remove: () => rmSync(copy, { recursive: true, force: true }),
  };
}
