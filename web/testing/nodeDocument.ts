/**
 * A jsdom document put on Node's globals by hand, for test files that render React but also start the
 * loopback host or the stand-in: those helpers need Node's module URLs, which the `jsdom` environment
 * takes away. Install it before importing anything that reads `window` or `document` on load:
 *
 *   installNodeDocument();
 *   const { renderHook } = await nodeTestingLibrary();
 */
import { JSDOM } from 'jsdom';
import { afterEach } from 'vitest';
import { PAGE_WAIT_MS } from './waits';

export function installNodeDocument(): JSDOM {
  const dom = new JSDOM('<!doctype html><html><body></body></html>', { url: 'http://localhost/' });
  for (const [name, value] of Object.entries({
    window: dom.window,
    document: dom.window.document,
    navigator: dom.window.navigator,
    localStorage: dom.window.localStorage,
    IS_REACT_ACT_ENVIRONMENT: true,
  })) {
    Object.defineProperty(globalThis, name, { value, configurable: true, writable: true });
  }
  return dom;
}

/**
 * Testing Library for such a file, loaded once the document is in place. The shared set-up cannot
 * unmount these trees (it ran before there was a document), so this does, after every test: a test
 * that fails half-way would otherwise leave its cards in the next test's screen. Waits get the
 * generous bound, since each answer makes a round trip through the real bridge.
 */
export async function nodeTestingLibrary(): Promise<typeof import('@testing-library/react')> {
  const library = await import('@testing-library/react');
  library.configure({ asyncUtilTimeout: PAGE_WAIT_MS });
  afterEach(library.cleanup);
  // Files that share modules may find the library loaded by an earlier file, whose `screen` still
  // searches that file's document: trees rendered into this one were never found there.
  const screen = { ...library.screen, ...library.within(document.body) } as typeof library.screen;
  return { ...library, screen };
}
