import { beforeAll, describe, expect, it, vi } from 'vitest';
import { PDF_UNREADABLE_MESSAGE, type PdfBuilds, type PdfJs } from '@/core/ui/documents/pdfViewer';
import {
  NO_WORD_TABLES_MESSAGE,
  OLD_DOC_MESSAGE,
  SCANNED_PDF_MESSAGE,
  fileExtension,
  parseSchemeOfWorkDocument,
} from './schemeImport';
import {
  BOUND_MESSAGES,
  farRangeWorkbook,
  pdfStreamBomb,
  pdfTextBomb,
  wordPartBomb,
  workbookPartBomb,
} from '@/testing/documentBombs';
import {
  makeCsv,
  makeTablePdf,
  makeWordTables,
  makeWorkbook,
  makeWorkbookWithoutSheet,
  type DrawnTable,
} from './schemeImportFixtures';
import {
  columnLabels,
  columnLabelsProblem,
  FIRST_COLUMN_MESSAGE,
  isNonTeachingRow,
  parseWeekLabel,
  tableChoiceLabel,
  tableToWeeks,
  weeksToImportTopics,
  type WeekEntry,
} from './schemeImportTables';

/** pdf.js's legacy build run in this process, its worker code loaded here. */
const legacy = async (): Promise<PdfJs> => {
  // @ts-expect-error: the worker module ships without type declarations; it is only run here.
  await import('pdfjs-dist/legacy/build/pdf.worker.mjs');
  return import('pdfjs-dist/legacy/build/pdf.mjs');
};
const BUILDS: PdfBuilds = { standard: legacy, legacy };

const asBuffer = (bytes: Uint8Array) => bytes.slice().buffer as ArrayBuffer;
const parse = (bytes: ArrayBuffer, name: string, labels: string[] | null = null) =>
  parseSchemeOfWorkDocument(bytes, name, labels, BUILDS);
/** The weeks of each table as [week, [strand or null, title, objective?]...]. */
const topicsOf = (tables: WeekEntry[][]) =>
  tables.map((entries) =>
    weeksToImportTopics(entries).map((w) => [
      w.weekNumber,
      ...w.topics.map((t) => [t.strand, t.title, ...(t.objective === undefined ? [] : [t.objective])]),
    ]),
  );

beforeAll(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

describe('week labels and non-teaching cells', () => {
  it.each([
    ['3', [3]],
    ['Week 3', [3]],
    ['wk 7.', [7]],
    ['  WEEK12 ', [12]],
    ['3 & 4', [3, 4]],
    ['3, 5', [3, 5]],
    ['3 and 5', [3, 5]],
    ['5 AND 3', [5, 3]],
    ['3-5', [3, 4, 5]],
    ['3 – 5', [3, 4, 5]],
    ['4-4', [4]],
    ['5-3', null],
    // A typo's range would make tens of thousands of weeks: read as no week at all.
    ['1-99999', null],
    ['1-61', null],
    ['1-60', Array.from({ length: 60 }, (_, i) => i + 1)],
    ['', null],
    ['Mid-term', null],
    ['3 to 5', null],
    ['Weeks 3', null],
  ])('%j gives %j', (text, weeks) => {
    expect(parseWeekLabel(text)).toEqual(weeks);
  });

  it.each([
    ['', true],
    ['   ', true],
    ['Mid-term break', true],
    ['MIDTERM EXAM', true],
    ['mid term break', true],
    ['End of term examination', true],
    ['General revision', true],
    ['Revision & Exam', true],
    ['Revision of algebra', true],
    ['Closing', true],
    ['–', true],
    ['-', true],
    ['—', false],
    ['Closing ceremony', false],
    ['General revision of fractions', false],
    ['Nouns', false],
  ])('%j is non-teaching: %s', (text, expected) => {
    expect(isNonTeachingRow(text)).toBe(expected);
  });
});

describe('tables into weeks', () => {
  it('finds the header under a title row, makes repeated names unique and skips rows without weeks', () => {
    const rows = [
      ['English Language JSS 2', '', '', ''],
      ['Wk', 'Topic', 'topic', 'Topic'],
      ['1', 'Nouns', 'a', 'b'],
      ['', 'continued', '', ''],
      ['2-3', 'Verbs', '', ''],
    ];
    const weeks = tableToWeeks(rows, null);
    expect(weeks.map((w) => w.weekNumber)).toEqual([1, 2, 3]);
    expect(weeks[0].strands.map((s) => s.label)).toEqual(['Topic', 'topic (2)', 'Topic (2) (2)']);
    expect(weeks[2].strands).toBe(weeks[1].strands);
  });

  it.each([
    [
      'no week column',
      [
        ['Topic', 'Content'],
        ['Nouns', 'x'],
      ],
      null,
      'Could not find a header row with a "Week" column.',
    ],
    ['a week header alone', [['Week'], ['1']], null, 'Could not find a header row with a "Week" column.'],
    [
      'typed columns the header lacks',
      [
        ['Week', 'Topic'],
        ['1', 'Nouns'],
      ],
      ['Week', 'Content'],
      'Could not find a header row containing all of: Week, Content',
    ],
  ])('fails on %s', (_, rows, labels, message) => {
    expect(() => tableToWeeks(rows, labels)).toThrow(message);
  });

  it('reads typed columns whatever their case, the week column first', () => {
    const weeks = tableToWeeks(
      [
        ['WEEK', 'Content', 'TOPIC'],
        ['1', 'be able to name things', 'Nouns'],
      ],
      ['week', 'Topic'],
    );
    expect(weeks).toEqual([{ weekNumber: 1, strands: [{ label: 'Topic', value: 'Nouns' }] }]);
  });

  it.each([
    ['', []],
    ['week,Topic', []],
    [' Week , Topic ,, ', []],
    ['Topic,Week', [FIRST_COLUMN_MESSAGE]],
  ])('typed columns %j: %j', (box, problems) => {
    const problem = columnLabelsProblem(columnLabels(box));
    expect(problem ? [problem] : []).toEqual(problems);
  });

  it('turns entries into topics: a topic column with its objective, or one topic per strand', () => {
    const entry = (weekNumber: number, strands: Array<[string, string]>): WeekEntry => ({
      weekNumber,
      strands: strands.map(([label, value]) => ({ label, value })),
    });
    const weeks = weeksToImportTopics([
      entry(1, [
        ['Topic', 'Nouns'],
        ['Content', ' naming words '],
        ['Remarks', '–'],
      ]),
      entry(2, [
        ['Topic', 'Verbs'],
        ['Content', 'doing words'],
        ['Activities', 'drills'],
      ]),
      entry(3, [
        ['Topic', 'Mid-term break'],
        ['Content', 'none'],
      ]),
      entry(4, [['Title', 'Pronouns']]),
      entry(5, [
        ['Grammar', 'Adverbs'],
        ['Reading', 'Closing'],
        ['', 'Poems'],
      ]),
    ]);
    expect(weeks).toEqual([
      { weekNumber: 1, topics: [{ strand: null, title: 'Nouns', objective: 'naming words' }] },
      {
        weekNumber: 2,
        topics: [{ strand: null, title: 'Verbs', objective: 'Content: doing words\nActivities: drills' }],
      },
      { weekNumber: 3, topics: [] },
      { weekNumber: 4, topics: [{ strand: null, title: 'Pronouns' }] },
      {
        weekNumber: 5,
        topics: [
          { strand: 'Grammar', title: 'Adverbs' },
          { strand: null, title: 'Poems' },
        ],
      },
    ]);
    expect(tableChoiceLabel([entry(3, [['Topic', '–']]), entry(2, [['Topic', 'x'.repeat(60)]])], 1)).toBe(
      `Table 2: weeks 2 to 3, starts with ${'x'.repeat(50)}`,
    );
  });
});

const STRANDED_ROWS = [
  ['Week', 'Grammar', 'Reading'],
  ['1', 'Nouns', 'Tom’s café – short stories'],
  ['2', 'Pronouns', '–'],
  ['3', 'Mid-term break', 'Mid-term break'],
  ['4', 'Revision & Exam', 'Closing'],
];
const STRANDED_TOPICS = [
  [[1, ['Grammar', 'Nouns'], ['Reading', 'Tom’s café – short stories']], [2, ['Grammar', 'Pronouns']], [3], [4]],
];

describe('reading spreadsheets', () => {
  it.each([
    [
      'an .xlsx with Wk, Topic and Content',
      () =>
        makeWorkbook([
          ['Scheme of work', '', ''],
          ['Wk', 'Topic', 'Content'],
          ['1', 'Nouns', 'Identify common and proper nouns'],
          ['3-5', 'Verbs', ''],
          ['6', 'Mid-term break', ''],
        ]),
      'scheme.XLSX',
      [
        [
          [1, [null, 'Nouns', 'Identify common and proper nouns']],
          [3, [null, 'Verbs']],
          [4, [null, 'Verbs']],
          [5, [null, 'Verbs']],
          [6],
        ],
      ],
    ],
    [
      'an .xls with weeks "3 and 5"',
      () =>
        makeWorkbook(
          [
            ['Week', 'Topic'],
            ['3 and 5', 'Essays'],
            ['', 'merged cell below'],
          ],
          'xls',
        ),
      'old.xls',
      [
        [
          [3, [null, 'Essays']],
          [5, [null, 'Essays']],
        ],
      ],
    ],
    ['a CSV with two strands', async () => makeCsv(STRANDED_ROWS), 'english.csv', STRANDED_TOPICS],
  ])('reads %s', async (_, make, name, expected) => {
    expect(topicsOf(await parse(await make(), name))).toEqual(expected);
  });

  it.each([
    [
      'a workbook whose sheet is missing',
      makeWorkbookWithoutSheet,
      'Sheet "Scheme" not found — available sheets: Scheme',
    ],
    [
      'a sheet without a week column',
      () =>
        makeWorkbook([
          ['Topic', 'Content'],
          ['Nouns', 'x'],
        ]),
      'No table in this document had a header row with a "Week" column and numbered weeks.',
    ],
    [
      'a week column with no numbered week',
      () =>
        makeWorkbook([
          ['Week', 'Topic'],
          ['5-3', 'Nouns'],
          ['1-99999', 'Verbs'],
        ]),
      'No table in this document had a header row with a "Week" column and numbered weeks.',
    ],
  ])('refuses %s', async (_, make, message) => {
    await expect(parse(await make(), 'scheme.xlsx')).rejects.toThrow(message);
  });

  it('names the typed columns when no table has them', async () => {
    await expect(parse(makeCsv(STRANDED_ROWS), 'a.csv', ['Week', 'Topic'])).rejects.toThrow(
      'No table in this document had a header row matching: Week, Topic and numbered weeks.',
    );
  });
});

describe('reading Word documents', () => {
  it('reads each table, decoding entities and joining broken lines', async () => {
    const docx = await makeWordTables([
      [
        ['Week', 'Topic', 'Objective'],
        ['1', 'Nouns & <pronouns>', ['Name things', 'and "people"']],
        ['2', 'Tom\u2019s letter\nto a friend', '–'],
      ],
      [['Notes'], ['Bring the textbook']],
    ]);
    expect(topicsOf(await parse(docx, 'scheme.docx'))).toEqual([
      [
        [1, [null, 'Nouns & <pronouns>', 'Name things and "people"']],
        [2, [null, 'Tom\u2019s letter to a friend']],
      ],
    ]);
  });

  it('refuses a document without tables', async () => {
    await expect(parse(await makeWordTables([]), 'letter.docx')).rejects.toThrow(NO_WORD_TABLES_MESSAGE);
  });
});

const rows = (...weeks: Array<[string, string[], string[]]>) =>
  weeks.map(([week, grammar, reading]) => ({ week, cells: [grammar, reading] }));
const TABLE: DrawnTable = {
  header: ['Week', 'Grammar', 'Reading'],
  rows: rows(
    ['1', ['Nouns'], ['Short stories']],
    ['2', ['Pronouns and', 'their uses'], ['Poems']],
    ['3 and 5', ['Verbs'], ['Plays']],
  ),
};

describe('reading PDFs', () => {
  it.each([
    [
      'a plain table, "3 and 5" read as a range',
      [[TABLE]],
      [
        [
          [1, ['Grammar', 'Nouns'], ['Reading', 'Short stories']],
          [2, ['Grammar', 'Pronouns and their uses'], ['Reading', 'Poems']],
          [3, ['Grammar', 'Verbs'], ['Reading', 'Plays']],
          [4, ['Grammar', 'Verbs'], ['Reading', 'Plays']],
          [5, ['Grammar', 'Verbs'], ['Reading', 'Plays']],
        ],
      ],
    ],
    [
      'a vertically centred layout',
      [
        [
          {
            header: ['Week', 'Topic', 'Content'],
            centred: true,
            rows: rows(
              ['1', ['Living things', 'and non-living', 'things'], ['Name seven', 'characteristics']],
              ['2', ['Matter'], ['States of matter']],
            ),
          },
        ],
      ],
      [
        [
          [1, [null, 'Living things and non-living things', 'Name seven characteristics']],
          [2, [null, 'Matter', 'States of matter']],
        ],
      ],
    ],
    [
      'a table going on over the next page under its repeated header, then a second one from week 1',
      [
        [{ ...TABLE, rows: TABLE.rows.slice(0, 2) }],
        [
          { ...TABLE, rows: rows(['3', ['Verbs'], ['Plays']]) },
          { ...TABLE, top: 500, rows: rows(['1', ['Adverbs'], ['Novels']]) },
        ],
      ],
      [
        [
          [1, ['Grammar', 'Nouns'], ['Reading', 'Short stories']],
          [2, ['Grammar', 'Pronouns and their uses'], ['Reading', 'Poems']],
          [3, ['Grammar', 'Verbs'], ['Reading', 'Plays']],
        ],
        [[1, ['Grammar', 'Adverbs'], ['Reading', 'Novels']]],
      ],
    ],
  ])('reads %s', async (_, pages, expected) => {
    expect(topicsOf(await parse(asBuffer(await makeTablePdf(pages)), 'scheme.pdf'))).toEqual(expected);
  });

  it('finds typed columns, "week" matching any week header', async () => {
    const pdf = await makeTablePdf([
      [{ header: ['Wk', 'Topic', 'Content'], rows: rows(['1', ['Nouns'], ['Naming words']], ['2', ['Verbs'], ['–']]) }],
    ]);
    expect(topicsOf(await parse(asBuffer(pdf), 'scheme.pdf', ['week', 'Topic', 'Content']))).toEqual([
      [
        [1, [null, 'Nouns', 'Naming words']],
        [2, [null, 'Verbs']],
      ],
    ]);
    await expect(parse(asBuffer(pdf), 'scheme.pdf', ['Week', 'Topic', 'Remarks'])).rejects.toThrow(
      'No table with a header row matching: Week, Topic, Remarks and numbered weeks was found in this PDF.',
    );
  });

  it.each([
    ['a page without text', () => makeTablePdf([[]]), SCANNED_PDF_MESSAGE],
    [
      'a table without numbered weeks',
      () => makeTablePdf([[{ header: ['Week', 'Topic'], rows: rows(['Mid-term', ['Break'], []]) }]]),
      'No table with a header row with a "Week" column and numbered weeks was found in this PDF.',
    ],
    ['bytes pdf.js cannot open', async () => new Uint8Array([1, 2, 3, 4]), PDF_UNREADABLE_MESSAGE],
  ])('refuses %s', async (_, make, message) => {
    await expect(parse(asBuffer(await make()), 'scheme.pdf')).rejects.toThrow(message);
  });
});

describe('documents past the reading bounds', () => {
  it.each([
    ['an Excel part that unpacks past the bound', workbookPartBomb, 'scheme.xlsx', BOUND_MESSAGES.part],
    ['a sheet whose used range is the whole sheet', farRangeWorkbook, 'scheme.xlsx', BOUND_MESSAGES.sheet],
    ['a Word part that unpacks past the bound', wordPartBomb, 'scheme.docx', BOUND_MESSAGES.part],
    ['a PDF stream that unpacks past the bound', pdfStreamBomb, 'scheme.pdf', BOUND_MESSAGES.stream],
    ['a PDF whose pages share one stream of too much text', pdfTextBomb, 'scheme.pdf', BOUND_MESSAGES.text],
  ])('refuses %s with the bound it passed', async (_, make, name, message) => {
    await expect(parse(asBuffer(await make()), name)).rejects.toThrow(message);
  });
});

describe('file kinds', () => {
  it.each([
    ['scheme.doc', OLD_DOC_MESSAGE],
    ['scheme.odt', 'Unsupported file type: .odt'],
    ['scheme', 'Unsupported file type: .unknown'],
    ['scheme.p-d-f', 'Unsupported file type: .unknown'],
  ])('%s is refused', async (name, message) => {
    await expect(parse(new ArrayBuffer(4), name)).rejects.toThrow(message);
  });

  it.each([
    ['Scheme.PDF', 'pdf'],
    ['a.b.docx', 'docx'],
    ['noext', ''],
    ['odd.x_y', ''],
  ])('%s has the extension %j', (name, extension) => {
    expect(fileExtension(name)).toBe(extension);
  });
});
