/**
 * Small files built to unpack into far more than they weigh, for the tests of every import that
 * opens a user's Word, Excel or PDF file. Each stays a few kilobytes on disk.
 */
import { DOCUMENT_READING_BOUNDS } from '@qen/contract';
import JSZip from 'jszip';
import { PDFDocument, PDFName, StandardFonts } from 'pdf-lib';

const B = DOCUMENT_READING_BOUNDS;
const MIB = 1024 * 1024;

/** The message each bound refuses with, in part. */
export const BOUND_MESSAGES = {
  part: 'one of its parts unpacks to more than 16MB',
  total: 'its parts unpack to more than 64MB',
  parts: `it has more than ${B.maxZipParts} parts`,
  stream: 'one of its streams unpacks to more than 16MB',
  pages: `at most ${B.maxPdfPages} can be read`,
  text: 'too much text to read',
  sheet: 'The sheet is too large to read',
} as const;

const spaces = (bytes: number) => new Uint8Array(bytes).fill(0x20);

/** An Office archive: the given parts beside a content-types part, every part deflated. */
async function officeArchive(parts: Record<string, Uint8Array | string>): Promise<Uint8Array> {
  const zip = new JSZip();
  zip.file('[Content_Types].xml', '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>');
  for (const [name, data] of Object.entries(parts)) zip.file(name, data);
  return zip.generateAsync({ type: 'uint8array', compression: 'DEFLATE', compressionOptions: { level: 9 } });
}

/** A Word file whose main document unpacks to one byte past the bound on a part. */
export const wordPartBomb = () => officeArchive({ 'word/document.xml': spaces(B.maxPartBytes + 1) });

/** A Word file whose parts keep to the bound on each but together pass the bound on all. */
export const wordTotalBomb = () =>
  officeArchive(Object.fromEntries([1, 2, 3, 4, 5].map((n) => [`word/media/blank${n}.bin`, spaces(15 * MIB)])));

/** A Word file with one part more than the bound allows. */
export const wordWithManyParts = () =>
  officeArchive(Object.fromEntries(Array.from({ length: B.maxZipParts }, (_, n) => [`word/media/p${n}.bin`, 'x'])));

/**
 * The archive with every part declared 100 bytes long in both its headers, whatever it unpacks to:
 * a check that trusts the declared sizes is fooled by it.
 */
export function lyingSizes(zip: Uint8Array): Uint8Array {
  const out = zip.slice();
  const view = new DataView(out.buffer);
  for (let at = 0; at + 4 <= out.length; at += 1) {
    const signature = view.getUint32(at, true);
    if (signature === 0x04034b50) view.setUint32(at + 22, 100, true);
    if (signature === 0x02014b50) view.setUint32(at + 24, 100, true);
  }
  return out;
}

/** An Excel file whose sheet part unpacks past the bound on a part. */
export const workbookPartBomb = () =>
  officeArchive({ 'xl/workbook.xml': '<workbook/>', 'xl/worksheets/sheet1.xml': spaces(B.maxPartBytes + 1) });

/** A PDF of `pages` pages that all draw the one content stream given. */
export async function pdfSharingContent(pages: number, content: string): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  const stream = doc.context.register(doc.context.flateStream(content));
  for (let n = 0; n < pages; n += 1) {
    const page = doc.addPage([595, 842]);
    page.node.setFontDictionary(PDFName.of('F1'), font.ref);
    page.node.set(PDFName.of('Contents'), stream);
  }
  return doc.save();
}

/** Page content printing one line again and again until it is `bytes` long. */
export const printedLines = (bytes: number) => {
  const line = 'BT /F1 9 Tf 40 400 Td (aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa) Tj ET\n';
  return line.repeat(Math.ceil(bytes / line.length));
};

/** A PDF with one stream unpacking past the bound on a stream. */
export const pdfStreamBomb = () => pdfSharingContent(1, ' '.repeat(B.maxPdfStreamBytes + 1));
/** A PDF whose ten pages share one stream that prints more text than the bound allows. */
export const pdfTextBomb = () => pdfSharingContent(10, printedLines(4 * MIB));
/** A PDF with one page more than the bound allows. */
export const pdfWithManyPages = () => pdfSharingContent(B.maxPdfPages + 1, printedLines(100));

/**
 * An Excel file of three cells, the last in the sheet's last row and column: its used range is the
 * whole sheet. Written small and moved there in the XML, as a writer would fill the range itself.
 */
export async function farRangeWorkbook(): Promise<Uint8Array> {
  const xlsx = await import('@e965/xlsx');
  const book = xlsx.utils.book_new();
  xlsx.utils.book_append_sheet(
    book,
    xlsx.utils.aoa_to_sheet([
      ['Week', 'Topic'],
      ['', 'far away'],
    ]),
    'Scheme',
  );
  const zip = await JSZip.loadAsync(xlsx.write(book, { type: 'array', bookType: 'xlsx' }) as ArrayBuffer);
  const part = 'xl/worksheets/sheet1.xml';
  const xml = (await zip.file(part)!.async('string'))
    .replace(/<dimension ref="[^"]*"/, '<dimension ref="A1:XFD1048576"')
    .replace('<row r="2"', '<row r="1048576"')
    .replace('r="B2"', 'r="XFD1048576"');
  zip.file(part, xml);
  return zip.generateAsync({ type: 'uint8array', compression: 'DEFLATE' });
}
