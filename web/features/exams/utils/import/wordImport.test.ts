// @vitest-environment jsdom
import JSZip from 'jszip';
import { describe, expect, it } from 'vitest';
import { BOUND_MESSAGES, lyingSizes, wordPartBomb, wordTotalBomb, wordWithManyParts } from '@/testing/documentBombs';
import { formulaToken, tokensToText } from './inlineMathToken';
import {
  answerLine,
  documentXml,
  equation,
  fraction,
  level,
  makeDocx,
  mathRun,
  numberingXml,
  paragraph,
  run,
  superscript,
} from './docxFixtures';
import {
  WORD_FALLBACK_WARNING,
  formatListNumber,
  importQuestionsFromDocx,
  prepareDocxForImport,
  readNumbering,
  replaceEquations,
  writeListNumbers,
} from './wordImport';
import { formulaLatex, formulaPlainText, readFormulaTree } from './wordMath';

/** The text of each paragraph of a rewritten document.xml. */
function paragraphTexts(xml: string): string[] {
  return Array.from(xml.matchAll(/<w:p>([\s\S]*?)<\/w:p>/g), (p) =>
    Array.from(p[1].matchAll(/<w:t[^>]*>([^<]*)<\/w:t>/g), (t) => t[1]).join(''),
  );
}

const written = (paragraphs: string[], numbering: string) =>
  paragraphTexts(writeListNumbers(documentXml(paragraphs.join('')), readNumbering(numbering)));

describe('formatListNumber', () => {
  it.each([
    [1, 'lowerLetter', 'a'],
    [26, 'lowerLetter', 'z'],
    [28, 'lowerLetter', 'ab'],
    [0, 'lowerLetter', 'a'],
    [3, 'upperLetter', 'C'],
    [4, 'lowerRoman', 'iv'],
    [1994, 'upperRoman', 'MCMXCIV'],
    [0, 'lowerRoman', 'i'],
    [5, 'bullet', ''],
    [5, 'none', ''],
    [7, 'decimalZero', '7'],
  ])('%i as %s is "%s"', (n, format, text) => {
    expect(formatListNumber(n, format)).toBe(text);
  });
});

describe('writeListNumbers', () => {
  const letters = numberingXml({ 1: [level(0, 'lowerLetter', '%1.'), level(1, 'lowerRoman', '(%2)')] }, [
    { numId: 1, abstractId: 1 },
    { numId: 2, abstractId: 1, startOverrides: { 0: 3 } },
  ]);

  it.each([
    ['a lowerLetter list', [paragraph('x', { numId: 1 }), paragraph('y', { numId: 1 })], ['a. x', 'b. y']],
    [
      'two lists on one instance continue their count',
      [paragraph('x', { numId: 1 }), paragraph('between'), paragraph('y', { numId: 1 })],
      ['a. x', 'between', 'b. y'],
    ],
    [
      'a deeper level restarts under each shallower paragraph',
      [
        paragraph('x', { numId: 1 }),
        paragraph('x1', { numId: 1, ilvl: 1 }),
        paragraph('x2', { numId: 1, ilvl: 1 }),
        paragraph('y', { numId: 1 }),
        paragraph('y1', { numId: 1, ilvl: 1 }),
      ],
      ['a. x', '(i) x1', '(ii) x2', 'b. y', '(i) y1'],
    ],
    ['a start override of 3', [paragraph('x', { numId: 2 })], ['c. x']],
    ['an unknown instance stays as it is', [paragraph('x', { numId: 9 })], ['x']],
  ])('%s', (_, paragraphs, texts) => {
    expect(written(paragraphs, letters)).toEqual(texts);
  });

  it('writes "%1.%2" with the outer decimal number, leaving decimal paragraphs to the list', () => {
    const numbering = numberingXml({ 1: [level(0, 'decimal', '%1.'), level(1, 'lowerLetter', '%1.%2')] }, [
      { numId: 1, abstractId: 1 },
    ]);
    const xml = writeListNumbers(
      documentXml(
        [paragraph('one', { numId: 1 }), paragraph('two', { numId: 1 }), paragraph('sub', { numId: 1, ilvl: 1 })].join(
          '',
        ),
      ),
      readNumbering(numbering),
    );
    expect(paragraphTexts(xml)).toEqual(['one', 'two', '2.a sub']);
    // The decimal paragraphs keep their numbering; the written one loses it.
    expect(xml.match(/<w:numPr>/g)).toHaveLength(2);
  });

  it('ignores a tracked change and dangling numbering ids', () => {
    const numbering = numberingXml({ 1: [level(0, 'upperLetter', '%1)')] }, [
      { numId: 1, abstractId: 1 },
      { numId: 5, abstractId: 42 },
    ]);
    const tracked =
      '<w:p><w:pPr><w:pPrChange w:id="1"><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr></w:pPr></w:pPrChange></w:pPr>' +
      run('was listed') +
      '</w:p>';
    expect(written([tracked, paragraph('x', { numId: 5 }), paragraph('y', { numId: 1 })], numbering)).toEqual([
      'was listed',
      'x',
      'A) y',
    ]);
  });
});

describe('Word equations', () => {
  it.each([
    ['x squared', superscript('x', '2'), '{x}^{2}', 'x^2'],
    ['a fraction', fraction('a+b', '2'), '\\frac{a+b}{2}', '(a+b)/2'],
    [
      'a square root with a hidden degree',
      `<m:rad><m:radPr><m:degHide m:val="1"/></m:radPr><m:deg>${mathRun('3')}</m:deg><m:e>${mathRun('x+1')}</m:e></m:rad>`,
      '\\sqrt{x+1}',
      '√(x+1)',
    ],
    ['a cube root', `<m:rad><m:deg>${mathRun('3')}</m:deg><m:e>${mathRun('x')}</m:e></m:rad>`, '\\sqrt[3]{x}', '√x'],
    [
      'brackets with a separator',
      `<m:d><m:dPr><m:begChr m:val="{"/><m:sepChr m:val=";"/><m:endChr m:val="}"/></m:dPr><m:e>${mathRun('a')}</m:e><m:e>${mathRun('b')}</m:e></m:d>`,
      '\\left\\{a;b\\right\\}',
      '{a;b}',
    ],
    [
      'a sum with limits and Greek',
      `<m:nary><m:naryPr><m:chr m:val="∑"/></m:naryPr><m:sub>${mathRun('i=1')}</m:sub><m:sup>${mathRun('n')}</m:sup><m:e>${mathRun('α')}</m:e></m:nary>`,
      '\\sum_{i=1}^{n}{\\alpha}',
      'i=1nα',
    ],
    [
      'a named function',
      `<m:func><m:fName>${mathRun('sin')}</m:fName><m:e>${mathRun('θ')}</m:e></m:func>`,
      '\\sin{\\theta}',
      'sinθ',
    ],
    [
      'a vector accent',
      `<m:acc><m:accPr><m:chr m:val="⃗"/></m:accPr><m:e>${mathRun('v')}</m:e></m:acc>`,
      '\\vec{v}',
      'v',
    ],
    [
      'a bar below',
      `<m:bar><m:barPr><m:pos m:val="bot"/></m:barPr><m:e>${mathRun('x')}</m:e></m:bar>`,
      '\\underline{x}',
      'x',
    ],
    ['entities and unknown elements', `<m:unknown>${mathRun('a<b')}</m:unknown><!-- note -->`, 'a<b', 'a<b'],
  ])('%s', (_, inner, latex, text) => {
    const tree = readFormulaTree(equation(inner));
    expect(formulaLatex(tree)).toBe(latex);
    expect(formulaPlainText(tree)).toBe(text);
  });

  it.each([
    ['a structured equation becomes a formula token', equation(superscript('x', '2')), formulaToken('{x}^{2}', 'x^2')],
    ['plain runs stay text', equation(mathRun('a+b')), 'a+b'],
    [
      'a display equation is placed in the line',
      `<m:oMathPara>${equation(fraction('1', '2'))}</m:oMathPara>`,
      formulaToken('\\frac{1}{2}', '1/2'),
    ],
    ['an empty equation leaves no run', equation('<m:r><m:t></m:t></m:r>'), ''],
  ])('%s', (_, math, text) => {
    const xml = replaceEquations(`<w:p>${run('Find ')}${math}</w:p>`);
    expect(paragraphTexts(xml)).toEqual([`Find ${text}`]);
  });
});

describe('prepareDocxForImport', () => {
  it.each([
    ['bytes that are no ZIP', new TextEncoder().encode('not a zip')],
    ['a document with nothing to rewrite', null],
  ])('returns %s unchanged', async (_, given) => {
    const bytes = given ?? (await makeDocx([paragraph('Plain')]));
    expect(await prepareDocxForImport(bytes)).toBe(bytes);
  });

  it('returns the bytes of a ZIP without a main document unchanged', async () => {
    const zip = new JSZip();
    zip.file('word/other.xml', '<x/>');
    const bytes = await zip.generateAsync({ type: 'uint8array' });
    expect(await prepareDocxForImport(bytes)).toBe(bytes);
  });
});

describe('importQuestionsFromDocx', () => {
  const optionsNumbering = numberingXml({ 1: [level(0, 'decimal', '%1.')], 2: [level(0, 'lowerLetter', '%1.')] }, [
    { numId: 1, abstractId: 1 },
    { numId: 2, abstractId: 2 },
  ]);

  it('reads a numbered question with its lettered options by the document structure', async () => {
    const bytes = await makeDocx(
      [
        paragraph('What is 2+2?', { numId: 1 }),
        paragraph('3', { numId: 2 }),
        paragraph('4', { numId: 2 }),
        paragraph('5', { numId: 2 }),
        paragraph('6', { numId: 2 }),
        paragraph(answerLine('b')),
      ],
      optionsNumbering,
    );
    const result = await importQuestionsFromDocx(bytes);
    expect(result).toMatchObject({ sourceTier: 1, totalQuestions: 1, warnings: [], invalidQuestions: 0 });
    expect(result.sections[0].questions[0]).toMatchObject({
      questionType: 'MCQ',
      question: 'What is 2+2?',
      options: ['3', '4', '5', '6'],
      answer: '4',
      __lowConfidence: false,
    });
  });

  it('carries an equation into the question as inline math and into text as x^2', async () => {
    const bytes = await makeDocx(
      [
        paragraph(`${run('Expand ')}${equation(superscript('x', '2'))}`, { numId: 1 }),
        paragraph(answerLine('x times x')),
      ],
      optionsNumbering,
    );
    const [question] = (await importQuestionsFromDocx(bytes)).sections[0].questions;
    expect(question.question).toContain('{x}^{2}');
    expect(tokensToText(formulaToken('{x}^{2}', 'x^2'))).toBe('x^2');
  });

  it('reads a document of tagged lines through its text, the Word warning first', async () => {
    const bytes = await makeDocx(
      ['[SECTION: Maths | type: short_answer]', '[Q1]', 'What is 2+2?', '[ANSWER: 4]'].map((line) => paragraph(line)),
    );
    const result = await importQuestionsFromDocx(bytes);
    expect(result).toMatchObject({ sourceTier: 2, totalQuestions: 1 });
    expect(result.warnings[0]).toBe(WORD_FALLBACK_WARNING);
  });

  it('fails with the converter message for a text file named .docx', async () => {
    await expect(importQuestionsFromDocx(new TextEncoder().encode('just some text'))).rejects.toThrow(/zip/i);
  });

  it.each([
    ['a part that unpacks past the bound', wordPartBomb, BOUND_MESSAGES.part],
    ['a part whose sizes are declared small', async () => lyingSizes(await wordPartBomb()), BOUND_MESSAGES.part],
    ['parts that together unpack past the bound', wordTotalBomb, BOUND_MESSAGES.total],
    ['too many parts', wordWithManyParts, BOUND_MESSAGES.parts],
    [
      'a part that declares more than the bound',
      async () => {
        const zip = new JSZip();
        zip.file('word/document.xml', 'x');
        const bytes = await zip.generateAsync({ type: 'uint8array' });
        const central = bytes.findIndex(
          (_, i) => bytes[i] === 0x50 && bytes[i + 1] === 0x4b && bytes[i + 2] === 1 && bytes[i + 3] === 2,
        );
        new DataView(bytes.buffer).setUint32(central + 24, 300 * 1024 * 1024, true);
        return bytes;
      },
      BOUND_MESSAGES.part,
    ],
    ['a file larger than an import reads', async () => new Uint8Array(41 * 1024 * 1024), 'the limit is 40MB'],
  ])('refuses a package with %s, before the converter opens it', async (_, make, message) => {
    await expect(importQuestionsFromDocx(await make())).rejects.toThrow(message);
  });
});
