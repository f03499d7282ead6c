// @vitest-environment jsdom
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { PDF_UNREADABLE_MESSAGE, loadPdfDocument, type PdfBuilds, type PdfJs } from '@/core/ui/documents/pdfViewer';
import { NUMBERING_WARNING, PDF_WITHOUT_TEXT_MESSAGE, parsePdf } from './textImport';
import { PDFDocument } from 'pdf-lib';
import { PNG } from 'pngjs';
import { BOUND_MESSAGES, pdfStreamBomb, pdfTextBomb, pdfWithManyPages } from '@/testing/documentBombs';
import { SAMPLE_PAPER_LINES, makeTextPdf } from './pdfFixtures';

/** The legacy build, run in this process: its worker code is loaded here, so no worker file is fetched. */
const legacy = async (): Promise<PdfJs> => {
  // @ts-expect-error: the worker module ships without type declarations; it is only run here.
  await import('pdfjs-dist/legacy/build/pdf.worker.mjs');
  return import('pdfjs-dist/legacy/build/pdf.mjs');
};
const failing = () => Promise.reject(new Error('standard build unavailable'));
/** As in the window when the standard build cannot start: the legacy build takes over. */
const BUILDS: PdfBuilds = { standard: failing, legacy };

/** A PDF whose only page is a picture: a scan, as far as text goes. */
async function makeImageOnlyPdf(): Promise<Uint8Array> {
  const png = new PNG({ width: 8, height: 8 });
  png.data.fill(128);
  const pdf = await PDFDocument.create();
  const image = await pdf.embedPng(new Uint8Array(PNG.sync.write(png)));
  pdf.addPage([200, 200]).drawImage(image, { x: 10, y: 10, width: 180, height: 180 });
  return pdf.save();
}

beforeAll(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

describe('parsePdf', () => {
  it('reads a numbered paper, a raised "2" becoming a superscript', async () => {
    const result = await parsePdf(await makeTextPdf(SAMPLE_PAPER_LINES), BUILDS);
    expect(result).toMatchObject({ sourceTier: 3, totalQuestions: 2, warnings: [NUMBERING_WARNING] });
    const [mcq, expand] = result.sections.flatMap((s) => s.questions);
    expect(mcq).toMatchObject({ questionType: 'MCQ', options: ['3', '4', '5', '6'], answer: '4', __importIssues: [] });
    expect(expand.question).toBe('Expand x<sup>2</sup>');
    expect(console.warn).toHaveBeenCalledWith(
      '[parsePdf] Standard pdfjs-dist worker failed to load, retrying with legacy build:',
      expect.any(Error),
    );
  });

  it.each([
    ['an image-only PDF', makeImageOnlyPdf, PDF_WITHOUT_TEXT_MESSAGE],
    [
      'random bytes named .pdf',
      async () => Uint8Array.from({ length: 4096 }, (_, i) => (i * 7919) % 251),
      PDF_UNREADABLE_MESSAGE,
    ],
    ['an empty file', async () => new Uint8Array(0), PDF_UNREADABLE_MESSAGE],
    ['a stream that unpacks past the bound', pdfStreamBomb, BOUND_MESSAGES.stream],
    ['pages that share one stream of too much text', pdfTextBomb, BOUND_MESSAGES.text],
    ['more pages than the bound', pdfWithManyPages, BOUND_MESSAGES.pages],
    ['a file larger than an import reads', async () => new Uint8Array(41 * 1024 * 1024), 'the limit is 40MB'],
  ])('fails on %s with a message a user can act on', async (_, make, message) => {
    await expect(parsePdf(await make(), BUILDS)).rejects.toThrow(message);
  });
});

describe('loadPdfDocument', () => {
  it('leaves the caller its bytes, whichever build opens them', async () => {
    const bytes = await makeTextPdf([{ text: 'Hello' }]);
    const copy = bytes.slice();
    const pdf = await loadPdfDocument(bytes, BUILDS);
    expect(pdf.numPages).toBe(1);
    expect(bytes).toEqual(copy);
    await pdf.destroy();
  });

  it('says so when neither build can open the file', async () => {
    await expect(loadPdfDocument(new Uint8Array([1, 2, 3]), { standard: failing, legacy: failing })).rejects.toThrow(
      PDF_UNREADABLE_MESSAGE,
    );
    expect(console.error).toHaveBeenCalledWith(
      '[parsePdf] Legacy pdfjs-dist build also failed to load:',
      expect.any(Error),
    );
  });
});
