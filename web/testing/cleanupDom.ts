import { afterEach, vi } from 'vitest';
import { PAGE_WAIT_MS } from './waits';

// Vitest's own waits give up after one second unless told otherwise; a test that leaves out the
// bound gets the generous one. Files that share modules run this set-up again on the same `vi`,
// so the wrapper is put on once.
const generousWaits = Symbol.for('qen.generousWaits');
type Waits = typeof vi & { [generousWaits]?: true };
if (!(vi as Waits)[generousWaits]) {
  const { waitFor, waitUntil } = vi;
  const withBound = (options?: number | { timeout?: number; interval?: number }) =>
    typeof options === 'number' ? options : { timeout: PAGE_WAIT_MS, ...options };
  vi.waitFor = ((callback, options) => waitFor(callback, withBound(options))) as typeof vi.waitFor;
  vi.waitUntil = ((callback, options) => waitUntil(callback, withBound(options))) as typeof vi.waitUntil;
  (vi as Waits)[generousWaits] = true;
}

// Test files share their modules, so a tree one file left mounted would still be in Testing
// Library's list when the next file cleans up. Every component test ends with its trees
// unmounted, whether or not the file asks for it.
//
// The files of one environment share one document too, so each file starts with what a fresh one
// holds: no nodes a file appended outside React (a link it clicked, a portal's box), nothing in its
// storage. This runs before the file's own code is imported.
if (typeof document !== 'undefined') {
  // A file in Node's globals may have put up stand-ins of its own, some without storage.
  document.body?.replaceChildren();
  for (const storage of [globalThis.localStorage, globalThis.sessionStorage])
    if (typeof storage?.clear === 'function') storage.clear();
  const { cleanup, configure } = await import('@testing-library/react');
  configure({ asyncUtilTimeout: PAGE_WAIT_MS });
  afterEach(cleanup);
}
