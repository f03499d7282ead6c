import type { Page } from 'playwright-core';

/**
 * From now on each print the page makes (`printHtml` prints an off-screen frame) is recorded as the
 * frame's HTML instead of opening the browser's print dialog.
 */
export async function capturePrints(page: Page): Promise<void> {
  await page.evaluate(() => {
    const w = window as unknown as { __prints: string[] };
    w.__prints = [];
    const frameWindow = Object.getOwnPropertyDescriptor(HTMLIFrameElement.prototype, 'contentWindow')!;
    Object.defineProperty(HTMLIFrameElement.prototype, 'contentWindow', {
      configurable: true,
      get(this: HTMLIFrameElement) {
        const inner = frameWindow.get!.call(this) as Window | null;
        if (inner) inner.print = () => void w.__prints.push(inner.document.documentElement.outerHTML);
        return inner;
      },
    });
  });
}

/** Waits for the first recorded print and answers every one so far. */
export async function printedPages(page: Page): Promise<string[]> {
  await page.waitForFunction(() => (window as unknown as { __prints: string[] }).__prints.length > 0);
  return page.evaluate(() => (window as unknown as { __prints: string[] }).__prints);
}
