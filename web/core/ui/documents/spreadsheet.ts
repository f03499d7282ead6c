import { checkSheetRange, checkSpreadsheetFile } from './documentBounds';

/** A sheet as rows of cells: strings, numbers, booleans, dates or empty. */
export type SheetRows = Array<Array<string | number | boolean | Date | null>>;

type SheetJs = typeof import('@e965/xlsx');

/** SheetJS, loaded with the first spreadsheet a screen reads or writes. */
export function loadSheetJs(): Promise<SheetJs> {
  return import('@e965/xlsx');
}

/**
 * Reads the rows of a spreadsheet file (.xlsx, .xls, .ods or .csv) as values: the first sheet, or
 * the one named. Formulas are not read (their last computed value is), so a file's formula never
 * reaches the caller. Plain text reads as CSV; rejects when SheetJS cannot read the file or the sheet
 * is missing, and with a `DocumentBoundsError` past the reading bounds. Check the file's kind (name,
 * content) before calling where that matters.
 */
export async function readSheetRows(data: ArrayBuffer | Uint8Array, sheetName?: string): Promise<SheetRows> {
  checkSpreadsheetFile(data);
  const xlsx = await loadSheetJs();
  const book = xlsx.read(data, { type: 'array', cellDates: true, cellFormula: false, cellHTML: false });
  const name = sheetName ?? book.SheetNames[0];
  const sheet = name === undefined ? undefined : book.Sheets[name];
  if (!sheet) throw new Error(sheetName ? `The file has no sheet named "${sheetName}".` : 'The file has no sheet.');
  checkSheetRange(sheet['!ref']);
  return xlsx.utils.sheet_to_json<SheetRows[number]>(sheet, { header: 1, raw: true, defval: null });
}

/**
 * Writes sheets of rows into an .xlsx file. Every string is stored as text, never as a formula, so
 * a cell starting with "=" shows as typed.
 */
export async function workbookBytes(sheets: Record<string, SheetRows>): Promise<Uint8Array> {
  const xlsx = await loadSheetJs();
  const book = xlsx.utils.book_new();
  for (const [name, rows] of Object.entries(sheets))
    xlsx.utils.book_append_sheet(book, xlsx.utils.aoa_to_sheet(rows), name);
  return new Uint8Array(xlsx.write(book, { type: 'array', bookType: 'xlsx', compression: true }) as ArrayBuffer);
}
