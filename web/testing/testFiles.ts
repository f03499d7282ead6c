import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';

const SKIPPED_FOLDERS = new Set(['node_modules', 'dist', 'dist-loopback', 'test-results']);
const TEST_FILE = /\.test\.tsx?$/;
const IN_DOCUMENT = /^\s*\/\/ @vitest-environment jsdom\s*$/m;

/** The page's test files under `root`, relative to it. */
function testFiles(root: string, folder = root): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return SKIPPED_FOLDERS.has(entry.name) ? [] : testFiles(root, path);
    return TEST_FILE.test(entry.name) ? [relative(root, path)] : [];
  });
}

export interface TestFileGroups {
  /**
   * Files that replace modules with `vi.mock`. Those need a fresh module graph each: where files
   * share one, a module another file loaded first is not replaced.
   */
  replacingModules: string[];
  /** Of the other files, those that run in a document (`// @vitest-environment jsdom`). */
  sharedInDocument: string[];
  /** The rest: files that share a module graph in Node's own globals. */
  sharedInNode: string[];
}

/** The page's test files under `root`, by how they run. */
export function testFileGroups(root: string): TestFileGroups {
  const groups: TestFileGroups = { replacingModules: [], sharedInDocument: [], sharedInNode: [] };
  for (const file of testFiles(root)) {
    const source = readFileSync(join(root, file), 'utf8');
    if (source.includes('vi.mock(')) groups.replacingModules.push(file);
    else if (IN_DOCUMENT.test(source)) groups.sharedInDocument.push(file);
    else groups.sharedInNode.push(file);
  }
  return groups;
}
