/** Pictures for browser tests: made by the page's own canvas, and the page's store of pictures kept offline. */
import type { Locator, Page } from 'playwright-core';
import { PAGE_WAIT_MS } from './waits';

/**
 * A PNG of `width` × `height` drawn by the page's canvas (two colours, so a crop or a turn shows),
 * optionally padded after its end to an exact byte size (decoders ignore the tail).
 */
export async function pngFile(page: Page, width: number, height: number, size?: number): Promise<Buffer> {
  const base64 = await page.evaluate(
    ([w, h]) => {
      const canvas = document.createElement('canvas');
      canvas.width = w;
      canvas.height = h;
      const ctx = canvas.getContext('2d')!;
      ctx.fillStyle = '#1f6feb';
      ctx.fillRect(0, 0, w, h);
      ctx.fillStyle = '#f0a000';
      ctx.fillRect(0, 0, w / 2, h / 2);
      return canvas.toDataURL('image/png').split(',')[1];
    },
    [width, height],
  );
  const png = Buffer.from(base64, 'base64');
  if (size === undefined) return png;
  return Buffer.concat([png, Buffer.alloc(size - png.length)]);
}

/** The keys of the pictures kept in the page's offline image store ("mirevald_offline_images"). */
export function keptPictureKeys(page: Page): Promise<string[]> {
  return page.evaluate(
    () =>
      new Promise<string[]>((resolve, reject) => {
        const request = indexedDB.open('mirevald_offline_images', 1);
        // Made the way the page makes it, should the test be first to open it.
        request.onupgradeneeded = () => request.result.createObjectStore('images', { keyPath: 'key' });
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const db = request.result;
          const keys = db.transaction('images', 'readonly').objectStore('images').getAllKeys();
          keys.onsuccess = () => {
            db.close();
            resolve(keys.result.map(String));
          };
          keys.onerror = () => reject(keys.error);
        };
      }),
  );
}

/** Draws one stroke across the signature pad inside `container`, keeps it, and waits for "Signature saved". */
export async function drawSignature(page: Page, container: Locator): Promise<void> {
  await container.getByRole('button', { name: 'Draw signature' }).click();
  const pad = container.getByRole('img', { name: 'Signature pad. Draw your signature here.' });
  await pad.scrollIntoViewIfNeeded();
  const box = (await pad.boundingBox())!;
  await page.mouse.move(box.x + box.width * 0.1, box.y + box.height * 0.6);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width * 0.5, box.y + box.height * 0.3, { steps: 5 });
  await page.mouse.move(box.x + box.width * 0.9, box.y + box.height * 0.7, { steps: 5 });
  await page.mouse.up();
  await container.getByRole('button', { name: 'Use this signature' }).click();
  await page.getByText('Signature saved').first().waitFor({ timeout: PAGE_WAIT_MS });
}
