#!/usr/bin/env node
// Counts the stand-in server's import arrows that cross its fences: an area reaching into another
// area's files past its index.ts, a low module reaching up into an area, and import cycles (type-only
// imports included, since they tie the files together just as well for a reader).
//   node scripts/server-imports.mjs            counts
//   node scripts/server-imports.mjs --list     every offending arrow and cycle
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import ts from 'typescript';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const SRC = path.join(ROOT, 'server/src');
/** Folders below the areas: they may not import an area. */
const LOW = ['shared', 'graphql', 'sync', 'storage', 'transport'];
const list = process.argv.includes('--list');

function walk(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) return ['node_modules', 'lintFixtures'].includes(entry.name) ? [] : walk(full);
    return /\.ts$/.test(entry.name) ? [full] : [];
  });
}

function resolve(from, spec) {
  if (!spec.startsWith('.')) return null;
  const base = path.resolve(path.dirname(from), spec);
  for (const candidate of [base.replace(/\.js$/, '.ts'), `${base}.ts`, path.join(base, 'index.ts')]) {
    if (fs.existsSync(candidate) && fs.statSync(candidate).isFile()) return candidate;
  }
  return null;
}

/** Where a file sits: { area } for features/<area>/…, { low } for a low folder, else {}. */
function place(file) {
  const parts = path.relative(SRC, file).split(path.sep);
  if (parts[0] === 'features' && parts.length > 2) return { area: parts[1], rest: parts.slice(2).join('/') };
  if (LOW.includes(parts[0])) return { low: parts[0] };
  return {};
}

const files = walk(SRC);
const graph = new Map();
let crossArea = 0;
let lowToArea = 0;
for (const file of files) {
  const info = ts.preProcessFile(fs.readFileSync(file, 'utf8'), true, true);
  const targets = info.importedFiles.map((ref) => resolve(file, ref.fileName)).filter(Boolean);
  graph.set(file, targets);
  const from = place(file);
  for (const target of targets) {
    const to = place(target);
    if (!to.area) continue;
    const rel = `${path.relative(ROOT, file)} -> ${path.relative(ROOT, target)}`;
    if (from.area && from.area !== to.area && to.rest !== 'index.ts') {
      crossArea += 1;
      if (list) console.log(`cross-area   ${rel}`);
    }
    if (from.low) {
      lowToArea += 1;
      if (list) console.log(`low-to-area  ${rel}`);
    }
  }
}

// Tarjan's strongly connected components: every component of more than one file is a cycle.
let index = 0;
const stack = [];
const meta = new Map();
const cycles = [];
function connect(file) {
  const m = { index, low: index, onStack: true };
  meta.set(file, m);
  index += 1;
  stack.push(file);
  for (const next of graph.get(file) ?? []) {
    if (!graph.has(next)) continue;
    if (!meta.has(next)) {
      connect(next);
      m.low = Math.min(m.low, meta.get(next).low);
    } else if (meta.get(next).onStack) m.low = Math.min(m.low, meta.get(next).index);
  }
  if (m.low === m.index) {
    const component = [];
    let top;
    do {
      top = stack.pop();
      meta.get(top).onStack = false;
      component.push(top);
    } while (top !== file);
    if (component.length > 1) cycles.push(component);
  }
}
for (const file of files) if (!meta.has(file)) connect(file);
if (list) {
  for (const component of cycles)
    console.log(`cycle (${component.length} files): ${component.map((f) => path.relative(SRC, f)).join(', ')}`);
}

console.log(`imports past another area's index.ts: ${crossArea}`);
console.log(`imports from low modules (${LOW.join(', ')}) into areas: ${lowToArea}`);
console.log(
  `import cycles (strongly connected groups): ${cycles.length}, files in them: ${cycles.reduce((n, c) => n + c.length, 0)}`,
);
