// The page's libraries in Chromium through the loopback host, under the page's
// Content-Security-Policy: every row of "/library-check" passes and the browser
// reports no violation of the policy (an eval, an inline script, a fetch to
// another host, a worker from elsewhere).
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { NO_SCHOOL_SERVER } from '../support/host';
import { startHostRig, type HostRig } from '../support/schoolRig';

const SCHOOL_SERVER_SOCKET = NO_SCHOOL_SERVER.replace(/^http/, 'ws');

/**
 * The policy the shell sends with every page response, for a host built before it did: scripts
 * only from the embedded assets (no eval), connections only to the host and the school server,
 * pictures from the page itself, data and blob addresses and the server, workers from the assets
 * or blobs. Two additions carry @react-pdf/renderer, whose layout engine (yoga) is WebAssembly
 * embedded as a data address: 'wasm-unsafe-eval' lets WebAssembly compile (JavaScript eval stays
 * refused) and `connect-src data:` lets it read its own bytes.
 */
const PAGE_POLICY = [
  "default-src 'self'",
  "script-src 'self' 'wasm-unsafe-eval'",
  "style-src 'self' 'unsafe-inline'",
  `img-src 'self' data: blob: ${NO_SCHOOL_SERVER}`,
  "font-src 'self' data:",
  `connect-src 'self' data: ${NO_SCHOOL_SERVER} ${SCHOOL_SERVER_SOCKET}`,
  "worker-src 'self' blob:",
  "object-src 'none'",
  "base-uri 'none'",
  "frame-ancestors 'none'",
].join('; ');

/**
 * What the policy refuses on its own while the sanitiser parses the check's hostile sample: the
 * `onclick` and `onerror` attributes, reported when parsed though never run (DOMPurify then drops
 * them). Anything else is a library breaking the policy.
 */
const SANITISER_SAMPLE_REPORTS = ['script-src-attr blocked inline', 'script-src-attr blocked inline'];

let rig: HostRig;
let page: Page;
/** Where each response's policy came from: the host itself, or the test's stand-in. */
const policySources = new Set<'host' | 'test'>();
const pageErrors: string[] = [];

declare global {
  interface Window {
    policyViolations: string[];
  }
}

beforeAll(async () => {
  rig = await startHostRig();
  page = await rig.browser.newPage({ viewport: { width: 1280, height: 900 } });
  page.on('pageerror', (err) => pageErrors.push(err.message));
  // Keep the host's own policy where it sends one; add the same rules where it does not yet.
  await page.route(`${rig.host.origin}/**`, async (route) => {
    const response = await route.fetch();
    const headers = response.headers();
    if (headers['content-security-policy']) {
      policySources.add('host');
      await route.fulfill({ response });
    } else {
      policySources.add('test');
      await route.fulfill({ response, headers: { ...headers, 'content-security-policy': PAGE_POLICY } });
    }
  });
  await page.addInitScript(() => {
    window.policyViolations = [];
    document.addEventListener('securitypolicyviolation', (e) => {
      // Where an inline one came from varies with the build; what was blocked does not.
      const where = e.blockedURI === 'inline' ? '' : ` at ${e.sourceFile}:${e.lineNumber}`;
      window.policyViolations.push(`${e.effectiveDirective} blocked ${e.blockedURI}${where}`);
    });
  });
  await page.goto(`${rig.host.origin}/library-check#token=${rig.host.token}`);
  await page.waitForSelector('[data-library-check="done"]', { timeout: 45_000 });
});

afterAll(() => rig?.stop());

describe('the library check page under the page policy', () => {
  it('serves the page with a policy', () => {
    expect(policySources.size).toBeGreaterThan(0);
  });

  it('passes every library', async () => {
    const rows = await page.locator('tr[data-library]').evaluateAll((trs) =>
      trs.map((tr) => ({
        library: tr.getAttribute('data-library'),
        result: tr.getAttribute('data-result'),
        detail: tr.querySelector('td:last-child')?.textContent,
      })),
    );
    expect(rows.length).toBeGreaterThan(0);
    expect(rows.filter((row) => row.result !== 'pass')).toEqual([]);
  });

  it('breaks no rule of the policy and throws no page error', async () => {
    expect(await page.evaluate(() => window.policyViolations)).toEqual(SANITISER_SAMPLE_REPORTS);
    expect(pageErrors).toEqual([]);
  });

  it('says the map has no tiles', async () => {
    await page.getByText('No map tiles: the map server cannot be reached').waitFor();
  });
});
