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

/** Test files by the environment they run in. */
export interface ByEnvironment {
  /** Files that run in a document (`// @vitest-environment jsdom`). */
  inDocument: string[];
  /** Files that run in Node's own globals. */
  inNode: string[];
}

export interface TestFileGroups {
  /**
   * Files that replace modules with `vi.mock`. Those need the page's modules loaded afresh: a
   * module another file loaded first was built on the real modules, not on this file's stand-ins.
   */
  replacingModules: ByEnvironment;
  /** The other files, which share the page's modules with the files run before them. */
  sharingModules: ByEnvironment;
}

/** The page's test files under `root`, by how they run. */
export function testFileGroups(root: string): TestFileGroups {
  const groups: TestFileGroups = {
    replacingModules: { inDocument: [], inNode: [] },
    sharingModules: { inDocument: [], inNode: [] },
  };
  for (const file of testFiles(root)) {
    const source = readFileSync(join(root, file), 'utf8');
    const group = source.includes('vi.mock(') ? groups.replacingModules : groups.sharingModules;
    (IN_DOCUMENT.test(source) ? group.inDocument : group.inNode).push(file);
  }
  return groups;
}
