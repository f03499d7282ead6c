import { afterEach } from 'vitest';

// Test files share their modules, so a tree one file left mounted would still be in Testing
// Library's list when the next file, in a new document, cleans up. Every component test ends with
// its trees unmounted, whether or not the file asks for it.
if (typeof document !== 'undefined') {
  const { cleanup } = await import('@testing-library/react');
  afterEach(cleanup);
}
