/**
 * The bounds every import on this computer holds a user's document to before a reader opens it:
 * the same bounds, checked by the same code, as the school server's reading of uploaded files
 * (`@qen/contract`). A Word or Excel file is checked part by part as it would inflate, a PDF stream
 * by stream, a sheet by its used range, and the text taken out of a document as it is read.
 */
import {
  checkFileSize,
  checkPdfBounds,
  checkZipBounds,
  DOCUMENT_READING_BOUNDS,
  DocumentBoundsError,
  type MakeInflater,
} from '@qen/contract';
import { Inflate } from 'fflate';

export { checkPdfPageCount, DOCUMENT_READING_BOUNDS, DocumentBoundsError, textBudget } from '@qen/contract';

const inflater: MakeInflater = (ondata) => new Inflate(ondata);
const asBytes = (data: ArrayBuffer | Uint8Array) => (data instanceof Uint8Array ? data : new Uint8Array(data));
const isZip = (bytes: Uint8Array) => bytes[0] === 0x50 && bytes[1] === 0x4b && bytes[2] === 0x03 && bytes[3] === 0x04;

/** Throws a `DocumentBoundsError` when a Word or Excel file (a ZIP archive) passes the size or unpacking bounds. */
export function checkZipDocument(data: ArrayBuffer | Uint8Array): void {
  const bytes = asBytes(data);
  checkFileSize(bytes.byteLength);
  checkZipBounds(bytes, inflater);
}

/** Throws a `DocumentBoundsError` when a PDF passes the size bound or one of its streams the unpacking bounds. */
export function checkPdfDocument(data: ArrayBuffer | Uint8Array): void {
  const bytes = asBytes(data);
  checkFileSize(bytes.byteLength);
  checkPdfBounds(bytes, inflater);
}

/** Throws a `DocumentBoundsError` when a spreadsheet file passes the size bound, or, as an .xlsx archive, the unpacking bounds. */
export function checkSpreadsheetFile(data: ArrayBuffer | Uint8Array): void {
  const bytes = asBytes(data);
  checkFileSize(bytes.byteLength);
  if (isZip(bytes)) checkZipBounds(bytes, inflater);
}

/**
 * Throws a `DocumentBoundsError` when a sheet's used range (SheetJS's "!ref", as "A1:C20") holds
 * more cells than the bound: reading it into rows fills every cell of the range, so a tiny file
 * naming its last cell far away would otherwise fill gigabytes.
 */
export function checkSheetRange(ref: string | undefined, bounds = DOCUMENT_READING_BOUNDS): void {
  const match = /^([A-Z]+)(\d+)(?::([A-Z]+)(\d+))?$/i.exec(ref ?? '');
  if (!match) return;
  const column = (letters: string) => [...letters.toUpperCase()].reduce((n, c) => n * 26 + c.charCodeAt(0) - 64, 0);
  const rows = Math.abs(Number(match[4] ?? match[2]) - Number(match[2])) + 1;
  const columns = Math.abs(column(match[3] ?? match[1]) - column(match[1])) + 1;
  if (rows * columns > bounds.maxSheetCells)
    throw new DocumentBoundsError(
      `The sheet is too large to read: its cells run to ${(ref ?? '').split(':').pop()}, more than ${bounds.maxSheetCells.toLocaleString('en')} cells.`,
    );
}
