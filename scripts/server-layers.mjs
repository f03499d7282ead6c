#!/usr/bin/env node
// Moves the pieces every area shares out of the areas into server/src/shared, and points every import
// at their new place. Safe to run again: a move already made is skipped, and an import still naming an
// old place (from a branch merged later) is rewritten, as is an import a moved file still writes
// relative to its old folder.
//   node scripts/server-layers.mjs          moves and rewrites
//   node scripts/server-layers.mjs --check  lists what it would change, changes nothing; exit 1 if any
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const SRC = path.join(ROOT, 'server/src');
const check = process.argv.includes('--check');

/** Old place → new place, relative to server/src. */
const MOVES = [
  ['features/timetable/schoolDay.ts', 'shared/schoolDay.ts'],
  ['features/timetable/constraintWeek.ts', 'shared/constraintWeek.ts'],
  ['features/accounts/roles.ts', 'shared/roles.ts'],
  ['features/accounts/throttle.ts', 'shared/throttle.ts'],
  ['features/accounts/__tests__/throttle.test.ts', 'shared/__tests__/throttle.test.ts'],
  ['features/sessions/sessionVersions.ts', 'shared/sessionVersions.ts'],
  ['features/sessions/sessionEvents.ts', 'shared/sessionEvents.ts'],
  ['features/accounts/accounts.ts', 'shared/accounts.ts'],
  ['features/people/schoolMember.ts', 'shared/schoolMember.ts'],
  ['features/structure/records.ts', 'shared/records.ts'],
  ['features/notifications/feed.ts', 'shared/feed.ts'],
  ['features/notifications/liveFeed.ts', 'shared/liveFeed.ts'],
  ['features/timetable/teacherSchedule.ts', 'shared/teacherSchedule.ts'],
  // The permission check reads the keys a running duty lends, and the duties check permissions.
  ['features/attendance/dutyRules.ts', 'shared/dutyRules.ts'],
  // It starts the whole server, so it sits with the server's own tests rather than below the areas.
  ['storage/__tests__/privateFiles.test.ts', '__tests__/privateFiles.test.ts'],
].map(([from, to]) => [path.join(SRC, from), path.join(SRC, to)]);
const newPlace = new Map(MOVES);
const oldPlace = new Map(MOVES.map(([from, to]) => [to, from]));

/** Folders whose TypeScript may import the server's files. */
const SCANNED = ['server/src', 'e2e', 'bench'].map((dir) => path.join(ROOT, dir));

function walk(dir) {
  if (!fs.existsSync(dir)) return [];
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) return ['node_modules', 'dist'].includes(entry.name) ? [] : walk(full);
    return /\.(ts|tsx|mts)$/.test(entry.name) ? [full] : [];
  });
}

/** The .ts file a relative specifier names from `dir` (whether or not it exists), with how it was written. */
function target(dir, spec) {
  const base = path.resolve(dir, spec);
  if (spec.endsWith('.js')) return { file: base.replace(/\.js$/, '.ts'), suffix: '.js' };
  if (spec.endsWith('.ts')) return { file: base, suffix: '.ts' };
  return { file: `${base}.ts`, suffix: '' };
}

const exists = (file) => fs.existsSync(file) && fs.statSync(file).isFile();
const resolves = (dir, spec) =>
  exists(target(dir, spec).file) || exists(path.join(path.resolve(dir, spec), 'index.ts'));

function specFor(fromFile, file, suffix) {
  let rel = path.relative(path.dirname(fromFile), file).split(path.sep).join('/');
  if (!rel.startsWith('.')) rel = `./${rel}`;
  return rel.replace(/\.ts$/, suffix);
}

// Static imports and exports, dynamic imports and vi.mock/vi.importActual calls.
const IMPORT = /((?:\bfrom|\bimport|\bvi\.(?:mock|importActual|doMock))\s*\(?\s*)(['"])(\.{1,2}\/[^'"]+)\2/g;

const changes = [];
const rewritten = [];
for (const [from, to] of MOVES) {
  if (exists(from) && !exists(to)) {
    changes.push(`move ${path.relative(ROOT, from)} -> ${path.relative(ROOT, to)}`);
    if (!check) {
      fs.mkdirSync(path.dirname(to), { recursive: true });
      execFileSync('git', ['mv', from, to], { cwd: ROOT });
    }
  }
}

for (const file of SCANNED.flatMap(walk)) {
  const text = fs.readFileSync(file, 'utf8');
  const dir = path.dirname(file);
  const next = text.replace(IMPORT, (whole, head, quote, spec) => {
    if (resolves(dir, spec)) return whole;
    // A moved file may still write an import relative to the folder it came from.
    const base = oldPlace.has(file) && !check ? path.dirname(oldPlace.get(file)) : dir;
    const { file: named, suffix } = target(base, spec);
    const moved = newPlace.get(named) ?? (base !== dir && exists(named) ? named : null);
    if (!moved) return whole;
    return `${head}${quote}${specFor(file, moved, suffix)}${quote}`;
  });
  if (next !== text) {
    changes.push(`rewrite ${path.relative(ROOT, file)}`);
    rewritten.push(file);
    if (!check) fs.writeFileSync(file, next);
  }
}
// A shorter or longer path can change how Prettier wraps the import.
if (!check && rewritten.length > 0) execFileSync('npx', ['prettier', '--write', ...rewritten], { cwd: ROOT });

for (const line of changes) console.log(line);
if (check && changes.length > 0) process.exit(1);
