/**
 * The text of CSV files: how a value becomes a cell, the text of a whole table, and the guard that
 * keeps any cell from being taken for a formula. Saving a file is the download centre's (the csv
 * area's `downloadCsv`); these helpers only write text, so any layer above may use them. Papa Parse
 * does the quoting and splitting, so every file is written and read by the same rules.
 *
 * Two kinds of file: `toCsv` for tables of figures (numbers, figures shown as text with their
 * number beside them and counts shown with thousands separators reach the spreadsheet as numbers;
 * a cell is quoted only when it must be), and `quotedCsv` for files whose every cell is quoted
 * text. Both run `csvFormulaGuard`. Amounts arrive as numbers or as a `ShownFigure`: text is never
 * read back as an amount, so a typed "₦5,000" stays as typed.
 */

import Papa from 'papaparse';
import { csvFormulaGuard } from '@qen/contract';
import { ShownFigure } from '@/core/format/shownFigure';

export interface CsvColumn {
  key: string;
  label: string;
}

export type CsvRow = Record<string, unknown>;

/** Screens show a missing value as a dash; the spreadsheet gets an empty cell. */
const MISSING_VALUE = '—';
/** A plain number with thousands separators ("1,234"), as tables of counts show them. */
const GROUPED_NUMBER = /^-?\d{1,3}(,\d{3})+(\.\d+)?$/;

export { csvFormulaGuard };

/** The text of one cell of a table of figures before quoting: numbers as numbers, text guarded. */
function figureText(value: unknown): string {
  if (value === null || value === undefined) return '';
  if (typeof value === 'number') return String(value);
  if (value instanceof ShownFigure) return String(value.value);
  const text = String(value);
  if (text === MISSING_VALUE) return '';
  return GROUPED_NUMBER.test(text) ? text.replace(/,/g, '') : csvFormulaGuard(text);
}

/** The text of one cell of an all-quoted file: the value as written (a missing value as empty text), guarded. */
function quotedText(value: unknown): string {
  return csvFormulaGuard(value === null || value === undefined ? '' : String(value));
}

/**
 * Quotes where the text needs it: a comma, a double quote or a line break (Papa Parse also quotes
 * a cell with a leading or trailing blank, which keeps the blank in every spreadsheet).
 */
const NEEDS_QUOTES = /[",\r\n]/;

/** Rows of cell texts as CSV text, quoted everywhere or only where a cell needs it. */
function writeRows(rows: readonly string[][], everyCellQuoted: boolean, newline: string): string {
  return Papa.unparse(rows as string[][], {
    newline,
    quotes: everyCellQuoted ? true : (cell: unknown) => NEEDS_QUOTES.test(String(cell)),
    escapeFormulae: false, // guarded above, by the one guard the stand-in server uses too
  });
}

/** One cell of a table of figures: numbers as numbers, quoted only when the text needs it. */
export function csvCell(value: unknown): string {
  return writeRows([[figureText(value)]], false, '\r\n');
}

/**
 * One cell of a file whose every cell is quoted text: the value as written (a missing value as
 * empty text), guarded, in double quotes with inner double quotes doubled.
 */
export function quotedCsvCell(value: unknown): string {
  return writeRows([[quotedText(value)]], true, '\r\n');
}

/** A file whose every cell is quoted text, guarded; rows end with CR LF unless told otherwise. */
export function quotedCsv(rows: readonly (readonly unknown[])[], newline = '\r\n'): string {
  return writeRows(
    rows.map((row) => row.map(quotedText)),
    true,
    newline,
  );
}

/** Rows of values as a table of figures: each cell as `csvCell` writes it; rows end with CR LF unless told otherwise. */
export function figureCsv(rows: readonly (readonly unknown[])[], newline = '\r\n'): string {
  return writeRows(
    rows.map((row) => row.map(figureText)),
    false,
    newline,
  );
}

/** The header row of the labels, then one row per object in column order; rows end with CR LF. */
export function toCsv(columns: readonly CsvColumn[], rows: readonly CsvRow[]): string {
  return figureCsv([columns.map((c) => c.label), ...rows.map((row) => columns.map((c) => row[c.key]))]);
}

/**
 * The records of CSV text as rows of cells: quoted cells may hold commas, doubled quotes and line
 * breaks; lines that are empty or only blanks give no row. A quote left open runs to the end of
 * the text, as spreadsheets read it.
 */
export function readCsv(text: string): string[][] {
  return Papa.parse<string[]>(text, { skipEmptyLines: 'greedy', delimiter: ',' }).data;
}

/** The text led by the UTF-8 byte-order mark, which lets spreadsheet programs read "₦" and accented names. */
export const withByteOrderMark = (text: string) => `\uFEFF${text}`;

/** A CSV file as the download centre saves it: the byte-order mark, then the text. */
export function csvBlob(text: string): Blob {
  return new Blob([withByteOrderMark(text)], { type: 'text/csv;charset=utf-8' });
}

/** A CSV file of a format that carries no byte-order mark: the text alone, as "text/csv". */
export function plainCsvBlob(text: string): Blob {
  return new Blob([text], { type: 'text/csv' });
}
