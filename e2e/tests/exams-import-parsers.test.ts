// The structured reader of question papers in Chromium through the loopback host, on the test
// page "/question-import-test": every paper of the reader's table gives the same sections with the
// browser's own HTML parser, the one users get, as under jsdom; and what a paper carries (a
// script, an event attribute) never runs.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { STRUCTURED_PAPERS, summariseRead } from '@/features/exams/utils/import/structuredPapers';
import type { StructuredRead } from '@/features/exams/utils/import/structuredReader';
import { startHostRig, type HostRig } from '../support/schoolRig';

let rig: HostRig;
let page: Page;
let reads = 0;
const pageErrors: string[] = [];

/** Reads a paper's HTML on the page and returns what the page shows. */
async function readOnPage(html: string): Promise<StructuredRead> {
  await page.getByLabel('Document HTML').fill(html);
  await page.getByRole('button', { name: 'Read document' }).click();
  reads += 1;
  const output = page.locator(`output[data-reads="${reads}"]`);
  return JSON.parse((await output.textContent()) ?? '') as StructuredRead;
}

beforeAll(async () => {
  rig = await startHostRig();
  page = await rig.browser.newPage({ viewport: { width: 1280, height: 900 } });
  page.on('pageerror', (err) => pageErrors.push(err.message));
  await page.goto(rig.host.launchUrl('/question-import-test'));
  await page.getByLabel('Document HTML').waitFor();
});

afterAll(() => rig?.stop());

describe('the structured reader in Chromium', () => {
  it.each(STRUCTURED_PAPERS.map((paper) => [paper.name, paper] as const))('reads %s', async (_, paper) => {
    expect(summariseRead(await readOnPage(paper.html))).toEqual(paper.expected);
  });

  it('ran nothing the papers carried and threw no page error', async () => {
    expect(await page.title()).not.toBe('ran');
    expect(pageErrors).toEqual([]);
  });
});
