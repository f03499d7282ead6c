// Saving and printing in Chromium through the loopback host, on the test page
// "/files-test": a PDF the page makes is saved through the download centre where
// the (scripted) save dialog says, with a row and the desktop notice, and
// Chromium downloads nothing of its own; a dismissed dialog saves nothing. A
// printed document is printed from its own frame, and its PDF holds the
// document's text and nothing of the page around it.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Download, Page } from 'playwright-core';
import { capturedPrints, capturePrints, printedText } from '../support/printCapture';
import { hostDoor, startHostRig, type HostRig } from '../support/schoolRig';

const PDF_NAME = 'qen-test-report.pdf';

let rig: HostRig;
let page: Page;
let chosen: string;
const browserDownloads: Download[] = [];

const testDoor = (route: string, body?: unknown) => hostDoor(rig.host, route, body);
const row = (name: string, status: string) => page.locator(`li[data-status="${status}"]`, { hasText: name });

beforeAll(async () => {
  rig = await startHostRig();
  page = await rig.browser.newPage();
  page.on('download', (download) => browserDownloads.push(download));
  await page.goto(rig.host.launchUrl('/files-test'));
  await page.getByRole('button', { name: 'Save test PDF' }).waitFor();
  chosen = join(rig.host.dataHome, 'chosen');
  mkdirSync(chosen);
});

afterAll(() => rig?.stop());

describe('saving a file the page made', () => {
  it('saves it where the save dialog says, with a row in the download centre and the desktop notice', async () => {
    const target = join(chosen, 'report.pdf');
    await testDoor('dialog-answers', [target]);
    await page.getByRole('button', { name: 'Save test PDF' }).click();
    await row(PDF_NAME, 'completed').waitFor();
    expect(execFileSync('pdftotext', [target, '-'], { encoding: 'utf8' })).toContain('QEN test report');
    const record = await testDoor('record');
    expect(record.dialogs.at(-1)).toMatchObject({ kind: 'save', defaultPath: PDF_NAME });
    expect(record.notifications).toContainEqual({ title: 'Download complete', body: PDF_NAME });
    expect(browserDownloads).toEqual([]);
  });

  it('saves nothing when the dialog is dismissed, and says so in the row', async () => {
    await testDoor('dialog-answers', [null]);
    const before = readdirSync(chosen);
    await page.getByRole('button', { name: 'Save test PDF' }).click();
    await row(PDF_NAME, 'cancelled').waitFor();
    expect(readdirSync(chosen)).toEqual(before);
    expect((await testDoor('record')).pendingDialogAnswers).toBe(0);
    expect(browserDownloads).toEqual([]);
  });
});

describe('printing a prepared document', () => {
  it('prints the document from its own off-screen frame, and only the document', async () => {
    await capturePrints(page);
    await page.getByRole('button', { name: 'Print test document' }).click();
    await page.getByTestId('print-state').getByText('printed', { exact: true }).waitFor();
    const prints = await capturedPrints(page);
    expect(prints).toHaveLength(1);
    const [{ top, html }] = prints;
    expect(top).toBe(false);
    // The frame is gone again.
    expect(await page.locator('iframe').count()).toBe(0);

    // What that print produces: the frame's document through Chromium's PDF printing.
    const printed = await printedText(rig.browser, html, rig.host.dataHome);
    expect(printed).toContain('Printed test document');
    expect(printed).toContain('Only this document is printed, not the page around it.');
    expect(printed).toContain('Escaped: <b>not bold</b> & "quoted"');
    expect(printed).not.toContain('Saving and printing on this page');
  });
});
