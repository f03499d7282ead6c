// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import {
  emptyGrid,
  insertPaletteItem,
  matrixLatex,
  resizeGrid,
  truthTableHtml,
  truthTableSummary,
  truthTableVariables,
} from './formulaBuilders';
import { PALETTES, paletteTitle } from './mathPalettes';

const item = (tab: keyof typeof PALETTES, label: string) => PALETTES[tab].find((entry) => entry.label === label)!;

describe('insertPaletteItem', () => {
  it.each([
    ['wraps the trimmed selection', 'a+b', 0, 3, 'Fraction', '\\frac{a+b}{b}', 13],
    ['with nothing selected puts x in its place', '', 0, 0, 'Fraction', '\\frac{x}{b}', 11],
    ['a blank selection counts as none', '1  2', 1, 3, 'Square root', '1\\sqrt{x}2', 9],
    ['inserts at the caret', 'ab', 1, 1, 'Sum', 'a\\sum_{i=1}^{n} b', 16],
    ['a non-wrapping item replaces the selection', 'xyz', 0, 3, 'Sum', '\\sum_{i=1}^{n} ', 15],
    ['keeps what follows the selection', 'p q', 0, 1, 'Vector', '\\vec{p} q', 7],
  ])('%s', (_case, text, start, end, label, expected, caret) => {
    expect(insertPaletteItem(text, start, end, item('structures', label))).toEqual({ text: expected, caret });
  });

  it('names wrapping items in their tooltip', () => {
    expect(paletteTitle(item('structures', 'Fraction'))).toBe('Fraction (wraps selected text)');
    expect(paletteTitle(item('structures', 'Sum'))).toBe('Sum');
  });

  it('holds every tab as listed, omicron left out of the Greek letters', () => {
    expect(PALETTES.greek).toHaveLength(33);
    expect(PALETTES.greek.map((g) => g.tex)).not.toContain('\\omicron ');
    expect(item('greek', 'alpha')).toMatchObject({ glyph: 'α', tex: '\\alpha ' });
    expect(PALETTES.structures.filter((entry) => entry.wrap)).toHaveLength(18);
    expect(item('science', 'Formula (subscript)').wrap!('H')).toBe('\\mathrm{H}_{2}');
  });
});

describe('matrix builder', () => {
  const numbered = [
    ['1', '2', '3'],
    ['4', '5', '6'],
  ];
  it.each([
    ['augmented', numbered, '\\left[\\begin{array}{cc|c} 1 & 2 & 3 \\\\ 4 & 5 & 6 \\end{array}\\right]'],
    ['augmented', [['1'], ['2']], '\\left[\\begin{array}{c} 1 \\\\ 2 \\end{array}\\right]'],
    ['cases', [['2x + y = 3'], ['x - y = 0']], '\\begin{cases} 2x + y = 3 \\\\ x - y = 0 \\end{cases}'],
    ['cases', [[' 2x ', '', '= 1']], '\\begin{cases} 2x = 1 \\end{cases}'],
    [
      'pmatrix',
      [
        [' a ', ''],
        ['', 'd'],
      ],
      '\\begin{pmatrix} a &  \\\\  & d \\end{pmatrix}',
    ],
    [
      'vmatrix',
      [
        ['1', '2'],
        ['3', '4'],
      ],
      '\\begin{vmatrix} 1 & 2 \\\\ 3 & 4 \\end{vmatrix}',
    ],
    ['matrix', [['x']], '\\begin{matrix} x \\end{matrix}'],
  ] as const)('%s', (style, grid, expected) => {
    expect(
      matrixLatex(
        grid.map((row) => [...row]),
        style,
      ),
    ).toBe(expected);
  });

  it('shrinking a 3 by 3 grid and growing it back gives empty cells, not the old values', () => {
    const full = emptyGrid(3, 3).map((row, r) => row.map((_, c) => `${r}${c}`));
    const back = resizeGrid(resizeGrid(full, 2, 2), 3, 3);
    expect(back).toEqual([
      ['00', '01', ''],
      ['10', '11', ''],
      ['', '', ''],
    ]);
  });

  it('keeps the grid between 1 and 6 rows and columns', () => {
    expect(resizeGrid(emptyGrid(1, 1), 0, 9).map((row) => row.length)).toEqual([6]);
  });
});

describe('truth-table builder', () => {
  it.each([
    ['p q p r s t u', ['p', 'q', 'r', 's', 't'], '5 variables, 32 rows (up to 5)'],
    ['p, q', ['p', 'q'], '2 variables, 4 rows (up to 5)'],
    [' a;b ,, a ', ['a', 'b'], '2 variables, 4 rows (up to 5)'],
    ['x', ['x'], '1 variable, 2 rows (up to 5)'],
    ['  ', [], '0 variables, 1 rows (up to 5)'],
  ])('"%s"', (text, names, summary) => {
    const variables = truthTableVariables(text);
    expect(variables).toEqual(names);
    expect(truthTableSummary(variables.length)).toBe(summary);
  });

  it('lists every combination, the first value first', () => {
    const html = truthTableHtml(['p', 'q'], ['T', 'F'], []);
    const doc = new DOMParser().parseFromString(html, 'text/html');
    const rows = Array.from(doc.querySelectorAll('tr')).slice(1);
    expect(rows.map((row) => Array.from(row.cells, (cell) => cell.textContent))).toEqual([
      ['T', 'T'],
      ['T', 'F'],
      ['F', 'T'],
      ['F', 'F'],
    ]);
    expect(html.endsWith('</table><p></p>')).toBe(true);
  });

  it('heads the columns with formulas and leaves the extra columns empty', () => {
    const html = truthTableHtml(['p'], ['1', '0'], ['p \\land "q"', '  ']);
    expect(html).toBe(
      '<table><tbody><tr><th><span data-type="inline-math" data-latex="p"></span></th>' +
        '<th><span data-type="inline-math" data-latex="p \\land &quot;q&quot;"></span></th></tr>' +
        '<tr><td><p>1</p></td><td><p></p></td></tr><tr><td><p>0</p></td><td><p></p></td></tr></tbody></table><p></p>',
    );
  });
});
