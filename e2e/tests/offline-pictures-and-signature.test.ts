// The administrator's settings page in Chromium through the loopback host, against the stand-in
// school server: a logo picked while the page is offline is kept in the page's IndexedDB under a
// "local_img_" key, shown from there and stored in the school record; back online it is uploaded,
// the key in the record becomes the returned link on the stand-in too, and the kept picture goes.
// The settings page left open across the reconnect follows the record to the link, so saving the
// branding there keeps the link rather than writing the dead key back.
// Then a signature drawn on a pad shown at half size arrives in the 600 × 220 drawing space and
// the stand-in keeps the picture made from it as the school's signature.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { navigate, pageSql, startSchoolRig, advanceUntil, waitUntil, type SchoolRig } from '../support/schoolRig';
import { keptPictureKeys, pngFile } from '../support/pictures';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let context: BrowserContext;
let page: Page;
let schoolId: string;

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ context, page } = await rig.openApp({ clock: true, as: 'admin' }));
  schoolId = await rig.signInToRoot(page, 'admin');
  await navigate(page, '/admin/settings');
  await page.getByRole('navigation', { name: 'Settings sections' }).waitFor();
});

afterAll(async () => {
  await context?.close();
  await rig?.stop();
});

const section = (id: string) => page.locator(`[data-section="${id}"]`);
const notice = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });
const serverSchool = () => rig.server.services.storage.getRecord('schools', schoolId)!.data as Record<string, any>;
const adminDb = () => `sqlite:mirevald-admin-${schoolId}.db`;

/** Waits until the settings page's online flag follows the probes. */
const connection = (text: 'Online' | 'Offline') => {
  const flag = page.getByRole('complementary').getByText(text, { exact: true });
  return advanceUntil(page, () => flag.isVisible(), `the page to show "${text}"`);
};

/** The logo as the page's local school row holds it. */
async function localLogo(): Promise<unknown> {
  const [row] = await pageSql<{ branding: string | null }>(
    page,
    adminDb(),
    'SELECT branding FROM schools WHERE id = ?',
    [schoolId],
  );
  return row?.branding ? JSON.parse(row.branding).logo : undefined;
}

/** Waits until the first picture picker of a section previews `src`. */
const pickerShows = (where: ReturnType<typeof section>, src: string, what: string) =>
  waitUntil(
    async () =>
      (await where
        .getByRole('img', { name: 'Chosen' })
        .first()
        .getAttribute('src', { timeout: 1_000 })
        .catch(() => null)) === src,
    PAGE_WAIT_MS,
    what,
  );

describe('a logo picked offline', () => {
  it('resolves from IndexedDB, and on reconnect is uploaded, replaced in the record on the stand-in and dropped', async () => {
    await connection('Online');
    const uploads: string[] = [];
    page.on('request', (request) => {
      if (request.method() === 'POST' && request.url() === `${rig.server.url}/image`) uploads.push(request.url());
    });
    const branding = section('branding');

    await rig.faults({ serverDown: true });
    try {
      await connection('Offline');
      await branding.getByRole('button', { name: 'Edit' }).click();
      await branding.getByText('Offline — images will be uploaded automatically when back online').first().waitFor();
      // The logo is the first of the branding's pictures.
      await branding
        .locator('input[type="file"]')
        .first()
        .setInputFiles({ name: 'logo.png', mimeType: 'image/png', buffer: await pngFile(page, 64, 48) });
      const cropper = page.getByRole('dialog', { name: 'Crop image' });
      await cropper.getByRole('button', { name: 'Crop & Save' }).click();
      await cropper.waitFor({ state: 'detached' });
      await notice("You're offline — image saved locally and will be uploaded when back online.");
      const [key] = await keptPictureKeys(page);
      expect(key).toMatch(/^local_img_[0-9a-f-]{36}$/);
      await branding.getByRole('button', { name: 'Add', exact: true }).click();
      await branding.getByRole('button', { name: 'Save' }).first().click();
      await notice("Branding updated — offline, will sync when you're back online");
      expect(uploads).toEqual([]);

      // The record holds the key; a fresh picker shows the kept picture through it.
      await waitUntil(async () => (await localLogo()) === key, PAGE_WAIT_MS, 'the local school row to hold the key');
      await branding.getByRole('button', { name: 'Edit' }).click();
      const shown = branding.getByRole('img', { name: 'Chosen' }).first();
      await shown.waitFor();
      expect(await shown.getAttribute('src')).toMatch(/^blob:/);
      expect(
        await shown.evaluate((img: HTMLImageElement) => img.decode().then(() => [img.naturalWidth, img.naturalHeight])),
      ).toEqual([64, 48]);
      await branding.getByRole('button', { name: 'Cancel', exact: true }).last().click();
    } finally {
      await rig.faults({ serverDown: false });
    }

    await connection('Online');
    // The pictures go after the sync's next full run, which follows its own connection check.
    await advanceUntil(page, async () => uploads.length > 0, 'the kept picture to be posted to /image');
    await advanceUntil(
      page,
      async () => /\/uploads\/school\/[0-9a-f]{32}\.jpeg$/.test(String(serverSchool().branding?.logo)),
      'the stand-in to hold the link',
    );
    const link = serverSchool().branding.logo as string;
    expect((await fetch(link)).headers.get('content-type')).toBe('image/jpeg');
    await waitUntil(
      async () => (await keptPictureKeys(page)).length === 0,
      PAGE_WAIT_MS,
      'the kept picture to be dropped',
    );
    expect(await localLogo()).toBe(link);
    expect(uploads).toHaveLength(1);

    // The page stayed open all along: its branding form took the link from the updated record,
    // and a branding save sends the link, not the key it held before.
    await branding.getByRole('button', { name: 'Edit' }).click();
    await pickerShows(branding, link, 'the open settings page to show the uploaded logo');
    await branding.getByRole('button', { name: 'Save' }).first().click();
    await notice('Branding updated');
    expect(serverSchool().branding.logo).toBe(link);
    expect(await localLogo()).toBe(link);

    // The administrator's copy of the school follows: a settings page opened afresh shows the link.
    await navigate(page, '/admin');
    await page.getByRole('navigation', { name: 'Settings sections' }).waitFor({ state: 'detached' });
    await navigate(page, '/admin/settings');
    await branding.getByRole('button', { name: 'Edit' }).click();
    await pickerShows(branding, link, 'the settings page opened afresh to show the uploaded logo');
    await branding.getByRole('button', { name: 'Cancel', exact: true }).last().click();
  });
});

describe('the signature pad', () => {
  it('keeps strokes in the 600 × 220 space on a pad shown at 300 × 110, and the stand-in stores the picture', async () => {
    await connection('Online');
    const signature = section('signature');
    await signature.getByRole('button', { name: 'Draw signature' }).click();
    const pad = signature.getByRole('img', { name: 'Signature pad. Draw your signature here.' });
    await pad.evaluate((canvas: HTMLElement) => {
      canvas.style.width = '300px';
      canvas.style.height = '110px';
      canvas.style.maxWidth = 'none';
      canvas.style.border = '0';
    });
    await pad.scrollIntoViewIfNeeded();
    const box = (await pad.boundingBox())!;
    expect([box.width, box.height]).toEqual([300, 110]);

    // A stroke from near the top-left corner to near the bottom-right one, then a tap at the centre.
    await page.mouse.move(box.x + 15, box.y + 11);
    await page.mouse.down();
    await page.mouse.move(box.x + 150, box.y + 30, { steps: 5 });
    await page.mouse.move(box.x + 285, box.y + 99, { steps: 5 });
    await page.mouse.up();
    await page.mouse.click(box.x + 150, box.y + 55);

    const sent = page.waitForRequest(
      (request) => request.method() === 'POST' && request.url() === `${rig.server.url}/signature`,
    );
    await signature.getByRole('button', { name: 'Use this signature' }).click();
    const request = await sent;
    const form = await new Response(new Uint8Array(request.postDataBuffer()!), {
      headers: { 'content-type': (await request.allHeaders())['content-type'] },
    }).formData();
    const parts: string[] = [];
    form.forEach((_, name) => parts.push(name));
    expect(parts).toEqual(['strokes']);
    const drawing = JSON.parse(String(form.get('strokes'))) as {
      strokes: Array<Array<{ x: number; y: number }>>;
      width: number;
      height: number;
    };
    expect([drawing.width, drawing.height]).toEqual([600, 220]);
    expect(drawing.strokes).toHaveLength(2);
    const points = drawing.strokes.flat();
    for (const { x, y } of points) {
      expect(x).toBeGreaterThanOrEqual(0);
      expect(x).toBeLessThanOrEqual(600);
      expect(y).toBeGreaterThanOrEqual(0);
      expect(y).toBeLessThanOrEqual(220);
    }
    const [line, tap] = drawing.strokes;
    expect(line[0].x).toBeCloseTo(30, 0);
    expect(line[0].y).toBeCloseTo(22, 0);
    expect(line.at(-1)!.x).toBeCloseTo(570, 0);
    expect(line.at(-1)!.y).toBeCloseTo(198, 0);
    expect(tap).toHaveLength(1);
    expect(tap[0].x).toBeCloseTo(300, 0);
    expect(tap[0].y).toBeCloseTo(110, 0);

    await notice('Signature saved');
    const link = serverSchool().branding?.signature as string;
    expect(link).toMatch(/\/uploads\/signatures\/[0-9a-f]{32}\.svg$/);
    expect(rig.server.services.uploads?.has(new URL(link).pathname, 'signatures')).toBe(true);
    const picture = await fetch(link);
    expect(picture.headers.get('content-type')).toBe('image/svg+xml');
    const svg = await picture.text();
    expect(svg).toContain('viewBox="0 0 600 220"');
    expect(svg).toContain(`M${Math.round(tap[0].x * 100) / 100} ${Math.round(tap[0].y * 100) / 100} L`);
    expect(await signature.getByRole('img', { name: 'Your signature' }).getAttribute('src')).toBe(link);
  });
});
