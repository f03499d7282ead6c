import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';

const SKIPPED_FOLDERS = new Set(['node_modules', 'dist', 'dist-loopback', 'test-results']);
const TEST_FILE = /\.test\.tsx?$/;

/** The page's test files under `root`, relative to it. */
function testFiles(root: string, folder = root): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return SKIPPED_FOLDERS.has(entry.name) ? [] : testFiles(root, path);
    return TEST_FILE.test(entry.name) ? [relative(root, path)] : [];
  });
}

/**
 * The test files that replace modules with `vi.mock`. Those need a fresh module graph each: where
 * files share one, a module another file loaded first is not replaced.
 */
export function filesReplacingModules(root: string): string[] {
  return testFiles(root).filter((file) => readFileSync(join(root, file), 'utf8').includes('vi.mock('));
}
