// The administrator's "ID cards" settings and the offline card cache in Chromium through the loopback
// host, against the stand-in, on one signed-in page. The settings: a custom side of 160 mm is refused
// before saving; CR100 in portrait saves; with the return notice off its note is hidden and still
// saved. The cache, over the page's own database: pictures come from an image route on the
// stand-in's origin that counts its requests; a picture whose address is unchanged is read from
// the database without a request (also after a reload), a changed one is fetched again, a
// transparent PNG becomes a JPEG on white, a failed conversion is tried again, and a prefetch runs
// at most three fetches at once, drops pictures no card needs and writes every row clean. Last, a card
// PDF made in the page embeds the card font from the page's own assets.
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { BrowserContext, Page, Route } from 'playwright-core';
import { DEMO_ID_CARD_SETTINGS } from '../../server/src/seed/demo';
import { navigate, pageSql, reloadAndUnlock, startSchoolRig, waitUntil, type SchoolRig } from '../support/schoolRig';
import { pngFile } from '../support/pictures';
import { PAGE_WAIT_MS } from '../support/waits';

let rig: SchoolRig;
let context: BrowserContext;
let page: Page;
let schoolId: string;

const storedDesign = () => rig.server.services.storage.getRecord('idCardSettings', schoolId)?.data;
const adminDb = () => `sqlite:mirevald-admin-${schoolId}.db`;

beforeAll(async () => {
  rig = await startSchoolRig();
  ({ context, page } = await rig.openApp({ as: 'admin' }));
  schoolId = await rig.signInToRoot(page, 'admin');
});

afterAll(async () => {
  await context?.close();
  await rig?.stop();
});

describe('ID card settings', () => {
  const section = () => page.locator('[data-section="idCards"]');
  const save = () => section().getByRole('button', { name: 'Save ID card settings' });
  const toast = (text: string) => page.getByText(text, { exact: true }).first().waitFor({ timeout: PAGE_WAIT_MS });

  it('refuses a custom side of 160, saves CR100 in portrait, and keeps a hidden return note', async () => {
    await navigate(page, '/admin/settings');
    const index = page.getByRole('navigation', { name: 'Settings sections' });
    await index.waitFor({ timeout: PAGE_WAIT_MS });
    await index.getByRole('button', { name: 'ID Cards' }).click();
    const size = section().getByRole('combobox', { name: 'Card size' });
    await size.waitFor({ timeout: PAGE_WAIT_MS });
    expect(await section().getByRole('spinbutton', { name: 'Bleed (mm)' }).inputValue()).toBe('3');

    await size.selectOption({ label: 'Custom size' });
    await section().getByRole('spinbutton', { name: 'Long side (mm)' }).fill('160');
    await section().getByText('Width must be between 40 and 150 mm.', { exact: true }).waitFor();
    // The section as a person sees it, kept in e2e/test-results/ to look at.
    const kept = fileURLToPath(new URL('../test-results/', import.meta.url));
    mkdirSync(kept, { recursive: true });
    await section().screenshot({ path: `${kept}idcards-settings-custom-size.png` });
    expect(await save().isDisabled()).toBe(true);

    await size.selectOption({ label: 'Large card (CR100) 98.5 × 67 mm' });
    await section().getByRole('combobox', { name: 'Orientation' }).selectOption({ label: 'Portrait (tall)' });
    expect(await save().isDisabled()).toBe(false);
    await save().click();
    await toast('ID card settings saved.');
    expect(await section().getByTestId('card-size-hint').textContent()).toMatch(/^The card is 67 × 98\.5 mm\. /);
    expect(storedDesign()).toMatchObject({ preset: 'CR100', orientation: 'PORTRAIT', widthMm: 98.5, heightMm: 67 });

    const note = section().getByRole('textbox', { name: 'Return note' });
    expect(await note.inputValue()).toBe(DEMO_ID_CARD_SETTINGS.returnNote);
    await section()
      .getByRole('checkbox', { name: /^Return notice/ })
      .uncheck();
    await note.waitFor({ state: 'detached' });
    await save().click();
    await waitUntil(() => storedDesign()?.showReturnNotice === false, PAGE_WAIT_MS, 'the design without the notice');
    expect(storedDesign()).toMatchObject({ showReturnNotice: false, returnNote: DEMO_ID_CARD_SETTINGS.returnNote });

    // The design saved is also the one the card pages find on this computer.
    await waitUntil(
      async () =>
        (
          await pageSql<{ n: number }>(page, adminDb(), 'SELECT COUNT(*) AS n FROM id_card_cache WHERE id = ?', [
            `settings:${schoolId}`,
          ])
        )[0].n === 1,
      PAGE_WAIT_MS,
      'the saved design in the card cache',
    );
  });
});

/** What the page's `window.qenCardCache` offers a test. */
interface CardCachePage {
  PHOTO_OPTIONS: unknown;
  BRANDING_OPTIONS: unknown;
  cachedImage(url: string, options: unknown, key: string): Promise<string | null>;
  prefetchCardImages(options: { cards: unknown[]; school: unknown; who: 'student' | 'staff' }): Promise<number>;
  writeCacheEntry(kind: string, key: string, data: unknown, url?: string | null): Promise<void>;
  loadSavedCards(schoolId: string, who: 'student' | 'staff'): Promise<unknown>;
  readCacheEntry(kind: string, key: string): Promise<unknown>;
  renderCardsPdfBytes(options: Record<string, unknown>): Promise<Uint8Array>;
}
type Cache = { qenCardCache: CardCachePage };

describe('the card cache', () => {
  const base = () => `${rig.server.url}/card-pictures`;
  const served = new Map<string, number>();
  const failOnce = new Set<string>();
  let active = 0;
  let most = 0;
  let hold = false;
  const waiting: Array<() => void> = [];
  let picture: Buffer;
  let seeThrough: Buffer;

  const requests = (name: string) => served.get(name) ?? 0;
  const total = () => [...served.values()].reduce((a, b) => a + b, 0);
  const url = (name: string) => `${base()}/${name}`;

  async function answer(route: Route) {
    const name = new URL(route.request().url()).pathname.split('/').pop()!;
    served.set(name, requests(name) + 1);
    active++;
    most = Math.max(most, active);
    if (hold) await new Promise<void>((release) => waiting.push(release));
    active--;
    const broken = name.startsWith('broken') || (failOnce.delete(name) && true);
    await route.fulfill({
      status: 200,
      headers: { 'Access-Control-Allow-Origin': '*', 'Cache-Control': 'no-store' },
      contentType: broken ? 'text/plain' : 'image/png',
      body: broken ? Buffer.from('not a picture') : name.startsWith('clear') ? seeThrough : picture,
    });
  }

  /** Runs `cachedImage` in the page with the photograph options, or the branding ones. */
  const image = (address: string, key: string, branding = false) =>
    page.evaluate(
      ([a, k, b]) => {
        const cache = (window as unknown as Cache).qenCardCache;
        return cache.cachedImage(a, b ? cache.BRANDING_OPTIONS : cache.PHOTO_OPTIONS, k);
      },
      [address, key, branding] as const,
    );
  const prefetch = (cards: unknown[], school: unknown) =>
    page.evaluate(
      ([c, s]) => (window as unknown as Cache).qenCardCache.prefetchCardImages({ cards: c, school: s, who: 'student' }),
      [cards, school] as const,
    );
  const writeEntry = (kind: string, key: string, data: unknown) =>
    page.evaluate(([k, key, d]) => (window as unknown as Cache).qenCardCache.writeCacheEntry(k, key, d), [
      kind,
      key,
      data,
    ] as const);
  const savedCards = (who: 'student' | 'staff') =>
    page.evaluate(([id, w]) => (window as unknown as Cache).qenCardCache.loadSavedCards(id, w), [
      schoolId,
      who,
    ] as const);

  async function openCachePage() {
    await navigate(page, '/id-card-cache-test');
    await page.locator('[data-card-cache="ready"]').waitFor({ timeout: PAGE_WAIT_MS });
  }

  beforeAll(async () => {
    picture = await pngFile(page, 800, 400);
    seeThrough = Buffer.from(
      await page.evaluate(() => {
        const canvas = document.createElement('canvas');
        canvas.width = 40;
        canvas.height = 40;
        canvas.getContext('2d')!.fillStyle = 'rgba(200, 0, 0, 1)';
        canvas.getContext('2d')!.fillRect(20, 20, 20, 20);
        return canvas.toDataURL('image/png').split(',')[1];
      }),
      'base64',
    );
    await page.route(`${base()}/**`, answer);
    await openCachePage();
  });

  it('reads a picture with the same address from the database, and fetches a changed one again', async () => {
    const first = await image(url('ada-1.png'), 'photo:ada');
    expect(first).toMatch(/^data:image\/jpeg;base64,/);
    expect(requests('ada-1.png')).toBe(1);
    // A fresh page has no request in memory: the copy comes from the database alone.
    await navigate(page, '/admin');
    await reloadAndUnlock(page, 'admin');
    await openCachePage();
    expect(await image(url('ada-1.png'), 'photo:ada')).toBe(first);
    expect(requests('ada-1.png')).toBe(1);
    expect(await image(url('ada-2.png'), 'photo:ada')).toMatch(/^data:image\/jpeg/);
    expect(requests('ada-2.png')).toBe(1);
    // At most 600 pixels on the longer side.
    const width = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src!;
      await image.decode();
      return image.naturalWidth;
    }, first);
    expect(width).toBe(600);
  });

  it('stores a transparent PNG as a JPEG on white, and refuses addresses that are no web picture', async () => {
    const data = await image(url('clear.png'), 'photo:clear');
    expect(data).toMatch(/^data:image\/jpeg/);
    const corner = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src!;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const ctx = canvas.getContext('2d')!;
      ctx.drawImage(image, 0, 0);
      return [...ctx.getImageData(2, 2, 1, 1).data];
    }, data);
    for (const channel of corner.slice(0, 3)) expect(channel).toBeGreaterThan(245);
    const before = total();
    for (const address of ['ftp://127.0.0.1/a.png', '/card-pictures/a.png', 'javascript:alert(1)']) {
      expect(await image(address, 'photo:odd')).toBeNull();
    }
    expect(total()).toBe(before);
  });

  it('tries a failed conversion again on the next call', async () => {
    failOnce.add('flaky.png');
    expect(await image(url('flaky.png'), 'photo:flaky')).toBeNull();
    expect(await image(url('flaky.png'), 'photo:flaky')).toMatch(/^data:image\/jpeg/);
    expect(requests('flaky.png')).toBe(2);
  });

  it('ignores a saved card list that is not a list, and a row that cannot be opened', async () => {
    await writeEntry('cards', schoolId, { cards: 'not a list', savedAt: 'x' });
    expect(await savedCards('student')).toBeNull();
    await writeEntry('staffCards', schoolId, { cards: [{ id: 'sf' }], savedAt: 'x' });
    expect(await savedCards('staff')).toEqual({
      cards: [{ id: 'sf' }],
      savedAt: 'x',
    });
    await pageSql(
      page,
      adminDb(),
      "UPDATE id_card_cache SET enc_payload = 'garbled' WHERE id = ?",
      [`staffCards:${schoolId}`],
      true,
    );
    expect(await savedCards('staff')).toBeNull();
  });

  it('prefetches with at most three fetches at once, drops pictures no card needs, and writes every row clean', async () => {
    const school = { id: 'school-x', branding: { logo: url('logo.png'), signature: null, stamp: 'ftp://x/stamp.png' } };
    // Pictures cached before: a card that has since lost its code, an old logo, and a staff photo.
    await image(url('nocode.png'), 'photo:c5');
    await image(url('old-logo.png'), 'logo:old-school', true);
    await image(url('staff.png'), 'staffPhoto:s1');

    const cards = [
      ...[1, 2, 3].map((n) => ({ id: `c${n}`, cardText: `CARD-${n}`, image: url(`c${n}.png`) })),
      { id: 'c4', cardText: 'CARD-4', image: url('broken-c4.png') },
      { id: 'c5', cardText: null, image: url('nocode.png') },
      { id: 'c6', cardText: 'CARD-6', image: 'relative/c6.png' },
    ];
    active = 0;
    most = 0;
    hold = true;
    const running = prefetch(cards, school);
    await waitUntil(() => active >= 3, PAGE_WAIT_MS, 'three pictures in flight');
    hold = false;
    waiting.splice(0).forEach((release) => release());
    expect(await running).toBe(1);
    expect(most).toBe(3);
    for (const name of ['logo.png', 'c1.png', 'c2.png', 'c3.png', 'broken-c4.png']) expect(requests(name)).toBe(1);
    expect(requests('nocode.png')).toBe(1);

    const rows = await pageSql<{ id: string; is_dirty: number; data: string | null }>(
      page,
      adminDb(),
      "SELECT id, is_dirty, data FROM id_card_cache WHERE kind = 'image' ORDER BY id",
    );
    const ids = rows.map((r) => r.id);
    expect(ids).toEqual(expect.arrayContaining(['image:logo:school-x', 'image:photo:c1', 'image:staffPhoto:s1']));
    expect(ids).not.toContain('image:photo:c5');
    expect(ids).not.toContain('image:logo:old-school');
    expect(ids).not.toContain('image:photo:c4');
    expect(rows.every((r) => r.is_dirty === 0 && !r.data)).toBe(true);
    const queued = await pageSql<{ n: number }>(
      page,
      adminDb(),
      "SELECT COUNT(*) AS n FROM sync_log WHERE store_name = 'id_card_cache'",
    );
    expect(queued[0].n).toBe(0);

    // Nothing changed: a second prefetch asks for nothing but the picture that failed.
    const before = total();
    expect(await prefetch(cards, school)).toBe(1);
    expect(total() - before).toBe(1);
  });

  it('renders a card PDF in the page with the card font from its own assets', async () => {
    const pdf = await page.evaluate(async () => {
      const cache = (window as unknown as Cache).qenCardCache;
      const bytes = await cache.renderCardsPdfBytes({
        cards: [{ id: 'st-1', firstName: 'Adéọlá', lastName: 'Okonkwọ', studentId: 'MV/01' }],
        school: { id: 'school-x', name: 'Mirevald Demo College' },
        assets: {},
        settings: {
          preset: 'CR80',
          widthMm: 85.6,
          heightMm: 54,
          orientation: 'LANDSCAPE',
          bleedMm: 3,
          showGuardian: true,
          showMedical: false,
          showSignature: true,
          showReturnNotice: true,
          validUntil: '',
          returnNote: '',
        },
      });
      return new TextDecoder('latin1').decode(bytes);
    });
    expect(pdf.startsWith('%PDF-')).toBe(true);
    expect(pdf).toMatch(/\/BaseFont\s*\/[A-Z]{6}\+LiberationSans-Bold/);
    expect(pdf).not.toMatch(/\/BaseFont\s*\/Helvetica/);
    expect([...pdf.matchAll(/\/Type\s*\/Page\b/g)]).toHaveLength(2);
  });
});
