// The card PDF rendered in Node and read back with poppler: page sizes, text, and the QR code
// decoded from a rasterised back. The documents and their pictures are kept in web/test-results/id-cards/
// for a person to look at.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import jsQR from 'jsqr';
import { PNG } from 'pngjs';
import { beforeAll, describe, expect, it } from 'vitest';
import { qrCodeDataUrl } from '@/core/ui/images/qrCode';
import { CARD_QR_PIXELS } from '../utils/prepareCard';
import { DEFAULT_ID_CARD_SETTINGS, type IdCardSettings } from '../utils/cardSettings';
import type { CardSchool, IdCard } from '../utils/cardText';
import { renderCardsPdfBytes } from '../utils/renderCardsPdf';
import type { CardLayout } from './IdCardDocument';

const FONTS = {
  regular: '/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf',
  bold: '/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf',
};
const KEPT = fileURLToPath(new URL('../../../test-results/id-cards/', import.meta.url));

const school: CardSchool = {
  id: 'school-1',
  name: 'Mirevald Demo College',
  phone: '08012345678',
  address: { street: '12 Allen Avenue', city: 'Ikeja', state: 'Lagos' },
  profile: { motto: 'Knowledge and service' },
  branding: { themeColor: '#1f6feb' },
};

let ada: IdCard;
const nameless: IdCard = { id: 'st-2', firstName: 'Ngozi', lastName: 'Eze', studentId: 'MV/02', classLabel: 'JSS 1 A' };

beforeAll(async () => {
  mkdirSync(KEPT, { recursive: true });
  const cardText = 'QEN-CARD:st-1:7f3a9c';
  ada = {
    id: 'st-1',
    firstName: 'Adéọlá',
    lastName: 'Okonkwọ',
    studentId: 'mv/01',
    classLabel: 'JSS 1 A',
    house: 'blue',
    guardianName: 'ngozi okonkwọ',
    guardianPhone: '08030000000',
    bloodType: 'O+',
    genotype: 'AA',
    cardText,
    qr: await qrCodeDataUrl(cardText, CARD_QR_PIXELS),
  };
});

const design = (overrides: Partial<IdCardSettings> = {}): IdCardSettings => ({
  ...DEFAULT_ID_CARD_SETTINGS,
  ...overrides,
});

async function render(name: string, cards: IdCard[], settings: IdCardSettings, layout: CardLayout = 'card') {
  const bytes = await renderCardsPdfBytes({ cards, school, assets: {}, settings, layout, fonts: FONTS });
  const file = join(KEPT, `${name}.pdf`);
  writeFileSync(file, bytes);
  return file;
}

const poppler = (tool: string, ...args: string[]) => execFileSync(tool, args, { encoding: 'utf8' });

/** The document's text without white space: letter-spaced lines read back with a gap between letters. */
const squashed = (file: string) => poppler('pdftotext', file, '-').replace(/\s+/g, '');

/** Each page's size in points, as pdfinfo reports it. */
function pageSizes(file: string): Array<[number, number]> {
  const info = poppler('pdfinfo', '-f', '1', '-l', '999', file);
  return [...info.matchAll(/Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts/g)].map((m) => [Number(m[1]), Number(m[2])]);
}

/** Rasterises the pages and keeps the pictures; answers their paths in page order. */
function rasterise(file: string, name: string, dpi = 150): string[] {
  const prefix = join(KEPT, name);
  for (const old of readdirSync(KEPT).filter((f) => f.startsWith(`${name}-`) && f.endsWith('.png'))) {
    rmSync(join(KEPT, old));
  }
  poppler('pdftoppm', '-r', String(dpi), '-png', file, prefix);
  return readdirSync(KEPT)
    .filter((f) => f.startsWith(`${name}-`) && f.endsWith('.png'))
    .sort()
    .map((f) => join(KEPT, f));
}

function decodeQr(png: string): string | null {
  const image = PNG.sync.read(readFileSync(png));
  return jsQR(new Uint8ClampedArray(image.data), image.width, image.height)?.data ?? null;
}

// Rendering and rasterising take seconds each, more on a busy machine.
const SLOW = { timeout: 90_000 };

describe('the card layout', SLOW, () => {
  it('gives a front and a back page per card at CR80 landscape with a 3 mm bleed (91.6 × 60 mm)', async () => {
    const file = await render('card-landscape', [ada, nameless], design({ bleedMm: 3, showMedical: true }));
    const sizes = pageSizes(file);
    expect(sizes).toHaveLength(4);
    for (const [w, h] of sizes) {
      expect(w).toBeCloseTo(259.65, 1);
      expect(h).toBeCloseTo(170.08, 1);
    }
    const pages = rasterise(file, 'card-landscape');
    expect(pages).toHaveLength(4);
    expect(decodeQr(pages[1])).toBe(ada.cardText);
  });

  it('prints every Latin name, the kind line, the back blocks, and the empty box for a card without a code', async () => {
    const file = await render('card-text', [ada, nameless], design({ showMedical: true, validUntil: 'July 2027' }));
    const text = poppler('pdftotext', '-layout', file, '-');
    for (const expected of [
      'Adéọlá Okonkwọ',
      'Ngozi Okonkwọ',
      'No card code yet',
      'Scan at the gate',
      'Mirevald Demo College',
      '12 Allen Avenue, Ikeja, Lagos',
      'July 2027',
      'MV/01',
    ]) {
      expect(text).toContain(expected);
    }
    expect(text).toMatch(/Blood group O\+\s+Genotype AA/);
    for (const spaced of ['STUDENT ID CARD', 'IF FOUND, PLEASE RETURN TO', 'EMERGENCY CONTACT', 'VALID UNTIL']) {
      expect(squashed(file)).toContain(spaced.replace(/\s+/g, ''));
    }
    expect(poppler('pdfinfo', file)).toMatch(/Title:\s+Student ID cards/);
  });

  it('lays a portrait card out tall, with a readable QR code on its back', async () => {
    const file = await render('card-portrait', [ada], design({ preset: 'CR100', orientation: 'PORTRAIT' }));
    const [[w, h]] = pageSizes(file);
    expect(w).toBeCloseTo((67 * 72) / 25.4, 1);
    expect(h).toBeCloseTo((98.5 * 72) / 25.4, 1);
    const pages = rasterise(file, 'card-portrait');
    expect(decodeQr(pages[1])).toBe(ada.cardText);
  });

  it('names a document of staff cards after them and captions their code', async () => {
    const staff: IdCard = {
      id: 'sf-1',
      kind: 'staff',
      firstName: 'tunde',
      lastName: 'bello',
      title: 'Dr',
      roleLabel: 'Bursar',
    };
    const file = await render('card-staff', [staff], design());
    expect(poppler('pdfinfo', file)).toMatch(/Title:\s+Staff ID cards/);
    const text = poppler('pdftotext', '-layout', file, '-');
    expect(squashed(file)).toContain('STAFFIDCARD');
    expect(text).toContain('Dr Tunde Bello');
    expect(text).toContain('Staff card code');
  });
});

describe('the sheet layout', SLOW, () => {
  const many = (n: number) => Array.from({ length: n }, (_, i) => ({ ...ada, id: `st-${i}` }));

  it.each<[string, Partial<IdCardSettings>, number, number]>([
    ['landscape', {}, 8, 4],
    ['portrait', { orientation: 'PORTRAIT' }, 9, 4],
  ])('puts CR80 %s cards on A4, a front and a back page per group', async (name, overrides, perPage, pages) => {
    const file = await render(`sheet-${name}`, many(perPage + 1), design({ bleedMm: 3, ...overrides }), 'sheet');
    const sizes = pageSizes(file);
    expect(sizes).toHaveLength(pages);
    for (const [w, h] of sizes) {
      expect(w).toBeCloseTo(595.28, 0);
      expect(h).toBeCloseTo(841.89, 0);
    }
    const rasters = rasterise(file, `sheet-${name}`, 150);
    expect(rasters).toHaveLength(pages);
    expect(decodeQr(rasters[3])).toBe(ada.cardText);
  });
});
