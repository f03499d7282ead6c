// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { scriptToken, tokensToText } from './inlineMathToken';
import {
  KEYWORD_WARNING,
  NUMBERING_WARNING,
  extractPdfText,
  importQuestionsFromText,
  numberedPaperToHtml,
  parseLooseKeywords,
  type PdfTextDocument,
} from './textImport';

const lines = (...text: string[]) => text.join('\n');

describe('numberedPaperToHtml', () => {
  it.each([
    [
      'a jump of up to 3 is a question number',
      lines('1. One?', '2. Two?', '5. Five?'),
      '<ol><li>One?</li><li>Two?</li><li>Five?</li></ol>',
      3,
    ],
    [
      'a larger jump is text of the question before',
      lines('1. One?', '2. Two?', '7. Seven'),
      '<ol><li>One?</li><li>Two? 7. Seven</li></ol>',
      2,
    ],
    [
      'a decimal is never a question number',
      lines('1. Weigh it', '3.5 kg of salt'),
      '<ol><li>Weigh it 3.5 kg of salt</li></ol>',
      1,
    ],
    [
      '"Key - C" is an answer label',
      lines('1. Pick', 'Key - C'),
      '<ol><li>Pick</li></ol><p><strong>Answer:</strong> C</p>',
      1,
    ],
    [
      'a sentence starting with "Answer" is no label',
      lines('Answer the following questions', '1. Pick'),
      '<p>Answer the following questions</p><ol><li>Pick</li></ol>',
      1,
    ],
    [
      'a hyphenated line end joins without a space',
      lines('1. Plants make food by photo-', 'synthesis.'),
      '<ol><li>Plants make food by photo-synthesis.</li></ol>',
      1,
    ],
    [
      'option lines in letter order join one paragraph; a letter out of order starts another',
      lines('1. Sum?', 'a) 3', 'b) 4', 'd) 6'),
      '<ol><li>Sum?</li></ol><p>a) 3 b) 4</p><p>d) 6</p>',
      1,
    ],
    [
      'a section title ends the question; page numbers are dropped',
      lines('1. One?', '- 2 -', 'SECTION B', 'more'),
      '<ol><li>One?</li></ol><p>SECTION B</p><p>more</p>',
      1,
    ],
    [
      'math letters, fraction slashes and markup characters',
      lines('1. 𝐱 < 1⁄2 & y'),
      '<ol><li>x &lt; 1/2 &amp; y</li></ol>',
      1,
    ],
    ['CRLF line ends', '1. One?\r\n2. Two?\r\n', '<ol><li>One?</li><li>Two?</li></ol>', 2],
  ])('%s', (_, text, html, numbered) => {
    expect(numberedPaperToHtml(text)).toEqual({ html, numbered });
  });
});

describe('importQuestionsFromText', () => {
  it('reads tagged text as tagged even when its questions are numbered too', () => {
    const result = importQuestionsFromText(
      lines(
        '[SECTION: Maths | type: short_answer]',
        '[Q1]',
        '1. What is 2+2?',
        '[ANSWER: 4]',
        '[Q2]',
        '2. What is 3+3?',
        '[ANSWER: 6]',
      ),
    );
    expect(result.sourceTier).toBe(2);
    expect(result.totalQuestions).toBe(2);
    expect(result.warnings).toEqual([]);
  });

  it('reads a numbered multiple choice by its numbering, as a guess', () => {
    const result = importQuestionsFromText(lines('1. What is 2+2?', 'a) 3', 'b) 4', 'c) 5', 'd) 6', 'Answer: b'), [
      'given first',
    ]);
    expect(result.sourceTier).toBe(3);
    expect(result.warnings).toEqual(['given first', NUMBERING_WARNING]);
    const [question] = result.sections.flatMap((s) => s.questions);
    expect(question).toMatchObject({
      questionType: 'MCQ',
      question: 'What is 2+2?',
      options: ['3', '4', '5', '6'],
      answer: '4',
      __lowConfidence: true,
      __sourceTier: 3,
      __importIssues: [],
    });
  });

  it('falls back to keywords, leaving options from option lines unpadded', () => {
    const result = importQuestionsFromText(lines('Q1. Capital of France?', 'A) Paris', 'B) Rome', 'ANSWER: A'));
    expect(result.sourceTier).toBe(3);
    expect(result.warnings).toEqual([KEYWORD_WARNING]);
    const [question] = result.sections.flatMap((s) => s.questions);
    expect(question).toMatchObject({
      questionType: 'MCQ',
      question: 'Capital of France?',
      options: ['Paris', 'Rome'],
      answer: 'Paris',
    });
    expect(question.__importIssues).toContain('All 4 options must be provided');
    expect(result.invalidQuestions).toBe(1);
  });

  it.each([
    ['empty text', ''],
    ['prose without questions', lines('Dear parents,', 'the term ends on Friday.')],
  ])('finds no question in %s and says it fell back to keywords', (_, text) => {
    const result = importQuestionsFromText(text);
    expect(result.totalQuestions).toBe(0);
    expect(result.warnings).toEqual([KEYWORD_WARNING]);
  });
});

describe('parseLooseKeywords', () => {
  it('reads sections, types, fields and counts unknown keywords', () => {
    const parse = parseLooseKeywords(
      lines(
        'SECTION: Theory',
        'TYPE: essay',
        'Q1) Describe the water cycle',
        'in three steps.',
        'POINTS: 6',
        'NOTE_TO_SELF: check',
        'TYPE: mcq',
        'Q2.',
        'Explain osmosis.',
      ),
    );
    expect(parse.malformedMarkerCount).toBe(1);
    expect(parse.sections).toHaveLength(1);
    const [section] = parse.sections;
    expect(section.type).toBe('ESSAY');
    expect(section.questions.map((q) => [q.question, q.points])).toEqual([
      ['Describe the water cycle in three steps.', 6],
      ['Explain osmosis.', 5],
    ]);
  });
});

type FakeItem = { str: string; height?: number; transform?: number[]; hasEOL?: boolean };

/** A document of hand-made text items, page by page, handed out as pdf.js streams them. */
function fakePdf(pages: FakeItem[][]): PdfTextDocument {
  return {
    numPages: pages.length,
    getPage: async (n) => ({
      streamTextContent: () =>
        new ReadableStream({
          start(controller) {
            const items = pages[n - 1].map((item) => ({ height: 0, hasEOL: false, ...item }));
            controller.enqueue({ items: [...items, { type: 'beginMarkedContent' }], styles: {} });
            controller.close();
          },
        }) as never,
    }),
  };
}

const at = (baseline: number, size: number): number[] => [size, 0, 0, size, 72, baseline];

describe('extractPdfText', () => {
  it.each([
    [
      'a smaller glyph set 30 % higher is raised',
      [
        { str: 'x', height: 10, transform: at(100, 10) },
        { str: '2', height: 6, transform: at(103, 6) },
      ],
      'x' + scriptToken('sup', '2'),
    ],
    [
      'a smaller glyph set lower is lowered',
      [
        { str: 'H', height: 10, transform: at(100, 10) },
        { str: '2', height: 6, transform: at(98, 6) },
        { str: 'O', height: 10, transform: at(100, 10) },
      ],
      'H' + scriptToken('sub', '2') + 'O',
    ],
    [
      'a smaller glyph on the baseline stays ordinary',
      [
        { str: 'x', height: 10, transform: at(100, 10) },
        { str: 'small', height: 6, transform: at(100, 6) },
      ],
      'xsmall',
    ],
    [
      'a long raised text stays ordinary',
      [
        { str: 'x', height: 10, transform: at(100, 10) },
        { str: 'footnote', height: 6, transform: at(104, 6) },
      ],
      'xfootnote',
    ],
    [
      'without a reference nothing is raised',
      [
        { str: '2', height: 6, transform: at(104, 6) },
        { str: 'x', height: 10, transform: at(100, 10) },
      ],
      '2x',
    ],
    [
      'the height falls back to the vertical scale',
      [
        { str: 'x', transform: at(100, 10) },
        { str: '2', transform: at(103, 6) },
      ],
      'x' + scriptToken('sup', '2'),
    ],
  ])('%s', async (_, items, text) => {
    expect(await extractPdfText(fakePdf([items]))).toBe(text);
  });

  it('ends lines at end-of-line items, drops the reference there, and joins pages with line feeds', async () => {
    const text = await extractPdfText(
      fakePdf([
        [
          { str: 'Big', height: 20, transform: at(200, 20) },
          { str: '', hasEOL: true },
          { str: '1. Small', height: 10, transform: at(180, 10) },
        ],
        [],
        [{ str: 'Last', height: 10, transform: at(100, 10), hasEOL: true }],
      ]),
    );
    expect(text).toBe('Big\n1. Small\nLast');
    expect(tokensToText(text)).toBe(text);
  });
});
