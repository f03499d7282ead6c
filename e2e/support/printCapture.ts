import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { PAGE_WAIT_MS } from './waits';

/** One print the page started: whether the top window printed, and the printed document. */
export interface CapturedPrint {
  top: boolean;
  html: string;
}

/**
 * Records every print the page starts from now on instead of opening a dialog: the window's own and
 * those of frames (the print helper prints its off-screen frame's window).
 */
export async function capturePrints(page: Page): Promise<void> {
  await page.evaluate(() => {
    const w = window as unknown as { __prints: Array<{ top: boolean; html: string }> };
    w.__prints = [];
    window.print = () => void w.__prints.push({ top: true, html: document.documentElement.outerHTML });
    const frameWindow = Object.getOwnPropertyDescriptor(HTMLIFrameElement.prototype, 'contentWindow')!;
    Object.defineProperty(HTMLIFrameElement.prototype, 'contentWindow', {
      configurable: true,
      get(this: HTMLIFrameElement) {
        const inner = frameWindow.get!.call(this) as Window | null;
        if (inner) {
          inner.print = () =>
            void w.__prints.push({ top: false, html: `<!doctype html>${inner.document.documentElement.outerHTML}` });
        }
        return inner;
      },
    });
  });
}

/** The prints recorded since `capturePrints`. */
export function capturedPrints(page: Page): Promise<CapturedPrint[]> {
  return page.evaluate(() => (window as unknown as { __prints: CapturedPrint[] }).__prints);
}

/** Waits until the page has started at least `count` prints and answers every one so far. */
export async function printedPages(page: Page, count = 1): Promise<CapturedPrint[]> {
  await page.waitForFunction((n) => (window as unknown as { __prints: unknown[] }).__prints.length >= n, count, {
    timeout: PAGE_WAIT_MS,
  });
  return capturedPrints(page);
}

/**
 * What printing `html` produces: the document through Chromium's PDF printing, read back as text.
 * `layout` keeps each printed line's columns together, for rows checked with one pattern.
 */
export async function printedText(
  browser: Browser,
  html: string,
  folder: string,
  options: { landscape?: boolean; layout?: boolean } = {},
): Promise<string> {
  const sheet = await browser.newPage();
  try {
    await sheet.setContent(html);
    const pdf = join(folder, `printed-${Date.now()}.pdf`);
    writeFileSync(pdf, await sheet.pdf({ format: 'A4', landscape: options.landscape ?? false }));
    return execFileSync('pdftotext', [...(options.layout ? ['-layout'] : []), pdf, '-'], { encoding: 'utf8' });
  } finally {
    await sheet.close();
  }
}
