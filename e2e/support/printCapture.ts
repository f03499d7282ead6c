import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';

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

/** What printing `html` produces: the document through Chromium's PDF printing, read back as text. */
export async function printedText(browser: Browser, html: string, folder: string): Promise<string> {
  const sheet = await browser.newPage();
  try {
    await sheet.setContent(html);
    const pdf = join(folder, `printed-${Date.now()}.pdf`);
    writeFileSync(pdf, await sheet.pdf({ format: 'A4' }));
    return execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' });
  } finally {
    await sheet.close();
  }
}
