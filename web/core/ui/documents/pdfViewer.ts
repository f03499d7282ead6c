import type { PDFDocumentProxy } from 'pdfjs-dist';
import type { TextContent } from 'pdfjs-dist/types/src/display/api';
// The worker ships with the page's own assets, so it loads under `worker-src 'self'`.
import workerUrl from 'pdfjs-dist/build/pdf.worker.min.mjs?url';

type PdfJs = typeof import('pdfjs-dist');

let pdfJs: Promise<PdfJs> | null = null;

/** pdf.js, loaded with the first PDF a screen opens and configured once. */
function loadPdfJs(): Promise<PdfJs> {
  pdfJs ??= import('pdfjs-dist').then((lib) => {
    lib.GlobalWorkerOptions.workerSrc = workerUrl;
    return lib;
  });
  return pdfJs;
}

/**
 * Opens a PDF held in memory. Fonts the file does not embed are drawn with the system's; nothing is
 * fetched and no code is generated from the file (`isEvalSupported: false`), whatever it holds.
 */
export async function openPdf(data: Uint8Array): Promise<PDFDocumentProxy> {
  const lib = await loadPdfJs();
  // pdf.js takes the buffer over; a copy leaves the caller's bytes usable.
  return lib.getDocument({ data: data.slice(), isEvalSupported: false, enableXfa: false }).promise;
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
  const page = await pdf.getPage(pageNumber);
  // Read through the stream's reader rather than `getTextContent`, which walks the stream with
  // `for await`: WebKitGTK, the desktop window's engine, cannot iterate a ReadableStream that way.
  const reader = page.streamTextContent().getReader();
  const pieces: string[] = [];
  for (let chunk = await reader.read(); !chunk.done; chunk = await reader.read()) {
    for (const item of (chunk.value as TextContent).items) pieces.push('str' in item ? item.str : '');
  }
  return pieces.join(' ');
}
