import type { PDFDocumentProxy, PDFPageProxy } from 'pdfjs-dist';
import type { TextContent, TextItem } from 'pdfjs-dist/types/src/display/api';
import { checkPdfDocument, checkPdfPageCount } from './documentBounds';
// The workers ship with the page's own assets, so they load under `worker-src 'self'`.
import workerUrl from 'pdfjs-dist/build/pdf.worker.min.mjs?url';
import legacyWorkerUrl from 'pdfjs-dist/legacy/build/pdf.worker.min.mjs?url';

/** The part of pdf.js that opening a document needs; the standard and legacy builds both have it. */
export interface PdfJs {
  getDocument: (typeof import('pdfjs-dist'))['getDocument'];
}

let pdfJs: Promise<PdfJs> | null = null;
let legacyPdfJs: Promise<PdfJs> | null = null;

/** pdf.js, loaded with the first PDF a screen opens and configured once. */
function loadPdfJs(): Promise<PdfJs> {
  pdfJs ??= import('pdfjs-dist').then((lib) => {
    lib.GlobalWorkerOptions.workerSrc = workerUrl;
    return lib;
  });
  return pdfJs;
}

/** The legacy build, fetched only when the standard one could not open a file, then kept. */
function loadLegacyPdfJs(): Promise<PdfJs> {
  legacyPdfJs ??= import('pdfjs-dist/legacy/build/pdf.mjs').then((lib) => {
    lib.GlobalWorkerOptions.workerSrc = legacyWorkerUrl;
    return lib;
  });
  return legacyPdfJs;
}

/** Where the two builds of pdf.js come from: the embedded assets, or another source in tests. */
export interface PdfBuilds {
  standard: () => Promise<PdfJs>;
  legacy: () => Promise<PdfJs>;
}

const EMBEDDED_BUILDS: PdfBuilds = { standard: loadPdfJs, legacy: loadLegacyPdfJs };

export const PDF_UNREADABLE_MESSAGE =
  'Could not open this PDF for reading. Try re-saving it from your PDF editor, or use a .docx file instead.';

async function openWith(load: () => Promise<PdfJs>, bytes: Uint8Array): Promise<PDFDocumentProxy> {
  const lib = await load();
  // Each attempt gets its own copy: pdf.js takes the buffer over.
  return lib.getDocument({ data: bytes.slice(), isEvalSupported: false, enableXfa: false }).promise;
}

/** The opened document, closed again and refused when it has more pages than the bound. */
async function withinPageBound(pdf: PDFDocumentProxy): Promise<PDFDocumentProxy> {
  try {
    checkPdfPageCount(pdf.numPages);
  } catch (error) {
    void pdf.destroy();
    throw error;
  }
  return pdf;
}

/**
 * A PDF held in memory, opened for reading its pages and text. When the standard build cannot open
 * it (an older engine, a file it trips over), the legacy build tries; when that fails too, the
 * caller gets a message a user can act on. A file past the reading bounds (size, streams, pages)
 * is refused with a `DocumentBoundsError` before or as soon as it opens.
 */
export async function loadPdfDocument(
  data: ArrayBuffer | Uint8Array,
  builds: PdfBuilds = EMBEDDED_BUILDS,
): Promise<PDFDocumentProxy> {
  const bytes = data instanceof Uint8Array ? data : new Uint8Array(data);
  checkPdfDocument(bytes);
  let pdf: PDFDocumentProxy;
  try {
    pdf = await openWith(builds.standard, bytes);
  } catch (error) {
    console.warn('[parsePdf] Standard pdfjs-dist worker failed to load, retrying with legacy build:', error);
    try {
      pdf = await openWith(builds.legacy, bytes);
    } catch (legacyError) {
      console.error('[parsePdf] Legacy pdfjs-dist build also failed to load:', legacyError);
      throw new Error(PDF_UNREADABLE_MESSAGE);
    }
  }
  return withinPageBound(pdf);
}

/**
 * Opens a PDF held in memory. Fonts the file does not embed are drawn with the system's; nothing is
 * fetched and no code is generated from the file (`isEvalSupported: false`), whatever it holds. A
 * file past the reading bounds is refused with a `DocumentBoundsError`.
 */
export async function openPdf(data: Uint8Array): Promise<PDFDocumentProxy> {
  checkPdfDocument(data);
  const lib = await loadPdfJs();
  // pdf.js takes the buffer over; a copy leaves the caller's bytes usable.
  return withinPageBound(
    await lib.getDocument({ data: data.slice(), isEvalSupported: false, enableXfa: false }).promise,
  );
}

/** Draws page `pageNumber` (from 1) of `pdf` into `canvas`, `cssWidth` pixels wide on screen. */
export async function renderPdfPage(
  pdf: PDFDocumentProxy,
  pageNumber: number,
  canvas: HTMLCanvasElement,
  cssWidth: number,
): Promise<void> {
  const page = await pdf.getPage(pageNumber);
  const unscaled = page.getViewport({ scale: 1 });
  const pixelRatio = window.devicePixelRatio || 1;
  const viewport = page.getViewport({ scale: (cssWidth / unscaled.width) * pixelRatio });
  canvas.width = Math.floor(viewport.width);
  canvas.height = Math.floor(viewport.height);
  canvas.style.width = `${cssWidth}px`;
  await page.render({ canvas, viewport }).promise;
}

/** The text of page `pageNumber`, its pieces joined by spaces (for search and tests). */
export async function pdfPageText(pdf: PDFDocumentProxy, pageNumber: number): Promise<string> {
  const items = await pageTextItems(await pdf.getPage(pageNumber));
  return items.map((item) => item.str).join(' ');
}

/**
 * A page's text items in order, marked-content markers left out. `spend`, a `textBudget` shared by
 * the pages of one document, is handed each item's text and throws once the document's text passes
 * the bound, so a reader stops before it has gathered it all.
 */
export async function pageTextItems(
  page: Pick<PDFPageProxy, 'streamTextContent'>,
  spend?: (text: string) => void,
): Promise<TextItem[]> {
  // Read through the stream's reader rather than `getTextContent`, which walks the stream with
  // `for await`: WebKitGTK, the desktop window's engine, cannot iterate a ReadableStream that way.
  const reader = page.streamTextContent().getReader();
  const items: TextItem[] = [];
  for (let chunk = await reader.read(); !chunk.done; chunk = await reader.read()) {
    for (const item of (chunk.value as TextContent).items) {
      if (!('str' in item)) continue;
      try {
        spend?.(item.str);
      } catch (error) {
        // pdf.js stops reading the page only for a cancel that carries an error.
        reader.cancel(error).catch(() => {});
        throw error;
      }
      items.push(item);
    }
  }
  return items;
}
