/** The formula dialog's pure parts: palette insertion, the matrix builder and the truth-table builder. */
import { mathMarkup } from '../mathMarkup';
import type { PaletteItem } from './mathPalettes';

/** The text of a field after a palette insertion, and where its caret goes. */
export interface Inserted {
  text: string;
  caret: number;
}

/**
 * Puts an item into `text` over the selection [start, end): a wrapping item goes around the trimmed
 * selection when there is one; otherwise the item's own LaTeX replaces the selection.
 */
export function insertPaletteItem(text: string, start: number, end: number, entry: PaletteItem): Inserted {
  const selected = text.slice(start, end).trim();
  const insertion = entry.wrap && selected ? entry.wrap(selected) : entry.tex;
  return { text: text.slice(0, start) + insertion + text.slice(end), caret: start + insertion.length };
}

export const MATRIX_LIMITS = { min: 1, max: 6 } as const;

export type MatrixStyle = 'pmatrix' | 'bmatrix' | 'vmatrix' | 'Bmatrix' | 'matrix' | 'augmented' | 'cases';

export const MATRIX_STYLES: ReadonlyArray<{ id: MatrixStyle; chip: string; title: string }> = [
  { id: 'pmatrix', chip: '( )', title: 'Round brackets' },
  { id: 'bmatrix', chip: '[ ]', title: 'Square brackets' },
  { id: 'vmatrix', chip: '| |', title: 'Determinant' },
  { id: 'Bmatrix', chip: '{ }', title: 'Curly brackets' },
  { id: 'matrix', chip: 'none', title: 'No brackets' },
  { id: 'augmented', chip: '[ | ]', title: 'Augmented matrix (last column after a bar)' },
  { id: 'cases', chip: '{ cases', title: 'Simultaneous equations (one per row)' },
];

export type Grid = string[][];

export function emptyGrid(rows: number, columns: number): Grid {
  return Array.from({ length: rows }, () => Array.from({ length: columns }, () => ''));
}

/** A grid of the new size holding every cell that still fits; new cells are empty. */
export function resizeGrid(grid: Grid, rows: number, columns: number): Grid {
  const clamp = (n: number) => Math.min(MATRIX_LIMITS.max, Math.max(MATRIX_LIMITS.min, n));
  return emptyGrid(clamp(rows), clamp(columns)).map((row, r) => row.map((_, c) => grid[r]?.[c] ?? ''));
}

/** The LaTeX of the grid in a style. */
export function matrixLatex(grid: Grid, style: MatrixStyle): string {
  if (style === 'cases') {
    const rows = grid.map((row) =>
      row
        .map((cell) => cell.trim())
        .filter(Boolean)
        .join(' '),
    );
    return `\\begin{cases} ${rows.join(' \\\\ ')} \\end{cases}`;
  }
  const rows = grid.map((row) => row.map((cell) => cell.trim()).join(' & ')).join(' \\\\ ');
  if (style === 'augmented') {
    const columns = grid[0]?.length ?? 1;
    const spec = columns === 1 ? 'c' : `${'c'.repeat(columns - 1)}|c`;
    return `\\left[\\begin{array}{${spec}} ${rows} \\end{array}\\right]`;
  }
  return `\\begin{${style}} ${rows} \\end{${style}}`;
}

export const TRUTH_TABLE_MAX_VARIABLES = 5;

/** Variable names from the field: split at blanks, commas and semicolons, repeats dropped, at most five. */
export function truthTableVariables(text: string): string[] {
  const names = text
    .split(/[\s,;]+/)
    .map((name) => name.trim())
    .filter(Boolean);
  return [...new Set(names)].slice(0, TRUTH_TABLE_MAX_VARIABLES);
}

/** "2 variables, 4 rows (up to 5)". */
export function truthTableSummary(count: number): string {
  return `${count}${count === 1 ? ' variable' : ' variables'}, ${2 ** count} rows (up to ${TRUTH_TABLE_MAX_VARIABLES})`;
}

/**
 * The table as rich text: a header of formulas (the variables, then the non-empty extra columns),
 * one row per combination of values with the first value first, empty cells to fill in under the
 * extra columns, and an empty paragraph after it for the cursor.
 */
export function truthTableHtml(variables: string[], values: readonly [string, string], extras: string[]): string {
  const extraColumns = extras.map((extra) => extra.trim()).filter(Boolean);
  const heads = [...variables, ...extraColumns].map((name) => `<th>${mathMarkup(name, 'inline')}</th>`).join('');
  const n = variables.length;
  const rows: string[] = [];
  for (let k = 0; k < 2 ** n; k += 1) {
    const cells = variables.map((_, i) => `<td><p>${values[(k >> (n - 1 - i)) & 1]}</p></td>`);
    const blanks = extraColumns.map(() => '<td><p></p></td>');
    rows.push(`<tr>${cells.join('')}${blanks.join('')}</tr>`);
  }
  return `<table><tbody><tr>${heads}</tr>${rows.join('')}</tbody></table><p></p>`;
}
