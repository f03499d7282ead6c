import { beforeAll, describe, expect, it, vi } from 'vitest';
import {
  BOUND_MESSAGES,
  farRangeWorkbook,
  lyingSizes,
  pdfStreamBomb,
  pdfWithManyPages,
  wordPartBomb,
  wordTotalBomb,
  wordWithManyParts,
  workbookPartBomb,
} from '@/testing/documentBombs';
import { checkSheetRange, DocumentBoundsError } from './documentBounds';
import { loadPdfDocument, type PdfBuilds, type PdfJs } from './pdfViewer';
import { readSheetRows } from './spreadsheet';
import { docxRawHtml, docxToHtml } from './wordDocument';

const legacy = async (): Promise<PdfJs> => {
  // @ts-expect-error: the worker module ships without type declarations; it is only run here.
  await import('pdfjs-dist/legacy/build/pdf.worker.mjs');
  return import('pdfjs-dist/legacy/build/pdf.mjs');
};
const BUILDS: PdfBuilds = { standard: legacy, legacy };
const buffer = (bytes: Uint8Array) => bytes.slice().buffer as ArrayBuffer;

beforeAll(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

describe('the shared readers refuse a document past the reading bounds', () => {
  it.each([
    ['a Word part that unpacks past the bound', 'Word', wordPartBomb, BOUND_MESSAGES.part],
    [
      'a Word part whose sizes are declared small',
      'Word',
      async () => lyingSizes(await wordPartBomb()),
      BOUND_MESSAGES.part,
    ],
    ['Word parts that together unpack past the bound', 'Word', wordTotalBomb, BOUND_MESSAGES.total],
    ['a Word file of too many parts', 'Word', wordWithManyParts, BOUND_MESSAGES.parts],
    [
      'a Word file larger than an import reads',
      'Word',
      async () => new Uint8Array(41 * 1024 * 1024),
      'the limit is 40MB',
    ],
    ['an Excel part that unpacks past the bound', 'Excel', workbookPartBomb, BOUND_MESSAGES.part],
    ['a sheet whose used range is the whole sheet', 'Excel', farRangeWorkbook, BOUND_MESSAGES.sheet],
    ['a PDF stream that unpacks past the bound', 'PDF', pdfStreamBomb, BOUND_MESSAGES.stream],
    ['a PDF of too many pages', 'PDF', pdfWithManyPages, BOUND_MESSAGES.pages],
  ])('%s', async (_, kind, make, message) => {
    const bytes = await make();
    const readers: Record<string, Array<() => Promise<unknown>>> = {
      Word: [() => docxToHtml(buffer(bytes)), () => docxRawHtml(buffer(bytes))],
      Excel: [() => readSheetRows(bytes)],
      PDF: [() => loadPdfDocument(bytes, BUILDS)],
    };
    for (const read of readers[kind]) {
      const refusal = read();
      await expect(refusal).rejects.toThrow(message);
      await expect(refusal).rejects.toBeInstanceOf(DocumentBoundsError);
    }
  });
});

describe('checkSheetRange', () => {
  it.each([
    ['one cell', 'A1', false],
    ['no range at all', undefined, false],
    ['a thousand rows of 26 columns', 'A1:Z1000', false],
    ['exactly the bound: 2,000 rows of 1,000 columns', 'A1:ALL2000', false],
    ['one row past the bound', 'A1:ALL2001', true],
    ['the whole sheet', 'A1:XFD1048576', true],
    ['a range written backwards', 'XFD1048576:A1', true],
  ])('%s', (_, ref, refused) => {
    const check = () => checkSheetRange(ref);
    if (refused) expect(check).toThrow(BOUND_MESSAGES.sheet);
    else expect(check).not.toThrow();
  });
});
