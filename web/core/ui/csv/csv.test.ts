import { describe, expect, it } from 'vitest';
import { ShownFigure } from '@/core/format/shownFigure';
import {
  csvBlob,
  csvCell,
  csvFormulaGuard,
  figureCsv,
  plainCsvBlob,
  quotedCsv,
  quotedCsvCell,
  readCsv,
  toCsv,
} from './csv';

describe('csvCell', () => {
  it.each<[string, unknown, string]>([
    ['null', null, ''],
    ['a missing value', undefined, ''],
    ['a number', 12500.5, '12500.5'],
    ['a negative number', -5, '-5'],
    ['a boolean', true, 'true'],
    ['an amount as shown, with its number beside it', new ShownFigure('₦12,500', 12500), '12500'],
    ['a negative amount as shown', new ShownFigure('₦-1,250', -1250), '-1250'],
    // Text is never read back as an amount: only the number kept beside it says what it is.
    ['text that looks like an amount, written as typed', '₦12,500.00', '"₦12,500.00"'],
    ['text with a minus before the naira sign, guarded', '-₦ 1,000', `"'-₦ 1,000"`],
    ['text with a minus after the naira sign', '₦-1,250', '"₦-1,250"'],
    ['a naira sign alone, kept as text', '₦', '₦'],
    ['thousands separators', '1,234,567.5', '1234567.5'],
    ['commas not in groups of three', '12,50', '"12,50"'],
    ['the dash shown for a missing value', '—', ''],
    ['a dash and a blank, its blank kept inside quotes', '— ', '"— "'],
    ['a negative number as text', '-5', '-5'],
    ['a negative decimal as text', '-12.75', '-12.75'],
    ['a formula', '=SUM(A1:A9)', "'=SUM(A1:A9)"],
    ['a telephone number', '+2348012345678', "'+2348012345678"],
    ['an at sign', '@cmd', "'@cmd"],
    ['a leading tab', '\t=1+1', "'\t=1+1"],
    ['a leading carriage return', '\r=1+1', `"'\r=1+1"`],
    ['a minus before text', '-abc', "'-abc"],
    ['a lone minus', '-', "'-"],
    ['a minus formula', '-2+3', "'-2+3"],
    ['double quotes', 'the "best" class', '"the ""best"" class"'],
    ['a line break', 'line one\nline two', '"line one\nline two"'],
    ['plain text', 'Adaeze Okafor', 'Adaeze Okafor'],
    ['accents and naira in text', 'Émile paid ₦5', 'Émile paid ₦5'],
  ])('writes %s', (_name, value, cell) => {
    expect(csvCell(value)).toBe(cell);
  });
});

describe('csvFormulaGuard', () => {
  it.each<[string, string, string]>([
    ['an equals sign', '=HYPERLINK("http://x")', `'=HYPERLINK("http://x")`],
    ['a plus', '+1', "'+1"],
    ['a minus before text', '-cmd', "'-cmd"],
    ['an at sign', '@SUM(A1)', "'@SUM(A1)"],
    ['a tab', '\t=1', "'\t=1"],
    ['a carriage return', '\r=1', "'\r=1"],
    ['a negative number, which no spreadsheet runs', '-3.5', '-3.5'],
    ['a formula sign later in the text', 'a=b+c', 'a=b+c'],
    ['a leading blank before the sign', ' =1', ' =1'],
    ['empty text', '', ''],
  ])('given %s', (_name, text, guarded) => {
    expect(csvFormulaGuard(text)).toBe(guarded);
  });
});

describe('quotedCsvCell', () => {
  it.each<[string, unknown, string]>([
    ['plain text', 'Adaeze Okafor', '"Adaeze Okafor"'],
    ['a missing value', null, '""'],
    ['an undefined value', undefined, '""'],
    ['a number, written as it is', 87.5, '"87.5"'],
    ['a naira amount, kept as shown', '₦1,250', '"₦1,250"'],
    ['inner double quotes, doubled', 'the "best" class', '"the ""best"" class"'],
    ['a formula, guarded inside the quotes', '=1+1', `"'=1+1"`],
    ['a formula with a double quote', '=HYPERLINK("x")', `"'=HYPERLINK(""x"")"`],
    ['a line break, kept inside the quotes', 'one\ntwo', '"one\ntwo"'],
  ])('writes %s', (_name, value, cell) => {
    expect(quotedCsvCell(value)).toBe(cell);
  });
});

describe('toCsv', () => {
  const columns = [
    { key: 'name', label: 'Name' },
    { key: 'fee', label: 'Fee, ₦' },
  ];

  it('writes the header, then the columns of each row, with CR LF between rows', () => {
    const rows = [{ name: 'Ada', fee: new ShownFigure('₦1,250', 1250), extra: 'not exported' }, { name: 'Bola' }];
    expect(toCsv(columns, rows)).toBe('Name,"Fee, ₦"\r\nAda,1250\r\nBola,');
  });

  it('writes the header alone for no rows, with no line break after it', () => {
    expect(toCsv(columns, [])).toBe('Name,"Fee, ₦"');
  });
});

describe('quotedCsv', () => {
  it('quotes and guards every cell, with the line ends asked for', () => {
    const rows = [
      ['Name', 'Note'],
      ['Ada, Obi', '=1+1'],
      [null, 'two\nlines'],
    ];
    expect(quotedCsv(rows, '\n')).toBe(`"Name","Note"\n"Ada, Obi","'=1+1"\n"","two\nlines"`);
    expect(quotedCsv([['a'], ['b']])).toBe('"a"\r\n"b"');
  });
});

describe('readCsv', () => {
  it.each<[string, string, string[][]]>([
    [
      'commas, quotes and line breaks in quoted cells',
      '"a, b","say ""hi""","one\ntwo"\r\nc,d,e',
      [
        ['a, b', 'say "hi"', 'one\ntwo'],
        ['c', 'd', 'e'],
      ],
    ],
    ['blank lines left out', 'a\n\n  \nb\n', [['a'], ['b']]],
    ['a quote inside an unquoted cell, kept', '5" ruler,x', [['5" ruler', 'x']]],
    [
      'a leading byte-order mark, left out',
      '\uFEFFTitle,Objective\r\nA,B',
      [
        ['Title', 'Objective'],
        ['A', 'B'],
      ],
    ],
    ['a quote left open, running to the end', '"a,b\nc', [['a,b\nc']]],
    ['nothing', '', []],
  ])('reads %s', (_name, text, rows) => {
    expect(readCsv(text)).toEqual(rows);
  });

  // What a spreadsheet reads back from each writer: the text itself, a formula guarded.
  it.each<[string, unknown, string]>([
    ['a comma', 'Ada, Obi', 'Ada, Obi'],
    ['double quotes', 'the "best" class', 'the "best" class'],
    ['a quote and a comma together', '5" ruler, steel', '5" ruler, steel'],
    ['a line feed', 'line one\nline two', 'line one\nline two'],
    ['a CR LF line break', 'line one\r\nline two', 'line one\r\nline two'],
    ['a leading blank', ' indented', ' indented'],
    ['a formula', '=SUM(A1:A9)', "'=SUM(A1:A9)"],
    ['a formula with commas and quotes', '=HYPERLINK("http://x","y")', `'=HYPERLINK("http://x","y")`],
    ['a plus', '+2348012345678', "'+2348012345678"],
    ['an at sign', '@cmd', "'@cmd"],
    ['a leading tab', '\t=1', "'\t=1"],
    ['a leading carriage return', '\r=1', "'\r=1"],
    ['a minus before text', '-cmd', "'-cmd"],
    ['a negative number', '-12.5', '-12.5'],
    ['accents and the naira sign', 'Émile paid ₦5', 'Émile paid ₦5'],
  ])('writes and reads back %s', (_name, value, read) => {
    expect(readCsv(toCsv([{ key: 'v', label: 'V' }], [{ v: value }]))).toEqual([['V'], [read]]);
    expect(readCsv(quotedCsv([['V'], [value]]))).toEqual([['V'], [read]]);
    expect(readCsv(figureCsv([['V', value]], '\n'))).toEqual([['V', read]]);
  });

  it('reads back what the writers write', () => {
    const rows = [
      ['Name', 'Fee, ₦'],
      ['Ada "Jnr"', '1250'],
    ];
    expect(readCsv(quotedCsv(rows))).toEqual(rows);
    expect(readCsv(toCsv([{ key: 'a', label: 'A, B' }], [{ a: 'x\ny' }]))).toEqual([['A, B'], ['x\ny']]);
  });
});

describe('CSV files', () => {
  it('leads the saved file with the byte-order mark, and a file of a format without one with nothing', async () => {
    const saved = new Uint8Array(await csvBlob('a,₦').arrayBuffer());
    expect([...saved.slice(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    expect(new TextDecoder().decode(saved.slice(3))).toBe('a,₦');
    const plain = plainCsvBlob('"a"\n"b"');
    expect(plain.type).toBe('text/csv');
    expect(await plain.text()).toBe('"a"\n"b"');
  });
});
