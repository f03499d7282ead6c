/**
 * The text of CSV files: how a value becomes a cell, the text of a whole table, and the guard that
 * keeps any cell from being taken for a formula. Saving a file is the download centre's (the csv
 * area's `downloadCsv`); these helpers only write text, so any layer above may use them.
 *
 * Two kinds of file: `toCsv` for tables of figures (amounts shown with "₦" or thousands separators
 * reach the spreadsheet as numbers, a cell is quoted only when it must be), and `quotedCsvCell` for
 * files whose every cell is quoted text. Both run `csvFormulaGuard`.
 */

import { csvFormulaGuard } from '@qen/contract';

export interface CsvColumn {
  key: string;
  label: string;
}

export type CsvRow = Record<string, unknown>;

const NAIRA_AMOUNT = /^-?₦\s*-?\d[\d,]*(\.\d+)?$/;
const GROUPED_NUMBER = /^-?\d{1,3}(,\d{3})+(\.\d+)?$/;
/** Screens show a missing value as a dash; the spreadsheet gets an empty cell. */
const MISSING_VALUE = '—';
const NEEDS_QUOTES = /[",\r\n]/;

function normalisedText(text: string): string {
  if (NAIRA_AMOUNT.test(text)) return text.replace(/[₦,\s]/g, '');
  if (GROUPED_NUMBER.test(text)) return text.replace(/,/g, '');
  if (text === MISSING_VALUE) return '';
  return text;
}

export { csvFormulaGuard };

const quoted = (text: string) => `"${text.replace(/"/g, '""')}"`;

/** One cell of a table of figures: numbers as numbers, quoted only when the text needs it. */
export function csvCell(value: unknown): string {
  if (value === null || value === undefined) return '';
  if (typeof value === 'number') return String(value);
  const text = csvFormulaGuard(normalisedText(String(value)));
  return NEEDS_QUOTES.test(text) ? quoted(text) : text;
}

/**
 * One cell of a file whose every cell is quoted text: the value as written (a missing value as
 * empty text), guarded, in double quotes with inner double quotes doubled.
 */
export function quotedCsvCell(value: unknown): string {
  return quoted(csvFormulaGuard(value === null || value === undefined ? '' : String(value)));
}

/** The header row of the labels, then one row per object in column order; rows end with CR LF. */
export function toCsv(columns: readonly CsvColumn[], rows: readonly CsvRow[]): string {
  const lines = [columns.map((c) => csvCell(c.label)).join(',')];
  for (const row of rows) lines.push(columns.map((c) => csvCell(row[c.key])).join(','));
  return lines.join('\r\n');
}

/** The UTF-8 byte-order mark lets spreadsheet programs read "₦" and accented names. */
export function csvBlob(text: string): Blob {
  return new Blob(['\uFEFF', text], { type: 'text/csv;charset=utf-8' });
}
