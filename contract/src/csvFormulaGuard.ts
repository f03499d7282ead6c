/**
 * The guard that keeps a CSV cell from being taken for a formula, shared by the page's exports and
 * the stand-in's serving of uploaded CSV files, so both write cells a spreadsheet only shows.
 */

const PLAIN_NUMBER = /^-?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;
/**
 * Spreadsheets run a cell that starts with one of these as a formula (tab and carriage return are
 * stripped first by some of them, so they count too). A quoted cell is no safer: the quotes only
 * delimit the text.
 */
const FORMULA_START = /^[=+@\t\r]/;

/**
 * A cell's text that no spreadsheet runs as a formula: text beginning with "=", "+", "@", a tab, a
 * carriage return, or a minus that does not start a plain number, gets a leading apostrophe, which
 * spreadsheets show as text and hide. A negative number stays a number.
 */
export function csvFormulaGuard(text: string): string {
  if (FORMULA_START.test(text)) return `'${text}`;
  if (text.startsWith('-') && !PLAIN_NUMBER.test(text)) return `'${text}`;
  return text;
}

/**
 * A whole CSV text with every cell guarded: a cell that needs it gets its apostrophe (inside its
 * quotes when it had them; quoted when the guarded text must be); every other byte stays as it was,
 * the separators, line ends and a leading byte-order mark included. Unbalanced quotes are read as
 * spreadsheets read them: the cell runs to the end of the text.
 */
export function guardCsvText(text: string): string {
  if (text.startsWith('\uFEFF')) return `\uFEFF${guardCsvText(text.slice(1))}`;
  let out = '';
  let at = 0;
  while (at <= text.length) {
    const quoted = text[at] === '"';
    let end = at;
    let value = '';
    if (quoted) {
      end = at + 1;
      while (end < text.length) {
        if (text[end] === '"' && text[end + 1] === '"') {
          value += '"';
          end += 2;
        } else if (text[end] === '"') {
          end += 1;
          break;
        } else value += text[end++];
      }
      // Text between a closing quote and the next separator belongs to the cell as written.
      while (end < text.length && !isSeparator(text[end], text[end + 1])) value += text[end++];
    } else {
      while (end < text.length && !isSeparator(text[end], text[end + 1])) end += 1;
      value = text.slice(at, end);
    }
    const guarded = csvFormulaGuard(value);
    if (guarded === value) out += text.slice(at, end);
    else out += quoted || /[",\r\n]/.test(guarded) ? `"${guarded.replace(/"/g, '""')}"` : guarded;
    if (end >= text.length) break;
    // The separator: a comma, or a line end (CR LF counted whole).
    const width = text[end] === '\r' && text[end + 1] === '\n' ? 2 : 1;
    out += text.slice(end, end + width);
    at = end + width;
    if (at === text.length) break;
  }
  return out;
}

/** A comma or a line end; a carriage return ends a line only before a line feed or as the last byte. */
function isSeparator(char: string, next: string | undefined): boolean {
  return char === ',' || char === '\n' || (char === '\r' && (next === '\n' || next === undefined));
}
