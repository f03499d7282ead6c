/**
 * CSV files of every "CSV" or "Spreadsheet" button: how a value becomes a
 * cell, the text of a whole table, and saving it through the download centre.
 * Figures shown with "₦" or thousands separators reach the spreadsheet as
 * numbers, and no cell is ever taken for a formula.
 */
import { enqueueDownload } from '@/features/downloads';

export interface CsvColumn {
  key: string;
  label: string;
}

export type CsvRow = Record<string, unknown>;

const NAIRA_AMOUNT = /^-?₦\s*-?\d[\d,]*(\.\d+)?$/;
const GROUPED_NUMBER = /^-?\d{1,3}(,\d{3})+(\.\d+)?$/;
const PLAIN_NUMBER = /^-?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;
/** Screens show a missing value as a dash; the spreadsheet gets an empty cell. */
const MISSING_VALUE = '—';
/**
 * Spreadsheets run a cell that starts with one of these as a formula (tab and
 * carriage return are stripped first by some of them, so they count too).
 */
const FORMULA_START = /^[=+@\t\r]/;
const NEEDS_QUOTES = /[",\r\n]/;

function normalisedText(text: string): string {
  if (NAIRA_AMOUNT.test(text)) return text.replace(/[₦,\s]/g, '');
  if (GROUPED_NUMBER.test(text)) return text.replace(/,/g, '');
  if (text === MISSING_VALUE) return '';
  return text;
}

function guardedAgainstFormula(text: string): string {
  if (FORMULA_START.test(text)) return `'${text}`;
  if (text.startsWith('-') && !PLAIN_NUMBER.test(text)) return `'${text}`;
  return text;
}

/** One cell's text. */
export function csvCell(value: unknown): string {
  if (value === null || value === undefined) return '';
  if (typeof value === 'number') return String(value);
  const text = guardedAgainstFormula(normalisedText(String(value)));
  return NEEDS_QUOTES.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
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

/** Hands the file to the download centre and returns at once. */
export function downloadCsv(text: string, fileName: string): void {
  enqueueDownload({ blob: csvBlob(text), fileName });
}
