/**
 * A scheme-of-work document read on this computer: a spreadsheet (.xlsx, .xls, .csv), a Word
 * document (.docx) or a PDF, each read into tables and every table into week entries. No DOM: it
 * runs in the page and in tests alike.
 */
import { checkSheetRange, checkSpreadsheetFile, textBudget } from '@/core/ui/documents/documentBounds';
import { loadPdfDocument, pageTextItems, type PdfBuilds } from '@/core/ui/documents/pdfViewer';
import { loadSheetJs } from '@/core/ui/documents/spreadsheet';
import { docxRawHtml } from '@/core/ui/documents/wordDocument';
import { extractPdfTables, toPdfTextItem, type PdfTextItem } from './schemeImportPdf';
import { headerPhrase, tableToWeeks, type Table, type WeekEntry } from './schemeImportTables';

export const NO_WORD_TABLES_MESSAGE = 'No tables were found in this document.';
export const SCANNED_PDF_MESSAGE =
  'This PDF has no text that can be read. It looks like a scan or a photo: use the original Word or Excel file, or a PDF saved from it.';
export const OLD_DOC_MESSAGE = "Old .doc files can't be read. Open it in Word, choose Save As and pick .docx.";

/** The file name's extension in lower case, when it is letters and digits only; else empty. */
export function fileExtension(fileName: string): string {
  const dot = fileName.lastIndexOf('.');
  const extension = dot >= 0 ? fileName.slice(dot + 1) : '';
  return /^[a-z0-9]+$/i.test(extension) ? extension.toLowerCase() : '';
}

/** The first sheet of a workbook as rows of cell texts, empty cells as empty texts. */
async function spreadsheetTable(bytes: ArrayBuffer): Promise<Table> {
  checkSpreadsheetFile(bytes);
  const xlsx = await loadSheetJs();
  const book = xlsx.read(bytes, { type: 'array', cellText: true, codepage: 65001 });
  const name = book.SheetNames[0];
  const sheet = name === undefined ? undefined : book.Sheets[name];
  if (!sheet) throw new Error(`Sheet "${name ?? ''}" not found — available sheets: ${book.SheetNames.join(', ')}`);
  checkSheetRange(sheet['!ref']);
  const rows = xlsx.utils.sheet_to_json<unknown[]>(sheet, { header: 1, defval: '', raw: false });
  return rows.map((row) => row.map((cell) => (cell == null ? '' : String(cell))));
}

const ENTITIES: Record<string, string> = {
  '&amp;': '&',
  '&lt;': '<',
  '&gt;': '>',
  '&quot;': '"',
  '&#39;': "'",
  '&nbsp;': '\u00a0',
  '&ndash;': '\u2013',
  '&mdash;': '\u2014',
};

/** A table cell's HTML as plain text: breaks become spaces, tags go, the common entities are decoded once. */
export function cellText(html: string): string {
  return html
    .replace(/<\/p>|<br\s*\/?>/gi, ' ')
    .replace(/<[^>]*>/g, '')
    .replace(/&(?:amp|lt|gt|quot|#39|nbsp|ndash|mdash);/g, (entity) => ENTITIES[entity])
    .replace(/\s+/g, ' ')
    .trim();
}

/** The tables of a Word document's HTML; each row's cells as text. */
export function htmlTables(html: string): Table[] {
  const tables = [...html.matchAll(/<table\b[^>]*>([\s\S]*?)<\/table>/gi)].map(([, body]) =>
    [...body.matchAll(/<tr\b[^>]*>([\s\S]*?)<\/tr>/gi)].map(([, row]) =>
      [...row.matchAll(/<t[dh]\b[^>]*>([\s\S]*?)<\/t[dh]>/gi)].map(([, cell]) => cellText(cell)),
    ),
  );
  if (tables.length === 0) throw new Error(NO_WORD_TABLES_MESSAGE);
  return tables;
}

/** Each page's text items that are not blank, pages in order. */
async function pdfPages(bytes: ArrayBuffer, builds?: PdfBuilds): Promise<PdfTextItem[][]> {
  const pdf = await loadPdfDocument(bytes, builds);
  try {
    const pages: PdfTextItem[][] = [];
    const spend = textBudget();
    for (let n = 1; n <= pdf.numPages; n += 1) {
      const items = await pageTextItems(await pdf.getPage(n), spend);
      pages.push(items.filter((item) => item.str.trim() !== '').map(toPdfTextItem));
    }
    return pages;
  } finally {
    void pdf.destroy();
  }
}

async function documentTables(
  bytes: ArrayBuffer,
  extension: string,
  labels: readonly string[] | null,
  builds?: PdfBuilds,
): Promise<Table[]> {
  switch (extension) {
    case 'xlsx':
    case 'xls':
    case 'csv':
      return [await spreadsheetTable(bytes)];
    case 'docx':
      return htmlTables(await docxRawHtml(bytes));
    case 'pdf': {
      const pages = await pdfPages(bytes, builds);
      if (pages.every((items) => items.length === 0)) throw new Error(SCANNED_PDF_MESSAGE);
      const tables = extractPdfTables(pages, labels);
      if (tables.length === 0) {
        throw new Error(`No table with ${headerPhrase(labels)} and numbered weeks was found in this PDF.`);
      }
      return tables;
    }
    case 'doc':
      throw new Error(OLD_DOC_MESSAGE);
    default:
      throw new Error(`Unsupported file type: .${extension || 'unknown'}`);
  }
}

/**
 * The week entries of every table of the document that has a week header and numbered weeks (at
 * least one). Throws with a message for the user when the file cannot be read or has no such table.
 * `builds` replaces the embedded pdf.js in tests.
 */
export async function parseSchemeOfWorkDocument(
  bytes: ArrayBuffer,
  fileName: string,
  labels: readonly string[] | null,
  builds?: PdfBuilds,
): Promise<WeekEntry[][]> {
  const typed = labels && labels.length > 0 ? labels : null;
  const tables = await documentTables(bytes, fileExtension(fileName), typed, builds);
  const weeks = tables.flatMap((table) => {
    try {
      const entries = tableToWeeks(table, typed);
      return entries.length > 0 ? [entries] : [];
    } catch {
      return [];
    }
  });
  if (weeks.length === 0) throw new Error(`No table in this document had ${headerPhrase(typed)} and numbered weeks.`);
  return weeks;
}
