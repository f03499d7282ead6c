// The page's libraries in Chromium through the loopback host, under the
// Content-Security-Policy the host sends with every page response: every row of
// "/library-check" passes and the browser reports no violation of the policy
// (an eval, an inline script, a fetch to another host, a worker from elsewhere).
// The policy's relaxations for the libraries are listed in SECURITY.md.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startHostRig, type HostRig } from '../support/schoolRig';
import { LONG_WAIT_MS } from '../support/waits';

/**
 * What the policy refuses on its own while the sanitiser parses the check's hostile sample: the
 * `onclick` and `onerror` attributes, reported when parsed though never run (DOMPurify then drops
 * them). Anything else is a library breaking the policy.
 */
const SANITISER_SAMPLE_REPORTS = ['script-src-attr blocked inline', 'script-src-attr blocked inline'];

let rig: HostRig;
let page: Page;
/** The policy of the page's own document, as the host sent it. */
let documentPolicy: string | undefined;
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
  page.on('response', (response) => {
    if (response.request().resourceType() === 'document' && response.url().startsWith(rig.host.origin))
      documentPolicy = response.headers()['content-security-policy'];
  });
  await page.addInitScript(() => {
    window.policyViolations = [];
    document.addEventListener('securitypolicyviolation', (e) => {
      // Where an inline one came from varies with the build; what was blocked does not.
      const where = e.blockedURI === 'inline' ? '' : ` at ${e.sourceFile}:${e.lineNumber}`;
      window.policyViolations.push(`${e.effectiveDirective} blocked ${e.blockedURI}${where}`);
    });
  });
  await page.goto(rig.host.launchUrl('/library-check'));
  // Each check gives up on its own after three minutes, so every row settles within this.
  await page.waitForSelector('[data-library-check="done"]', { timeout: 2 * LONG_WAIT_MS });
});

afterAll(() => rig?.stop());

describe('the library check page under the page policy', () => {
  it("is served with the host's own policy", () => {
    expect(documentPolicy).toMatch(/^default-src 'self'; script-src 'self' 'wasm-unsafe-eval'/);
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
