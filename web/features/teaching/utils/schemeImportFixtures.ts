/**
 * Scheme-of-work documents made in the tests, the benchmark and the journey: spreadsheets written
 * with SheetJS, Word tables assembled with JSZip and PDF tables drawn with pdf-lib, so every fixture
 * shows what it holds.
 */
import JSZip from 'jszip';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import { quotedCsv } from '@/core/ui/csv/csv';
import { loadSheetJs } from '@/core/ui/documents/spreadsheet';

/** A workbook of one sheet ("Scheme"). */
export async function makeWorkbook(rows: string[][], bookType: 'xlsx' | 'xls' = 'xlsx'): Promise<ArrayBuffer> {
  const xlsx = await loadSheetJs();
  const book = xlsx.utils.book_new();
  xlsx.utils.book_append_sheet(book, xlsx.utils.aoa_to_sheet(rows), 'Scheme');
  return xlsx.write(book, { type: 'array', bookType }) as ArrayBuffer;
}

/** A workbook that names its sheet "Scheme" but lost the sheet's part, as a damaged file may. */
export async function makeWorkbookWithoutSheet(): Promise<ArrayBuffer> {
  const zip = await JSZip.loadAsync(await makeWorkbook([['Week', 'Topic']]));
  zip.remove('xl/worksheets/sheet1.xml');
  return (await zip.generateAsync({ type: 'uint8array' })).slice().buffer as ArrayBuffer;
}

/** Rows as CSV text, every cell quoted. */
export const makeCsv = (rows: string[][]): ArrayBuffer =>
  new TextEncoder().encode(quotedCsv(rows)).buffer as ArrayBuffer;

const xmlText = (text: string) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

/** A Word paragraph; "\n" in the text is a line break inside it. */
const wordParagraph = (text: string) =>
  `<w:p>${text
    .split('\n')
    .map((part) => `<w:r><w:t xml:space="preserve">${xmlText(part)}</w:t></w:r>`)
    .join('<w:r><w:br/></w:r>')}</w:p>`;

/** A cell is its text, or a list of paragraphs. */
export type WordCell = string | string[];

const wordTable = (rows: WordCell[][]) =>
  `<w:tbl>${rows
    .map(
      (row) =>
        `<w:tr>${row.map((cell) => `<w:tc>${(Array.isArray(cell) ? cell : [cell]).map(wordParagraph).join('')}</w:tc>`).join('')}</w:tr>`,
    )
    .join('')}</w:tbl>`;

/** A Word document of a heading paragraph and the tables given (none makes a document without tables). */
export async function makeWordTables(tables: WordCell[][][], heading = 'Scheme of Work'): Promise<ArrayBuffer> {
  const zip = new JSZip();
  zip.file(
    '[Content_Types].xml',
    '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">' +
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
      '<Default Extension="xml" ContentType="application/xml"/>' +
      '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>',
  );
  zip.file(
    '_rels/.rels',
    '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' +
      '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>',
  );
  zip.file(
    'word/document.xml',
    '<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>' +
      wordParagraph(heading) +
      tables.map(wordTable).join(wordParagraph('')) +
      '</w:body></w:document>',
  );
  return (await zip.generateAsync({ type: 'uint8array' })).slice().buffer as ArrayBuffer;
}

/** One row of a drawn table: the week cell and the other cells, each a list of lines. */
export interface DrawnRow {
  week: string;
  cells: string[][];
}

/** A table drawn on a page: its header texts (the week's first), its rows, its layout. */
export interface DrawnTable {
  header: string[];
  rows: DrawnRow[];
  /** The week number drawn at the middle of its row's lines rather than at the top. */
  centred?: boolean;
  /** The y of the header's baseline; the page's top area when absent. */
  top?: number;
}

const SIZE = 10;
const LEADING = 13;
const ROW_GAP = 8;
const COLUMN_X = [50, 110, 300, 450];

/** Draws the header and the rows downwards, a row as tall as its longest cell. */
function drawTable(page: import('pdf-lib').PDFPage, font: import('pdf-lib').PDFFont, table: DrawnTable): void {
  let y = table.top ?? 780;
  table.header.forEach((text, c) => page.drawText(text, { x: COLUMN_X[c], y, size: SIZE, font }));
  y -= LEADING + ROW_GAP;
  for (const row of table.rows) {
    const height = Math.max(1, ...row.cells.map((lines) => lines.length));
    const weekLine = table.centred ? Math.floor((height - 1) / 2) : 0;
    page.drawText(row.week, { x: COLUMN_X[0], y: y - weekLine * LEADING, size: SIZE, font });
    row.cells.forEach((lines, c) => {
      // A centred cell of fewer lines sits in the middle of its row too.
      const offset = table.centred ? Math.floor((height - lines.length) / 2) : 0;
      lines.forEach((text, l) =>
        page.drawText(text, { x: COLUMN_X[c + 1], y: y - (offset + l) * LEADING, size: SIZE, font }),
      );
    });
    y -= height * LEADING + ROW_GAP;
  }
}

/** A PDF with a page for each list of tables (an empty list is a page without text). */
export async function makeTablePdf(pages: DrawnTable[][], title = 'Scheme of Work'): Promise<Uint8Array> {
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  pages.forEach((tables, p) => {
    const page = pdf.addPage([595, 842]);
    if (tables.length === 0) return;
    if (p === 0) page.drawText(title, { x: 50, y: 810, size: 14, font });
    tables.forEach((table) => drawTable(page, font, table));
  });
  return pdf.save();
}

/** A long scheme: `weeks` rows of two strands, split into pages of `perPage` rows with the header repeated. */
export function longDrawnScheme(weeks: number, perPage = 30): DrawnTable[][] {
  const pages: DrawnTable[][] = [];
  for (let start = 1; start <= weeks; start += perPage) {
    const rows: DrawnRow[] = [];
    for (let w = start; w < Math.min(weeks + 1, start + perPage); w += 1) {
      rows.push({ week: String(((w - 1) % 60) + 1), cells: [[`Grammar topic ${w}`], [`Reading topic ${w}`]] });
    }
    pages.push([{ header: ['Week', 'Grammar', 'Reading'], rows, top: 790 }]);
  }
  return pages;
}
