/**
 * Cards as pictures: a card PDF drawn page by page with pdf.js, so the preview and the PNG
 * download show exactly what the PDF prints, and the PNGs gathered into a ZIP archive.
 */
import { Zip, ZipPassThrough } from 'fflate';
import { loadPdfDocument } from '@/core/ui/documents/pdfViewer';
import type { CardAssets } from '../components/IdCardDocument';
import { IMAGE_DPI } from './cardDesigner';
import type { IdCardSettings } from './cardSettings';
import { cardFileSlugs, type CardSchool, type IdCard } from './cardText';
import { prepareCard } from './prepareCard';
import { renderCardsPdf } from './renderCardsPdf';

export const IMAGE_FAILED = 'Could not make the image.';

/** One canvas a page, drawn at `dpi`; the document is let go afterwards, also when drawing fails. */
export async function rasterisePdf(pdf: Blob, dpi: number): Promise<HTMLCanvasElement[]> {
  const document_ = await loadPdfDocument(new Uint8Array(await pdf.arrayBuffer()));
  try {
    const canvases: HTMLCanvasElement[] = [];
    for (let n = 1; n <= document_.numPages; n += 1) {
      const page = await document_.getPage(n);
      const viewport = page.getViewport({ scale: dpi / 72 });
      const canvas = document.createElement('canvas');
      canvas.width = Math.round(viewport.width);
      canvas.height = Math.round(viewport.height);
      await page.render({ canvas, viewport }).promise;
      canvases.push(canvas);
    }
    return canvases;
  } finally {
    await document_.destroy();
  }
}

/** The canvas as PNG bytes; a canvas the browser cannot encode fails with a message a person can read. */
export function canvasPng(canvas: HTMLCanvasElement): Promise<Uint8Array> {
  return new Promise((resolve, reject) => {
    canvas.toBlob((blob) => {
      if (!blob) return reject(new Error(IMAGE_FAILED));
      blob.arrayBuffer().then((buffer) => resolve(new Uint8Array(buffer)), reject);
    }, 'image/png');
  });
}

/** The canvas as a PNG data address, for an image on screen. */
export function canvasPngUrl(canvas: HTMLCanvasElement): string {
  const url = canvas.toDataURL('image/png');
  if (!url.startsWith('data:image/png')) throw new Error(IMAGE_FAILED);
  return url;
}

export interface CardImagesOptions {
  cards: readonly IdCard[];
  school: CardSchool | null | undefined;
  assets: CardAssets;
  settings: IdCardSettings;
  onProgress?: (done: number, total: number) => void;
}

/** Both sides of every card at 300 dpi as PNG files in a ZIP, stored as they are (PNG is compressed already). */
export async function buildCardImagesZip({
  cards,
  school,
  assets,
  settings,
  onProgress,
}: CardImagesOptions): Promise<Blob> {
  const stems = cardFileSlugs(cards);
  const chunks: Uint8Array[] = [];
  // Set by the ZIP stream's callback; an error there ends the build with it.
  const stream: { failure: Error | null } = { failure: null };
  let finish!: () => void;
  const finished = new Promise<void>((resolve) => (finish = resolve));
  const zip = new Zip((error, chunk, final) => {
    if (error) {
      stream.failure = error;
      return finish();
    }
    chunks.push(chunk);
    if (final) finish();
  });
  for (let i = 0; i < cards.length && !stream.failure; i += 1) {
    const prepared = await prepareCard(cards[i]);
    const pdf = await renderCardsPdf({ cards: [prepared], school, assets, settings, layout: 'card' });
    const pages = await rasterisePdf(pdf, IMAGE_DPI);
    for (const [side, canvas] of [
      ['front', pages[0]],
      ['back', pages[1]],
    ] as const) {
      if (!canvas) throw new Error(IMAGE_FAILED);
      const png = await canvasPng(canvas);
      const entry = new ZipPassThrough(`${stems[i]}_${side}.png`);
      zip.add(entry);
      entry.push(png, true);
    }
    onProgress?.(i + 1, cards.length);
  }
  if (!stream.failure) zip.end();
  await finished;
  if (stream.failure) throw stream.failure;
  return new Blob(chunks as BlobPart[], { type: 'application/zip' });
}
